// SPDX-License-Identifier: GPL-3.0-or-later
// The timer document: rows of the grid plus timer slots, the file, the autosave.
#include "frmMain.h"

#include "Carpetas.h"
#include "CeldaFila.h"
#include "DocumentoTexto.h"
#include "Globales.h"
#include "Parametros.h"
#include "PictureBox.h"
#include "TickCount.h"
#include "Tiempos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

// Fields of a row's text: running marker, name, time text.
QString TextoFila(bool corriendo, const QString& nombre, const QString& tiempo)
{
    return (corriendo ? QStringLiteral("2") : QString()) + u'\t' + LimpiarNombre(nombre) + u'\t' +
           tiempo;
}

QString Nativa(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

// Answers of the question about a file changed by another program.
enum RespuestaCambio : int32_t { ConservarMios = 0, ConservarSuyos = 1, ConservarAmbos = 2 };

// «notas.txt» gives «notas (Lapsor).txt», then «notas (Lapsor 2).txt», …
QString NombreCopia(const QString& ruta, int n)
{
    const QFileInfo info(ruta);
    const QString sufijo = info.suffix();
    const QString base =
        sufijo.isEmpty() ? info.fileName() : info.fileName().chopped(sufijo.size() + 1);
    const QString marca =
        n == 0 ? QStringLiteral(" (Lapsor)") : QStringLiteral(" (Lapsor %1)").arg(n + 1);
    return QDir(info.path())
        .filePath(base + marca + (sufijo.isEmpty() ? QString() : QString(u'.' + sufijo)));
}

// Rescue copies of one document: «<key>.rescate.txt», «<key>.1.rescate.txt», …
QString NombreRescate(const QString& ruta, int n)
{
    const QString clave = ClaveDeDocumento(ruta);
    const QString nombre =
        n == 0 ? QString(clave + QStringLiteral(".rescate.txt"))
               : QString(clave + u'.' + QString::number(n) + QStringLiteral(".rescate.txt"));
    return QDir(CarpetaEstado()).filePath(nombre);
}

QByteArray LeerTodo(const QString& ruta, bool* ok)
{
    QByteArray bytes;
    QString error;
    *ok = LeerArchivo(ruta, &bytes, nullptr, &error) == ResultadoLectura::Leido;
    return bytes;
}

} // namespace

int32_t frmMain::NuevoLapsor()
{
    return m_estado.NuevoLapsor();
}

void frmMain::MarcarModificado()
{
    m_estado.MarcarModificado();
}

void frmMain::DocumentoCambiado()
{
    if (m_cambioPendiente)
        return; // a burst of changes is saved once, a second after its first
    m_cambioPendiente = true;
    m_cambioDesde = GetTickCount();
    if (m_rutaDocumento.isEmpty() || m_noAutoSave || m_cerrando)
        return;
    if (!tmrGuardar.isActive() || tmrGuardar.remainingTime() > kRetrasoCambio.count())
        tmrGuardar.start(kRetrasoCambio);
}

bool frmMain::HayLapsorCorriendo() const
{
    // The wake's plan holds the running rows: while it is current, one of
    // them answers at once. Only when none is found are all rows looked at
    // (a running timer held at the top of the range has left the plan).
    if (!m_planSucio && ODG.ODL.Generation() == m_generacionPlan &&
        std::any_of(m_plan.begin(), m_plan.end(), [this](const Despertar& d) {
            return d.Slot != 0 && m_estado.Lapsor(d.Slot).IsCounting();
        }))
        return true;
    return m_estado.HayCorriendo();
}

void frmMain::ProgramarGuardado()
{
    // Nothing to save and nothing running: no timer at all, so an idle
    // program never wakes.
    if (m_rutaDocumento.isEmpty() || m_noAutoSave || m_cerrando) {
        tmrGuardar.stop();
        return;
    }
    // A save is waiting for the user's answer (its box runs a nested loop):
    // it plans the next one when it ends. Armed now, a due change would
    // fire again at once, for as long as the box stays open.
    if (m_guardando) {
        tmrGuardar.stop();
        return;
    }
    const uint32_t now = GetTickCount();
    int64_t espera = -1;
    if (m_cambioPendiente && m_estado.Modificado())
        espera = qMax<int64_t>(0, int64_t(kRetrasoCambio.count()) - int32_t(now - m_cambioDesde));
    if (HayLapsorCorriendo()) {
        const int64_t pasado = now < m_ultimoGuardado ? int64_t(kIntervaloAutoguardado.count()) + 1
                                                      : int64_t(now - m_ultimoGuardado);
        const int64_t hasta =
            qMax<int64_t>(0, int64_t(kIntervaloAutoguardado.count()) + 1 - pasado);
        espera = espera < 0 ? hasta : qMin(espera, hasta);
    }
    if (espera < 0)
        tmrGuardar.stop();
    else
        tmrGuardar.start(int(espera));
}

