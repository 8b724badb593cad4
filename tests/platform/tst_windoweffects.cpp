#include "WindowEffects.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

class TestWindowEffects : public QObject {
    Q_OBJECT
private slots:
    void alpha_data();
    void alpha();
    void flashTogglesAndRemembersPerWindow();
    void topmostKeepsAVisibleWindowShown();
    void outerSizeBorrowsAFrameUntilShown();
    void workAreaIsTheScreenLessItsPanels();
    void systemIcons_data();
    void systemIcons();
};

void TestWindowEffects::alpha_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<double>("opacity");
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
    const QSize frame = model.frameGeometry().size() - model.size();

    QWidget window;
    window.resize(120, 80);
    QCOMPARE(OuterSize(&window), QSize(120, 80));
    QCOMPARE(OuterSize(&window, &model), QSize(120, 80) + frame);

    QWidget frameless(nullptr, Qt::FramelessWindowHint);
    frameless.resize(50, 40);
    QCOMPARE(OuterSize(&frameless, &model), QSize(50, 40));

    window.show();
    QCOMPARE(OuterSize(&window, nullptr), window.frameGeometry().size());
}

void TestWindowEffects::workAreaIsTheScreenLessItsPanels()
{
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
    QTest::newRow("below the range") << 32512 << false;
    QTest::newRow("above the range") << 32517 << false;
}

void TestWindowEffects::systemIcons()
{
    QFETCH(int, resource);
    QFETCH(bool, exists);
    const QIcon icon = SystemIcon(resource);
    QCOMPARE(!icon.isNull(), exists);
    if (exists)
        QVERIFY(!icon.pixmap(32, 32).isNull());
}

QTEST_MAIN(TestWindowEffects)
#include "tst_windoweffects.moc"
