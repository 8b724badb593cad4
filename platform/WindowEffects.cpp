// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowEffects.h"

#include "platform/XcbConnection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {

const char* const kFlashedProperty = "_lapsor_flashed";
const char* const kAttentionProperty = "_lapsor_attention";

// Each toggle into the flashed state asks for attention for about one flash
// period; the window system clears the urgency again by itself.
constexpr int kFlashMs = 500;

#if LAPSOR_CON_XCB
// The window manager's own way (a _NET_WM_STATE request to the root window):
// Qt's alert would keep the state until the window itself is activated, which
// the window the user answers in is not, and meanwhile would ignore every
// further request.
bool DemandAttentionX11(QWidget* window, bool on)
{
    xcb_connection_t* c = QtXcbConnection();
    if (!c || !window->windowHandle())
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen)
        return false;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = xcb_window_t(window->winId());
    ev.type = Atom(c, "_NET_WM_STATE");
    ev.data.data32[0] = on ? 1 : 0; // add, remove
    ev.data.data32[1] = Atom(c, "_NET_WM_STATE_DEMANDS_ATTENTION");
    ev.data.data32[3] = 1; // asked for by an application
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    return true;
}
#endif

bool (*g_activeSource)() = nullptr;
bool (*g_abilitySource)(WindowAbility) = nullptr;

class MinimizedTracker;

// Each window's tracker, if it has one. Asked on every wake of the timers,
// so it is found by a lookup rather than among the window's children.
QHash<const QWidget*, const MinimizedTracker*>& Trackers()
{
    static QHash<const QWidget*, const MinimizedTracker*> trackers;
    return trackers;
}

// The program's own word that its window is minimised, where the window
// system gives none. A request to minimise the window (the program's, or
// that of the title bar Qt draws itself there) reaches its native window as a
// state change, which Qt takes back at once; from then on the window counts
// as minimised until it is activated, or is exposed again after having been
// hidden (a compositor stops drawing a minimised window, and Qt then takes it
// for unexposed).
class MinimizedTracker final : public QObject {
public:
    MinimizedTracker(QWidget* window, std::function<void()> whenChanged)
        : QObject(window), m_window(window), m_whenChanged(std::move(whenChanged))
    {
        Trackers().insert(window, this);
        window->installEventFilter(this);
        Watch(window->windowHandle());
    }
    ~MinimizedTracker() override { Trackers().remove(m_window); }

    bool Remembered() const { return m_remembered; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::WindowActivate)
                End();
            else if (event->type() == QEvent::WinIdChange)
                Watch(m_window->windowHandle()); // a new native window
        } else if (watched == m_handle && event->type() == QEvent::Expose) {
            if (!m_handle->isExposed())
                m_unexposed = true;
            else if (m_unexposed)
                End();
        }
        return false;
    }

private:
    void Watch(QWindow* handle)
    {
        if (handle == m_handle)
            return;
        if (m_handle) {
            m_handle->removeEventFilter(this);
            disconnect(m_handle, nullptr, this, nullptr);
        }
        m_handle = handle;
        if (!handle)
            return;
        handle->installEventFilter(this);
        connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowMinimized && !m_remembered) {
                m_remembered = true;
                m_unexposed = false;
                if (m_whenChanged)
                    m_whenChanged();
            }
        });
    }

    void End()
    {
        if (!m_remembered)
            return;
        m_remembered = false;
        if (m_whenChanged)
            m_whenChanged();
    }

    QWidget* m_window;
    QPointer<QWindow> m_handle;
    std::function<void()> m_whenChanged;
    bool m_remembered = false;
    bool m_unexposed = false;
};

const MinimizedTracker* TrackerOf(const QWidget* window)
{
    return Trackers().value(window);
}

// The frame a window has on screen; none (null margins) until it has been
// shown, when Qt's frame rectangle is not yet a real one.
QMargins OwnFrame(const QWidget* window)
{
    const QRect exterior = window->frameGeometry();
    const QRect interior = window->geometry();
    const QMargins m(interior.left() - exterior.left(), interior.top() - exterior.top(),
                     exterior.right() - interior.right(), exterior.bottom() - interior.bottom());
    return m.left() > 0 || m.top() > 0 || m.right() > 0 || m.bottom() > 0 ? m : QMargins();
}

} // namespace

