// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplayConnection.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <cstring>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
#define LAPSOR_DISPLAY_CHECK 1
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#if LAPSOR_CON_XCB
#include <xcb/xcb.h>
#endif

void PrepareDisplayConnection()
{
    // On X11 the window's pixels go to the server through shared memory,
    // and before the program draws again where the server may still be
    // reading, it waits for the server to answer a round trip. This window
    // draws a few small cells once a second, every second of the day: the
    // wait and the wake-ups around it cost more than sending those few
    // pixels over the connection, which needs no answer. (A user who sets
    // the variable keeps their own value.)
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

#if LAPSOR_DISPLAY_CHECK
namespace {

// As the Wayland client library finds the compositor: WAYLAND_DISPLAY, by
// default "wayland-0", in the session's runtime folder unless it is a path.
bool WaylandAnswers(QStringList* tried)
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true; // a connection handed down by whoever started the program
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = QByteArrayLiteral("wayland-0");
    tried->append(QStringLiteral("WAYLAND_DISPLAY=") + QString::fromLocal8Bit(name));
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return answered;
}

bool X11Answers(QStringList* tried)
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return false;
    tried->append(QStringLiteral("DISPLAY=") + QString::fromLocal8Bit(display));
#if LAPSOR_CON_XCB
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool answered = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return answered;
#else
    return true;
#endif
}

QByteArray PlatformsAsked(int argc, char* argv[])
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return QByteArray(argv[i + 1]);
    return qgetenv("QT_QPA_PLATFORM");
}

} // namespace

DisplayCheck CheckDisplay(int argc, char* argv[])
{
    enum class Kind { Wayland, X11 };
    QList<Kind> order;
    QStringList tried;
    const QByteArray asked = PlatformsAsked(argc, argv);
    if (!asked.isEmpty()) {
        tried.append(QStringLiteral("QT_QPA_PLATFORM=") + QString::fromLocal8Bit(asked));
        // A list ("wayland;xcb") is tried in its order; options follow a colon.
        for (const QByteArray& entry : asked.split(';')) {
            const qsizetype colon = entry.indexOf(':');
            const QByteArray name = (colon < 0 ? entry : entry.first(colon)).trimmed();
            if (name.startsWith("wayland"))
                order.append(Kind::Wayland);
            else if (name == "xcb")
                order.append(Kind::X11);
            else if (!name.isEmpty())
                return {};
        }
    } else {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
            qgetenv("XDG_SESSION_TYPE") == "wayland")
            order.append(Kind::Wayland);
        order.append(Kind::X11);
    }
    for (const Kind kind : std::as_const(order))
        if (kind == Kind::Wayland ? WaylandAnswers(&tried) : X11Answers(&tried))
            return {};
    const bool nothingSet = asked.isEmpty() && tried.isEmpty();
    return {false, nothingSet ? QString() : tried.join(QStringLiteral(", "))};
}
#else
DisplayCheck CheckDisplay(int, char*[])
{
    return {};
}
#endif
