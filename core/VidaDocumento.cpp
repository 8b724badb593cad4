// SPDX-License-Identifier: GPL-3.0-or-later
// The open document's life on disk: opening, the save and its schedule, the
// other program's changes, backups and rescue copies, and the running-state
// journal: which timers run and since when by the wall clock, kept beside the
// document's other state so that a crash, a kill or a power cut does not cost
// the time that passed until the next start.
#include "core/VidaDocumento.h"

#include "core/Carpetas.h"
#include "core/CeldaFila.h"
#include "core/DocumentoTexto.h"
#include "core/EstadoDocumento.h"
#include "core/Saturacion.h"
#include "core/Tiempos.h"
#include "platform/TickCount.h"
#include "platform/WallClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace {

QString Nativa(const QString& ruta)
{
    return QDir::toNativeSeparators(ruta);
}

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

VidaDocumento::VidaDocumento(EstadoDocumento& estado, IFilasDocumento& filas,
                             IUsuarioDocumento& usuario, QObject* parent)
    : QObject(parent), m_estado(estado), m_filas(filas), m_usuario(usuario)
{
    m_ultimoGuardado = GetTickCount();
    m_tmrGuardar.setSingleShot(true);
    connect(&m_tmrGuardar, &QTimer::timeout, this, &VidaDocumento::TemporizadorGuardar);
    connect(&m_estado, &EstadoDocumento::Cambio, this, &VidaDocumento::Cambio);
}

VidaDocumento::~VidaDocumento() = default;

QString VidaDocumento::DocumentoPropio()
{
    return QDir(CarpetaDatos()).filePath(QStringLiteral("lapsors.txt"));
}

void VidaDocumento::Cambio()
{
    if (m_cambioPendiente)
        return; // a burst of changes is saved once, a second after its first
    m_cambioPendiente = true;
    m_cambioDesde = GetTickCount();
    if (m_ruta.isEmpty() || m_noAutoSave || m_cerrando)
        return;
    if (!m_tmrGuardar.isActive() || m_tmrGuardar.remainingTime() > kRetrasoCambio.count())
        m_tmrGuardar.start(kRetrasoCambio);
}

void VidaDocumento::ProgramarGuardado()
{
    // Nothing to save and nothing running: no timer at all, so an idle
    // program never wakes.
    if (m_ruta.isEmpty() || m_noAutoSave || m_cerrando) {
        m_tmrGuardar.stop();
        return;
    }
    // A save is waiting for the user's answer (its box runs a nested loop):
    // it plans the next one when it ends. Armed now, a due change would
    // fire again at once, for as long as the box stays open.
    // A write is under way: its end plans the next save, so a change made
    // meanwhile is never taken for another program's.
    if (m_guardando || m_documentoEnCurso) {
        m_tmrGuardar.stop();
        return;
    }
    const uint32_t now = GetTickCount();
    int64_t espera = -1;
    if (m_cambioPendiente && m_estado.Modificado())
        espera = qMax<int64_t>(0, int64_t(kRetrasoCambio.count()) - int32_t(now - m_cambioDesde));
    if (m_filas.HayCorriendo()) {
        const int64_t pasado = now < m_ultimoGuardado ? int64_t(kIntervaloAutoguardado.count()) + 1
                                                      : int64_t(now - m_ultimoGuardado);
        const int64_t hasta =
            qMax<int64_t>(0, int64_t(kIntervaloAutoguardado.count()) + 1 - pasado);
        espera = espera < 0 ? hasta : qMin(espera, hasta);
    }
    if (espera < 0)
        m_tmrGuardar.stop();
    else
        m_tmrGuardar.start(int(espera));
}

void VidaDocumento::TemporizadorGuardar()
{
    const uint32_t now = GetTickCount();
    const bool corriendo = m_filas.HayCorriendo();
    const bool dueCorriendo =
        corriendo && (now < m_ultimoGuardado ||
                      now - m_ultimoGuardado > uint32_t(kIntervaloAutoguardado.count()));
    const bool dueCambio = m_cambioPendiente && m_estado.Modificado() &&
                           int32_t(now - m_cambioDesde) >= kRetrasoCambio.count();
    if (dueCorriendo)
        m_estado.MarcarEnMarcha();
    if (dueCorriendo || dueCambio) {
        // With the last write still under way the save waits for its end.
        const bool aplazado = m_documentoEnCurso;
        GuardarDocumento(false, false);
        if (!aplazado)
            m_ultimoGuardado = now;
    }
    ProgramarGuardado();
}

void VidaDocumento::CrearVacio()
{
    m_filas.Vaciar();
    m_filas.CrearFilaInicial();
    m_cambioPendiente = false;
    ProgramarGuardado();
}

