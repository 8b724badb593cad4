// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/commandbar/cMouseTrack.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>

#include <cmath>

namespace {

// The window system's notice that the pointer rested on a widget is the
// tooltip request; the widget still gets it and shows its tooltip.
constexpr QEvent::Type kHoverEvent = QEvent::ToolTip;
constexpr QEvent::Type kLeaveEvent = QEvent::Leave;
constexpr QEvent::Type kEmulatedEvents[] = {QEvent::MouseMove, QEvent::MouseButtonRelease};
constexpr QEvent::Type kActivationEvents[] = {QEvent::WindowActivate, QEvent::WindowDeactivate};

int32_t ButtonCode(Qt::MouseButtons buttons)
{
    return ((buttons & Qt::LeftButton) ? 1 : 0) | ((buttons & Qt::RightButton) ? 2 : 0) |
           ((buttons & Qt::MiddleButton) ? 4 : 0);
}

int32_t ShiftCode(Qt::KeyboardModifiers modifiers)
{
    return ((modifiers & Qt::ShiftModifier) ? 1 : 0) | ((modifiers & Qt::ControlModifier) ? 2 : 0);
}

template <size_t N>
void AttachAll(ISubclass* target, QWidget* window, const QEvent::Type (&types)[N])
{
    for (QEvent::Type type : types)
        AttachMessage(target, window, type);
}

template <size_t N>
void DetachAll(ISubclass* target, QWidget* window, const QEvent::Type (&types)[N])
{
    for (QEvent::Type type : types)
        DetachMessage(target, window, type);
}

} // namespace

cMouseTrack::cMouseTrack(QObject* parent) : QObject(parent) {}

cMouseTrack::~cMouseTrack()
{
    DetachMouseTracking();
}

// Every window system Qt runs on reports leaving and resting, which is what
// the first method asks of the system.
int32_t cMouseTrack::ChooseMethod()
{
    return 0;
}

void cMouseTrack::AttachMouseTracking(QWidget* objTo, int32_t eForceMethod)
{
    // Undo the previous attachment while the flags still name its method, so
    // the deliveries taken away are the ones that were set up.
    DetachMouseTracking();
    m_method = eForceMethod == -1 ? ChooseMethod() : eForceMethod;
    m_useCommonControls = m_method == 1;
    m_emulate = m_method == 2;

    m_window = objTo;
    if (!objTo)
        return;
    if (m_emulate) {
        AttachAll(this, objTo, kEmulatedEvents);
        m_parentWindow = objTo->parentWidget() ? objTo->parentWidget() : objTo;
        AttachAll(this, m_parentWindow, kActivationEvents);
    } else {
        AttachMessage(this, objTo, kHoverEvent);
        AttachMessage(this, objTo, kLeaveEvent);
    }
}

void cMouseTrack::StartMouseTracking()
{
    if (m_tracking)
        return;
    if (m_window) {
        if (m_emulate) {
            if (m_window->isVisible())
                m_window->grabMouse();
        } else {
            m_leaveRequested = true;
            m_hoverRequested = true;
        }
    }
    m_tracking = true;
}

void cMouseTrack::DetachMouseTracking()
{
    if (m_emulate) {
        ReleaseCapture();
        if (m_window)
            DetachAll(this, m_window, kEmulatedEvents);
        if (m_parentWindow)
            DetachAll(this, m_parentWindow, kActivationEvents);
    } else if (m_window) {
        DetachMessage(this, m_window, kHoverEvent);
        DetachMessage(this, m_window, kLeaveEvent);
    }
    m_window = nullptr;
    m_parentWindow = nullptr;
}

void cMouseTrack::WindowProc(QWidget* window, QEvent* event)
{
    Q_UNUSED(window);
    switch (event->type()) {
    case kLeaveEvent:
        if (m_leaveRequested) {
            m_leaveRequested = false;
            m_hoverRequested = false;
            m_tracking = false;
            emit MouseLeave();
        }
        break;
    case kHoverEvent:
        if (m_hoverRequested) {
            m_hoverRequested = false;
            m_tracking = false;
            const QPoint pos = static_cast<QHelpEvent*>(event)->pos();
            emit MouseHover(ButtonCode(QGuiApplication::mouseButtons()),
                            ShiftCode(QGuiApplication::keyboardModifiers()), pos.x(), pos.y());
        }
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (m_tracking)
            RaiseLeave();
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        EmulationTest(*static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
}

void cMouseTrack::EmulationTest(const QMouseEvent& event)
{
    if (!m_window)
        return;
    // Whole client pixels, so a point just above or left of the surface is
    // negative and outside.
    const QPoint pos(int(std::floor(event.position().x())), int(std::floor(event.position().y())));
    const bool inside = m_window->rect().contains(pos);
    const QWidget* under = QApplication::widgetAt(m_window->mapToGlobal(pos));
    if (!inside || under != m_window) {
        // The event's own button state counts as well: the application-wide
        // one lags behind events that did not come through the window system.
        if ((event.buttons() | QGuiApplication::mouseButtons()) == Qt::NoButton)
            RaiseLeave();
    } else if (event.type() == QEvent::MouseButtonRelease) {
        m_tracking = false;
        StartMouseTracking();
    }
}

void cMouseTrack::ReleaseCapture()
{
    if (m_window && QWidget::mouseGrabber() == m_window)
        m_window->releaseMouse();
}

void cMouseTrack::RaiseLeave()
{
    m_tracking = false;
    ReleaseCapture();
    emit MouseLeave();
}
