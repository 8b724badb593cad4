// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Globales.h"
#include "core/mCmdLine.h"
#include "mainwindow/Aplicacion.h"
#include "mainwindow/OrdenExterna.h"
#include "mainwindow/frmMain.h"
#include "platform/Accessibility.h"
#include "platform/ApplicationBus.h"
#include "platform/DesktopNotification.h"
#include "platform/DisplayConnection.h"
#include "platform/Fonts.h"
#include "platform/Translations.h"
#include "platform/WindowActivation.h"

#include <QApplication>

#include <cstdio>
#include <optional>

namespace {

enum class Consulta { Ninguna, Ayuda, Version };

// Read with the program's own command line syntax, so that "--help" counts
// where a switch counts (before the document) and in any case.
Consulta ConsultaDe(const QStringList& argumentos)
{
    LeerArgumentos(argumentos);
    if (HasSwitch(QStringLiteral("-help")) || HasSwitch(QStringLiteral("h")) ||
        HasSwitch(QStringLiteral("?")))
        return Consulta::Ayuda;
    if (HasSwitch(QStringLiteral("-version")))
        return Consulta::Version;
    return Consulta::Ninguna;
}

constexpr char kAyuda[] =
    "Uso: lapsor [opciones] [documento]\n"
    "\n"
    "Cronómetros y cuentas atrás con nombre, en una sola ventana. Un tiempo\n"
    "negativo es una cuenta atrás: al llegar a cero se para, suena la alarma y un\n"
    "aviso dice qué lapsor ha finalizado.\n"
    "\n"
    "  documento        archivo de texto con los lapsores: se lee al empezar y se\n"
    "                   guarda automáticamente; sin él, Lapsor empieza con un\n"
    "                   lapsor y no guarda nada (salvo con -personal)\n"
    "\n"
    "Opciones (no distinguen mayúsculas; un valor tras «:» se ignora):\n"
    "  -debug           botón central sobre un botón de la barra: muestra su orden\n"
    "  -noautosave      no escribe nunca el documento, ni automáticamente ni al\n"
    "                   cerrar\n"
    "  -personal        sin documento, abre el del usuario (lo usa el menú del\n"
    "                   escritorio): $XDG_DATA_HOME/lapsor/lapsors.txt, por defecto\n"
    "                   ~/.local/share/lapsor/lapsors.txt, creado al primer cambio\n"
    "  -vista           da a la barra de órdenes su aspecto nuevo\n"
    "  -orden:PALABRA   manda la orden PALABRA a la ventana del documento (sin\n"
    "                   documento, al del usuario), abriéndola si no lo está\n"
    "  -orden:IniciarParar:NOMBRE\n"
    "                   pone en marcha o para el lapsor NOMBRE (sin nombre, el\n"
    "                   seleccionado)\n"
    "  -h, -?, --help   muestra este uso y sale\n"
    "  --version        muestra la versión y sale\n"
#ifdef Q_OS_WIN
    "Una opción puede empezar también por «/» (/? muestra este uso).\n"
#endif
    "\n"
    "Cualquier otra opción se acepta y se ignora. Las opciones van antes del\n"
    "documento.\n"
    "\n"
    "Órdenes de -orden (no distinguen mayúsculas):\n"
    "%1"
    "Una orden o un nombre que no existe se dice en la salida de error y Lapsor\n"
    "termina con estado 2 sin hacer nada.\n"
    "\n"
    "Un documento ya abierto en otro Lapsor de la misma sesión no se abre dos\n"
    "veces: su ventana vuelve al frente (y recibe la orden) y Lapsor termina.\n";

// The command words, in lines of a terminal's width, after two blanks.
QString PalabrasEnLineas()
{
    constexpr qsizetype kAncho = 78;
    const QStringList palabras = PalabrasDeOrden();
    QString texto, linea = QStringLiteral("  ");
    for (qsizetype i = 0; i < palabras.size(); ++i) {
        const QString palabra = palabras.at(i) + (i + 1 < palabras.size() ? u',' : u'.');
        if (linea.size() > 2 && linea.size() + 1 + palabra.size() > kAncho) {
            texto += linea + u'\n';
            linea = QStringLiteral("  ");
        }
        linea += (linea.size() > 2 ? QStringLiteral(" ") : QString()) + palabra;
    }
    return texto + linea + u'\n';
}

QString TextoDeVersion()
{
    return QStringLiteral("Lapsor %1.%2.%3\n")
        .arg(LAPSOR_VERSION_MAJOR)
        .arg(LAPSOR_VERSION_MINOR)
        .arg(LAPSOR_VERSION_PATCH);
}

// Qt aborts, in English, when its window system plugin reaches no display:
// say it in the user's words and leave with an error instead.
constexpr char kSinPantalla[] =
    "Lapsor necesita una sesión gráfica y no hay ninguna pantalla (DISPLAY ni WAYLAND_DISPLAY); "
    "sin ella se puede usar con «xvfb-run lapsor».\n";
constexpr char kPantallaMuda[] =
    "Lapsor necesita una sesión gráfica y ninguna pantalla responde (%1); "
    "sin ella se puede usar con «xvfb-run lapsor».\n";

// The arguments as the system passed them. An element that is not valid text
// in the locale's encoding cannot be told back to the file system as the same
// name: it is refused, never replaced by another name.
bool ArgumentosDe(int argc, char* argv[], QStringList* argumentos)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray crudo(argv[i]);
        const QString texto = QString::fromLocal8Bit(crudo);
        if (texto.toLocal8Bit() != crudo) {
            std::fprintf(stderr, "%s",
                         QStringLiteral("lapsor: el argumento %1 no es un texto válido en la "
                                        "codificación del sistema (%2), así que no se puede "
                                        "abrir ni guardar con ese nombre. Cambie el nombre del "
                                        "archivo o la configuración regional (LANG).\n")
                             .arg(i)
                             .arg(QString::fromLatin1(crudo.toPercentEncoding("/-_.~")))
                             .toLocal8Bit()
                             .constData());
            return false;
        }
        argumentos->append(texto);
    }
    return true;
}

