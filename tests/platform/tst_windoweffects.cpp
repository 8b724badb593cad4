// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowEffects.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace {

// A window system that says nothing of a window's minimised state, places,
// stacks and styles nothing (as under Wayland), where the tests run on one
// that does.
bool Compositor(WindowAbility)
{
    // The answer is the same for each ability asked about, placing and styling included.
    return false;
}

} // namespace

// Lets the step functions travel as test data through addColumn() and QFETCH. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(std::function<void(QWidget&)>)

class TestWindowEffects : public QObject {
    Q_OBJECT
private slots:
    void alpha_data();
    void alpha();
    void flashTogglesAndRemembersPerWindow();
    void topmostKeepsAVisibleWindowShown();
    void outerSizeBorrowsAFrameUntilShown();
    void moveFrameToPlacesTheOuterCorner_data();
    void moveFrameToPlacesTheOuterCorner();
    void attentionIsRememberedUntilTurnedOff();
    void workAreaIsTheScreenLessItsPanels();
    void systemIcons_data();
    void systemIcons();
    void whereTheWindowSystemPlacesAndStylesNothingNothingIsAsked();
    void minimizedIsRememberedWhereTheWindowSystemSaysNothing_data();
    void minimizedIsRememberedWhereTheWindowSystemSaysNothing();
    // Qt Test calls this after each test function and each data row, failed ones too, so a
    // replaced source does not reach the next test. Null brings the usual source back.
    void cleanup() { SetWindowAbilitySource(nullptr); }
};

void TestWindowEffects::alpha_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<double>("opacity");
    // 224 / 255 is about 0.878. The rows outside 0 to 255 are held to the nearest end: 300 counts
    // as 255 and -5 as 0.
    QTest::newRow("sheet alpha 224") << 224 << 224 / 255.0;
    QTest::newRow("opaque") << 255 << 1.0;
    QTest::newRow("above the range is opaque") << 300 << 1.0;
    QTest::newRow("below the range is invisible") << -5 << 0.0;
}

void TestWindowEffects::alpha()
{
    QFETCH(int, alpha);
    QFETCH(double, opacity);
    QWidget window;
    SetWindowAlpha(&window, alpha);
    // Qt keeps the opacity in 8 bits.
    QVERIFY(qAbs(window.windowOpacity() - opacity) < 1.0 / 255);
    SetWindowAlpha(nullptr, alpha); // no window, no effect, no crash
}

void TestWindowEffects::flashTogglesAndRemembersPerWindow()
{
    QWidget a;
    QWidget b;
    a.show();
    QVERIFY(!IsWindowFlashed(&a));
    FlashWindow(&a);
    QVERIFY(IsWindowFlashed(&a));
    QVERIFY(!IsWindowFlashed(&b));
    // The other window is flashed between the two calls for the first one. A single shared state
    // would be toggled by it, and the checks below would come out the other way round.
    FlashWindow(&b);
    FlashWindow(&a);
    QVERIFY(!IsWindowFlashed(&a));
    QVERIFY(IsWindowFlashed(&b));
    // A hidden window keeps count as well, so it can be left unflashed later.
    b.hide();
    FlashWindow(&b);
    QVERIFY(!IsWindowFlashed(&b));
    FlashWindow(nullptr);
    QVERIFY(!IsWindowFlashed(nullptr));
}

void TestWindowEffects::topmostKeepsAVisibleWindowShown()
{
    // Changing the window flags of a shown widget hides it in Qt, so SetTopmost() has to show it
    // again. It must do so only if the widget was visible before, hence one hidden and one shown
    // window.
    QWidget hidden;
    SetTopmost(&hidden);
    QVERIFY(hidden.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!hidden.isVisible());

    QWidget shown;
    shown.show();
    SetTopmost(&shown);
    QVERIFY(shown.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(shown.isVisible());
}

void TestWindowEffects::outerSizeBorrowsAFrameUntilShown()
{
    QWidget model;
    model.resize(300, 200);
    model.show();
    // What the frame adds in width and height, measured on a window that is already shown.
    const QSize frame = model.frameGeometry().size() - model.size();

    QWidget window;
    window.resize(120, 80);
    // Not yet shown, the window has no frame to measure: without a model the result is the bare
    // 120 by 80, with one the model's frame is added.
    QCOMPARE(OuterSize(&window), QSize(120, 80));
    QCOMPARE(OuterSize(&window, &model), QSize(120, 80) + frame);

    QWidget frameless(nullptr, Qt::FramelessWindowHint);
    frameless.resize(50, 40);
    // A frameless window will not get a frame, so none is borrowed even with a model at hand.
    QCOMPARE(OuterSize(&frameless, &model), QSize(50, 40));

    window.show();
    // Once shown, the window's own frame counts and no model is needed.
    QCOMPARE(OuterSize(&window, nullptr), window.frameGeometry().size());
}

void TestWindowEffects::moveFrameToPlacesTheOuterCorner_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<Qt::WindowType>("type");
    QTest::newRow("first showing: the frame is borrowed") << false << Qt::Dialog;
    QTest::newRow("first showing of a tool window") << false << Qt::Tool;
    // This window has had a native window before it is placed, unlike those of the other two rows.
    QTest::newRow("shown and hidden again") << true << Qt::Dialog;
}

