// SPDX-License-Identifier: GPL-3.0-or-later
// The running-state journal: which timers run and since when by the wall
// clock, kept beside the document's other state so that a crash, a kill or a
// power cut does not cost the time that passed until the next start.
#include "frmMain.h"

#include "Carpetas.h"
#include "CeldaFila.h"
#include "Saturate.h"
#include "Tiempos.h"
#include "WallClock.h"
#include "WallClockWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

constexpr int32_t kPreguntaSiNo = Botones::SiNo | Icono::Pregunta | PorDefecto::Primero;
constexpr int32_t kAviso = Botones::Aceptar | Icono::Aviso;

QString Nativa(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

QString ListaDeNombres(const QStringList& nombres)
{
    QStringList citados;
    for (const QString& n : nombres)
        citados << u'«' + n + u'»';
    return citados.join(QStringLiteral(", "));
}

// The name an entry had in the document, for telling the user about it.
QString NombreDeEntrada(const EntradaDiario& e)
{
    for (const FilaDiario& f : e.Versiones) {
        if (f.Fila >= 0)
            return f.Nombre;
    }
    return {};
}

// A name as the file gives it back: blanks at the end of a line are lost.
QStringView NombreComoSeLee(QStringView nombre)
{
    while (nombre.endsWith(u' '))
        nombre.chop(1);
    return nombre;
}

} // namespace

const QString& frmMain::VersionArchivo::SelloCalculado() const
{
    if (Sello.isEmpty())
        Sello = SelloDocumento(Bytes);
    return Sello;
}

frmMain::VersionArchivo frmMain::VersionDeFilas(qsizetype lineas, const QByteArray& bytes) const
{
    VersionArchivo v{{}, {}, bytes, {}};
    const int32_t n = int32_t(qMin<qsizetype>(lineas, ListCount()));
    v.Slots.reserve(n);
    v.Filas.reserve(n);
    for (int32_t i = 0; i < n; ++i) {
        v.Slots.append(Slot(i));
        v.Filas.append(ODG.ODL.List(i));
    }
    return v;
}

bool frmMain::DiarioActivo() const
{
    // Without a document, with -noautosave or while another program holds
    // the document this window saves nothing, so it keeps no journal either:
    // the other program's journal is its own.
    return !m_noAutoSave && !m_rutaDocumento.isEmpty() && !m_rutaDiario.isEmpty() &&
           !m_diarioPendiente && !m_restaurandoDiario && !m_cerrando;
}

void frmMain::DiarioAlAbrir(qsizetype lineas, const QByteArray& bytes)
{
    m_diarioArchivo = VersionDeFilas(lineas, bytes);
    m_diarioPendiente.reset();
    m_rutaDiario.clear();
    if (m_noAutoSave || m_rutaDocumento.isEmpty())
        return;
    m_rutaDiario = ::RutaDiario(m_rutaDocumento);
    m_documentoDelDiario = m_rutaDocumento;
    m_documentoCanonico = RutaCanonica(m_rutaDocumento);
    // An orderly end that does not close the window (the end of the desktop
    // session, once it has saved) is a clean end as well.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &frmMain::DiarioAlCerrar,
                Qt::UniqueConnection);
    // The run's start instants are re-based on the wall clock as set now.
    if (!findChild<WallClockWatch*>(QString(), Qt::FindDirectChildrenOnly))
        connect(new WallClockWatch(this), &WallClockWatch::Set, this,
                &frmMain::DiarioMarchaCambiada);

    // One that is no regular file or larger than its document could need is
    // set aside unread, as one that does not read.
    std::optional<Diario> diario;
    const LecturaDiario leida =
        LeerDiarioDeArchivo(m_rutaDiario, TopeDiario(lineas, bytes.size()), &diario);
    m_diarioEscrito = leida != LecturaDiario::NoHay;
    if (leida == LecturaDiario::NoHay)
        return; // none: the last run ended cleanly, or never ran a timer

    DiarioPorAplicar p;
    if (diario) {
        if (diario->Entradas.isEmpty()) {
            QFile::remove(m_rutaDiario);
            m_diarioEscrito = false;
            return;
        }
        p.Legible = true;
        p.Registro = *diario;
        // The rows just loaded are the document's lines as read: matched
        // there, no list of the lines is ever built.
        const QStringList& filas = m_diarioArchivo.Filas;
        const Emparejamiento e = EmparejarDiario(
            *diario, int32_t(filas.size()),
            [&filas](int32_t i) {
                return LineaVista{CeldaFila(filas[i], Columna::Tiempo),
                                  CeldaFila(filas[i], Columna::Nombre)};
            },
            m_diarioArchivo.SelloCalculado());
        for (const Emparejamiento::Par& par : e.Pares)
            p.Pares.append({Slot(par.Fila), par.Entrada});
        for (int suelta : e.Sueltas)
            p.Sueltas.append(NombreDeEntrada(diario->Entradas[suelta]));
    }
    // Asked once the window is on screen, with the other start-up warnings;
    // until then the journal is left as it was found.
    m_diarioPendiente = std::move(p);
}

