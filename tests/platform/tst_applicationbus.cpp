// SPDX-License-Identifier: GPL-3.0-or-later
// The application interface on a private session bus: the names a process
// claims, the requests it answers and how a launch that hands over reads
// the answers; and the launch's hints as they travel.
#include "platform/ApplicationBus.h"
#include "platform/WindowActivation.h"
#include "tests/support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

namespace {

// Both ends of the D-Bus conversation run in one process: an ApplicationService claims names and
// passes requests to a Peticiones, while HandOffTo or a hand-made message plays the caller. The
// Peticiones is told its answer beforehand and records what reached it, so a case can check what
// the caller read as well as what the service was asked. The private bus must be up, and its
// address in the environment, before the session bus is first used. Cases share the bus and often
// the same name, so each service has to give its names back when it goes out of scope.
constexpr int kProcessWaitMs = 20000;
// Upper limit for one call; a case that works gets its answer well before it.
constexpr int kCallMs = 5000;

// One recorded request. Fields the method does not have stay empty, so a case can compare Accion
// and Parametro even for a plain Activate.
struct Llamada {
    QString Metodo;
    QString Accion;
    QVariantList Parametro;
    QStringList Rutas;
    ActivationHints Pistas;
};

// Answers as the test tells it and notes what it was asked.
class Peticiones final : public ApplicationRequests {
public:
    RequestAnswer Activate(const ActivationHints& hints) override
    {
        // The values go by position, so they must follow the field order of Llamada. Metodo and
        // Accion have the same type, and the compiler would not notice a swap.
        Llamadas.append({QStringLiteral("Activate"), {}, {}, {}, hints});
        return Respuesta;
    }
    RequestAnswer Open(const QStringList& paths, const ActivationHints& hints) override
    {
        Llamadas.append({QStringLiteral("Open"), {}, {}, paths, hints});
        return Respuesta;
    }
    RequestAnswer ActivateAction(const QString& action, const QVariantList& parameter,
                                 const ActivationHints& hints) override
    {
        Llamadas.append({QStringLiteral("ActivateAction"), action, parameter, {}, hints});
        return Respuesta;
    }
    // Returned for every request, whichever the method, so it has to be set before the request is
    // sent.
    RequestAnswer Respuesta;
    // Only grows. Each case makes its own Peticiones, so a size of 1 means one request in that
    // case.
    QList<Llamada> Llamadas;
};

// Begins with a digit on purpose: names() checks that DocumentBusName puts a letter before it.
const QString kClave = QStringLiteral("0123456789abcdef0123456789abcdef");

} // namespace

class TestApplicationBus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void names();
    void startupIdTime_data();
    void startupIdTime();
    void platformData_data();
    void platformData();
    void claimIsRefusedWhileAnotherHasTheName();
    void handOffReadsTheAnswer_data();
    void handOffReadsTheAnswer();
    void handOffWithNobodyThere();
    void openTakesLocalFilesOnly();
    void releasedNamesAreFreeAgain();

private:
    QProcess m_bus;
    // Kept after the start because claimIsRefusedWhileAnotherHasTheName opens a second connection
    // by address.
    QString m_address;
};

void TestApplicationBus::initTestCase()
{
    const PrivateBus bus =
        StartPrivateBus(m_bus, QStringLiteral(LAPSOR_TEST_BUS_CONF), kProcessWaitMs, &m_address);
    if (bus == PrivateBus::NoDaemon)
        QSKIP("dbus-daemon is not installed: no private bus to test on");
    QVERIFY2(bus == PrivateBus::Ready, "the private bus gave no address");
    // Qt opens its session bus connection on first use and keeps it, so a later change of the
    // variable would have no effect. BusAvailable() comes after it for that reason.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    QVERIFY(ApplicationService::BusAvailable());
}

void TestApplicationBus::cleanupTestCase()
{
    // Also runs when initTestCase skipped; on a process that never started, both calls return at
    // once.
    m_bus.kill();
    m_bus.waitForFinished(kProcessWaitMs);
}

void TestApplicationBus::names()
{
    QCOMPARE(ApplicationBusName(), QStringLiteral("org.lapsor.Lapsor"));
    QCOMPARE(ApplicationObjectPath(), QStringLiteral("/org/lapsor/Lapsor"));
    // An element of a bus name may not begin with a digit, as a key may.
    QCOMPARE(DocumentBusName(kClave),
             QStringLiteral("org.lapsor.Lapsor.Documento.d0123456789abcdef0123456789abcdef"));
}