void TestWindowEffects::moveFrameToPlacesTheOuterCorner()
{
    QFETCH(bool, shownBefore);
    QFETCH(Qt::WindowType, type);
    QWidget model;
    model.setGeometry(100, 100, 300, 200);
    model.show();
    QVERIFY(QTest::qWaitForWindowExposed(&model));
    // Without a frame the outer corner and the content's corner are the same point, and the test
    // would pass even if the frame were left out of the reckoning.
    QVERIFY2(model.frameGeometry() != model.geometry(), "the platform draws no frame");

    QWidget window(nullptr, type);
    window.resize(120, 80);
    if (shownBefore) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.hide();
    }
    // Placed while hidden, when the window's own margins may not be known yet. The content must
    // end up right of and below (250, 160) by the frame's left and top margins, so that the frame
    // itself starts there.
    MoveFrameTo(&window, QPoint(250, 160), &model);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(250, 160));
    // Borrowing rests on this: the dialog or tool window gets the same margins as its model.
    QCOMPARE(FrameMargins(&window), FrameMargins(&model));
    MoveFrameTo(nullptr, QPoint(), nullptr); // no window, no crash
}

void TestWindowEffects::attentionIsRememberedUntilTurnedOff()
{
    QWidget a;
    QWidget b;
    a.show();
    QVERIFY(!DemandsAttention(&a));
    SetDemandsAttention(&a, true);
    QVERIFY(DemandsAttention(&a));
    QVERIFY(!DemandsAttention(&b));
    SetDemandsAttention(&a, true); // asked twice, turned off once
    // The state is a flag, not a count, so one call clears it after two that set it.
    SetDemandsAttention(&a, false);
    QVERIFY(!DemandsAttention(&a));
    SetDemandsAttention(nullptr, true);
    QVERIFY(!DemandsAttention(nullptr));
}

void TestWindowEffects::workAreaIsTheScreenLessItsPanels()
{
    // With no window given, the primary screen is the one measured; with a window, the screen it
    // is on.
    QCOMPARE(WorkArea(), QGuiApplication::primaryScreen()->availableGeometry());
    QWidget window;
    window.show();
    QCOMPARE(WorkArea(&window), window.screen()->availableGeometry());
}

void TestWindowEffects::systemIcons_data()
{
    QTest::addColumn<int>("resource");
    QTest::addColumn<bool>("exists");
    QTest::newRow("error") << 32513 << true;
    QTest::newRow("question") << 32514 << true;
    QTest::newRow("warning") << 32515 << true;
    QTest::newRow("information") << 32516 << true;
    // The range takes in both its ends, 32513 and 32516; the number just outside either end gives
    // a null icon.
    QTest::newRow("below the range") << 32512 << false;
    QTest::newRow("above the range") << 32517 << false;
}

void TestWindowEffects::systemIcons()
{
    QFETCH(int, resource);
    QFETCH(bool, exists);
    const QIcon icon = SystemIcon(resource);
    QCOMPARE(!icon.isNull(), exists);
    // An icon that is not null may still have nothing to draw, so one is rendered too. A null icon
    // is left out.
    if (exists)
        QVERIFY(!icon.pixmap(32, 32).isNull());
}

void TestWindowEffects::whereTheWindowSystemPlacesAndStylesNothingNothingIsAsked()
{
    // The usual source must allow placing here. Otherwise the window staying put below would prove
    // nothing about the replaced source.
    QVERIFY(WindowSystemCan(WindowAbility::Place));
    SetWindowAbilitySource(&Compositor);
    QWidget model;
    model.setGeometry(100, 100, 300, 200);
    model.show();
    QVERIFY(QTest::qWaitForWindowExposed(&model));

    QWidget window(nullptr, Qt::Dialog);
    window.resize(120, 80);
    // Read after the resize and before the move, so that the move is the only thing that could
    // alter it.
    const QPoint before = window.pos();
    MoveFrameTo(&window, QPoint(250, 160), &model);
    QCOMPARE(window.pos(), before);
    // Were it applied, the opacity would drop to about 0.88; it has to stay at 1.0.
    SetWindowAlpha(&window, 224);
    QCOMPARE(window.windowOpacity(), 1.0);
    SetTopmost(&window);
    QVERIFY(!(window.windowFlags() & Qt::WindowStaysOnTopHint));
}

