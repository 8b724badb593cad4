// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopNotification.h"
#include "tests/support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Sending only queues a message. A call that waited for the bus or the service
// would take a D-Bus timeout (25 s) where they do not answer.
constexpr qint64 kAtOnceMs = 1000;
// Limit for a child process to start, answer or end. It only stops a hang; speed is judged by
// kAtOnceMs.
constexpr int kProcessWaitMs = 20000;

// Serves as bus name and as interface name; Synchronise passes it for both.
const QString kService = u"org.freedesktop.Notifications"_s;

// Builds a hint as the fake service logs it: the D-Bus type letter beside the value. Comparing
// both catches a hint sent with the right number but the wrong type, such as an int where a byte
// is due.
QJsonObject Hint(const char* type, const QJsonValue& value)
{
    return QJsonObject{{u"type"_s, QString::fromLatin1(type)}, {u"value"_s, value}};
}

} // namespace

// The test starts a private session bus of its own and points its process and
// its children at it, so the desktop's real service never sees these calls.
class TestDesktopNotification : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test runs this after every row of a data-driven test too, so each row of notifiesOnce
    // gets a service of its own.
    void cleanup();
    void cleanupTestCase();
    void notifiesOnce_data();
    void notifiesOnce();
    void everyNoticeIsANotification();
    void doesNotWaitForASilentService();
    void withoutAServiceNothingArrivesLater();
    void withoutABusReturnsAtOnce_data();
    void withoutABusReturnsAtOnce();

private:
    void StartService(const QStringList& arguments);
    void Synchronise();
    QList<QJsonObject> Log() const;

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_service;
    QString m_log;
    // Numbers the log files, so that no test reads the calls of an earlier service.
    int m_services = 0;
};

void TestDesktopNotification::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString address;
    const PrivateBus bus =
        StartPrivateBus(m_bus, QStringLiteral(LAPSOR_TEST_BUS_CONF), kProcessWaitMs, &address);
    if (bus == PrivateBus::NoDaemon)
        QSKIP("dbus-daemon is not installed: no private bus to test on");
    QVERIFY2(bus == PrivateBus::Ready, "the private bus gave no address");
    // Set before the first sessionBus(), since Qt keeps the connection it opens then. Child
    // processes started later inherit the variable, which puts the fake service on the same bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // Tests that need no service rely on the bus having none until StartService.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kService));
}

void TestDesktopNotification::cleanup()
{
    if (m_service.state() != QProcess::NotRunning) {
        m_service.terminate();
        QVERIFY(m_service.waitForFinished(kProcessWaitMs));
    }
    // The name must be free again before the next test starts its service.
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kService));
}

void TestDesktopNotification::cleanupTestCase()
{
    // The bus is not running if initTestCase skipped for want of a daemon.
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        m_bus.waitForFinished(kProcessWaitMs);
    }
}

// Starts the fake service and returns once it has said it is ready. A failed check in here leaves
// only this function, so callers must ask QTest::currentTestFailed() and return themselves.
void TestDesktopNotification::StartService(const QStringList& arguments)
{
    // The count goes up first: the first service writes registro-1.jsonl, the second
    // registro-2.jsonl.
    m_log = m_dir.filePath(u"registro-%1.jsonl"_s.arg(++m_services));
    // Errors go to the test's own output, which leaves standard output to the ready line read
    // below.
    m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_service.start(QStringLiteral(LAPSOR_FAKE_SERVICE), QStringList{m_log} + arguments);
    QVERIFY(m_service.waitForStarted());
    // A read may bring only part of a line, so this waits until a whole one is there. If the
    // service ends or stays mute, the wait fails and the check leaves the loop.
    while (!m_service.canReadLine())
        QVERIFY2(m_service.waitForReadyRead(kProcessWaitMs), "the service did not start");
    QCOMPARE(m_service.readLine(), "listo\n");
}

// Returns once the service has handled every message this process sent it
// before: a bus delivers one sender's messages to one receiver in order.
void TestDesktopNotification::Synchronise()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        kService, u"/org/freedesktop/Notifications"_s, kService, u"GetServerInformation"_s));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
}

