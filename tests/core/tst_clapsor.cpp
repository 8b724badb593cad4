// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cLapsor.h"
#include "tests/support/FakeClock.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {
// Drives a cLapsor through a FakeClock, so that the instants are numbers the test picks and
// nothing has to wait. Each test body builds the clock before the timer, moves the clock by hand
// and then compares what the timer reads. Times are signed 32-bit ms: a negative one is a
// countdown that rises to zero and goes on past it. The tables take the clock across its 32-bit
// wrap and the timer to kMax and kMin, where plain signed arithmetic would overflow.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
} // namespace

class TestCLapsor : public QObject {
    Q_OBJECT
private slots:
    void newTimerIsClearedAndStopped();
    void countsWhileRunningOnly();
    void startTwiceKeepsTheFirstStart();
    void pauseOnAStoppedTimerChangesNothing();
    void countdownRisesTowardsZero();
    void settingARunningTimerReadsTheValueAtOnce();
    void clearAndResetStopAtZero_data();
    void clearAndResetStopAtZero();
    void elapsedAcrossTheCounter_data();
    void elapsedAcrossTheCounter();
    void saturatesInsteadOfWrapping_data();
    void saturatesInsteadOfWrapping();
    void runLongerThan2To31ms();
    void settingAfterAVeryLongRunStillReadsTheValue_data();
    void settingAfterAVeryLongRunStillReadsTheValue();
    void timeStr_data();
    void timeStr();
};

void TestCLapsor::newTimerIsClearedAndStopped()
{
    FakeClock clock(1000);
    const cLapsor t;
    QCOMPARE(t.Time(), 0);
    QCOMPARE(t.Lap(), 0);
    QVERIFY(!t.IsCounting());
    // A stopped timer must not follow the clock.
    clock.advance(5000);
    QCOMPARE(t.Time(), 0);
}

void TestCLapsor::countsWhileRunningOnly()
{
    FakeClock clock(1000);
    cLapsor t;
    t.setTime(2000);
    t.Start();
    QVERIFY(t.IsCounting());
    clock.advance(1500);
    // Lap is the current run alone; Time adds it to the value set: 2000 + 1500 = 3500.
    QCOMPARE(t.Lap(), 1500);
    QCOMPARE(t.Time(), 3500);
    t.Pause();
    QVERIFY(!t.IsCounting());
    // Pause ends the run, so Lap falls to 0 while its 1500 ms stay in Time.
    QCOMPARE(t.Lap(), 0);
    clock.advance(10000);
    QCOMPARE(t.Time(), 3500);
    // A second run goes on from the paused value.
    t.Start();
    clock.advance(250);
    QCOMPARE(t.Lap(), 250);
    QCOMPARE(t.Time(), 3750);
}

void TestCLapsor::startTwiceKeepsTheFirstStart()
{
    FakeClock clock(0);
    cLapsor t;
    t.Start();
    clock.advance(700);
    // Were the run restarted here, Lap would read 300 below instead of 700 + 300.
    t.Start();
    clock.advance(300);
    QCOMPARE(t.Lap(), 1000);
    QCOMPARE(t.Time(), 1000);
}

void TestCLapsor::pauseOnAStoppedTimerChangesNothing()
{
    FakeClock clock(0);
    cLapsor t;
    t.setTime(-4000);
    t.Start();
    clock.advance(1000);
    t.Pause();
    clock.advance(1000);
    // Adding the run a second time here would give -2000 or more instead of -3000.
    t.Pause();
    QCOMPARE(t.Time(), -3000);
    QVERIFY(!t.IsCounting());
}

void TestCLapsor::countdownRisesTowardsZero()
{
    FakeClock clock(123456);
    cLapsor t;
    t.setTime(-300000);
    QCOMPARE(t.Time(), -300000);
    t.Start();
    clock.advance(1);
    QCOMPARE(t.Time(), -299999);
    // Zero is no stop: the count reaches it after 300000 ms and goes on upwards.
    clock.advance(299999);
    QCOMPARE(t.Time(), 0);
    clock.advance(42);
    QCOMPARE(t.Time(), 42);
}