void TestApplicationBus::startupIdTime_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<uint>("time");
    QTest::newRow("a launcher's id") << "kwin-1234-5-host_TIME48211" << 48211u;
    QTest::newRow("a stamp alone") << "_TIME7" << 7u;
    // 4294967295 is the largest value of 32 bits. The next row is one more and gives 0, the same
    // result as an id with no stamp.
    QTest::newRow("the largest time") << "x_TIME4294967295" << 4294967295u;
    QTest::newRow("beyond 32 bits") << "x_TIME4294967296" << 0u;
    QTest::newRow("not at the end") << "x_TIME12y" << 0u;
    QTest::newRow("no stamp") << "lapsor-1" << 0u;
    QTest::newRow("none") << "" << 0u;
}

void TestApplicationBus::startupIdTime()
{
    QFETCH(QString, id);
    QFETCH(uint, time);
    QCOMPARE(StartupIdTime(id), uint32_t(time));
}

void TestApplicationBus::platformData_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("token");
    QTest::newRow("both") << "a_TIME1"
                          << "tok";
    QTest::newRow("X11") << "a_TIME1"
                         << "";
    QTest::newRow("Wayland") << ""
                             << "tok";
    QTest::newRow("neither") << ""
                             << "";
}

void TestApplicationBus::platformData()
{
    QFETCH(QString, id);
    QFETCH(QString, token);
    const ActivationHints hints{id, token};
    const QVariantMap data = ToPlatformData(hints);
    // Only what the launch had: an empty value is no value.
    QCOMPARE(data.contains(QStringLiteral("desktop-startup-id")), !id.isEmpty());
    QCOMPARE(data.contains(QStringLiteral("activation-token")), !token.isEmpty());
    // The way back must turn a missing key into an empty field, or hints with only one of the two
    // would not compare equal.
    QCOMPARE(FromPlatformData(data), hints);
}

void TestApplicationBus::claimIsRefusedWhileAnotherHasTheName()
{
    // A connection of its own has its own unique name on the bus, so the bus sees another owner
    // although it is the same process.
    QDBusConnection otro = QDBusConnection::connectToBus(m_address, QStringLiteral("otro"));
    QVERIFY(otro.isConnected());
    const QString nombre = DocumentBusName(kClave);
    QVERIFY(otro.registerService(nombre));
    Peticiones peticiones;
    {
        // The refused service is gone before the name is let go, so the claim below is made by a
        // fresh one.
        ApplicationService servicio(peticiones);
        QVERIFY(!servicio.Claim(nombre));
        QVERIFY(servicio.Names().isEmpty());
    }
    // Let go by its owner (a process that ends), the name is free to take.
    QVERIFY(otro.unregisterService(nombre));
    ApplicationService servicio(peticiones);
    QVERIFY(servicio.Claim(nombre));
    QCOMPARE(servicio.Names(), QStringList{nombre});
    // Qt keeps named connections in a list of its own; without this, "otro" would stay open after
    // the variable is gone.
    QDBusConnection::disconnectFromBus(QStringLiteral("otro"));
}

void TestApplicationBus::handOffReadsTheAnswer_data()
{
    QTest::addColumn<QString>("accion");
    QTest::addColumn<QVariantList>("parametro");
    QTest::addColumn<int>("respuesta"); // RequestAnswer::Kind
    QTest::addColumn<int>("resultado"); // HandOff::Kind
    // The kinds travel as int, which a test column takes without registering the enums as
    // metatypes.
    const int done = int(RequestAnswer::Kind::Done);
    QTest::newRow("activate") << QString() << QVariantList() << done << int(HandOff::Kind::Done);
    QTest::newRow("a word") << QStringLiteral("Nuevo") << QVariantList() << done
                            << int(HandOff::Kind::Done);
    // The name has a letter outside ASCII, a colon and a space, and must arrive as one unchanged
    // element of the list.
    QTest::newRow("a word and a name")
        << QStringLiteral("IniciarParar") << QVariantList{QStringLiteral("Té: verde")} << done
        << int(HandOff::Kind::Done);
    QTest::newRow("refused") << QStringLiteral("Bailar") << QVariantList()
                             << int(RequestAnswer::Kind::Refused) << int(HandOff::Kind::Refused);
    // A process on its way out: the launch tries again, then opens it itself.
    QTest::newRow("closing") << QString() << QVariantList() << int(RequestAnswer::Kind::Unavailable)
                             << int(HandOff::Kind::NoOwner);
}

