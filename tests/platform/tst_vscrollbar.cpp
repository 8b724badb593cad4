// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/VScrollBar.h"

#include <QSignalSpy>
#include <QTest>

class TestVScrollBar : public QObject {
    Q_OBJECT
private slots:
    void propertiesMapOntoTheBar();
    void changeFromCodeAndScrollWhileDragging();
};

void TestVScrollBar::propertiesMapOntoTheBar()
{
    VScrollBar bar;
    // Qt's own sliders start with a maximum of 99, this bar with 0. The maximum therefore has to
    // be raised before the value, or the 3 would be out of range.
    QCOMPARE(bar.Max(), 0);
    bar.setMax(5);
    bar.setLargeChange(4);
    bar.setValueBar(3);
    QCOMPARE(bar.maximum(), 5);
    QCOMPARE(bar.pageStep(), 4);
    QCOMPARE(bar.Value(), 3);
    bar.setLargeChange(0); // one row visible: paging still moves
    QCOMPARE(bar.LargeChange(), 1);
    bar.setVisibleBar(false);
    QVERIFY(!bar.Visible());
    bar.setVisibleBar(true);
    QVERIFY(bar.Visible());
}

void TestVScrollBar::changeFromCodeAndScrollWhileDragging()
{
    VScrollBar bar;
    // The spies come after this, so the counts below start from a bar with range 0 to 10 and value
    // 0.
    bar.setMax(10);
    QSignalSpy change(&bar, &VScrollBar::Change);
    QSignalSpy scroll(&bar, &VScrollBar::Scroll);
    bar.setValueBar(4);
    QCOMPARE(change.count(), 1);
    bar.setValueBar(4);
    QCOMPARE(change.count(), 1); // no change, no event
    bar.setMax(2); // the value is pulled in: a change
    QCOMPARE(bar.Value(), 2);
    QCOMPARE(change.count(), 2);

    // With the thumb held down, a new value is told as Scroll and not as Change: going from 2 to 1
    // gives one Scroll and leaves Change at 2.
    bar.setSliderDown(true);
    bar.setValueBar(1);
    QCOMPARE(scroll.count(), 1);
    QCOMPARE(change.count(), 2);
    bar.setSliderDown(false); // releasing the thumb settles with a Change
    QCOMPARE(change.count(), 3);
    QCOMPARE(scroll.count(), 1);
}

QTEST_MAIN(TestVScrollBar)
#include "tst_vscrollbar.moc"