bool frmMain::DiarioPorPreguntar() const
{
    return m_diarioPendiente.has_value();
}

void frmMain::PreguntarDiario()
{
    if (!m_diarioPendiente)
        return;
    const DiarioPorAplicar p = *std::exchange(m_diarioPendiente, std::nullopt);
    // Left as found until the user has answered: a kill under the question
    // finds it again at the next start.
    m_restaurandoDiario = true;

    QStringList atrasados;
    bool restaurado = false;
    if (!p.Pares.isEmpty()) {
        QStringList nombres;
        for (const auto& [slot, entrada] : p.Pares)
            nombres << NombreDeEntrada(p.Registro.Entradas[entrada]);
        const int32_t respuesta = Dialogos().MostrarMensaje(
            QStringLiteral(
                "Lapsor no se cerró bien. ¿Seguir contando los lapsores que estaban en marcha?"),
            (nombres.size() == 1 ? QStringLiteral("Estaba en marcha: %1.")
                                 : QStringLiteral("Estaban en marcha: %1."))
                    .arg(ListaDeNombres(nombres)) +
                QStringLiteral("\r\nSí: se cuenta el tiempo pasado desde entonces. No: quedan "
                               "parados como se guardaron."),
            kPreguntaSiNo, kTitulo, QString());
        if (respuesta == Respuesta::Si) {
            // The time is taken now, after the answer, not when the document opened.
            const int64_t ahora = AhoraDelDiario(p.Registro);
            for (const auto& [slot, entrada] : p.Pares) {
                const int32_t row = FilaDeSlot(slot);
                if (row < 0 || !ODG.Cell(Columna::Estado, row).isEmpty())
                    continue;
                const TiempoRestaurado t = CalcularTiempoRestaurado(p.Registro.Entradas[entrada],
                                                                    p.Registro.Escrito, ahora);
                // The timer is set once it runs: a start takes the time it
                // starts from as its last look, and the journal's must stand.
                ODG.setCell(Columna::Tiempo, row, TiempoATexto(t.Tiempo));
                IniciarParar(row);
                m_estado.Restaurar(row, t.Tiempo, t.TiempoPrevio);
                // «Reiniciar» takes a finished countdown back to the time
                // it was set to, or without one kept to where its run began.
                m_tiemposFijados.AlIniciar(slot, p.Registro.Entradas[entrada].TiempoInicio);
                if (t.RelojAtrasado)
                    atrasados << ODG.Cell(Columna::Nombre, row);
                restaurado = true;
            }
        }
    }

    // What cannot be applied is kept for the user, never overwritten.
    QString apartado;
    if (!p.Legible || !p.Sueltas.isEmpty()) {
        apartado = ApartarDiario(m_rutaDiario);
        if (!apartado.isEmpty())
            m_diarioEscrito = false;
    }
    // Either way the journal now tells what runs in this window.
    m_restaurandoDiario = false;
    DiarioMarchaCambiada();
    // A countdown whose zero passed while the program was down finishes now,
    // by the tick's own finish path.
    if (restaurado)
        tmrLapsors_Timer();

    const QString dondeApartado =
        apartado.isEmpty()
            ? QString()
            : QStringLiteral("\r\nEl registro de entonces se ha guardado aparte en «%1».")
                  .arg(Nativa(apartado));
    if (!p.Legible) {
        Dialogos().MostrarMensaje(
            QStringLiteral(
                "No se ha podido leer el registro de los lapsores que estaban en marcha."),
            QStringLiteral("Los lapsores quedan parados como se guardaron.") + dondeApartado,
            kAviso, kTitulo, QString());
    } else if (!p.Sueltas.isEmpty()) {
        Dialogos().MostrarMensaje(
            QStringLiteral(
                "No se han podido seguir contando algunos lapsores que estaban en marcha."),
            QStringLiteral("El documento ha cambiado desde entonces y ya no tiene %1 como "
                           "estaban.")
                    .arg(ListaDeNombres(p.Sueltas)) +
                dondeApartado,
            kAviso, kTitulo, QString());
    }
    if (!atrasados.isEmpty()) {
        Dialogos().MostrarMensaje(
            QStringLiteral("El reloj del sistema marca una hora anterior a la de la puesta en "
                           "marcha."),
            QStringLiteral("No se ha contado tiempo pasado para %1: siguen desde el tiempo que "
                           "tenían entonces.")
                .arg(ListaDeNombres(atrasados)),
            kAviso, kTitulo, QString());
    }
}

void frmMain::DiarioMarchaCambiada()
{
    EscribirDiarioAhora(nullptr);
}

void frmMain::DiarioAntesDeGuardar(const QByteArray& bytes)
{
    m_diarioSiguiente.reset();
    if (m_rutaDiario.isEmpty())
        return; // this window keeps no journal at all
    m_diarioSiguiente = VersionDeFilas(ListCount(), bytes);
    // Written before the document, naming the version on disk and the one
    // about to replace it: a kill between the two writes finds either.
    EscribirDiarioAhora(&*m_diarioSiguiente);
}