void TestCLapsor::settingARunningTimerReadsTheValueAtOnce()
{
    FakeClock clock(50);
    cLapsor t;
    t.Start();
    clock.advance(9000);
    // The 9000 ms already run must be discounted, or Time would read 14000.
    t.setTime(5000);
    QVERIFY(t.IsCounting());
    QCOMPARE(t.Time(), 5000);
    QCOMPARE(t.Lap(), 9000); // the run goes on from its start
    clock.advance(200);
    QCOMPARE(t.Time(), 5200);
    t.setTime(-100);
    QCOMPARE(t.Time(), -100);
    // Folding the run into the kept value must not move what was just set.
    t.Pause();
    QCOMPARE(t.Time(), -100);
    // On a stopped timer the value is simply kept.
    t.setTime(777);
    QVERIFY(!t.IsCounting());
    QCOMPARE(t.Time(), 777);
}

void TestCLapsor::clearAndResetStopAtZero_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("Clear") << false;
    QTest::newRow("Reset") << true;
}

void TestCLapsor::clearAndResetStopAtZero()
{
    QFETCH(bool, reset);
    FakeClock clock(0);
    cLapsor t;
    t.setTime(-5000);
    t.Start();
    clock.advance(1234);
    // Both calls must drop the kept value and the run alike; stopping alone would leave -5000 +
    // 1234 = -3766.
    reset ? t.Reset() : t.Clear();
    QVERIFY(!t.IsCounting());
    QCOMPARE(t.Time(), 0);
    QCOMPARE(t.Lap(), 0);
    clock.advance(1000);
    QCOMPARE(t.Time(), 0);
}

void TestCLapsor::elapsedAcrossTheCounter_data()
{
    QTest::addColumn<uint>("start");
    QTest::addColumn<uint>("now");
    QTest::addColumn<int>("elapsed");
    // 296 ms up to 4294967296 and 300 after it make 596, though now is the smaller number.
    QTest::newRow("wrap across 2^32") << 4294967000u << 300u << 596;
    QTest::newRow("sign change at 2^31") << 2147483000u << 2147484000u << 1000;
    QTest::newRow("ends exactly at the wrap") << 4294967295u << 0u << 1;
}

void TestCLapsor::elapsedAcrossTheCounter()
{
    QFETCH(uint, start);
    QFETCH(uint, now);
    QFETCH(int, elapsed);
    FakeClock clock(start);
    cLapsor t;
    t.setTime(-1000);
    t.Start();
    // The exact reading is set, not added, so now may lie below start.
    clock.set(now);
    QCOMPARE(t.Lap(), elapsed);
    QCOMPARE(t.Time(), -1000 + elapsed);
    t.setTime(10);
    QCOMPARE(t.Time(), 10);
    t.Pause();
    QCOMPARE(t.Time(), 10);
}

// A wrap of the 32-bit time would turn a count of about 24 days into a
// countdown, and the next tick would ring a false alarm.
void TestCLapsor::saturatesInsteadOfWrapping_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<uint>("run");
    QTest::addColumn<int>("expected");
    QTest::newRow("largest plus one ms") << kMax << 1u << kMax;
    QTest::newRow("24 days plus one hour") << 2147000000 << 3600000u << kMax;
    QTest::newRow("up to the largest exactly") << kMax - 5 << 5u << kMax;
    // kMin + kMax is -1, so this run of 2147483647 ms still fits and must not be cut.
    QTest::newRow("smallest countdown may run its full range") << kMin << uint(kMax) << -1;
}