bool WindowSystemCan(WindowAbility ability)
{
    if (g_abilitySource)
        return g_abilitySource(ability);
    // A Wayland client has none of them (Qt's plugins are "wayland",
    // "wayland-egl", …); every other platform Qt offers here lets a program
    // place, stack and style its own windows.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void SetWindowAbilitySource(bool (*source)(WindowAbility))
{
    g_abilitySource = source;
}

void TrackMinimized(QWidget* window, std::function<void()> whenChanged)
{
    if (window && !TrackerOf(window) && !WindowSystemCan(WindowAbility::ReportMinimized))
        new MinimizedTracker(window, std::move(whenChanged));
}

#if LAPSOR_CON_XCB
namespace {

// Nothing the toolkit needs from the window's properties changes while the
// window is minimised and unmapped: a restore maps it first. The property
// events are turned off only once both are true, whichever comes last, and on
// the map turned on again, with the window's states announced to the toolkit
// as changed: what the window manager wrote meanwhile is read then.
class IconicPropertyMute : public QObject, public QAbstractNativeEventFilter {
public:
    explicit IconicPropertyMute(QWidget* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }
    // The filter's own destructor takes it out of the event loop.

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Hide)
            Update();
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        const xcb_window_t own = xcb_window_t(m_window->internalWinId());
        if (kind == XCB_UNMAP_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (e->window == own && e->event == own) {
                m_unmapped = true;
                Update();
            }
        } else if (kind == XCB_MAP_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (e->window == own && e->event == own) {
                m_unmapped = false;
                Update();
            }
        }
        return false;
    }

private:
    void Update()
    {
        const bool mute = m_unmapped && m_window->isVisible() && m_window->isMinimized();
        if (mute == (m_muted != 0))
            return;
        xcb_connection_t* c = QtXcbConnection();
        if (!c)
            return;
        if (!mute) {
            const xcb_window_t window = m_muted;
            m_muted = 0;
            // A window made anew meanwhile has the toolkit's own mask.
            if (window != xcb_window_t(m_window->internalWinId()))
                return;
            xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &m_mask);
            for (const char* state : {"WM_STATE", "_NET_WM_STATE"}) {
                xcb_property_notify_event_t e{};
                e.response_type = XCB_PROPERTY_NOTIFY;
                e.window = window;
                e.atom = Atom(c, state);
                e.time = XCB_CURRENT_TIME;
                e.state = XCB_PROPERTY_NEW_VALUE;
                // An empty mask sends it to the window's creator alone: this
                // program, not the window manager.
                xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&e));
            }
            xcb_flush(c);
            return;
        }
        const xcb_window_t window = xcb_window_t(m_window->internalWinId());
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        if (!reply)
            return;
        m_mask = reply->your_event_mask;
        std::free(reply);
        if (!(m_mask & XCB_EVENT_MASK_PROPERTY_CHANGE))
            return;
        const uint32_t quiet = m_mask & ~uint32_t(XCB_EVENT_MASK_PROPERTY_CHANGE);
        xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &quiet);
        xcb_flush(c);
        m_muted = window;
    }

    QWidget* m_window;
    bool m_unmapped = false;
    xcb_window_t m_muted = 0; // the window whose events are off
    uint32_t m_mask = 0;      // its mask before
};

} // namespace
#endif

void MutePropertyEchoWhileIconic(QWidget* window)
{
#if LAPSOR_CON_XCB
    if (window && QtXcbConnection())
        new IconicPropertyMute(window);
#else
    Q_UNUSED(window);
#endif
}

void MinimizeWindow(QWidget* window)
{
    if (window)
        window->setWindowState((window->windowState() & ~Qt::WindowMaximized) |
                               Qt::WindowMinimized);
}

bool IsWindowMinimized(const QWidget* window)
{
    if (!window)
        return false;
    if (window->isMinimized())
        return true;
    const MinimizedTracker* tracker = TrackerOf(window);
    return tracker && tracker->Remembered();
}