int32_t frmMain::AgregarFilaConTiempo(const QString& nombre, int32_t tiempo)
{
    const int32_t fila = m_estado.Agregar(tiempo);
    // The list keeps each row's slot as its item data, so that it counts a
    // row that moves as a change of which item stands where.
    ODG.AddRow(TextoFila(false, nombre, TiempoATexto(tiempo)), -1, m_estado.Slot(fila));
    return fila;
}

void frmMain::PonerTiempoFila(int32_t row, int32_t tiempo)
{
    m_estado.PonerTiempo(row, tiempo);
    ODG.setCell(Columna::Tiempo, row, TiempoATexto(tiempo));
}

void frmMain::VaciarDocumento()
{
    m_estado.Vaciar();
    ODG.Clear();
}

void frmMain::CrearDocumentoVacio()
{
    VaciarDocumento();
    const int32_t fila = m_estado.Cargar(0);
    ODG.AddRow(TextoFila(false, QStringLiteral("Lapsor 1"), TiempoATexto(0)), -1,
               m_estado.Slot(fila));
    ODG.ODL.setListIndex(ODG.ODL.NewIndex());
    m_cambioPendiente = false;
    ProgramarGuardado();
}

QString frmMain::DocumentoPropio()
{
    return QDir(CarpetaDatos()).filePath(QStringLiteral("lapsors.txt"));
}

QString frmMain::DocumentoDeArranque(const OpcionesArranque& opciones)
{
    if (!opciones.Documento.isEmpty())
        return opciones.Documento;
    return opciones.Personal ? DocumentoPropio() : QString();
}

void frmMain::Abrir(const QString& Archivo)
{
    m_rutaDocumento = Archivo;
    m_sello = {};
    m_contenidoConocido.clear();
    VaciarDocumento();
    TomarDocumento();
    AvisarRescates();

    // A FIFO would block the read, a device never end it; neither is ever
    // replaced by a regular file.
    const QString noUtil = RutaNoUtilizable(Archivo);
    if (!noUtil.isEmpty()) {
        m_noAutoSave = true;
        CrearDocumentoVacio();
        Avisar(QStringLiteral("No se puede usar «%1» como documento.").arg(Nativa(Archivo)),
               noUtil + QStringLiteral("\r\nLos cambios de esta sesión no se guardarán."));
        return;
    }
    QByteArray bytes;
    QString error;
    switch (LeerArchivo(Archivo, &bytes, &m_sello, &error)) {
    case ResultadoLectura::NoExiste:
        CrearDocumentoVacio();
        DiarioAlAbrir(0, {});
        return;
    case ResultadoLectura::Error:
        // An existing file we cannot read must never be overwritten by the
        // default document: saving is switched off for this session.
        m_noAutoSave = true;
        CrearDocumentoVacio();
        Avisar(QStringLiteral("No se ha podido abrir el documento «%1».").arg(Nativa(Archivo)),
               error + QStringLiteral("\r\nLos cambios de esta sesión no se guardarán."));
        return;
    case ResultadoLectura::Leido:
        break;
    }
    m_contenidoConocido = bytes;
    if (bytes.isEmpty()) {
        CrearDocumentoVacio();
        DiarioAlAbrir(0, {});
        return;
    }

    ODG.ODL.setUpdatable(false);
    bool reservado = false;
    qsizetype lineas = 0;
    const int lineaErronea =
        LeerDocumento(bytes, &lineas, [&](QStringView tiempo, QStringView nombre) {
            if (!std::exchange(reservado, true))
                ReservarFilas(lineas);
            // The row's text in one allocation, straight from the document's
            // text: a large document is mostly this loop. The reader has
            // already made every TAB and line break of a name a blank.
            QString fila(2 + nombre.size() + tiempo.size(), Qt::Uninitialized);
            QChar* o = fila.data();
            *o++ = u'\t';
            o = std::copy(nombre.begin(), nombre.end(), o);
            *o++ = u'\t';
            std::copy(tiempo.begin(), tiempo.end(), o);
            ODG.AddRow(std::move(fila), -1, m_estado.Slot(m_estado.Cargar(TextoATiempo(tiempo))));
        });
    ODG.ODL.setUpdatable(true);
    ODG.ODL.Paint();
    ODG.ODL.setListIndex(0);
    DiarioAlAbrir(ListCount(), bytes);
    m_tiemposFijados.Cargar(m_rutaDocumento, ListCount(), LectorDeFilas());
    m_cambioPendiente = false;
    ProgramarGuardado();

    if (lineaErronea != 0)
        ConservarOriginalDanado(bytes, lineaErronea);
}