void TestCLapsor::saturatesInsteadOfWrapping()
{
    QFETCH(int, value);
    QFETCH(uint, run);
    QFETCH(int, expected);
    // From here the counter wraps after 294967296 ms, so the longest run of the table crosses the
    // wrap as well.
    FakeClock clock(4000000000u);
    cLapsor t;
    t.setTime(value);
    t.Start();
    clock.advance(run);
    QCOMPARE(t.Time(), expected);
    // The value kept by Pause must be the saturated one too.
    t.Pause();
    QCOMPARE(t.Time(), expected);
}

void TestCLapsor::runLongerThan2To31ms()
{
    FakeClock clock(10);
    cLapsor t;
    t.Start();
    clock.advance(uint32_t(kMax));
    QCOMPARE(t.Lap(), kMax);
    // The run is now 2147484647 ms, more than an int32_t holds, so Lap stays at its limit.
    clock.advance(1000);
    // Past 2^31 ms a signed reading of the difference would be negative.
    QCOMPARE(t.Lap(), kMax);
    QCOMPARE(t.Time(), kMax);
    QVERIFY(t.Time() > 0);
    t.Pause();
    QCOMPARE(t.Time(), kMax);
}

void TestCLapsor::settingAfterAVeryLongRunStillReadsTheValue_data()
{
    QTest::addColumn<uint>("run");
    QTest::addColumn<int>("value");
    // Value minus run may not fit in 32 bits: 5000 - 3000000000 is -2999995000.
    QTest::newRow("run past 2^31, value positive") << 3000000000u << 5000;
    QTest::newRow("run past 2^31, value the smallest") << 2200000000u << kMin;
    QTest::newRow("run below 2^31, value far below it") << 2000000000u << -2000000000;
    QTest::newRow("run past 2^31, value the largest") << 4000000000u << kMax;
}

void TestCLapsor::settingAfterAVeryLongRunStillReadsTheValue()
{
    QFETCH(uint, run);
    QFETCH(int, value);
    FakeClock clock(77);
    cLapsor t;
    t.Start();
    clock.advance(run);
    t.setTime(value);
    QVERIFY(t.IsCounting());
    QCOMPARE(t.Time(), value);
    clock.advance(100);
    // Comparing with kMax - 100 first keeps value + 100 from overflowing in the test itself.
    QCOMPARE(t.Time(), value > kMax - 100 ? kMax : value + 100);
}

void TestCLapsor::timeStr_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("text");
    // The leading unit is unpadded and units above it are left out; those after it take two digits
    // and the ms three.
    QTest::newRow("zero") << 0 << u"0.000"_s;
    QTest::newRow("seconds") << 5250 << u"5.250"_s;
    QTest::newRow("below a minute") << 59999 << u"59.999"_s;
    QTest::newRow("one minute") << 60000 << u"1:00.000"_s;
    QTest::newRow("minutes") << 65250 << u"1:05.250"_s;
    QTest::newRow("one hour") << 3600000 << u"1:00:00.000"_s;
    QTest::newRow("hours") << 3723004 << u"1:02:03.004"_s;
    QTest::newRow("one day") << 86400000 << u"1d 0:00:00.000"_s;
    QTest::newRow("a day and more") << 90061001 << u"1d 1:01:01.001"_s;
    QTest::newRow("largest") << kMax << u"24d 20:31:23.647"_s;
    QTest::newRow("countdown") << -65250 << u"-1:05.250"_s;
    // The magnitude 2147483648 has no int32_t of its own, so negating the value in 32 bits would
    // overflow.
    QTest::newRow("smallest") << kMin << u"-24d 20:31:23.648"_s;
}

void TestCLapsor::timeStr()
{
    QFETCH(int, ms);
    QFETCH(QString, text);
    FakeClock clock(0);
    cLapsor t;
    t.setTime(ms);
    QCOMPARE(t.TimeStr(), text);
    // The static function must give the same text as a stopped timer holding that value.
    QCOMPARE(cLapsor::FormatearTiempo(ms), text);
}

QTEST_GUILESS_MAIN(TestCLapsor)
#include "tst_clapsor.moc"
