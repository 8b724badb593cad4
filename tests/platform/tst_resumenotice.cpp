// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ResumeNotice.h"
#include "tests/support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An upper limit, not a delay: the wait for a marker ends as soon as the marker arrives.
constexpr int kProcessWaitMs = 20000;
const QString kLogin = u"org.freedesktop.login1"_s;
const QString kLoginPath = u"/org/freedesktop/login1"_s;
const QString kLoginManager = u"org.freedesktop.login1.Manager"_s;
// An interface of the test's own, so that a marker cannot be taken for a signal of the login
// manager.
const QString kMarkerInterface = u"org.lapsor.Test"_s;

} // namespace

// The test's own "system bus" is a private bus; the test owns the login
// manager's name on a second connection and sends its signals from there.
class TestResumeNotice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void onlyTheWakingSignalCounts_data();
    void onlyTheWakingSignalCounts();
    void otherSendersAreIgnored();

public slots:
    // Counts up over the whole run and is never reset; Send() compares with the count it found.
    void Marker() { ++m_markers; }

private:
    // Sends the signals, then a marker after them; waits for the marker, so
    // everything sent before it has been delivered.
    void Send(QDBusConnection& from, const QList<bool>& sleeps);

    QProcess m_bus;
    // Kept so that the tests can open further connections to the same bus, each with a sender
    // identity of its own.
    QString m_address;
    int m_markers = 0;
};

void TestResumeNotice::initTestCase()
{
    const PrivateBus bus =
        StartPrivateBus(m_bus, QStringLiteral(LAPSOR_TEST_BUS_CONF), kProcessWaitMs, &m_address);
    if (bus == PrivateBus::NoDaemon)
        QSKIP("dbus-daemon is not installed: no private bus to test on");
    QVERIFY2(bus == PrivateBus::Ready, "the private bus gave no address");
    // Has to come before the first use of systemBus(), which opens the connection once and shares
    // it from then on.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
    QVERIFY(QDBusConnection::systemBus().isConnected());
    // The empty service name accepts the marker from any sender, as Send() is used with more than
    // one connection.
    QVERIFY(QDBusConnection::systemBus().connect(QString(), u"/marker"_s, kMarkerInterface,
                                                 u"Marker"_s, this, SLOT(Marker())));
}

void TestResumeNotice::cleanupTestCase()
{
    m_bus.kill();
    // Waits for the daemon to end, so that the QProcess is not destroyed while it still runs.
    m_bus.waitForFinished();
}

void TestResumeNotice::Send(QDBusConnection& from, const QList<bool>& sleeps)
{
    for (const bool sleeping : sleeps) {
        QDBusMessage m =
            QDBusMessage::createSignal(kLoginPath, kLoginManager, u"PrepareForSleep"_s);
        m << sleeping;
        QVERIFY(from.send(m));
    }
    const int before = m_markers;
    // Goes over the same connection as the signals, because D-Bus keeps the order only among
    // messages of one sender.
    QVERIFY(from.send(QDBusMessage::createSignal(u"/marker"_s, kMarkerInterface, u"Marker"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(m_markers, before + 1, kProcessWaitMs);
}

void TestResumeNotice::onlyTheWakingSignalCounts_data()
{
    QTest::addColumn<QList<bool>>("sleeps");
    QTest::addColumn<int>("wakes");
    // The argument is true before sleeping and false after waking, so the expected count is the
    // number of false values in the list.
    QTest::newRow("going to sleep") << QList<bool>{true} << 0;
    QTest::newRow("a suspend and its resume") << QList<bool>{true, false} << 1;
    QTest::newRow("two suspends") << QList<bool>{true, false, true, false} << 2;
}

void TestResumeNotice::onlyTheWakingSignalCounts()
{
    QFETCH(QList<bool>, sleeps);
    QFETCH(int, wakes);
    // The connection name is used again by the next row and the next test, so each ends by giving
    // up the service and disconnecting.
    QDBusConnection login = QDBusConnection::connectToBus(m_address, u"login"_s);
    QVERIFY(login.isConnected());
    QVERIFY(login.registerService(kLogin));
    {
        ResumeNotice notice;
        QVERIFY(notice.Listening());
        QSignalSpy spy(&notice, &ResumeNotice::Resumed);
        Send(login, sleeps);
        QCOMPARE(spy.count(), wakes);
    }
    QVERIFY(login.unregisterService(kLogin));
    QDBusConnection::disconnectFromBus(u"login"_s);
}

void TestResumeNotice::otherSendersAreIgnored()
{
    // Anyone may send a signal of that name; only the login manager is believed.
    QDBusConnection login = QDBusConnection::connectToBus(m_address, u"login"_s);
    QVERIFY(login.registerService(kLogin));
    QDBusConnection other = QDBusConnection::connectToBus(m_address, u"other"_s);
    QVERIFY(other.isConnected());
    ResumeNotice notice;
    QSignalSpy spy(&notice, &ResumeNotice::Resumed);
    // The waking signal itself, alike in path, interface and member, so only the sender can be the
    // reason it is ignored. The marker that Send() waits for shows that it had time to arrive.
    Send(other, {false});
    QCOMPARE(spy.count(), 0);
    // The same signal from the name's owner counts, which proves that the notice was listening
    // during the first half.
    Send(login, {false});
    QCOMPARE(spy.count(), 1);
    QDBusConnection::disconnectFromBus(u"other"_s);
    QVERIFY(login.unregisterService(kLogin));
    QDBusConnection::disconnectFromBus(u"login"_s);
}

// A QCoreApplication is enough here: delivery over D-Bus needs an event loop but no display.
QTEST_GUILESS_MAIN(TestResumeNotice)
#include "tst_resumenotice.moc"