void frmMain::ReservarFilas(qsizetype filas)
{
    const int32_t n = int32_t(qMin<qsizetype>(ListCount() + filas, INT32_MAX - 1));
    ODG.ODL.Reserve(n);
    m_estado.Reservar(n);
}

void frmMain::TomarDocumento()
{
    // Two programs saving one document would silently undo each other's
    // changes: only the first one to open it saves it.
    if (m_noAutoSave || m_rutaDocumento.isEmpty() || m_bloqueo.Tomar(m_rutaDocumento))
        return;
    m_noAutoSave = true;
    PonerSoloLectura();
    Avisar(
        QStringLiteral("El documento «%1» ya está abierto en otro Lapsor.")
            .arg(Nativa(m_rutaDocumento)),
        (m_bloqueo.OtroProceso() > 0
             ? QStringLiteral("Lo tiene el proceso %1. ").arg(m_bloqueo.OtroProceso())
             : QString()) +
            QStringLiteral("Esta ventana muestra sus lapsores, pero no guardará los cambios, para "
                           "no deshacer los del otro."));
}

void frmMain::ConservarOriginalDanado(const QByteArray& original, int linea)
{
    const QString nombre = QFileInfo(m_rutaDocumento).fileName();
    QString extendido = QStringLiteral("La línea %1 no se ha podido leer bien; se han abierto los "
                                       "lapsores que se han podido leer.")
                            .arg(linea);
    if (!m_noAutoSave) {
        // Kept now, under a name that holds nothing yet, so the message can
        // say where. A copy left by an earlier session of the same original
        // serves again instead of piling up.
        QString usado;
        for (int n = 0;; ++n) {
            const QString candidato = NombreRespaldo(m_rutaDocumento, n);
            if (!QFileInfo::exists(candidato))
                break;
            bool ok = false;
            if (QFileInfo(candidato).size() == original.size() &&
                LeerTodo(candidato, &ok) == original && ok) {
                usado = candidato;
                break;
            }
        }
        QString error;
        if (usado.isEmpty())
            usado = GuardarComoNuevo([this](int n) { return NombreRespaldo(m_rutaDocumento, n); },
                                     original, &error);
        if (!usado.isEmpty()) {
            extendido += QStringLiteral("\r\nEl original se conserva como «%1».")
                             .arg(Nativa(QFileInfo(usado).fileName()));
        } else {
            // Without its original kept the document must not be overwritten.
            m_noAutoSave = true;
            ProgramarGuardado();
            extendido += QStringLiteral("\r\nNo se ha podido conservar el original (%1), así que "
                                        "los cambios de esta sesión no se guardarán.")
                             .arg(error);
        }
    }
    Avisar(QStringLiteral("El documento «%1» no tiene el formato esperado.").arg(nombre),
           extendido);
}

void frmMain::AvisarRescates()
{
    QStringList rescates;
    for (int n = 0; n < 1000; ++n) {
        const QString r = NombreRescate(m_rutaDocumento, n);
        if (!QFileInfo::exists(r))
            break;
        rescates << Nativa(r);
    }
    if (rescates.isEmpty())
        return;
    Avisar(QStringLiteral("Hay %1 de «%2».")
               .arg(rescates.size() == 1
                        ? QStringLiteral("una copia de rescate")
                        : QStringLiteral("%1 copias de rescate").arg(rescates.size()),
                    Nativa(m_rutaDocumento)),
           QStringLiteral("Lapsor terminó sin poder guardar este documento y escribió sus "
                          "lapsores en:\r\n%1\r\nÁbrala con Lapsor para recuperarlos y bórrela "
                          "después.")
               .arg(rescates.join(QStringLiteral("\r\n"))));
}

