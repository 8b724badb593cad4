// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusPrivado.h"
#include "ResumeNotice.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kEsperaProcesoMs = 20000;
const QString kLogin = u"org.freedesktop.login1"_s;
const QString kRuta = u"/org/freedesktop/login1"_s;
const QString kInterfaz = u"org.freedesktop.login1.Manager"_s;
const QString kMarca = u"org.lapsor.Prueba"_s;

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
    void Marca() { ++m_marcas; }

private:
    // Sends the signals, then a marker after them; waits for the marker, so
    // everything sent before it has been delivered.
    void Enviar(QDBusConnection& desde, const QList<bool>& senales);

    QProcess m_bus;
    QString m_direccion;
    int m_marcas = 0;
};

void TestResumeNotice::initTestCase()
{
    const BusPrivado bus = ArrancarBusPrivado(m_bus, QStringLiteral(LAPSOR_BUS_PRUEBAS),
                                              kEsperaProcesoMs, &m_direccion);
    if (bus == BusPrivado::SinDaemon)
        QSKIP("dbus-daemon is not installed: no private bus to test on");
    QVERIFY2(bus == BusPrivado::Listo, "the private bus gave no address");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_direccion.toUtf8());
    QVERIFY(QDBusConnection::systemBus().isConnected());
    QVERIFY(QDBusConnection::systemBus().connect(QString(), u"/marca"_s, kMarca, u"Marca"_s, this,
                                                 SLOT(Marca())));
}

void TestResumeNotice::cleanupTestCase()
{
    m_bus.kill();
    m_bus.waitForFinished();
}

void TestResumeNotice::Enviar(QDBusConnection& desde, const QList<bool>& senales)
{
    for (const bool durmiendo : senales) {
        QDBusMessage m = QDBusMessage::createSignal(kRuta, kInterfaz, u"PrepareForSleep"_s);
        m << durmiendo;
        QVERIFY(desde.send(m));
    }
    const int antes = m_marcas;
    QVERIFY(desde.send(QDBusMessage::createSignal(u"/marca"_s, kMarca, u"Marca"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(m_marcas, antes + 1, kEsperaProcesoMs);
}

void TestResumeNotice::onlyTheWakingSignalCounts_data()
{
    QTest::addColumn<QList<bool>>("senales");
    QTest::addColumn<int>("despertares");
    QTest::newRow("going to sleep") << QList<bool>{true} << 0;
    QTest::newRow("a suspend and its resume") << QList<bool>{true, false} << 1;
    QTest::newRow("two suspends") << QList<bool>{true, false, true, false} << 2;
}

void TestResumeNotice::onlyTheWakingSignalCounts()
{
    QFETCH(QList<bool>, senales);
    QFETCH(int, despertares);
    QDBusConnection login = QDBusConnection::connectToBus(m_direccion, u"login"_s);
    QVERIFY(login.isConnected());
    QVERIFY(login.registerService(kLogin));
    {
        ResumeNotice aviso;
        QVERIFY(aviso.Listening());
        QSignalSpy spy(&aviso, &ResumeNotice::Resumed);
        Enviar(login, senales);
        QCOMPARE(spy.count(), despertares);
    }
    QVERIFY(login.unregisterService(kLogin));
    QDBusConnection::disconnectFromBus(u"login"_s);
}

void TestResumeNotice::otherSendersAreIgnored()
{
    // Anyone may send a signal of that name; only the login manager is believed.
    QDBusConnection login = QDBusConnection::connectToBus(m_direccion, u"login"_s);
    QVERIFY(login.registerService(kLogin));
    QDBusConnection otro = QDBusConnection::connectToBus(m_direccion, u"otro"_s);
    QVERIFY(otro.isConnected());
    ResumeNotice aviso;
    QSignalSpy spy(&aviso, &ResumeNotice::Resumed);
    Enviar(otro, {false});
    QCOMPARE(spy.count(), 0);
    Enviar(login, {false});
    QCOMPARE(spy.count(), 1);
    QDBusConnection::disconnectFromBus(u"otro"_s);
    QVERIFY(login.unregisterService(kLogin));
    QDBusConnection::disconnectFromBus(u"login"_s);
}

QTEST_GUILESS_MAIN(TestResumeNotice)
#include "tst_resumenotice.moc"