// Reads the whole log anew, one JSON object a line. A file that does not exist gives an empty
// list, the same as no calls, so a count of 0 means something only after Synchronise().
QList<QJsonObject> TestDesktopNotification::Log() const
{
    QList<QJsonObject> calls;
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    while (!file.atEnd())
        calls.append(QJsonDocument::fromJson(file.readLine()).object());
    return calls;
}

void TestDesktopNotification::notifiesOnce_data()
{
    QTest::addColumn<QString>("capabilities");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    const QString te = u"El lapsor Té ha finalizado."_s;
    // With "body" among the capabilities, the program's name is the summary and the message the
    // body. In the rows without it the message moves to the summary and the body is empty.
    QTest::newRow("plain body") << u"body,actions"_s << te << u"Lapsor"_s << te;
    QTest::newRow("a body read as markup has the name escaped")
        << u"body,body-markup"_s << u"El lapsor <b>Pan & \"miel\"</b> ha finalizado."_s
        << u"Lapsor"_s
        << u"El lapsor &lt;b&gt;Pan &amp; &quot;miel&quot;&lt;/b&gt; ha finalizado."_s;
    QTest::newRow("a summary read as plain text keeps the name")
        << u"persistence"_s << u"El lapsor <b>Pan & miel</b> ha finalizado."_s
        << u"El lapsor <b>Pan & miel</b> ha finalizado."_s << QString();
    QTest::newRow("a service without a body shows the message as summary")
        << QString() << te << te << QString();
}

void TestDesktopNotification::notifiesOnce()
{
    QFETCH(QString, capabilities);
    QFETCH(QString, message);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    StartService({capabilities});
    if (QTest::currentTestFailed())
        return;

    // Started after the service is up, so that only the sending is timed.
    QElapsedTimer clock;
    clock.start();
    ShowDesktopNotification(message);
    QVERIFY(clock.elapsed() < kAtOnceMs);
    // Keeps the event loop running while it waits, so that replies to this process can be handled.
    QTRY_COMPARE(Log().size(), 1);
    // The first call may be logged while a second is still under way. After this a duplicate would
    // be in the log too, which is why it is read again and counted.
    Synchronise();
    const QList<QJsonObject> calls = Log();
    QCOMPARE(calls.size(), 1);

    const QJsonObject n = calls.first();
    QCOMPARE(n.value(u"app_name"_s).toString(), u"Lapsor"_s);
    // In the notification protocol 0 replaces nothing, and the timeout of -1 below leaves the time
    // on screen to the service.
    QCOMPARE(n.value(u"replaces_id"_s).toInteger(), 0);
    QCOMPARE(n.value(u"app_icon"_s).toString(), u"lapsor"_s);
    QCOMPARE(n.value(u"summary"_s).toString(), summary);
    QCOMPARE(n.value(u"body"_s).toString(), body);
    QCOMPARE(n.value(u"actions"_s).toArray(), QJsonArray());
    QCOMPARE(n.value(u"expire_timeout"_s).toInt(), -1);
    QCOMPARE(n.value(u"pid"_s).toInteger(), QCoreApplication::applicationPid());
    const QJsonObject hints = n.value(u"hints"_s).toObject();
    // QJsonObject gives its keys sorted, so the list is in alphabetical order. Comparing it whole
    // also rules out further hints.
    QCOMPARE(hints.keys(), (QStringList{u"desktop-entry"_s, u"suppress-sound"_s, u"urgency"_s}));
    // A byte, as the protocol wants it; 2 is its critical level.
    QCOMPARE(hints.value(u"urgency"_s).toObject(), Hint("y", 2));
    QCOMPARE(hints.value(u"suppress-sound"_s).toObject(), Hint("b", true));
    QCOMPARE(hints.value(u"desktop-entry"_s).toObject(), Hint("s", QStringLiteral(LAPSOR_APP_ID)));
    QCOMPARE(DesktopEntryId(), QStringLiteral(LAPSOR_APP_ID));
}

