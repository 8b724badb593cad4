// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeWallClock.h"
#include "WallClock.h"

#include <QDateTime>
#include <QTest>

class TestWallClock : public QObject {
    Q_OBJECT
private slots:
    void systemClockIsUtcMilliseconds();
    void fakeClockReplacesAndRestores();
};

// The journal compares instants written by one run with the clock of the
// next, possibly in another time zone: the reading must be UTC, in ms.
void TestWallClock::systemClockIsUtcMilliseconds()
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const int64_t now = WallClockMs();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QVERIFY2(now >= before && now <= after,
             qPrintable(QStringLiteral("%1 not in [%2, %3]").arg(now).arg(before).arg(after)));
}

void TestWallClock::fakeClockReplacesAndRestores()
{
    {
        FakeWallClock clock;
        QCOMPARE(WallClockMs(), FakeWallClock::kInicio);
        clock.advance(3 * 3600 * 1000);
        QCOMPARE(WallClockMs(), FakeWallClock::kInicio + 3 * 3600 * 1000);
        clock.set(FakeWallClock::kInicio - 5000);
        QCOMPARE(WallClockMs(), FakeWallClock::kInicio - 5000);
    }
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(WallClockMs() >= before);
}

QTEST_GUILESS_MAIN(TestWallClock)
#include "tst_wallclock.moc"