void VidaDocumento::Abrir(const QString& ruta)
{
    m_ruta = ruta;
    m_sello = {};
    m_preguntarDeNuevo = false;
    m_contenidoConocido.clear();
    m_filas.Vaciar();
    TomarDocumento();
    QByteArray rescatados;
    const QString rescate = RescateBajoPregunta(&rescatados);
    AvisarRescates(rescate);

    // A FIFO would block the read, a device never end it; neither is ever
    // replaced by a regular file.
    const QString noUtil = RutaNoUtilizable(ruta);
    if (!noUtil.isEmpty()) {
        m_noAutoSave = true;
        CrearVacio();
        m_usuario.Avisar(QStringLiteral("No se puede usar «%1» como documento.").arg(Nativa(ruta)),
                         noUtil + QStringLiteral("\r\nLos cambios de esta sesión no se guardarán."));
        return;
    }
    QByteArray bytes;
    QString error;
    switch (LeerArchivo(ruta, &bytes, &m_sello, &error)) {
    case ResultadoLectura::NoExiste:
        if (!rescate.isEmpty())
            break;
        CrearVacio();
        DiarioAlAbrir(0, {});
        return;
    case ResultadoLectura::Error:
        // An existing file we cannot read must never be overwritten by the
        // default document: saving is switched off for this session.
        m_noAutoSave = true;
        CrearVacio();
        m_usuario.Avisar(
            QStringLiteral("No se ha podido abrir el documento «%1».").arg(Nativa(ruta)),
            error + QStringLiteral("\r\nLos cambios de esta sesión no se guardarán."));
        return;
    case ResultadoLectura::Leido:
        break;
    }
    if (!rescate.isEmpty()) {
        // This program's version is the one it knows: the file, whatever it
        // holds, is another program's change, asked about again at the first
        // save. Until then the document stays as it is.
        m_sello = {};
        m_sello.Existe = true;
        bytes = rescatados;
        m_rescatePregunta = rescate;
    }
    m_contenidoConocido = bytes;
    if (bytes.isEmpty()) {
        CrearVacio();
        DiarioAlAbrir(0, {});
        return;
    }

    bool reservado = false;
    qsizetype lineas = 0;
    const int lineaErronea =
        LeerDocumento(bytes, &lineas, [&](QStringView tiempo, QStringView nombre) {
            if (!std::exchange(reservado, true))
                m_filas.Reservar(lineas);
            m_filas.AgregarLeida(tiempo, nombre);
        });
    m_filas.Leidas();
    DiarioAlAbrir(m_filas.Filas(), bytes);
    CargarFijados();
    m_cambioPendiente = false;
    ProgramarGuardado();

    if (!rescate.isEmpty()) {
        m_usuario.Avisar(
            QStringLiteral("Lapsor terminó mientras preguntaba qué hacer con los cambios de otro "
                           "programa en «%1».")
                .arg(Nativa(m_ruta)),
            QStringLiteral("Esta ventana tiene los lapsores de entonces, de la copia de rescate "
                           "«%1». El documento sigue como lo dejó el otro programa hasta que "
                           "se conteste qué conservar, en cuanto se guarde.")
                .arg(Nativa(rescate)));
        // Asked once the running timers are: its save writes them as they
        // go on.
        m_preguntarDeNuevo = true;
    } else if (lineaErronea != 0) {
        ConservarOriginalDanado(bytes, lineaErronea);
    }
}

QString VidaDocumento::RescateBajoPregunta(QByteArray* bytes) const
{
    // The program went down while the outside-change question was open: the
    // journal names the rescue copy written as it opened, not the document,
    // which holds the other program's version.
    const QString rutaDiario = ::RutaDiario(m_ruta);
    if (m_noAutoSave || m_ruta.isEmpty() || !QFileInfo::exists(rutaDiario))
        return {};
    QList<std::pair<QString, QByteArray>> rescates;
    qsizetype lineas = 0, mayor = 0;
    for (int n = 0; n < 1000; ++n) {
        const QString r = NombreRescate(m_ruta, n);
        if (!QFileInfo::exists(r))
            break;
        bool ok = false;
        QByteArray b = LeerTodo(r, &ok);
        if (!ok)
            continue;
        lineas = qMax(lineas, b.count('\n') + 1);
        mayor = qMax(mayor, b.size());
        rescates.append({r, std::move(b)});
    }
    if (rescates.isEmpty())
        return {};
    std::optional<Diario> diario;
    if (LeerDiarioDeArchivo(rutaDiario, TopeDiario(lineas, mayor), &diario) !=
            LecturaDiario::Leida ||
        !diario)
        return {};
    bool ok = false;
    const QByteArray documento = LeerTodo(m_ruta, &ok);
    if (ok ? diario->Sellos.contains(SelloDocumento(documento)) : QFileInfo::exists(m_ruta))
        return {}; // the journal is the document's, or the open tells why it cannot be read
    for (auto& [ruta, contenido] : rescates) {
        if (diario->Sellos.contains(SelloDocumento(contenido))) {
            *bytes = std::move(contenido);
            return ruta;
        }
    }
    return {};
}

void VidaDocumento::TomarDocumento()
{
    // Two programs saving one document would silently undo each other's
    // changes: only the first one to open it saves it.
    if (m_noAutoSave || m_ruta.isEmpty() || m_bloqueo.Tomar(m_ruta))
        return;
    m_noAutoSave = true;
    m_usuario.SoloLectura();
    m_usuario.Avisar(
        QStringLiteral("El documento «%1» ya está abierto en otro Lapsor.").arg(Nativa(m_ruta)),
        (m_bloqueo.OtroProceso() > 0
             ? QStringLiteral("Lo tiene el proceso %1. ").arg(m_bloqueo.OtroProceso())
             : QString()) +
            QStringLiteral("Esta ventana muestra sus lapsores, pero no guardará los cambios, para "
                           "no deshacer los del otro."));
}