void TestDesktopNotification::everyNoticeIsANotification()
{
    StartService({u"body"_s});
    if (QTest::currentTestFailed())
        return;
    // The second is sent without waiting for the first, and both must arrive in the order they
    // were sent.
    ShowDesktopNotification(u"El lapsor A ha finalizado."_s);
    ShowDesktopNotification(u"El lapsor B ha finalizado."_s);
    QTRY_COMPARE(Log().size(), 2);
    Synchronise();
    const QList<QJsonObject> calls = Log();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(0).value(u"body"_s).toString(), u"El lapsor A ha finalizado."_s);
    QCOMPARE(calls.at(1).value(u"body"_s).toString(), u"El lapsor B ha finalizado."_s);
    // Each finish is news of its own: neither replaces the other.
    QCOMPARE(calls.at(1).value(u"replaces_id"_s).toInteger(), 0);
}

void TestDesktopNotification::doesNotWaitForASilentService()
{
    StartService({u"--silent"_s});
    if (QTest::currentTestFailed())
        return;
    QElapsedTimer clock;
    clock.start();
    ShowDesktopNotification(u"El lapsor Té ha finalizado."_s);
    QVERIFY(clock.elapsed() < kAtOnceMs);
    // Even the silent service has to answer this call, or the test fails here. The empty log below
    // therefore means that no notification was logged, not that the service had yet to read it.
    Synchronise();
    QCOMPARE(Log().size(), 0);
}

void TestDesktopNotification::withoutAServiceNothingArrivesLater()
{
    QElapsedTimer clock;
    clock.start();
    // No service runs here: cleanup() has waited for the name to be free.
    ShowDesktopNotification(u"El lapsor Té ha finalizado."_s);
    QVERIFY(clock.elapsed() < kAtOnceMs);
    // The bus has routed the call before it answers this one; the program's
    // question found nobody, and a service that comes later hears nothing.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kService));
    // Handles replies already received while there is still no service, so that a reaction to them
    // cannot reach the one started next.
    QCoreApplication::processEvents();
    StartService({u"body"_s});
    if (QTest::currentTestFailed())
        return;
    Synchronise();
    QCOMPARE(Log().size(), 0);
}

void TestDesktopNotification::withoutABusReturnsAtOnce_data()
{
    QTest::addColumn<bool>("withAddress");
    QTest::newRow("the address points nowhere") << true;
    QTest::newRow("no address, no display, no bus in the runtime folder") << false;
}

// Runs in a child process, because this one already holds an open connection that a changed
// environment would not close.
void TestDesktopNotification::withoutABusReturnsAtOnce()
{
    QFETCH(bool, withAddress);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without an address, libdbus may look for a bus by way of the X display, so the displays are
    // taken away as well.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    const QString empty = m_dir.filePath(u"sin-bus"_s);
    QVERIFY(QDir().mkpath(empty));
    // A runtime folder must belong to its user alone; Qt warns about other permissions.
    QFile::setPermissions(empty, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(u"XDG_RUNTIME_DIR"_s, empty);
    // Either the address names a socket that does not exist in the empty folder, or there is no
    // address and the same folder is all there is to search.
    if (withAddress)
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + empty + u"/bus"_s);
    else
        env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);

    QProcess sender;
    sender.setProcessEnvironment(env);
    // Keeps warnings out of standard output, where only the number is expected.
    sender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sender.start(QStringLiteral(LAPSOR_SEND), {});
    QVERIFY(sender.waitForFinished(kProcessWaitMs));
    QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sender.exitCode(), 0);
    bool ok = false;
    // The child prints its time in milliseconds. Empty output or other text leaves ok false, so it
    // cannot pass as 0 ms.
    const qint64 ms = sender.readAllStandardOutput().trimmed().toLongLong(&ok);
    QVERIFY(ok);
    QVERIFY2(ms < kAtOnceMs, qPrintable(u"%1 ms"_s.arg(ms)));
}

QTEST_GUILESS_MAIN(TestDesktopNotification)
#include "tst_desktopnotification.moc"
