// SPDX-License-Identifier: GPL-3.0-or-later
// Run with the screen at twice the pixels: the bar must draw its pictures at
// the surface's device pixel ratio, not stretch 1x pictures.
#include "tests/widgets/commandbar/BarFixture.h"

#include <QTest>

using namespace bartest;

class TestVistaBarHiDpi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void drawsAtTheSurfacesPixelRatio_data();
    void drawsAtTheSurfacesPixelRatio();
};

void TestVistaBarHiDpi::initTestCase()
{
    PinLook();
}

void TestVistaBarHiDpi::init()
{
    QCursor::setPos(2, 2); // off every window
}

void TestVistaBarHiDpi::drawsAtTheSurfacesPixelRatio_data()
{
    QTest::addColumn<int>("set");
    QTest::newRow("classic look") << int(frmRes::kClassicSet);
    QTest::newRow("newer look") << int(frmRes::kNewerSet);
}

void TestVistaBarHiDpi::drawsAtTheSurfacesPixelRatio()
{
    QFETCH(int, set);
    BarWindow w(321, set);
    QVERIFY(w.Exposed());
    w.AddMainPanels();
    const QImage img = w.pic->Image();
    QCOMPARE(img.devicePixelRatio(), 2.0);
    QCOMPARE(img.size(), QSize(642, 64));
    QVERIFY(IconAt(img, 10, 8, 1));
    QVERIFY(IconAt(img, 289 + 6, 8, 3));
    QCOMPARE(LookAt(img, 8, set), 0);
    QTest::mouseMove(w.pic, w.On(2));
    QCOMPARE(LookAt(w.pic->Image(), w.bar.Panels(2)->Left + 4, set), 1);
    // The top line is one pixel of the screen's design, two device rows.
    const QImage middle = frmRes::Instance().picRes(set + 1, 2.0);
    QCOMPARE(middle.pixel(0, 1), middle.pixel(0, 0));
    QVERIFY(middle.pixel(0, 2) != middle.pixel(0, 0));
}

QTEST_MAIN(TestVistaBarHiDpi)
#include "tst_cvistabar_hidpi.moc"