void frmMain::Avisar(const QString& msg, const QString& extendido)
{
    m_avisos.append({msg, extendido});
}

void frmMain::MostrarAvisoPendiente()
{
    // Shown once the window is on screen, in the order they arose.
    const QList<std::pair<QString, QString>> avisos = std::exchange(m_avisos, {});
    for (const auto& [msg, extendido] : avisos)
        Dialogos().MostrarMensaje(msg, extendido, Botones::Aceptar | Icono::Aviso, kTitulo,
                                  QString());
    PreguntarDiario();
}

QByteArray frmMain::TextoDelDocumento() const
{
    // Straight from the rows' texts: saving a long document copies no cell.
    const int32_t n = ODG.ODL.ListCount();
    EscritorDocumento escritor(n);
    for (int32_t i = 0; i < n; ++i) {
        // The name and time cells as CeldaFila reads them, found in one plain pass: a
        // library search per cell costs more than a row's short cells.
        const QStringView fila = ODG.ODL.ListView(i);
        const QChar* const inicio = fila.data();
        const QChar* const fin = inicio + fila.size();
        const auto hastaTab = [fin](const QChar* p) {
            while (p < fin && *p != u'\t')
                ++p;
            return p;
        };
        const QChar* const a = hastaTab(inicio);
        const QChar* const nombre = a < fin ? a + 1 : fin;
        const QChar* const b = hastaTab(nombre);
        const QChar* const tiempo = b < fin ? b + 1 : fin;
        const QChar* const c = hastaTab(tiempo);
        escritor.Linea(QStringView(tiempo, c), QStringView(nombre, b));
    }
    return escritor.Terminar();
}

void frmMain::Guardar()
{
    GuardarAhora(false);
}

void frmMain::SalirPorSenal()
{
    if (m_cerrando) {
        // A second signal while the first is still being handled: the user
        // insists. What is unsaved goes to a rescue copy and the program ends.
        if (m_estado.Modificado() && !m_rutaDocumento.isEmpty() && !m_noAutoSave)
            EscribirRescate(TextoDelDocumento(),
                            QStringLiteral("el programa recibió una segunda señal de salida"));
        QCoreApplication::exit(1);
        return;
    }
    m_sinDialogos = true;
    close();
}

void frmMain::GuardarFinDeSesion()
{
    const bool antes = std::exchange(m_sinDialogos, true);
    GuardarAhora(true);
    m_sinDialogos = antes;
}