void SetWindowAlpha(QWidget* window, int alpha)
{
    if (window && WindowSystemCan(WindowAbility::Opacity))
        window->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
}

void FlashWindow(QWidget* window)
{
    if (!window)
        return;
    const bool flashed = !window->property(kFlashedProperty).toBool();
    window->setProperty(kFlashedProperty, flashed);
    // A window that demands attention already stands out; Qt's alert would
    // end that state too when its own period is over.
    if (flashed && window->isVisible() && !DemandsAttention(window))
        QApplication::alert(window, kFlashMs);
}

bool IsWindowFlashed(const QWidget* window)
{
    return window && window->property(kFlashedProperty).toBool();
}

void SetDemandsAttention(QWidget* window, bool on)
{
    if (!window || window->property(kAttentionProperty).toBool() == on)
        return;
    window->setProperty(kAttentionProperty, on);
    if (!window->isVisible() && on)
        return;
#if LAPSOR_CON_XCB
    if (DemandAttentionX11(window, on))
        return;
#endif
    if (on && window->windowHandle())
        window->windowHandle()->alert(0);
}

bool DemandsAttention(const QWidget* window)
{
    return window && window->property(kAttentionProperty).toBool();
}

bool IsApplicationActive()
{
    if (g_activeSource)
        return g_activeSource();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void SetApplicationActiveSource(bool (*source)())
{
    g_activeSource = source;
}

void SetTopmost(QWidget* window)
{
    if (!window || !WindowSystemCan(WindowAbility::KeepOnTop))
        return;
    if (window->windowFlags() & Qt::WindowStaysOnTopHint)
        return;
    // Changing a window flag hides the window; bring it back where it was.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visible)
        window->show();
}

QSize OuterSize(const QWidget* window, const QWidget* frameLike)
{
    if (!window)
        return {};
    const QMargins m = FrameMargins(window, frameLike);
    return window->size().grownBy(m);
}

QMargins FrameMargins(const QWidget* window, const QWidget* frameLike)
{
    if (!window || (window->windowFlags() & Qt::FramelessWindowHint))
        return {};
    if (const QMargins own = OwnFrame(window); !own.isNull() || !frameLike)
        return own;
    return OwnFrame(frameLike);
}

void MoveFrameTo(QWidget* window, const QPoint& frameTopLeft, const QWidget* frameLike)
{
    if (!window || !WindowSystemCan(WindowAbility::Place))
        return;
    const QMargins m = FrameMargins(window, frameLike);
    window->setGeometry(QRect(frameTopLeft + QPoint(m.left(), m.top()), window->size()));
}

void WhenPlaced(QWidget* window, QObject* context, std::function<void()> then)
{
    const bool framed = QGuiApplication::platformName() == u"xcb";
    if (!window || !framed) {
        QTimer::singleShot(0, context, std::move(then));
        return;
    }
    // The frame and the position arrive as the window manager's replies to
    // the mapping, in no fixed order and with no event of their own on the
    // widget: looked at every few milliseconds, for a moment at start-up.
    auto* poll = new QTimer(context);
    poll->setInterval(10);
    const QPointer<QWidget> guarded = window;
    auto attempts = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        const bool placed = guarded && guarded->windowHandle() &&
                            guarded->windowHandle()->isExposed() && !OwnFrame(guarded).isNull();
        if (!placed && ++*attempts < 200)
            return;
        poll->stop();
        poll->deleteLater();
        then();
    });
    poll->start();
}

QRect WorkArea(const QWidget* near)
{
    QScreen* screen = near ? near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QIcon SystemIcon(int resource)
{
    QStyle::StandardPixmap which;
    switch (resource) {
    case 32513:
        which = QStyle::SP_MessageBoxCritical;
        break;
    case 32514:
        which = QStyle::SP_MessageBoxQuestion;
        break;
    case 32515:
        which = QStyle::SP_MessageBoxWarning;
        break;
    case 32516:
        which = QStyle::SP_MessageBoxInformation;
        break;
    default:
        return {};
    }
    return QApplication::style()->standardIcon(which);
}