void frmMain::DiarioGuardado(const QByteArray& bytes)
{
    if (m_rutaDiario.isEmpty())
        return;
    if (m_diarioSiguiente)
        m_diarioArchivo = std::move(*std::exchange(m_diarioSiguiente, std::nullopt));
    else
        m_diarioArchivo = VersionDeFilas(ListCount(), bytes);
    // Saved under another name (the other program's changes kept): the
    // journal follows the document these timers now live in.
    if (m_rutaDocumento != m_documentoDelDiario) {
        if (m_diarioEscrito)
            QFile::remove(m_rutaDiario);
        m_diarioEscrito = false;
        m_rutaDiario = ::RutaDiario(m_rutaDocumento);
        m_documentoDelDiario = m_rutaDocumento;
        m_documentoCanonico = RutaCanonica(m_rutaDocumento);
        DiarioMarchaCambiada();
    }
}

void frmMain::DiarioAlCerrar()
{
    // A question never answered (closed before it was shown, or while it is
    // open) keeps its journal for the next start.
    if (m_noAutoSave || m_rutaDiario.isEmpty() || m_diarioPendiente || m_restaurandoDiario)
        return;
    if (m_diarioEscrito)
        QFile::remove(m_rutaDiario);
    m_diarioEscrito = false;
}

void frmMain::EscribirDiarioAhora(const VersionArchivo* siguiente)
{
    if (!DiarioActivo())
        return;
    Diario diario;
    diario.Documento = m_documentoCanonico;

    const int64_t ahora = AnotarInstante(diario);
    // Per version, each slot's line in the file: one pass, not one search
    // per running row.
    std::vector<int32_t> posiciones[2];
    const VersionArchivo* versiones[2] = {&m_diarioArchivo, siguiente};
    for (int k = 0; k < 2; ++k) {
        if (!versiones[k])
            continue;
        posiciones[k].assign(size_t(m_estado.Capacidad()) + 1, -1);
        for (int32_t p = 0; p < versiones[k]->Slots.size(); ++p)
            posiciones[k][size_t(versiones[k]->Slots[p])] = p;
    }
    for (int32_t i = 0, n = ListCount(); i < n; ++i) {
        // The timer first: reading a cell takes the row's text apart.
        const cLapsor& lapsor = LapsorDeFila(i);
        if (!lapsor.IsCounting() || ODG.Cell(Columna::Estado, i).isEmpty())
            continue;
        const int32_t slot = Slot(i);
        // The run's start as the tick counts it now, so an edit of a running
        // timer or a wall clock set meanwhile is taken in at the next write.
        const int32_t lap = lapsor.Lap();
        EntradaDiario e{ahora - lap, SatSub(lapsor.Time(), lap), {}};
        bool enArchivo = false;
        QStringView nombreEnArchivo;
        for (int k = 0; k < 2; ++k) {
            if (!versiones[k])
                continue;
            const int32_t p = posiciones[k][size_t(slot)];
            if (p < 0) {
                e.Versiones.append(FilaDiario{});
                continue;
            }
            const QString& fila = versiones[k]->Filas[p];
            const QStringView nombre = NombreComoSeLee(CeldaFila(fila, Columna::Nombre));
            const QStringView tiempo = CeldaFila(fila, Columna::Tiempo);
            // The same name in both versions is read once, for its hash.
            e.Versiones.append(enArchivo && nombre == nombreEnArchivo
                                   ? FilaParaDiario(p, tiempo, e.Versiones.last())
                                   : FilaParaDiario(p, nombre, tiempo));
            nombreEnArchivo = nombre;
            enArchivo = true;
        }
        // A row no version of the file holds could not be found again.
        if (enArchivo)
            diario.Entradas.append(e);
    }

    if (diario.Entradas.isEmpty()) {
        if (m_diarioEscrito)
            QFile::remove(m_rutaDiario);
        m_diarioEscrito = false;
        return;
    }
    diario.Sellos.append(m_diarioArchivo.SelloCalculado());
    if (siguiente)
        diario.Sellos.append(siguiente->SelloCalculado());
    QString error;
    if (GuardarDiario(m_rutaDiario, diario, &error)) {
        m_diarioEscrito = true;
        return;
    }
    if (m_errorDiarioAvisado)
        return;
    // Told once, and not from inside the tick or a start/stop.
    m_errorDiarioAvisado = true;
    QTimer::singleShot(0, this, [this, error] {
        Dialogos().MostrarMensaje(
            QStringLiteral("No se puede llevar el registro de los lapsores en marcha en «%1».")
                .arg(Nativa(m_rutaDiario)),
            error + QStringLiteral("\r\nSi Lapsor no se cierra bien, los lapsores en marcha "
                                   "volverán parados."),
            kAviso, kTitulo, QString());
    });
}