bool frmMain::EscribirRescate(const QByteArray& mios, const QString& motivo)
{
    QDir().mkpath(CarpetaEstado());
    QString error;
    const QString usado =
        GuardarComoNuevo([this](int n) { return NombreRescate(m_rutaDocumento, n); }, mios, &error);
    QString aviso = QStringLiteral("Lapsor: no se han guardado los lapsores en «%1»: %2")
                        .arg(Nativa(m_rutaDocumento), motivo);
    if (!usado.isEmpty())
        aviso += QStringLiteral("\nCopia de rescate: «%1».").arg(Nativa(usado));
    else
        aviso +=
            QStringLiteral("\nTampoco se ha podido escribir la copia de rescate: %1").arg(error);
    m_avisoSalida = aviso;
    std::fputs((aviso + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    if (!usado.isEmpty()) {
        // The timers are safe: nothing more to save from this session.
        m_estado.Desmarcar();
        m_cambioPendiente = false;
    }
    return !usado.isEmpty();
}

frmMain::PasoGuardado frmMain::ResolverCambioExterno(const QByteArray& mios, QString* error)
{
    const SelloArchivo actual = SelloDe(m_rutaDocumento);
    if (actual == m_sello && !SelloReciente(actual))
        return PasoGuardado::Escribir;
    QByteArray suyos;
    if (actual.Existe) {
        bool ok = false;
        suyos = LeerTodo(m_rutaDocumento, &ok);
        // Unreadable now: the write will fail with the reason.
        if (!ok)
            return PasoGuardado::Escribir;
        // Rewritten with the same content: nothing of theirs to lose.
        if (m_sello.Existe ? suyos == m_contenidoConocido : suyos.isEmpty()) {
            m_sello = actual;
            return PasoGuardado::Escribir;
        }
    } else if (!m_sello.Existe) {
        return PasoGuardado::Escribir;
    }

    const QString ruta = Nativa(m_rutaDocumento);
    if (m_sinDialogos) {
        EscribirRescate(mios, actual.Existe ? QStringLiteral("otro programa lo ha cambiado")
                                            : QStringLiteral("otro programa lo ha borrado"));
        return PasoGuardado::Hecho;
    }
    const QString msg =
        actual.Existe
            ? QStringLiteral("Otro programa ha cambiado el documento «%1».").arg(ruta)
            : QStringLiteral("Otro programa ha borrado o movido el documento «%1».").arg(ruta);
    const QString extendido =
        actual.Existe
            ? QStringLiteral("Conservar los míos: se guardan los lapsores de esta ventana y la "
                             "versión del otro programa se conserva como copia .bak.\r\n"
                             "Conservar los suyos: esta ventana abre la versión del otro "
                             "programa y deja la suya.\r\n"
                             "Conservar ambos: el documento queda como lo dejó el otro programa "
                             "y los lapsores de esta ventana se guardan a su lado con otro "
                             "nombre.")
            : QStringLiteral("Conservar los míos: se vuelve a crear con los lapsores de esta "
                             "ventana.\r\nConservar los suyos: no se vuelve a crear y esta "
                             "ventana no guarda más.\r\nConservar ambos: se vuelve a crear.");
    const int32_t respuesta = Dialogos().MostrarMensaje(
        msg, extendido, Botones::Propios | Icono::Aviso, kTitulo,
        QStringLiteral("Conservar los míos|Conservar los suyos|-Conservar ambos"));
    // A signal ended the program while the question was open: the box's
    // answer is nobody's, and the timers went to a rescue copy as it closed.
    if (m_sinDialogos)
        return PasoGuardado::Hecho;

    if (respuesta == ConservarSuyos) {
        if (actual.Existe) {
            Abrir(m_rutaDocumento);
        } else {
            m_noAutoSave = true;
            m_estado.Desmarcar();
            m_cambioPendiente = false;
        }
        return PasoGuardado::NoEscribir;
    }
    if (!actual.Existe)
        return PasoGuardado::Escribir;
    if (respuesta == ConservarMios) {
        QString fallo;
        if (GuardarComoNuevo([this](int n) { return NombreRespaldo(m_rutaDocumento, n); }, suyos,
                             &fallo)
                .isEmpty()) {
            *error = QStringLiteral("No se ha podido conservar la versión del otro programa: %1")
                         .arg(fallo);
            return PasoGuardado::NoEscribir;
        }
        return PasoGuardado::Escribir;
    }
    // Both: the other program's file stays; these timers go on under a new name.
    QString fallo;
    const QString copia =
        GuardarComoNuevo([this](int n) { return NombreCopia(m_rutaDocumento, n); }, mios, &fallo);
    if (copia.isEmpty()) {
        *error = QStringLiteral("No se ha podido guardar la copia: %1").arg(fallo);
        return PasoGuardado::NoEscribir;
    }
    m_bloqueo.Soltar();
    m_rutaDocumento = copia;
    m_bloqueo.Tomar(copia);
    m_sello = SelloDe(copia);
    m_contenidoConocido = mios;
    Avisar(
        QStringLiteral("Los lapsores de esta ventana se guardan ahora en «%1».").arg(Nativa(copia)),
        QStringLiteral("El documento del otro programa queda como estaba."));
    if (!m_cerrando)
        QTimer::singleShot(0, this, &frmMain::MostrarAvisoPendiente);
    return PasoGuardado::Hecho;
}

bool frmMain::GuardarAhora(bool alCerrar)
{
    // A running timer's time is a change still to save.
    if (!m_estado.Modificado() && alCerrar && HayLapsorCorriendo())
        m_estado.MarcarEnMarcha();
    if (!m_estado.Modificado() || m_rutaDocumento.isEmpty() || m_noAutoSave)
        return true;
    // A failure message is modal and the timers keep firing under it. A
    // signal's exit cannot wait for that box to be answered.
    if (m_guardando) {
        if (m_sinDialogos)
            EscribirRescate(TextoDelDocumento(),
                            QStringLiteral("el programa terminó mientras se guardaba"));
        return false;
    }
    m_guardando = true;

    const QByteArray mios = TextoDelDocumento();

    QString error;
    bool ok = true;
    switch (ResolverCambioExterno(mios, &error)) {
    case PasoGuardado::Escribir: {
        // The user's own document lives in a folder of the program's, made
        // on its first save.
        if (m_rutaDocumento == DocumentoPropio())
            QDir().mkpath(CarpetaDatos());
        SelloArchivo sello;
        DiarioAntesDeGuardar(mios);
        ok =
            GuardarAtomico(m_rutaDocumento, mios, &error, &sello,
                           [this](const SelloArchivo& nuevo) { m_bloqueo.PrepararArchivo(nuevo); });
        if (ok) {
            m_sello = sello;
            m_contenidoConocido = mios;
            m_bloqueo.SeguirArchivo(sello);
            DiarioGuardado(mios);
            GuardarTiemposFijados();
        }
        break;
    }
    case PasoGuardado::Hecho:
        DiarioGuardado(mios);
        GuardarTiemposFijados();
        break;
    case PasoGuardado::NoEscribir:
        ok = error.isEmpty();
        break;
    }

    if (ok) {
        m_estado.Desmarcar();
        m_cambioPendiente = false;
        m_ultimoErrorGuardado.clear();
    } else {
        // Tried again a while later; not postponed by further changes.
        m_cambioPendiente = true;
        m_cambioDesde = GetTickCount() + uint32_t((kReintento - kRetrasoCambio).count());
        if (m_sinDialogos) {
            // Nobody can answer a box now: the timers go to a rescue copy.
            EscribirRescate(mios, error);
        } else if (alCerrar || error != m_ultimoErrorGuardado) {
            // Reported once while the same failure lasts; the next autosave tries again.
            m_ultimoErrorGuardado = error;
            Dialogos().MostrarMensaje(
                QStringLiteral("No se han podido guardar los lapsores en «%1».")
                    .arg(Nativa(m_rutaDocumento)),
                error + (alCerrar ? QString()
                                  : QStringLiteral("\r\nSe volverá a intentar automáticamente.")),
                Botones::Aceptar | Icono::Error, kTitulo, QString());
        }
    }
    m_guardando = false;
    ProgramarGuardado();
    return ok;
}

int32_t frmMain::ListCount() const
{
    return ODG.ODL.ListCount();
}

QString frmMain::List(int32_t Index) const
{
    return ODG.Cell(Columna::Nombre, Index);
}

int32_t frmMain::Tiempos(int32_t Index) const
{
    return m_estado.Tiempo(Index);
}

void frmMain::setTiempos(int32_t Index, int32_t NewValue)
{
    if (Index < 0 || Index >= ListCount() || NewValue == Tiempos(Index))
        return;
    PonerTiempoFila(Index, NewValue);
    FijarDeNuevo(Index);
}

void frmMain::GuardarTiemposFijados()
{
    // Apart from the document, not in it: every reader of its text
    // keeps reading it. Not worth a message: a failure costs only the
    // restart of a finished countdown after a reopen, and is tried again at
    // the next save.
    QString error;
    m_tiemposFijados.Guardar(m_rutaDocumento, ListCount(), LectorDeFilas(), &error);
}

void frmMain::tmrGuardar_Timer()
{
    const uint32_t now = GetTickCount();
    const bool corriendo = HayLapsorCorriendo();
    const bool dueCorriendo =
        corriendo && (now < m_ultimoGuardado ||
                      now - m_ultimoGuardado > uint32_t(kIntervaloAutoguardado.count()));
    const bool dueCambio = m_cambioPendiente && m_estado.Modificado() &&
                           int32_t(now - m_cambioDesde) >= kRetrasoCambio.count();
    if (dueCorriendo)
        m_estado.MarcarEnMarcha();
    if (dueCorriendo || dueCambio) {
        Guardar();
        m_ultimoGuardado = now;
    }
    ProgramarGuardado();
}

QString frmMain::RutaAlarma()
{
    const QString junto = ::RutaAlarma(QCoreApplication::applicationDirPath());
    if (QFileInfo(junto).isFile())
        return junto;
#ifdef LAPSOR_DATA_DIR_RELATIVA
    // Installed: the program in bin/, its data in share/lapsor/.
    const QString instalada =
        ::RutaAlarma(QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                         .filePath(QStringLiteral(LAPSOR_DATA_DIR_RELATIVA))));
    if (QFileInfo(instalada).isFile())
        return instalada;
#endif
#ifdef LAPSOR_DATA_DIR
    const QString configurada = ::RutaAlarma(QStringLiteral(LAPSOR_DATA_DIR));
    if (QFileInfo(configurada).isFile())
        return configurada;
#endif
    return junto;
}
