// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/Aplicacion.h"

#include "core/Carpetas.h"
#include "mainwindow/frmMain.h"
#include "platform/ExitSignals.h"
#include "platform/WindowEffects.h"
#include "widgets/commandbar/frmRes.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSessionManager>
#include <QThread>
#include <QTimer>

#include <utility>

namespace {

// How long a second launch waits for the window that has its document to
// take the request (it may be busy loading a large document), and for a
// Lapsor on its way out to let go of the document's name.
constexpr int kEsperaRespuestaMs = 20000;
constexpr int kEsperaSalidaMs = 5000;
constexpr int kPausaReintentoMs = 50;
// The bus hands the call that started the program over at once; a start by
// the bus that no call follows (a name looked up only) ends.
constexpr int kEsperaPeticionMs = 10000;

} // namespace

Aplicacion::Aplicacion() : m_hiloIcono([this] { m_imagenesIcono = frmRes::AppIconImages(); }) {}

Aplicacion::~Aplicacion()
{
    if (m_hiloIcono.joinable())
        m_hiloIcono.join();
}

void Aplicacion::InitCommonControls()
{
    if (m_hiloIcono.joinable())
        m_hiloIcono.join();
    QApplication::setWindowIcon(
        frmRes::AppIconFrom(m_imagenesIcono.isEmpty() ? frmRes::AppIconImages() : m_imagenesIcono));
}

void Aplicacion::CargarRecursos()
{
    frmRes::Load();
}

Aplicacion::Entrega Aplicacion::EntregarSiAbierto(const QString& documento,
                                                  const std::optional<OrdenExterna>& orden,
                                                  const ActivationHints& pistas, QString* mensaje)
{
    if (documento.isEmpty() || !ApplicationService::BusAvailable())
        return Entrega::Seguir;
    m_claveDocumento = ClaveDeDocumento(documento);
    m_servicio = std::make_unique<ApplicationService>(*this);
    const QString nombre = DocumentBusName(m_claveDocumento);
    const QString accion = orden ? orden->Palabra : QString();
    QVariantList parametro;
    if (orden && orden->Nombre)
        parametro.append(*orden->Nombre);
    std::optional<ActivationHints> sellado; // asked of the display only for a hand-off
    // The bus gives a name to one process only, so of two launches at once
    // one takes the document and the other hands over to it.
    const QDeadlineTimer plazo(kEsperaSalidaMs);
    do {
        if (m_servicio->Claim(nombre)) {
            // The desktop reaches the user's own document by the application's name.
            if (m_claveDocumento == ClaveDeDocumento(frmMain::DocumentoPropio()))
                m_servicio->Claim(ApplicationBusName());
            return Entrega::Seguir;
        }
        if (!sellado)
            sellado = StampedForHandOff(pistas);
        const HandOff entrega = HandOffTo(nombre, accion, parametro, *sellado, kEsperaRespuestaMs);
        switch (entrega.Result) {
        case HandOff::Kind::Done:
            return Entrega::Entregada;
        case HandOff::Kind::Refused:
            *mensaje = entrega.Message;
            return Entrega::Rechazada;
        case HandOff::Kind::NoOwner:
            break; // closing, or gone between the two steps: try again
        }
        QThread::msleep(kPausaReintentoMs);
    } while (!plazo.hasExpired());
    // Neither taken nor answered: opened here, and the document's lock decides.
    m_servicio.reset();
    return Entrega::Seguir;
}

