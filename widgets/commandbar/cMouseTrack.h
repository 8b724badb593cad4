// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Subclass.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>

class QMouseEvent;

// Tells a self-drawn surface when the pointer has left it (MouseLeave) or has
// rested on it (MouseHover). Method 0 and 1 use the window system's leave and
// hover events; method 2 emulates them with a mouse grab, and needs a surface
// that reports moves without a button held (mouse tracking on), as every
// drawing surface does.
class cMouseTrack : public QObject, public ISubclass {
    Q_OBJECT
public:
    explicit cMouseTrack(QObject* parent = nullptr);
    ~cMouseTrack() override;

    // eForceMethod -1 chooses; 0, 1 or 2 forces; any other number behaves as 0.
    void AttachMouseTracking(QWidget* objTo, int32_t eForceMethod = -1);
    void StartMouseTracking();
    void DetachMouseTracking();
    bool Tracking() const { return m_tracking; }
    int32_t Method() const { return m_method; }

    void WindowProc(QWidget* window, QEvent* event) override;

signals:
    void MouseHover(int32_t Button, int32_t Shift, double x, double y);
    void MouseLeave();

private:
    static int32_t ChooseMethod();
    void EmulationTest(const QMouseEvent& event);
    void ReleaseCapture();
    void RaiseLeave();

    bool m_tracking = false;
    // Guarded: the surface or its parent may be destroyed before the tracker.
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_parentWindow;
    bool m_useCommonControls = false;
    bool m_emulate = false;
    int32_t m_method = 0;
    // The window system reports a leave or a rest only when one was asked for.
    bool m_leaveRequested = false;
    bool m_hoverRequested = false;
};
