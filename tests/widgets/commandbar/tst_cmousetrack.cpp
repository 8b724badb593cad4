// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/commandbar/cMouseTrack.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A window with a surface inside it, shown on the screen.
struct Scene {
    Scene()
    {
        window.setGeometry(100, 100, 240, 140);
        surface = new QWidget(&window);
        // The surface covers x 20 to 139 and y 30 to 69 of the window, so the window point (200,
        // 120) used by the pointer tests is off the surface but still inside the window.
        surface->setGeometry(20, 30, 120, 40);
        surface->setMouseTracking(true); // as every drawing surface reports its moves
        window.show();
    }
    QWidget window;
    QWidget* surface = nullptr;
};

// A shown scene whose surface is tracked by emulation, with tracking started.
struct EmulatedScene : Scene {
    EmulatedScene()
    {
        // The window must be on the screen before tracking starts, because emulation grabs the
        // mouse for the surface. The result is kept for the test to check, as QVERIFY in a
        // constructor could not end the test.
        exposed = QTest::qWaitForWindowExposed(&window);
        mt.AttachMouseTracking(surface, 2);
        mt.StartMouseTracking();
    }
    bool exposed = false;
    cMouseTrack mt;
    // Built before the constructor body runs, so the spy already listens when tracking starts.
    // Being declared after mt, it also goes before the tracker does, and both go before the window
    // in the base.
    QSignalSpy leaves{&mt, &cMouseTrack::MouseLeave};
};

// Delivers the event straight to w and returns when it has been handled, without moving the real
// pointer. held is the button state after the event: a release of the left button with nothing
// else down passes NoButton as held and LeftButton as button.
void SendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButtons held,
               Qt::MouseButton button = Qt::NoButton)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Sends a bare event of the given type, enough for Leave and the activation changes, where the