void Aplicacion::MostrarVentanaPrincipal(const OpcionesArranque& opciones)
{
    m_ventana = std::make_unique<frmMain>(opciones);
    // A command for a timer the document does not have does nothing at all:
    // the window is never shown.
    if (m_orden) {
        m_errorOrden = m_ventana->ComprobarOrden(*m_orden);
        if (!m_errorOrden.isEmpty())
            return;
    }
    // The program ends with its main window, whatever else is still open.
    QObject::connect(m_ventana.get(), &frmMain::Cerrada, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // A signal or the end of the desktop session saves as closing the window
    // does, but asks nothing: nobody may be there to answer, and the program
    // must end. What cannot be saved goes to a rescue copy.
    frmMain* ventana = m_ventana.get();
    InstallExitSignals([ventana] { ventana->SalirPorSenal(); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, ventana,
                     [ventana](QSessionManager&) { ventana->GuardarFinDeSesion(); });
    // A window that has closed answers for its document no more: the next
    // launch opens it anew.
    QObject::connect(ventana, &frmMain::Cerrada, ventana, [this] {
        if (m_servicio)
            m_servicio->ReleaseAll();
    });
    if (m_activadaPorElBus && m_servicio && m_servicio->Names().contains(ApplicationBusName())) {
        QTimer::singleShot(kEsperaPeticionMs, ventana, [this] {
            if (!m_mostrada)
                QCoreApplication::quit();
        });
        return;
    }
    Mostrar();
}

void Aplicacion::Mostrar()
{
    if (std::exchange(m_mostrada, true))
        return;
    m_ventana->show();
    // Once the window system has put the window in its place, so that a
    // dialog the command opens hangs from it and not from a corner.
    if (m_orden)
        WhenPlaced(m_ventana.get(), m_ventana.get(), [this] { m_ventana->RecibirOrden(*m_orden); });
}

void Aplicacion::DescargarRecursos()
{
    frmRes::Unload();
}

std::optional<RequestAnswer> Aplicacion::NoDisponible() const
{
    if (m_ventana && !m_ventana->Cerrando() && m_errorOrden.isEmpty())
        return std::nullopt;
    return RequestAnswer{RequestAnswer::Kind::Unavailable,
                         QStringLiteral("Lapsor está abriendo o cerrando el documento.")};
}

RequestAnswer Aplicacion::Activate(const ActivationHints& hints)
{
    if (const std::optional<RequestAnswer> no = NoDisponible())
        return *no;
    Mostrar();
    m_ventana->Activar(hints);
    return {};
}

RequestAnswer Aplicacion::Open(const QStringList& paths, const ActivationHints& hints)
{
    if (const std::optional<RequestAnswer> no = NoDisponible())
        return *no;
    for (const QString& path : paths) {
        if (ClaveDeDocumento(path) == m_claveDocumento) {
            Mostrar();
            m_ventana->Activar(hints);
            continue;
        }
        // Every document has a window, and a process, of its own; that
        // launch hands over in turn where the document is open already. The
        // path is absolute, so it cannot be read as a switch.
        QProcess lapsor;
        lapsor.setProgram(QCoreApplication::applicationFilePath());
        lapsor.setArguments({path});
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
        entorno.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        if (!hints.StartupId.isEmpty())
            entorno.insert(QStringLiteral("DESKTOP_STARTUP_ID"), hints.StartupId);
        if (!hints.ActivationToken.isEmpty())
            entorno.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), hints.ActivationToken);
        lapsor.setProcessEnvironment(entorno);
        lapsor.startDetached();
    }
    // Started only to open those: this program has nothing to show.
    if (!m_mostrada)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return {};
}

RequestAnswer Aplicacion::ActivateAction(const QString& action, const QVariantList& parameter,
                                         const ActivationHints& hints)
{
    if (const std::optional<RequestAnswer> no = NoDisponible())
        return *no;
    std::optional<QString> nombre;
    if (!parameter.isEmpty()) {
        if (parameter.size() > 1 || parameter.constFirst().typeId() != QMetaType::QString)
            return {RequestAnswer::Kind::Refused,
                    QStringLiteral("lapsor: la orden «%1» lleva a lo sumo un nombre de lapsor, "
                                   "como texto.\n")
                        .arg(action)};
        nombre = parameter.constFirst().toString();
    }
    const LecturaOrden lectura = LeerOrden(action, nombre);
    if (!lectura.Orden)
        return {RequestAnswer::Kind::Refused, lectura.Error};
    if (const QString error = m_ventana->ComprobarOrden(*lectura.Orden); !error.isEmpty())
        return {RequestAnswer::Kind::Refused, error};
    const bool recienMostrada = !m_mostrada;
    Mostrar();
    if (TraeLaVentana(*lectura.Orden))
        m_ventana->Activar(hints);
    // The call that started the program: its dialog waits for the window's place.
    if (recienMostrada)
        WhenPlaced(m_ventana.get(), m_ventana.get(),
                   [this, orden = *lectura.Orden] { m_ventana->RecibirOrden(orden); });
    else
        m_ventana->RecibirOrden(*lectura.Orden);
    return {};
}