void VidaDocumento::ConservarOriginalDanado(const QByteArray& original, int linea)
{
    const QString nombre = QFileInfo(m_ruta).fileName();
    QString extendido = QStringLiteral("La línea %1 no se ha podido leer bien; se han abierto los "
                                       "lapsores que se han podido leer.")
                            .arg(linea);
    if (!m_noAutoSave) {
        // Kept now, under a name that holds nothing yet, so the message can
        // say where. A copy left by an earlier session of the same original
        // serves again instead of piling up.
        QString usado;
        for (int n = 0;; ++n) {
            const QString candidato = NombreRespaldo(m_ruta, n);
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
            usado = GuardarComoNuevo([this](int n) { return NombreRespaldo(m_ruta, n); }, original,
                                     &error);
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
    m_usuario.Avisar(QStringLiteral("El documento «%1» no tiene el formato esperado.").arg(nombre),
                     extendido);
}

void VidaDocumento::AvisarRescates(const QString& usado)
{
    QStringList rescates;
    for (int n = 0; n < 1000; ++n) {
        const QString r = NombreRescate(m_ruta, n);
        if (!QFileInfo::exists(r))
            break;
        if (r != usado)
            rescates << Nativa(r);
    }
    if (rescates.isEmpty())
        return;
    m_usuario.Avisar(
        QStringLiteral("Hay %1 de «%2».")
            .arg(rescates.size() == 1
                     ? QStringLiteral("una copia de rescate")
                     : QStringLiteral("%1 copias de rescate").arg(rescates.size()),
                 Nativa(m_ruta)),
        QStringLiteral("Lapsor terminó sin poder guardar este documento y escribió sus "
                       "lapsores en:\r\n%1\r\nÁbrala con Lapsor para recuperarlos y bórrela "
                       "después.")
            .arg(rescates.join(QStringLiteral("\r\n"))));
}

void VidaDocumento::RescatarSiHaceFalta(const QString& motivo)
{
    if ((m_estado.Modificado() || m_documentoEnCurso) && !m_ruta.isEmpty() && !m_noAutoSave)
        EscribirRescate(m_filas.Texto(), motivo);
}

void VidaDocumento::FinDeSesion()
{
    ++m_finesDeSesion;
    const bool antes = std::exchange(m_sinDialogos, true);
    GuardarAhora(true);
    // The session may end the program any moment now: the journal too.
    m_escritor.Esperar();
    m_sinDialogos = antes;
}

void VidaDocumento::Cerrar()
{
    if (m_cerrando)
        return;
    m_cerrando = true;
    m_tmrGuardar.stop();
    GuardarAhora(true);
    DiarioAlCerrar();
    // Every write is done before the lock goes.
    m_bloqueo.Soltar();
}

bool VidaDocumento::EscribirRescate(const QByteArray& mios, const QString& motivo)
{
    QDir().mkpath(CarpetaEstado());
    QString error;
    const QString usado =
        GuardarComoNuevo([this](int n) { return NombreRescate(m_ruta, n); }, mios, &error);
    QString aviso = QStringLiteral("Lapsor: no se han guardado los lapsores en «%1»: %2")
                        .arg(Nativa(m_ruta), motivo);
    if (!usado.isEmpty())
        aviso += QStringLiteral("\nCopia de rescate: «%1».").arg(Nativa(usado));
    else
        aviso +=
            QStringLiteral("\nTampoco se ha podido escribir la copia de rescate: %1").arg(error);
    m_avisoSalida = aviso;
    m_ultimoRescate = usado;
    std::fputs((aviso + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    if (!usado.isEmpty()) {
        // The timers are safe: nothing more to save from this session.
        m_estado.Desmarcar();
        m_cambioPendiente = false;
    }
    return !usado.isEmpty();
}

bool VidaDocumento::Conservar(const QByteArray& suyos, QString* error)
{
    // An empty file, what this program knows or a version kept already has
    // nothing of theirs to lose.
    if (suyos.isEmpty() || suyos == m_contenidoConocido || suyos == m_ultimoConservado)
        return true;
    QString fallo;
    const QString respaldo =
        GuardarComoNuevo([this](int n) { return NombreRespaldo(m_ruta, n); }, suyos, &fallo);
    if (respaldo.isEmpty()) {
        *error =
            QStringLiteral("No se ha podido conservar la versión del otro programa: %1").arg(fallo);
        return false;
    }
    m_ultimoConservado = suyos;
    m_respaldos << respaldo;
    return true;
}

bool VidaDocumento::ConservarAjeno(const QByteArray* vista, QString* error)
{
    // The version the question was about first, then whatever the file holds
    // now: another program may have written again while the user answered.
    if (vista && !Conservar(*vista, error))
        return false;
    const SelloArchivo actual = SelloDe(m_ruta);
    if (!actual.Existe || (actual == m_sello && !SelloReciente(actual)))
        return true;
    bool ok = false;
    const QByteArray suyos = LeerTodo(m_ruta, &ok);
    // Unreadable now: the write will fail with the reason.
    return !ok || Conservar(suyos, error);
}

void VidaDocumento::NombrarRespaldos()
{
    const QStringList respaldos = std::exchange(m_respaldos, {});
    if (respaldos.isEmpty() || m_cerrando)
        return;
    QStringList nombres;
    for (const QString& r : respaldos)
        nombres << u'«' + Nativa(r) + u'»';
    m_usuario.AvisarLuego(
        respaldos.size() == 1
            ? QStringLiteral("La versión del otro programa se conserva como %1.").arg(nombres[0])
            : QStringLiteral("Las versiones del otro programa se conservan como %1.")
                  .arg(nombres.join(QStringLiteral(", "))),
        QStringLiteral("El documento «%1» tiene ahora los lapsores de esta ventana.")
            .arg(Nativa(m_ruta)));
}

namespace {

// The rows as the window holds them now (texts shared, not copied), read by
// the set times' matching through views into them.
struct FilasFijadas {
    QList<int32_t> Slots;
    QStringList Textos;
    FilasFijadas(const IFilasDocumento& filas, const EstadoDocumento& estado)
    {
        for (int32_t i = 0, n = filas.Filas(); i < n; ++i) {
            Slots.append(estado.Slot(i));
            Textos.append(filas.TextoFila(i));
        }
    }
    int32_t Filas() const { return int32_t(Textos.size()); }
    TiemposFijados::LectorFilas Lector() const
    {
        return [this](int32_t fila) {
            const QString& texto = Textos[fila];
            return TiemposFijados::Fila{Slots[fila], FilaLapsor::Celda(texto, Columna::Tiempo),
                                        FilaLapsor::Celda(texto, Columna::Nombre)};
        };
    }
};

} // namespace

void VidaDocumento::CargarFijados()
{
    const FilasFijadas f(m_filas, m_estado);
    m_fijados.Cargar(m_ruta, f.Filas(), f.Lector());
}

void VidaDocumento::GuardarFijados()
{
    // Apart from the document, not in it: every reader of its text keeps
    // reading it. Not worth a message: a failure costs only the restart of a
    // finished countdown after a reopen, and is tried again at the next save.
    const FilasFijadas f(m_filas, m_estado);
    QString error;
    m_fijados.Guardar(m_ruta, f.Filas(), f.Lector(), &error,
                      [this](const QString& ruta, const QByteArray& bytes, QString*) {
                          m_escritor.Encargar(
                              ruta,
                              [ruta, bytes] {
                                  EscritorDisco::Resultado r;
                                  r.Ok = EscribirArchivoFijados(ruta, bytes, &r.Error);
                                  return r;
                              },
                              [this](const EscritorDisco::Resultado& r) {
                                  if (!r.Ok)
                                      m_fijados.NoEscrito();
                              });
                          return true;
                      });
}

void VidaDocumento::TerminarDiario()
{
    if (m_diarioEscrito && !m_rutaDiario.isEmpty())
        BorrarDiario(m_rutaDiario);
    m_diarioEscrito = false;
    m_rutaDiario.clear();
    m_diarioPendiente.reset();
}

QString VidaDocumento::ErrorDeGuardado(const QString& ruta, const QString& error) const
{
    // The system says a file is missing when it is the folder that is gone.
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!QFileInfo(carpeta).isDir())
        return QStringLiteral("No existe la carpeta «%1».").arg(Nativa(carpeta));
    return error;
}

VidaDocumento::PasoGuardado VidaDocumento::ResolverCambioExterno(QByteArray* mios,
                                                                 QString* error)
{
    const SelloArchivo actual = SelloDe(m_ruta);
    if (actual == m_sello && !SelloReciente(actual))
        return PasoGuardado::Escribir;
    QByteArray suyos;
    if (actual.Existe) {
        bool ok = false;
        suyos = LeerTodo(m_ruta, &ok);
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

    if (m_sinDialogos) {
        EscribirRescate(m_filas.Texto(), actual.Existe
                                             ? QStringLiteral("otro programa lo ha cambiado")
                                             : QStringLiteral("otro programa lo ha borrado"));
        return PasoGuardado::Rescatado;
    }
    // While the question is open these timers are in a rescue copy as well,
    // and the journal names it: a kill under it loses neither version, and
    // the next start finds them running, with the time it was down.
    QDir().mkpath(CarpetaEstado());
    const QByteArray textoRescate = m_filas.Texto();
    QString errorRescate;
    const QString rescate = GuardarComoNuevo([this](int n) { return NombreRescate(m_ruta, n); },
                                             textoRescate, &errorRescate);
    bool rescateEnDiario = !rescate.isEmpty() && DiarioDelRescate(textoRescate);
    if (rescateEnDiario) {
        // On disk before the question opens: a kill under it finds the
        // timers running.
        m_escritor.Esperar();
        rescateEnDiario = m_ultimoDiarioEscrito;
    }
    const AntesDePreguntar antes = Antes();
    m_ultimoRescate.clear();
    ++m_preguntasAbiertas;
    const IUsuarioDocumento::Conservar respuesta =
        m_usuario.PreguntarCambioExterno(m_ruta, !actual.Existe);
    --m_preguntasAbiertas;
    // The program was told to end while the question was open: the answer is
    // nobody's. The timers are in a rescue copy; the document and the journal
    // stay as they were, so the next start finds all three.
    if (NadieContesta(antes)) {
        m_preguntaSinRespuesta = true;
        if (!m_ultimoRescate.isEmpty() && rescateEnDiario) {
            // One written as the program ended holds nothing more than the
            // journal tells of the one it names.
            QFile::remove(m_ultimoRescate);
            m_avisoSalida.replace(Nativa(m_ultimoRescate), Nativa(rescate));
            m_ultimoRescate = rescate;
        } else if (!m_ultimoRescate.isEmpty() && !rescate.isEmpty()) {
            QFile::remove(rescate); // a later one, written as the program ended, holds more
        } else if (rescate.isEmpty() && m_estado.Modificado()) {
            EscribirRescate(m_filas.Texto(),
                            QStringLiteral("el programa terminó sin que se contestara si "
                                           "conservar los cambios de otro programa"));
        }
        return PasoGuardado::Rescatado;
    }
    // Kept until the timers are on disk again, or given up.
    SoltarRescatePregunta();
    m_rescatePregunta = rescate;

    // Nothing decided before the answer stands: the file is looked at again.
    const bool existeAhora = SelloDe(m_ruta).Existe;
    switch (respuesta) {
    case IUsuarioDocumento::Conservar::Suyos:
        SoltarRescatePregunta();
        if (existeAhora) {
            Abrir(m_ruta);
        } else {
            // Given up: nothing of this window is saved any more, and nothing
            // it runs is for a next start to find.
            TerminarDiario();
            m_noAutoSave = true;
            m_estado.Desmarcar();
            m_cambioPendiente = false;
        }
        return PasoGuardado::NoEscribir;
    case IUsuarioDocumento::Conservar::Mios:
        return ConservarAjeno(actual.Existe ? &suyos : nullptr, error) ? PasoGuardado::Escribir
                                                                       : PasoGuardado::NoEscribir;
    case IUsuarioDocumento::Conservar::Ambos:
        break;
    }
    // Both, of a removed file: it is made again, keeping whatever another
    // program has put there meanwhile.
    if (!actual.Existe)
        return ConservarAjeno(nullptr, error) ? PasoGuardado::Escribir : PasoGuardado::NoEscribir;
    // Both: the other program's file stays; these timers, as they are now,
    // go on under a new name.
    *mios = m_filas.Texto();
    QString fallo;
    const QString copia =
        GuardarComoNuevo([this](int n) { return NombreCopia(m_ruta, n); }, *mios, &fallo);
    if (copia.isEmpty()) {
        *error = QStringLiteral("No se ha podido guardar la copia: %1").arg(fallo);
        return PasoGuardado::NoEscribir;
    }
    m_bloqueo.Soltar();
    m_ruta = copia;
    m_bloqueo.Tomar(copia);
    m_sello = SelloDe(copia);
    m_contenidoConocido = *mios;
    m_usuario.Avisar(
        QStringLiteral("Los lapsores de esta ventana se guardan ahora en «%1».").arg(Nativa(copia)),
        QStringLiteral("El documento del otro programa queda como estaba."));
    if (!m_cerrando)
        QTimer::singleShot(0, this, [this] { m_usuario.MostrarAvisos(); });
    return PasoGuardado::Hecho;
}

bool VidaDocumento::GuardarDocumento(bool alCerrar, bool esperar)
{
    // The last write's end must be known before the file is looked at again:
    // until then the file is this program's own write, not another's.
    if (m_documentoEnCurso) {
        if (!esperar)
            return true; // its end plans the next save
        m_escritor.Esperar();
    }
    // A running timer's time is a change still to save.
    if (!m_estado.Modificado() && alCerrar && m_filas.HayCorriendo())
        m_estado.MarcarEnMarcha();
    if (!m_estado.Modificado() || m_ruta.isEmpty() || m_noAutoSave)
        return true;
    // A question or a failure message is modal and the timers keep firing
    // under it. A signal's exit cannot wait for that box to be answered.
    if (m_guardando) {
        if (m_sinDialogos)
            EscribirRescate(m_filas.Texto(),
                            QStringLiteral("el programa terminó mientras se guardaba"));
        return false;
    }
    m_guardando = true;

    QString error;
    bool ok = true;
    bool desmarcar = true;
    QByteArray mios;
    switch (ResolverCambioExterno(&mios, &error)) {
    case PasoGuardado::Escribir:
        desmarcar = false;
        if (!esperar) {
            ok = EncargarDocumento(&error);
            if (ok) {
                // Told when the write ends (TrasEscribirDocumento).
                m_guardando = false;
                ProgramarGuardado();
                return true;
            }
            break;
        }
        ok = EscribirDocumento(&error);
        if (!ok && m_ultimaEscritura.Abandonado) {
            // Another program changed the file while it was written: from
            // the start, which finds that change.
            m_guardando = false;
            return GuardarDocumento(alCerrar, esperar);
        }
        break;
    case PasoGuardado::Hecho:
        DiarioGuardado(mios);
        GuardarFijados();
        SoltarRescatePregunta();
        break;
    case PasoGuardado::NoEscribir:
        ok = error.isEmpty();
        break;
    case PasoGuardado::Rescatado:
        break;
    }
    return TerminarGuardado(ok, error, alCerrar, desmarcar);
}

bool VidaDocumento::TerminarGuardado(bool ok, const QString& error, bool alCerrar,
                                     bool desmarcar)
{
    NombrarRespaldos();
    if (ok) {
        if (desmarcar) {
            m_estado.Desmarcar();
            m_cambioPendiente = false;
        }
        m_ultimoErrorGuardado.clear();
    } else {
        // Tried again a while later; not postponed by further changes.
        m_estado.MarcarEnMarcha();
        m_cambioPendiente = true;
        m_cambioDesde = GetTickCount() + uint32_t((kReintento - kRetrasoCambio).count());
        if (m_sinDialogos) {
            // Nobody can answer a box now: the timers go to a rescue copy.
            EscribirRescate(m_filas.Texto(), error);
        } else if (alCerrar) {
            ok = FalloAlCerrar(error);
        } else if (error != m_ultimoErrorGuardado) {
            // Reported once while the same failure lasts; the next autosave tries again.
            m_ultimoErrorGuardado = error;
            m_usuario.AvisarAhora(
                QStringLiteral("No se han podido guardar los lapsores en «%1».").arg(Nativa(m_ruta)),
                error + QStringLiteral("\r\nSe volverá a intentar automáticamente."), true);
        }
    }
    m_guardando = false;
    ProgramarGuardado();
    return ok;
}

bool VidaDocumento::EncargarDocumento(QString* error)
{
    // The user's own document lives in a folder of the program's, made on
    // its first save.
    if (m_ruta == DocumentoPropio())
        QDir().mkpath(CarpetaDatos());
    // The last look before the write; what is written and what the journal
    // says are taken together, after any answer.
    const QByteArray mios = m_filas.Texto();
    if (!ConservarAjeno(nullptr, error))
        return false;
    // The file as it is now, with whatever another program put there kept.
    const SelloArchivo visto = SelloDe(m_ruta);
    DiarioAntesDeGuardar(mios);
    // What changes from now on is a change after these bytes.
    m_estado.Desmarcar();
    m_cambioPendiente = false;
    m_documentoEnCurso = true;
    const QString ruta = m_ruta;
    // The write's thread takes the new file's lock before the rename, while
    // this thread leaves the lock alone until the write's end is told.
    m_escritor.Encargar(
        ruta,
        [this, ruta, mios, visto] {
            EscritorDisco::Resultado r;
            r.Ok = GuardarAtomico(ruta, mios, &r.Error, &r.Sello,
                                  [&](const SelloArchivo& nuevo) {
                                      // The last look, just before the rename: a file
                                      // another program changed while this one was
                                      // written (a busy disk's sync) is not written over.
                                      if (SelloDe(ruta) != visto) {
                                          r.Abandonado = true;
                                          return false;
                                      }
                                      m_bloqueo.PrepararArchivo(nuevo);
                                      return true;
                                  });
            return r;
        },
        [this, ruta, mios](const EscritorDisco::Resultado& r) {
            TrasEscribirDocumento(ruta, mios, r);
        });
    return true;
}

void VidaDocumento::TrasEscribirDocumento(const QString& ruta, const QByteArray& mios,
                                          const EscritorDisco::Resultado& r)
{
    m_documentoEnCurso = false;
    m_ultimaEscritura = r;
    if (r.Ok) {
        m_sello = r.Sello;
        m_contenidoConocido = mios;
        m_bloqueo.SeguirArchivo(r.Sello);
        DiarioGuardado(mios);
        GuardarFijados();
        SoltarRescatePregunta();
    } else {
        // Never on disk: the journal goes on naming the file as it is.
        m_diarioSiguiente.reset();
        m_ultimaEscritura.Error = ErrorDeGuardado(ruta, r.Error);
    }
    if (r.Abandonado) {
        // Another program changed the file meanwhile: the save starts over,
        // now, and finds it.
        m_ultimaEscritura.Error =
            QStringLiteral("Otro programa ha cambiado el documento mientras se guardaba.");
        m_estado.MarcarEnMarcha();
        m_cambioPendiente = true;
        m_cambioDesde = GetTickCount() - uint32_t(kRetrasoCambio.count());
        if (!m_esperandoEscritura)
            ProgramarGuardado();
        return;
    }
    if (m_esperandoEscritura)
        return; // the save waiting for it goes on
    m_guardando = true;
    TerminarGuardado(r.Ok, m_ultimaEscritura.Error, false, false);
}

bool VidaDocumento::EscribirDocumento(QString* error)
{
    if (!EncargarDocumento(error))
        return false;
    const bool antes = std::exchange(m_esperandoEscritura, true);
    m_escritor.Esperar();
    m_esperandoEscritura = antes;
    if (!m_ultimaEscritura.Ok)
        *error = m_ultimaEscritura.Error;
    return m_ultimaEscritura.Ok;
}

void VidaDocumento::SoltarRescatePregunta()
{
    if (!m_rescatePregunta.isEmpty())
        QFile::remove(std::exchange(m_rescatePregunta, {}));
}

bool VidaDocumento::FalloAlCerrar(QString error)
{
    // Closing is never refused, and never ends with the timers only in
    // memory: a rescue copy is written before the user is asked, so a kill
    // under the question loses nothing either; it goes once they are saved.
    for (;;) {
        QDir().mkpath(CarpetaEstado());
        QString errorRescate;
        const QString rescate = GuardarComoNuevo(
            [this](int n) { return NombreRescate(m_ruta, n); }, m_filas.Texto(), &errorRescate);
        const AntesDePreguntar antes = Antes();
        ++m_preguntasAbiertas;
        const IUsuarioDocumento::TrasFallo respuesta =
            m_usuario.PreguntarFalloAlCerrar(m_ruta, error, rescate, errorRescate);
        --m_preguntasAbiertas;
        if (NadieContesta(antes))
            m_preguntaSinRespuesta = true;
        if (NadieContesta(antes) || respuesta == IUsuarioDocumento::TrasFallo::Cerrar) {
            if (rescate.isEmpty())
                return false;
            m_estado.Desmarcar();
            m_cambioPendiente = false;
            return true;
        }
        bool guardado = false;
        if (respuesta == IUsuarioDocumento::TrasFallo::Reintentar) {
            guardado = EscribirDocumento(&error);
        } else {
            QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir())
                carpeta = QDir::homePath();
            const QString ruta = m_usuario.ElegirOtroSitio(carpeta, QFileInfo(m_ruta).fileName());
            if (!ruta.isEmpty()) {
                guardado = GuardarAtomico(ruta, m_filas.Texto(), &error);
                if (!guardado)
                    error = QStringLiteral("No se han podido guardar en «%1»: %2")
                                .arg(Nativa(ruta), ErrorDeGuardado(ruta, error));
            }
        }
        if (!rescate.isEmpty())
            QFile::remove(rescate);
        if (guardado) {
            m_estado.Desmarcar();
            m_cambioPendiente = false;
            return true;
        }
    }
}

// The journal.

const QString& VidaDocumento::VersionArchivo::SelloCalculado() const
{
    if (Sello.isEmpty())
        Sello = SelloDocumento(Bytes);
    return Sello;
}

VidaDocumento::VersionArchivo VidaDocumento::VersionDeFilas(qsizetype lineas,
                                                            const QByteArray& bytes) const
{
    VersionArchivo v{{}, {}, bytes, {}};
    const int32_t n = int32_t(qMin<qsizetype>(lineas, m_filas.Filas()));
    v.Slots.reserve(n);
    v.Filas.reserve(n);
    for (int32_t i = 0; i < n; ++i) {
        v.Slots.append(m_estado.Slot(i));
        v.Filas.append(m_filas.TextoFila(i));
    }
    return v;
}

bool VidaDocumento::DiarioActivo(bool aunCerrando) const
{
    // Without a document, with -noautosave or while another program holds
    // the document this window saves nothing, so it keeps no journal either:
    // the other program's journal is its own.
    return !m_noAutoSave && !m_ruta.isEmpty() && !m_rutaDiario.isEmpty() && !m_diarioPendiente &&
           !m_restaurandoDiario && (aunCerrando || !m_cerrando);
}

bool VidaDocumento::DiarioDelRescate(const QByteArray& bytes)
{
    // The copy is whole on disk first: a kill before the journal names it
    // still finds the timers there, stopped.
    if (!DiarioActivo(true))
        return false;
    VersionArchivo rescate = VersionDeFilas(m_filas.Filas(), bytes);
    const bool escrito = EscribirDiarioAhora(&rescate, true);
    // From now on the journal's version on disk is the rescue copy's, until
    // the timers are in a document again.
    m_diarioArchivo = std::move(rescate);
    return escrito;
}

void VidaDocumento::DiarioAlAbrir(qsizetype lineas, const QByteArray& bytes)
{
    m_diarioArchivo = VersionDeFilas(lineas, bytes);
    // Opened again in this session (the other program's version kept): the
    // journal there is this window's own, and no timer of the rows just read
    // runs. Unless the start's question about it is still to be answered, it
    // now says so.
    if (!m_noAutoSave && !m_rutaDiario.isEmpty() && m_rutaDiario == ::RutaDiario(m_ruta) &&
        !m_diarioPendiente) {
        if (!m_restaurandoDiario)
            MarchaCambiada();
        return;
    }
    m_diarioPendiente.reset();
    m_rutaDiario.clear();
    if (m_noAutoSave || m_ruta.isEmpty())
        return;
    m_rutaDiario = ::RutaDiario(m_ruta);
    m_documentoDelDiario = m_ruta;
    m_documentoCanonico = RutaCanonica(m_ruta);
    // An orderly end that does not close the window (the end of the desktop
    // session, once it has saved) is a clean end as well.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &VidaDocumento::DiarioAlCerrar,
                Qt::UniqueConnection);

    if (m_vigilarReloj)
        m_vigilarReloj();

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
                return LineaVista{FilaLapsor::Celda(filas[i], Columna::Tiempo),
                                  FilaLapsor::Celda(filas[i], Columna::Nombre)};
            },
            m_diarioArchivo.SelloCalculado());
        for (const Emparejamiento::Par& par : e.Pares)
            p.Pares.append({m_estado.Slot(par.Fila), par.Entrada});
        for (int suelta : e.Sueltas)
            p.Sueltas.append(NombreDeEntrada(diario->Entradas[suelta]));
    }
    // Asked once the window is on screen, with the other start-up warnings;
    // until then the journal is left as it was found.
    m_diarioPendiente = std::move(p);
}