void Decir(const QString& texto)
{
    std::fputs(texto.toLocal8Bit().constData(), stderr);
}

} // namespace

int main(int argc, char* argv[])
{
    // Read before Qt connects to the display, which takes them out.
    const ActivationHints pistas = ActivationHintsFromEnvironment();
    const bool activadaPorElBus = TakeBusActivation();
    // Answered before any QApplication exists: without a display one would
    // abort, and the usage must print in any terminal or build machine.
    QStringList argumentos;
    if (!ArgumentosDe(argc, argv, &argumentos))
        return 2;
    switch (ConsultaDe(argumentos)) {
    case Consulta::Ayuda:
        std::fputs(QString::fromUtf8(kAyuda).arg(PalabrasEnLineas()).toLocal8Bit().constData(),
                   stdout);
        return 0;
    case Consulta::Version:
        std::fputs(TextoDeVersion().toLocal8Bit().constData(), stdout);
        return 0;
    case Consulta::Ninguna:
        break;
    }
    // A word that is no command does nothing at all, display or not.
    if (const LecturaOrden orden = OrdenDeLineaDeOrdenes(); !orden.Error.isEmpty()) {
        Decir(orden.Error);
        return 2;
    }

    if (const DisplayCheck pantalla = CheckDisplay(argc, argv); !pantalla.Answered) {
        const QString linea = pantalla.Tried.isEmpty()
                                  ? QString::fromUtf8(kSinPantalla)
                                  : QString::fromUtf8(kPantallaMuda).arg(pantalla.Tried);
        std::fputs(linea.toLocal8Bit().constData(), stderr);
        return 1;
    }

    // Read while the application object connects to the display and loads
    // its plugins, on another core; done by then, and waited for there, so
    // that the toolkit's own use of it (and its end) never meets the thread.
    std::optional<FontConfigurationWarmUp> letras(std::in_place);
    PrepareDisplayConnection();
    QApplication app(argc, argv);
    letras.reset();
    QApplication::setApplicationName(QStringLiteral("Lapsor"));
    InstallSpanishQtTranslations(app);
    // Before any text field exists: each is described by our interface.
    InstallLineEditAccessibility();
    InstallMenuAnnouncements();
    // Ties the windows to the installed desktop entry: on Wayland it is the
    // window's app id, through which the desktop finds the name and icon.
    QGuiApplication::setDesktopFileName(DesktopEntryId());
    // Qt has taken its own options (-platform, -display, …) out of argv.
    argumentos.clear();
    if (!ArgumentosDe(argc, argv, &argumentos))
        return 2;
    Aplicacion aplicacion;
    aplicacion.PonerActivacionPorElBus(activadaPorElBus);
    // One window per document in the session: a document open in another
    // Lapsor of this session goes back to the front there. Read again, now
    // that Qt's own options are out of the way.
    LeerArgumentos(argumentos);
    const LecturaOrden orden = OrdenDeLineaDeOrdenes();
    if (!orden.Error.isEmpty()) {
        Decir(orden.Error);
        return 2;
    }
    QString rechazo;
    switch (aplicacion.EntregarSiAbierto(frmMain::DocumentoDeArranque(OpcionesDeLineaDeOrdenes()),
                                         orden.Orden, pistas, &rechazo)) {
    case Aplicacion::Entrega::Entregada:
        return 0;
    case Aplicacion::Entrega::Rechazada:
        Decir(rechazo);
        return 2;
    case Aplicacion::Entrega::Seguir:
        break;
    }
    aplicacion.PonerOrden(orden.Orden);
    Main(aplicacion, argumentos);
    if (!aplicacion.ErrorDeOrden().isEmpty()) {
        Decir(aplicacion.ErrorDeOrden());
        return 2;
    }
    const int estado = QApplication::exec();
    // What a signal's exit could not save is told on the desktop too; sent
    // and waited for here, since the program is about to end.
    if (const frmMain* ventana = aplicacion.VentanaPrincipal();
        ventana && !ventana->AvisoDeSalida().isEmpty())
        ShowDesktopNotificationAndWait(ventana->AvisoDeSalida());
    return estado;
}
