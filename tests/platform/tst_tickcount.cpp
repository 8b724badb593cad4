// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TickCount.h"
#include "tests/support/FakeClock.h"

#include <QTest>

#include <ctime>

namespace {

uint32_t BootMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

uint32_t Fixed()
{
    return 4294967290u;
}

} // namespace

class TestTickCount : public QObject {
    Q_OBJECT
private slots:
    void systemCounterCountsTimeSinceBoot();
    void sourceCanBeReplacedAndRestored();
    void fakeClockWrapsLikeTheRealCounter();
};

// The counter includes time spent suspended, as the boot-time clock does; a
// monotonic clock that stops in suspend would lag it after a laptop's sleep.
void TestTickCount::systemCounterCountsTimeSinceBoot()
{
    for (int i = 0; i < 100; ++i) {
        const uint32_t before = BootMilliseconds();
        const uint32_t tick = GetTickCount();
        const uint32_t after = BootMilliseconds();
        QVERIFY(uint32_t(tick - before) <= uint32_t(after - before));
    }
}

void TestTickCount::sourceCanBeReplacedAndRestored()
{
    SetTickSource(&Fixed);
    QCOMPARE(GetTickCount(), 4294967290u);
    SetTickSource(nullptr);
    const uint32_t before = BootMilliseconds();
    const uint32_t tick = GetTickCount();
    QVERIFY(uint32_t(tick - before) < 1000u);
}

void TestTickCount::fakeClockWrapsLikeTheRealCounter()
{
    {
        FakeClock clock(4294967000u);
        QCOMPARE(GetTickCount(), 4294967000u);
        clock.advance(596);
        QCOMPARE(GetTickCount(), 300u);
    }
    // Gone with the fake, the system counter is back.
    QVERIFY(uint32_t(GetTickCount() - BootMilliseconds()) < 1000u ||
            uint32_t(BootMilliseconds() - GetTickCount()) < 1000u);
}

QTEST_GUILESS_MAIN(TestTickCount)
#include "tst_tickcount.moc"