// type alone is what these tests vary.
void Send(QWidget* w, QEvent::Type type)
{
    QEvent e(type);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Tests the tracker in two halves. The first covers the request and leave cycle with the system
// methods, plus attaching, detaching and hover; the second, with the emulation prefix, covers
// method 2, which holds the mouse grab and judges from moves, releases and window activation
// whether the pointer has left. Most steps use synthetic events, so their results can be compared
// at once; those that move the real pointer wait with QTRY_COMPARE.
class TestMouseTrack : public QObject {
    Q_OBJECT
private slots:
    void init();
    void methodChosenOrForced_data();
    void methodChosenOrForced();
    void leaveReportedOncePerRequest_data();
    void leaveReportedOncePerRequest();
    void pointerLeavingTheWindow();
    void hoverReportsButtonsShiftAndPosition();
    void surfaceWithoutWindowAttachesNothing();
    void reattachKeepsTracking();
    void reattachWithAnotherMethodDropsTheOldDeliveries();
    void detachStopsNotifications();
    void surfaceDestroyedBeforeTheTracker();

    void emulationGrabsAndReleases();
    void emulationPointerOutside_data();
    void emulationPointerOutside();
    void emulationOverAChildControlIsOutside();
    void emulationButtonHeldKeepsTracking();
    void emulationReleaseInsideTakesTheGrabBack();
    void emulationReleaseOutsideLeaves();
    void emulationActivationChangeLeaves_data();
    void emulationActivationChangeLeaves();
    void emulationFollowsTheRealPointer();
};

void TestMouseTrack::init()
{
    QCursor::setPos(5, 5); // away from every window
    // A grab still held by a widget would draw the mouse events of the next test to it, and the
    // grabber checks would start from a wrong state.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

void TestMouseTrack::methodChosenOrForced_data()
{
    QTest::addColumn<int>("force");
    QTest::addColumn<int>("method");
    QTest::newRow("automatic choice") << -1 << 0;
    QTest::newRow("system tracking") << 0 << 0;
    QTest::newRow("common controls") << 1 << 1;
    QTest::newRow("emulation") << 2 << 2;
    QTest::newRow("unknown number is reported") << 7 << 7;
}

void TestMouseTrack::methodChosenOrForced()
{
    QFETCH(int, force);
    QFETCH(int, method);
    Scene s;
    cMouseTrack mt;
    mt.AttachMouseTracking(s.surface, force);
    QCOMPARE(mt.Method(), method);
    // Attaching chooses the method but asks for nothing; tracking begins with StartMouseTracking.
    QVERIFY(!mt.Tracking());
}

void TestMouseTrack::leaveReportedOncePerRequest_data()
{
    QTest::addColumn<int>("force");
    QTest::newRow("system tracking") << 0;
    QTest::newRow("common controls") << 1;
    QTest::newRow("unknown number behaves as system tracking") << 7;
}

void TestMouseTrack::leaveReportedOncePerRequest()
{
    QFETCH(int, force);
    Scene s;
    cMouseTrack mt;
    mt.AttachMouseTracking(s.surface, force);
    QSignalSpy leaves(&mt, &cMouseTrack::MouseLeave);

    Send(s.surface, QEvent::Leave); // nobody asked
    QCOMPARE(leaves.count(), 0);

    mt.StartMouseTracking();
    QVERIFY(mt.Tracking());
    Send(s.surface, QEvent::Leave);
    QCOMPARE(leaves.count(), 1);
    QVERIFY(!mt.Tracking());

    Send(s.surface, QEvent::Leave); // the request was used up
    QCOMPARE(leaves.count(), 1);

    mt.StartMouseTracking();
    mt.StartMouseTracking(); // still tracking: nothing more is asked for
    Send(s.surface, QEvent::Leave);
    Send(s.surface, QEvent::Leave);
    // The doubled start counts as one request, so of the two leaves just sent the first is
    // reported and the second finds no request: 1 + 1 = 2.
    QCOMPARE(leaves.count(), 2);
}

void TestMouseTrack::pointerLeavingTheWindow()
{
    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    cMouseTrack mt;
    mt.AttachMouseTracking(s.surface);
    QSignalSpy leaves(&mt, &cMouseTrack::MouseLeave);
    QTest::mouseMove(s.surface, QPoint(10, 10));
    mt.StartMouseTracking();
    // This leave comes from the window system and not from a sent event, so it may arrive later;
    // that is why the count is awaited below.
    QTest::mouseMove(&s.window, QPoint(200, 120)); // off the surface, still in the window
    QTRY_COMPARE(leaves.count(), 1);
    QVERIFY(!mt.Tracking());
}

void TestMouseTrack::hoverReportsButtonsShiftAndPosition()
{
    Scene s;
    cMouseTrack mt;
    mt.AttachMouseTracking(s.surface);
    QSignalSpy hovers(&mt, &cMouseTrack::MouseHover);
    QSignalSpy leaves(&mt, &cMouseTrack::MouseLeave);
    // A tooltip request is what Qt sends when the pointer rests, and the tracker takes it as the
    // hover. The position (7, 9) is in the surface's coordinates.
    QHelpEvent rest(QEvent::ToolTip, QPoint(7, 9), s.surface->mapToGlobal(QPoint(7, 9)));

    QApplication::sendEvent(s.surface, &rest);
    QCOMPARE(hovers.count(), 0);

    mt.StartMouseTracking();
    QApplication::sendEvent(s.surface, &rest);
    QCOMPARE(hovers.count(), 1);
    const QList<QVariant> args = hovers.takeFirst();
    // The signal carries buttons, shift state, x and y in that order; no button or key is down
    // here.
    QCOMPARE(args.at(0).toInt(), 0);
    QCOMPARE(args.at(1).toInt(), 0);
    QCOMPARE(args.at(2).toDouble(), 7.0);
    QCOMPARE(args.at(3).toDouble(), 9.0);
    // The flag drops after the hover although the leave is still owed, as the end of this test
    // shows. Tracking() alone therefore does not say whether a leave may still come.
    QVERIFY(!mt.Tracking());

    // Resting once ends the hover request; leaving is still reported.
    QApplication::sendEvent(s.surface, &rest);
    QCOMPARE(hovers.count(), 0);
    Send(s.surface, QEvent::Leave);
    QCOMPARE(leaves.count(), 1);
}

void TestMouseTrack::surfaceWithoutWindowAttachesNothing()
{
    cMouseTrack mt;
    mt.AttachMouseTracking(nullptr, 2);
    QSignalSpy leaves(&mt, &cMouseTrack::MouseLeave);
    mt.StartMouseTracking();
    // The flag is set even with no surface to watch, but no grab is taken, and detaching from
    // nothing reports no leave.
    QVERIFY(mt.Tracking());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    mt.DetachMouseTracking();
    QCOMPARE(leaves.count(), 0);
}

void TestMouseTrack::reattachKeepsTracking()
{
    Scene s;
    cMouseTrack mt;
    mt.AttachMouseTracking(s.surface, 0);
    mt.StartMouseTracking();
    // Attaching again to the same surface keeps the pending request, and the single leave counted
    // below shows that the surface is not listened to twice.
    mt.AttachMouseTracking(s.surface, 0);
    QVERIFY(mt.Tracking());
    QSignalSpy leaves(&mt, &cMouseTrack::MouseLeave);
    Send(s.surface, QEvent::Leave);
    QCOMPARE(leaves.count(), 1);
    QVERIFY(!mt.Tracking());
}

void TestMouseTrack::reattachWithAnotherMethodDropsTheOldDeliveries()
{
    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    cMouseTrack mt;
    mt.AttachMouseTracking(s.surface, 2);
    // The second attach replaces emulation by system tracking. A leftover emulation handler would
    // report a leave for the outside move or the deactivation sent below.
    mt.AttachMouseTracking(s.surface, 0);
    mt.StartMouseTracking();
    QSignalSpy leaves(&mt, &cMouseTrack::MouseLeave);
    // A move outside means nothing to the system's tracking; only its leave does.
    SendMouse(s.surface, QEvent::MouseMove, QPointF(-5, 5), Qt::NoButton);
    Send(&s.window, QEvent::WindowDeactivate);
    QCOMPARE(leaves.count(), 0);
    QVERIFY(mt.Tracking());
    Send(s.surface, QEvent::Leave);
    QCOMPARE(leaves.count(), 1);
}

void TestMouseTrack::detachStopsNotifications()
{
    Scene s;
    cMouseTrack mt;
    mt.AttachMouseTracking(s.surface);
    mt.StartMouseTracking();
    mt.DetachMouseTracking();
    QVERIFY(mt.Tracking()); // detaching does not touch the flag
    QSignalSpy leaves(&mt, &cMouseTrack::MouseLeave);
    Send(s.surface, QEvent::Leave);
    QCOMPARE(leaves.count(), 0);
}

void TestMouseTrack::surfaceDestroyedBeforeTheTracker()
{
    auto s = std::make_unique<Scene>();
    QVERIFY(QTest::qWaitForWindowExposed(&s->window));
    auto mt = std::make_unique<cMouseTrack>();
    mt->AttachMouseTracking(s->surface, 2);
    mt->StartMouseTracking();
    QCOMPARE(QWidget::mouseGrabber(), s->surface);
    // Deleting the surface while it holds the grab makes Qt release the grab; the tracker is still
    // attached and must cope with the surface being gone.
    delete s->surface; // the parent window lives on
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    // Still listening to the parent: the activation change ends the tracking
    // without touching the surface that is gone.
    QSignalSpy leaves(mt.get(), &cMouseTrack::MouseLeave);
    Send(&s->window, QEvent::WindowActivate);
    QCOMPARE(leaves.count(), 1);
    QVERIFY(!mt->Tracking());
    // Gone, the tracker has left the parent too: the sanitizer build catches
    // any delivery to it.
    mt.reset();
    Send(&s->window, QEvent::WindowActivate);
    s.reset();
}

void TestMouseTrack::emulationGrabsAndReleases()
{
    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    cMouseTrack mt;
    mt.AttachMouseTracking(s.surface, 2);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    mt.StartMouseTracking();
    QVERIFY(mt.Tracking());
    QCOMPARE(QWidget::mouseGrabber(), s.surface);
    mt.DetachMouseTracking();
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

void TestMouseTrack::emulationPointerOutside_data()
{
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("inside, top left pixel") << QPointF(0, 0) << false;
    // The surface is 120 by 40, so its last pixel is (119, 39), and x = 120 or y = 40 is already
    // outside. The row at x = -0.5 guards against cutting the fraction off, which would turn it
    // into 0 and count it as inside.
    QTest::newRow("inside, bottom right pixel") << QPointF(119, 39) << false;
    QTest::newRow("one pixel left") << QPointF(-1, 10) << true;
    QTest::newRow("one pixel above") << QPointF(10, -1) << true;
    QTest::newRow("just left, fraction of a pixel") << QPointF(-0.5, 10) << true;
    QTest::newRow("one pixel right") << QPointF(120, 10) << true;
    QTest::newRow("one pixel below") << QPointF(10, 40) << true;
}

void TestMouseTrack::emulationPointerOutside()
{
    QFETCH(QPointF, pos);
    QFETCH(bool, leaves);
    EmulatedScene s;
    QVERIFY(s.exposed);
    SendMouse(s.surface, QEvent::MouseMove, pos, Qt::NoButton);
    QCOMPARE(s.leaves.count(), leaves ? 1 : 0);
    QCOMPARE(s.mt.Tracking(), !leaves);
    // The grab lives exactly as long as the tracking: a leave gives the mouse back, a move inside
    // keeps it.
    QCOMPARE(QWidget::mouseGrabber(), leaves ? nullptr : s.surface);
}

void TestMouseTrack::emulationOverAChildControlIsOutside()
{
    EmulatedScene s;
    // The child covers x 60 to 119 of the surface. A move at 30 is over the surface itself, while
    // 70 lies within its rectangle but over the child, so a plain bounds check would miss this
    // leave.
    auto* child = new QWidget(s.surface);
    child->setGeometry(60, 0, 60, 40);
    child->show();
    QVERIFY(s.exposed);
    SendMouse(s.surface, QEvent::MouseMove, QPointF(30, 10), Qt::NoButton);
    QCOMPARE(s.leaves.count(), 0);
    SendMouse(s.surface, QEvent::MouseMove, QPointF(70, 10), Qt::NoButton);
    QCOMPARE(s.leaves.count(), 1);
}

void TestMouseTrack::emulationButtonHeldKeepsTracking()
{
    EmulatedScene s;
    QVERIFY(s.exposed);
    for (Qt::MouseButton held : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton})
        SendMouse(s.surface, QEvent::MouseMove, QPointF(-20, -20), held);
    // A drag outside with a button down is no leave. The decision waits for the release, which the
    // two tests that follow cover.
    QCOMPARE(s.leaves.count(), 0);
    QVERIFY(s.mt.Tracking());
    QCOMPARE(QWidget::mouseGrabber(), s.surface);
}

void TestMouseTrack::emulationReleaseInsideTakesTheGrabBack()
{
    EmulatedScene s;
    QVERIFY(s.exposed);
    s.surface->releaseMouse(); // as a click inside ends the capture
    SendMouse(s.surface, QEvent::MouseButtonRelease, QPointF(10, 10), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(s.leaves.count(), 0);
    QVERIFY(s.mt.Tracking());
    // Tracking was still on when the grab was lost, so a release inside must take it again;
    // without it, later moves outside would not reach the surface.
    QCOMPARE(QWidget::mouseGrabber(), s.surface);
}

void TestMouseTrack::emulationReleaseOutsideLeaves()
{
    EmulatedScene s;
    QVERIFY(s.exposed);
    // Another button still down: nothing yet.
    SendMouse(s.surface, QEvent::MouseButtonRelease, QPointF(-3, 10), Qt::RightButton, Qt::LeftButton);
    QCOMPARE(s.leaves.count(), 0);
    SendMouse(s.surface, QEvent::MouseButtonRelease, QPointF(-3, 10), Qt::NoButton, Qt::RightButton);
    QCOMPARE(s.leaves.count(), 1);
    QVERIFY(!s.mt.Tracking());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

void TestMouseTrack::emulationActivationChangeLeaves_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("window activated") << int(QEvent::WindowActivate);
    QTest::newRow("window deactivated") << int(QEvent::WindowDeactivate);
}

void TestMouseTrack::emulationActivationChangeLeaves()
{
    QFETCH(int, type);
    EmulatedScene s;
    QVERIFY(s.exposed);
    // Sent to the window and not to the surface: emulation listens to both. Either change of
    // activation ends the tracking, wherever the pointer is.
    Send(&s.window, QEvent::Type(type));
    QCOMPARE(s.leaves.count(), 1);
    QVERIFY(!s.mt.Tracking());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    Send(&s.window, QEvent::Type(type)); // not tracking any more: nothing
    QCOMPARE(s.leaves.count(), 1);
}

void TestMouseTrack::emulationFollowsTheRealPointer()
{
    EmulatedScene s;
    QVERIFY(s.exposed);
    QTest::mouseMove(s.surface, QPoint(10, 10));
    QTest::mouseMove(s.surface, QPoint(50, 20));
    QCOMPARE(s.leaves.count(), 0);
    // Off the surface the grab still brings the move to it.
    QTest::mouseMove(&s.window, QPoint(200, 120));
    // Real pointer moves pass through the window system, so the leave is awaited.
    QTRY_COMPARE(s.leaves.count(), 1);
}

QTEST_MAIN(TestMouseTrack)
#include "tst_cmousetrack.moc"