void TestApplicationBus::handOffReadsTheAnswer()
{
    QFETCH(QString, accion);
    QFETCH(QVariantList, parametro);
    QFETCH(int, respuesta);
    QFETCH(int, resultado);
    Peticiones peticiones;
    // The message is set in every row, but the launch is only expected to hand it on when refused,
    // with its line end intact.
    peticiones.Respuesta = {RequestAnswer::Kind(respuesta), QStringLiteral("lapsor: porque no\n")};
    ApplicationService servicio(peticiones);
    const QString nombre = DocumentBusName(kClave);
    QVERIFY(servicio.Claim(nombre));
    const ActivationHints pistas{QStringLiteral("x_TIME5"), QStringLiteral("tok")};
    const HandOff entrega = HandOffTo(nombre, accion, parametro, pistas, kCallMs);
    QCOMPARE(int(entrega.Result), resultado);
    if (entrega.Result == HandOff::Kind::Refused)
        QCOMPARE(entrega.Message, QStringLiteral("lapsor: porque no\n"));
    // One request even in the "closing" row: HandOffTo reports NoOwner and leaves trying again to
    // its caller.
    QCOMPARE(peticiones.Llamadas.size(), 1);
    const Llamada& llamada = peticiones.Llamadas.constFirst();
    // An empty action is what makes the hand-off an Activate.
    QCOMPARE(llamada.Metodo,
             accion.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("ActivateAction"));
    QCOMPARE(llamada.Accion, accion);
    QCOMPARE(llamada.Parametro, parametro);
    QCOMPARE(llamada.Pistas, pistas);
}

void TestApplicationBus::handOffWithNobodyThere()
{
    // Earlier cases claimed this same name, so NoOwner also shows that their services gave it
    // back.
    const HandOff entrega =
        HandOffTo(DocumentBusName(kClave), QString(), {}, ActivationHints{}, kCallMs);
    QCOMPARE(int(entrega.Result), int(HandOff::Kind::NoOwner));
}

// A desktop passes URIs; only local files are documents.
void TestApplicationBus::openTakesLocalFilesOnly()
{
    Peticiones peticiones;
    ApplicationService servicio(peticiones);
    QVERIFY(servicio.Claim(ApplicationBusName()));
    // Built by hand because HandOffTo takes an action and no paths.
    QDBusMessage llamada = QDBusMessage::createMethodCall(
        ApplicationBusName(), ApplicationObjectPath(),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("Open"));
    // Of the four entries two remain: the file URI, with %20 decoded to a blank, and the absolute
    // path as it is. The https address and the relative path are dropped.
    llamada << QStringList{QStringLiteral("file:///tmp/a%20b.txt"),
                           QStringLiteral("https://example.org/c.txt"),
                           QStringLiteral("/tmp/d.txt"), QStringLiteral("relativo.txt")}
            << QVariantMap{};
    const QDBusMessage respuesta =
        QDBusConnection::sessionBus().call(llamada, QDBus::Block, kCallMs);
    // Dropped entries do not turn the call into an error.
    QCOMPARE(respuesta.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(peticiones.Llamadas.size(), 1);
    QCOMPARE(peticiones.Llamadas.constFirst().Rutas,
             (QStringList{QStringLiteral("/tmp/a b.txt"), QStringLiteral("/tmp/d.txt")}));
}

void TestApplicationBus::releasedNamesAreFreeAgain()
{
    Peticiones peticiones;
    ApplicationService servicio(peticiones);
    QVERIFY(servicio.Claim(ApplicationBusName()));
    // Asks the bus rather than Names(), which only tells what the service believes.
    QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(ApplicationBusName()));
    // The service object lives on, so it is this call and not the destructor that frees the name.
    servicio.ReleaseAll();
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(ApplicationBusName()));
    QCOMPARE(int(HandOffTo(ApplicationBusName(), QString(), {}, {}, kCallMs).Result),
             int(HandOff::Kind::NoOwner));
}

QTEST_GUILESS_MAIN(TestApplicationBus)
#include "tst_applicationbus.moc"