void TestWindowEffects::minimizedIsRememberedWhereTheWindowSystemSaysNothing_data()
{
    using Paso = std::function<void(QWidget&)>;
    QTest::addColumn<bool>("reports");
    QTest::addColumn<Paso>("request");
    QTest::addColumn<Paso>("back");
    // Each step is a function taking the widget, so a row can pair any way of minimising with any
    // way of coming back.
    const Paso program = [](QWidget& w) { MinimizeWindow(&w); };
    // Qt's own title bar asks the native window, behind the widget's back.
    const Paso titleBar = [](QWidget& w) { w.windowHandle()->setWindowState(Qt::WindowMinimized); };
    // The event is sent straight to the widget, so the row does not depend on the window system
    // really giving it the keyboard.
    const Paso activated = [](QWidget& w) {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&w, &activate);
    };
    const Paso exposedAgain = [](QWidget& w) {
        w.hide();
        // The wait makes sure the window is really out of sight before it is shown again; a return
        // is told by the window becoming exposed anew.
        QTRY_VERIFY(!w.windowHandle()->isExposed());
        w.show();
        QTRY_VERIFY(w.windowHandle()->isExposed());
    };
    QTest::newRow("Wayland: until activated") << false << program << activated;
    QTest::newRow("Wayland: until exposed again") << false << program << exposedAgain;
    QTest::newRow("Wayland: the title bar's button") << false << titleBar << activated;
    QTest::newRow("X11: as the window system says") << true << program << activated;
}

void TestWindowEffects::minimizedIsRememberedWhereTheWindowSystemSaysNothing()
{
    using Paso = std::function<void(QWidget&)>;
    QFETCH(bool, reports);
    QFETCH(Paso, request);
    QFETCH(Paso, back);
    // Takes away the report of the minimised state alone and leaves the other abilities. The X11
    // row keeps the usual source.
    if (!reports)
        SetWindowAbilitySource([](WindowAbility a) { return a != WindowAbility::ReportMinimized; });
    // Where the window system says nothing, Qt takes the state back at once.
    const auto takenBack = [](QWidget& w) {
        QCoreApplication::processEvents();
        // The native window and the widget each keep a state of their own, so both are put back,
        // with events processed before and after to let any notice arrive.
        w.windowHandle()->setWindowState(Qt::WindowNoState);
        w.setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
    };
    QWidget w;
    int changes = 0;
    TrackMinimized(&w, [&] { ++changes; });
    TrackMinimized(&w, [&] { ++changes; }); // watched twice, told once
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!IsWindowMinimized(&w));
    request(w);
    // Asked again while already minimised: the second request must not add to the changes counted
    // below.
    request(w);
    QVERIFY(IsWindowMinimized(&w));
    takenBack(w);
    // Qt's own state now says not minimised in every row. Where IsWindowMinimized() still answers
    // yes, the answer can only come from what was remembered.
    QVERIFY(!w.isMinimized());
    QCOMPARE(IsWindowMinimized(&w), !reports);
    // Losing the keyboard, or a repaint of a window still exposed, is not a
    // return.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&w, &deactivate);
    w.update();
    QCoreApplication::processEvents();
    QCOMPARE(IsWindowMinimized(&w), !reports);

    // Only this step may end the remembered state. In the X11 row it had already ended when the
    // state was taken back.
    back(w);
    QVERIFY(!IsWindowMinimized(&w));
    // In the X11 row the callback is not used at all, though the window was minimised and came
    // back.
    QCOMPARE(changes, reports ? 0 : 2); // minimised once, back once
    // A new native window (changed flags) is watched as well.
    w.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing the flags hid the widget, so it has to be shown again. The title bar step asks for
    // windowHandle() each time it runs and so reaches the new native window.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    request(w);
    takenBack(w);
    QCOMPARE(IsWindowMinimized(&w), !reports);
    QVERIFY(!IsWindowMinimized(nullptr));
}

QTEST_MAIN(TestWindowEffects)
#include "tst_windoweffects.moc"
