// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BootClock.h"
#include "platform/WallClock.h"
#include "platform/WallClockWatch.h"
#include "tests/support/FakeBootClock.h"
#include "tests/support/FakeWallClock.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <memory>

class TestWallClock : public QObject {
    Q_OBJECT
private slots:
    void systemClockIsUtcMilliseconds();
    void fakeClockReplacesAndRestores();
    void bootClockIsThisBoots();
    void fakeBootClockReboots();
    void watchArms();
    void watchFiresForEveryWatchAlive();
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

// The boot clock counts with the kernel's boot-time clock, in ms, under the
// identity the kernel gives this boot.
void TestWallClock::bootClockIsThisBoots()
{
    timespec ts{};
    QCOMPARE(clock_gettime(CLOCK_BOOTTIME, &ts), 0);
    const int64_t before = int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    const BootInstant now = CurrentBootInstant();
    QCOMPARE(clock_gettime(CLOCK_BOOTTIME, &ts), 0);
    const int64_t after = int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    QVERIFY(now.Ms >= before && now.Ms <= after);
    QFile id(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (id.open(QIODevice::ReadOnly))
        QCOMPARE(QByteArray::fromStdString(now.Id), id.readAll().trimmed());
}

void TestWallClock::fakeBootClockReboots()
{
    {
        FakeWallClock pared;
        // A fake wall clock alone: time passes by it, the boot is unknown.
        QVERIFY(CurrentBootInstant().Id.empty());
        FakeBootClock boot(1000);
        const BootInstant a = CurrentBootInstant();
        boot.advance(500);
        QCOMPARE(CurrentBootInstant().Ms, 1500);
        QCOMPARE(CurrentBootInstant().Id, a.Id);
        boot.reboot();
        QVERIFY(CurrentBootInstant().Id != a.Id);
        QCOMPARE(CurrentBootInstant().Ms, 5000);
    }
    QVERIFY(CurrentBootInstant().Ms > 0);
}

// On Linux the system reports a set clock through the armed descriptor.
void TestWallClock::watchArms()
{
    WallClockWatch watch;
#ifdef Q_OS_LINUX
    QVERIFY(watch.Watching());
#endif
}

void TestWallClock::watchFiresForEveryWatchAlive()
{
    WallClockWatch a;
    auto b = std::make_unique<WallClockWatch>();
    QSignalSpy setA(&a, &WallClockWatch::Set);
    QSignalSpy setB(b.get(), &WallClockWatch::Set);
    WallClockWatch::FireForTest();
    QCOMPARE(setA.count(), 1);
    QCOMPARE(setB.count(), 1);
    b.reset();
    WallClockWatch::FireForTest();
    QCOMPARE(setA.count(), 2);
}

QTEST_GUILESS_MAIN(TestWallClock)
#include "tst_wallclock.moc"