void VidaDocumento::PreguntarDiario()
{
    PreguntarDiarioPendiente();
    // The outside-change question left unanswered when the program went
    // down comes back at the save that follows.
    if (!m_diarioPendiente && std::exchange(m_preguntarDeNuevo, false))
        m_estado.MarcarModificado();
}

void VidaDocumento::PreguntarDiarioPendiente()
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
        const AntesDePreguntar antes = Antes();
        const bool seguir = m_usuario.PreguntarSeguirContando(nombres);
        // Never answered: the journal stays as it was found, for the next
        // start to ask again.
        if (NadieContesta(antes)) {
            m_diarioPendiente = p;
            m_restaurandoDiario = false;
            return;
        }
        if (seguir) {
            // The time is taken now, after the answer, not when the document opened.
            const int64_t ahora = AhoraDelDiario(p.Registro);
            for (const auto& [slot, entrada] : p.Pares) {
                const int32_t row = m_estado.FilaDeSlot(slot);
                if (row < 0 || m_filas.EnMarcha(row))
                    continue;
                const TiempoRestaurado t = CalcularTiempoRestaurado(p.Registro.Entradas[entrada],
                                                                    p.Registro.Escrito, ahora);
                m_filas.SeguirContando(row, t.Tiempo, t.TiempoPrevio,
                                       p.Registro.Entradas[entrada].TiempoInicio);
                if (t.RelojAtrasado)
                    atrasados << FilaLapsor::Celda(m_filas.TextoFila(row), Columna::Nombre).toString();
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
    MarchaCambiada();
    // A countdown whose zero passed while the program was down finishes now,
    // by the wake's own finish path.
    if (restaurado)
        m_filas.Restaurados();

    const QString dondeApartado =
        apartado.isEmpty()
            ? QString()
            : QStringLiteral("\r\nEl registro de entonces se ha guardado aparte en «%1».")
                  .arg(Nativa(apartado));
    if (!p.Legible) {
        m_usuario.AvisarAhora(
            QStringLiteral(
                "No se ha podido leer el registro de los lapsores que estaban en marcha."),
            QStringLiteral("Los lapsores quedan parados como se guardaron.") + dondeApartado,
            false);
    } else if (!p.Sueltas.isEmpty()) {
        m_usuario.AvisarAhora(
            QStringLiteral(
                "No se han podido seguir contando algunos lapsores que estaban en marcha."),
            QStringLiteral("El documento ha cambiado desde entonces y ya no tiene %1 como "
                           "estaban.")
                    .arg(ListaDeNombres(p.Sueltas)) +
                dondeApartado,
            false);
    }
    if (!atrasados.isEmpty()) {
        m_usuario.AvisarAhora(
            QStringLiteral("El reloj del sistema marca una hora anterior a la de la puesta en "
                           "marcha."),
            QStringLiteral("No se ha contado tiempo pasado para %1: siguen desde el tiempo que "
                           "tenían entonces.")
                .arg(ListaDeNombres(atrasados)),
            false);
    }
}

void VidaDocumento::AvisarDiariosSinDocumento()
{
    const QDir estado(CarpetaEstado());
    const QFileInfoList diarios =
        estado.entryInfoList({QStringLiteral("*.diario")}, QDir::Files | QDir::Hidden);
    const QString propio = m_rutaDiario.isEmpty() ? QString() : QFileInfo(m_rutaDiario).fileName();
    for (const QFileInfo& info : diarios) {
        // Set aside already, this document's own, or not a plain small file
        // (a journal names a few running rows): none is for this.
        if (info.fileName().contains(QStringLiteral(".apartado-")) || info.fileName() == propio)
            continue;
        // Read as a journal is, never blocking and never past a size no
        // journal needs; one that is no regular file is left for its own
        // document's next open.
        std::optional<Diario> diario;
        if (LeerDiarioDeArchivo(info.filePath(), 1 << 20, &diario) != LecturaDiario::Leida)
            continue;
        // Unreadable: whose it is cannot be told; the document's next open
        // says so. A document still there finds its journal when opened.
        if (!diario || diario->Documento.isEmpty() || QFileInfo::exists(diario->Documento))
            continue;
        // Its folder gone as well may be a drive not mounted now: left for
        // when it is back.
        if (!QFileInfo(QFileInfo(diario->Documento).absolutePath()).isDir())
            continue;
        // Another running program may be saving it under that name again.
        BloqueoDocumento otro;
        if (!otro.Tomar(diario->Documento))
            continue;
        otro.Soltar();
        QStringList lapsores;
        const int64_t ahora = WallClockMs();
        for (const EntradaDiario& e : diario->Entradas) {
            const TiempoRestaurado t = CalcularTiempoRestaurado(e, diario->Escrito, ahora);
            lapsores << QStringLiteral("«%1» (%2)").arg(NombreDeEntrada(e), TiempoATexto(t.Tiempo));
        }
        const QString apartado = ApartarDiario(info.filePath());
        if (apartado.isEmpty())
            continue; // told at a start that can set it aside, not at every one
        m_usuario.Avisar(
            QStringLiteral("Lapsor no se cerró bien con el documento «%1», que ya no existe.")
                .arg(Nativa(diario->Documento)),
            (lapsores.isEmpty()
                 ? QString()
                 : QStringLiteral("Estaban en marcha: %1.\r\n")
                       .arg(lapsores.join(QStringLiteral(", ")))) +
                QStringLiteral("Si el documento se ha movido o cambiado de nombre, ábralo y ponga "
                               "en marcha esos lapsores con esos tiempos. El registro de entonces "
                               "se ha guardado aparte en «%1».")
                    .arg(Nativa(apartado)));
    }
}

void VidaDocumento::DiarioAntesDeGuardar(const QByteArray& bytes)
{
    m_diarioSiguiente.reset();
    if (m_rutaDiario.isEmpty())
        return; // this window keeps no journal at all
    m_diarioSiguiente = VersionDeFilas(m_filas.Filas(), bytes);
    // Written before the document, naming the version on disk and the one
    // about to replace it: a kill between the two writes finds either.
    EscribirDiarioAhora(&*m_diarioSiguiente);
}

void VidaDocumento::DiarioGuardado(const QByteArray& bytes)
{
    if (m_rutaDiario.isEmpty())
        return;
    if (m_diarioSiguiente)
        m_diarioArchivo = std::move(*std::exchange(m_diarioSiguiente, std::nullopt));
    else
        m_diarioArchivo = VersionDeFilas(m_filas.Filas(), bytes);
    // Saved under another name (the other program's changes kept): the
    // journal follows the document these timers now live in.
    if (m_ruta != m_documentoDelDiario) {
        if (m_diarioEscrito)
            BorrarDiario(m_rutaDiario);
        m_diarioEscrito = false;
        m_rutaDiario = ::RutaDiario(m_ruta);
        m_documentoDelDiario = m_ruta;
        m_documentoCanonico = RutaCanonica(m_ruta);
        MarchaCambiada();
    }
}

void VidaDocumento::DiarioAlCerrar()
{
    QuitarDiarioAlCerrar();
    // The program ends after this: what is handed over reaches the disk.
    m_escritor.Esperar();
}

void VidaDocumento::BorrarDiario(const QString& ruta)
{
    // In turn with the journal's writes, so a write still waiting can never
    // bring it back after it is gone.
    m_escritor.Encargar(
        ruta,
        [ruta] {
            QFile::remove(ruta);
            return EscritorDisco::Resultado{true, {}, {}};
        },
        {});
}

void VidaDocumento::QuitarDiarioAlCerrar()
{
    // A question never answered (closed before it was shown, or while it is
    // open) keeps its journal for the next start.
    if (m_noAutoSave || m_rutaDiario.isEmpty() || m_diarioPendiente || m_restaurandoDiario ||
        m_preguntasAbiertas > 0 || m_preguntaSinRespuesta)
        return;
    if (m_diarioEscrito)
        BorrarDiario(m_rutaDiario);
    m_diarioEscrito = false;
}

bool VidaDocumento::EscribirDiarioAhora(const VersionArchivo* siguiente, bool aunCerrando)
{
    if (!DiarioActivo(aunCerrando))
        return false;
    // While the document's write is under way either version may be the
    // file's when the program goes down: both are named.
    if (!siguiente && m_diarioSiguiente)
        siguiente = &*m_diarioSiguiente;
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
    for (int32_t i = 0, n = m_filas.Filas(); i < n; ++i) {
        // The timer first: reading a cell takes the row's text apart.
        const cLapsor& lapsor = m_estado.LapsorDeFila(i);
        if (!lapsor.IsCounting() || !m_filas.EnMarcha(i))
            continue;
        const int32_t slot = m_estado.Slot(i);
        // The run's start as the tick counts it now, so an edit of a running
        // timer or a wall clock set meanwhile is taken in at the next write.
        const int32_t lap = lapsor.Lap();
        EntradaDiario e{ahora - lap, RestaSaturada(lapsor.Time(), lap), {}};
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
            const QStringView nombre = NombreComoSeLee(FilaLapsor::Celda(fila, Columna::Nombre));
            const QStringView tiempo = FilaLapsor::Celda(fila, Columna::Tiempo);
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
            BorrarDiario(m_rutaDiario);
        m_diarioEscrito = false;
        return false;
    }
    diario.Sellos.append(m_diarioArchivo.SelloCalculado());
    if (siguiente)
        diario.Sellos.append(siguiente->SelloCalculado());
    // Written on the writer's thread, ahead of any document write handed
    // over after it; a journal still waiting its turn is replaced by this one.
    const QString ruta = m_rutaDiario;
    m_diarioEscrito = true;
    m_escritor.Encargar(
        ruta,
        [ruta, diario = std::move(diario)] {
            EscritorDisco::Resultado r;
            r.Ok = GuardarDiario(ruta, diario, &r.Error);
            return r;
        },
        [this, ruta](const EscritorDisco::Resultado& r) {
            m_ultimoDiarioEscrito = r.Ok;
            if (r.Ok || m_errorDiarioAvisado)
                return;
            // Told once, and not from inside the wake or a start/stop.
            m_errorDiarioAvisado = true;
            m_usuario.AvisarLuego(
                QStringLiteral("No se puede llevar el registro de los lapsores en marcha en «%1».")
                    .arg(Nativa(ruta)),
                r.Error + QStringLiteral("\r\nSi Lapsor no se cierra bien, los lapsores en "
                                         "marcha volverán parados."));
        });
    return true;
}
