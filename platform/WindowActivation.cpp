// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowActivation.h"

#include "platform/XcbConnection.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>

namespace {

const QString kStartupIdKey = QStringLiteral("desktop-startup-id");
const QString kActivationTokenKey = QStringLiteral("activation-token");

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

#if LAPSOR_CON_XCB
xcb_window_t RootOf(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The server's time now: the stamp of a property change on a window of a
// connection of our own (Qt's connection reads its events itself).
uint32_t X11ServerTime()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return 0;
    }
    uint32_t time = 0;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen) {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &mask);
        const xcb_atom_t atom = Atom(c, "_LAPSOR_TIMESTAMP");
        xcb_change_property(c, XCB_PROP_MODE_APPEND, w, atom, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c);
        // The change's notice is the next event of this window; bounded by
        // the connection, which ends with the server.
        while (xcb_generic_event_t* ev = xcb_wait_for_event(c)) {
            const bool found = (ev->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
            if (found)
                time = reinterpret_cast<xcb_property_notify_event_t*>(ev)->time;
            std::free(ev);
            if (found)
                break;
        }
        xcb_destroy_window(c, w);
    }
    xcb_disconnect(c);
    return time;
}

// The startup notification's "remove" message: the launcher's busy cursor and
// task bar entry end, as they would if this launch had mapped a window of its
// own. Sent as the protocol's 20-byte pieces, the first of type BEGIN.
void CompleteStartup(xcb_connection_t* c, xcb_window_t from, const QString& startupId)
{
    QByteArray id;
    for (const char ch : startupId.toUtf8()) {
        if (ch == ' ' || ch == '"' || ch == '\\')
            id += '\\';
        id += ch;
    }
    QByteArray message = "remove: ID=" + id;
    message += '\0';
    const xcb_window_t root = RootOf(c);
    const xcb_atom_t begin = Atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(c, "_NET_STARTUP_INFO");
    for (qsizetype at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 8;
        ev.window = from;
        ev.type = at == 0 ? begin : more;
        std::memcpy(ev.data.data8, message.constData() + at,
                    size_t(qMin<qsizetype>(20, message.size() - at)));
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&ev));
    }
}

// The window manager's own request (EWMH): activate, from an application, at
// the time of the user's action.
bool ActivateX11(QWidget* window, const ActivationHints& hints)
{
    xcb_connection_t* c = QtXcbConnection();
    if (!c || !window->windowHandle())
        return false;
    const xcb_window_t w = xcb_window_t(window->winId());
    uint32_t time = StartupIdTime(hints.StartupId);
    if (time == 0)
        time = X11ServerTime();
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = Atom(c, "_NET_ACTIVE_WINDOW");
    ev.data.data32[0] = 1; // asked for by an application
    ev.data.data32[1] = time;
    ev.data.data32[2] = XCB_WINDOW_NONE;
    xcb_send_event(c, 0, RootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    // A stamp of our own making names no launch to complete.
    if (!hints.StartupId.isEmpty() && !hints.StartupId.startsWith(QLatin1String("_TIME")))
        CompleteStartup(c, w, hints.StartupId);
    xcb_flush(c);
    return true;
}
#endif

} // namespace

ActivationHints ActivationHintsFromEnvironment()
{
    return {qEnvironmentVariable("DESKTOP_STARTUP_ID"),
            qEnvironmentVariable("XDG_ACTIVATION_TOKEN")};
}

ActivationHints StampedForHandOff(ActivationHints hints)
{
#if LAPSOR_CON_XCB
    if (hints.StartupId.isEmpty() && OnX11())
        if (const uint32_t now = X11ServerTime(); now != 0)
            hints.StartupId = QStringLiteral("_TIME%1").arg(now);
#endif
    return hints;
}

QVariantMap ToPlatformData(const ActivationHints& hints)
{
    QVariantMap data;
    if (!hints.StartupId.isEmpty())
        data.insert(kStartupIdKey, hints.StartupId);
    if (!hints.ActivationToken.isEmpty())
        data.insert(kActivationTokenKey, hints.ActivationToken);
    return data;
}

ActivationHints FromPlatformData(const QVariantMap& platformData)
{
    return {platformData.value(kStartupIdKey).toString(),
            platformData.value(kActivationTokenKey).toString()};
}

uint32_t StartupIdTime(const QString& startupId)
{
    static const QRegularExpression time(QStringLiteral("_TIME([0-9]{1,10})$"));
    const QRegularExpressionMatch m = time.match(startupId);
    bool ok = false;
    const qulonglong value = m.hasMatch() ? m.captured(1).toULongLong(&ok) : 0;
    return ok && value <= UINT32_MAX ? uint32_t(value) : 0;
}

void BringToFront(QWidget* window, const ActivationHints& hints)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
#if LAPSOR_CON_XCB
    if (OnX11() && ActivateX11(window, hints))
        return;
#endif
    // Qt's Wayland shell activates with the token it finds in the environment
    // and takes it out again.
    if (OnWayland() && !hints.ActivationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", hints.ActivationToken.toUtf8());
    window->activateWindow();
}
