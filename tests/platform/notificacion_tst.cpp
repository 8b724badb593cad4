// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusPrivado.h"
#include "DesktopNotification.h"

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
constexpr qint64 kAlInstanteMs = 1000;
// An upper limit for child processes to start, answer or end. The waits return as soon as the
// event comes, so the whole time is spent only on a failure.
constexpr int kEsperaProcesoMs = 20000;

// Both the bus name and the interface name of the service, which are the same text.
const QString kServicio = u"org.freedesktop.Notifications"_s;

// Builds a hint in the form the test service logs it, so Pista("y", 2) equals {"tipo": "y",
// "valor": 2}. The keys must match the ones that service writes.
QJsonObject Pista(const char* tipo, const QJsonValue& valor)
{
    return QJsonObject{{u"tipo"_s, QString::fromLatin1(tipo)}, {u"valor"_s, valor}};
}

} // namespace

// The test starts a private session bus of its own and points its process and
// its children at it, so the desktop's real service never sees these calls.
class TestNotificacion : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once before the tests, cleanup after each test and each of its
    // data rows, and cleanupTestCase once at the end.
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void notificaUnaVez_data();
    void notificaUnaVez();
    void cadaAvisoEsUnaNotificacion();
    void noEsperaAUnServicioQueNoResponde();
    void sinServicioNadaLlegaDespues();
    void sinBusVuelveEnseguida_data();
    void sinBusVuelveEnseguida();

private:
    void IniciarServicio(const QStringList& argumentos);
    void Sincronizar();
    QList<QJsonObject> Registro() const;

    // Declared before the processes, so it is destroyed after them and the folder with the logs is
    // removed last.
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_servicio;
    QString m_registro;
    int m_servicios = 0;
};

void TestNotificacion::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString direccion;
    const BusPrivado bus =
        ArrancarBusPrivado(m_bus, QStringLiteral(LAPSOR_BUS_PRUEBAS), kEsperaProcesoMs, &direccion);
    // A skip in initTestCase skips every test of the class.
    if (bus == BusPrivado::SinDaemon)
        QSKIP("dbus-daemon is not installed: no private bus to test on");
    QVERIFY2(bus == BusPrivado::Listo, "the private bus gave no address");
    // Must come before the first sessionBus() call: Qt connects once per process and keeps that
    // connection, so a later change of the address would have no effect. Child processes started
    // from here inherit it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", direccion.toUtf8());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kServicio));
}

void TestNotificacion::cleanup()
{
    // Some tests start no service, and then there is nothing to stop.
    if (m_servicio.state() != QProcess::NotRunning) {
        m_servicio.terminate();
        QVERIFY(m_servicio.waitForFinished(kEsperaProcesoMs));
    }
    // The name must be free again before the next test starts its service.
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kServicio));
}

void TestNotificacion::cleanupTestCase()
{
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        m_bus.waitForFinished(kEsperaProcesoMs);
    }
}

// Starts the test service and returns once it can take calls. A failed check here leaves only this
// method, so callers must ask currentTestFailed() before they go on.
void TestNotificacion::IniciarServicio(const QStringList& argumentos)
{
    // A new log for each start (registro-1.jsonl, registro-2.jsonl and so on), so no test reads
    // the calls of an earlier one.
    m_registro = m_dir.filePath(u"registro-%1.jsonl"_s.arg(++m_servicios));
    // The service's errors appear in the test's own output, while its standard output stays
    // readable here.
    m_servicio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_servicio.start(QStringLiteral(LAPSOR_SERVICIO_FALSO), QStringList{m_registro} + argumentos);
    QVERIFY(m_servicio.waitForStarted());
    // Data may arrive in pieces, so it waits until a whole line is there.
    while (!m_servicio.canReadLine())
        QVERIFY2(m_servicio.waitForReadyRead(kEsperaProcesoMs), "the service did not start");
    // The service prints this line after it has taken its name on the bus, so a call sent from now
    // on reaches it.
    QCOMPARE(m_servicio.readLine(), "listo\n");
}

// Returns once the service has handled every message this process sent it
// before: a bus delivers one sender's messages to one receiver in order.
void TestNotificacion::Sincronizar()
{
    // GetServerInformation is answered even by a service started with --mudo, which holds back
    // only GetCapabilities.
    const QDBusMessage respuesta =
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            kServicio, u"/org/freedesktop/Notifications"_s, kServicio, u"GetServerInformation"_s));
    QCOMPARE(respuesta.type(), QDBusMessage::ReplyMessage);
}

QList<QJsonObject> TestNotificacion::Registro() const
{
    QList<QJsonObject> llamadas;
    QFile archivo(m_registro);
    // The service creates the log at its first Notify, so a file that is not there means no calls
    // yet.
    if (!archivo.open(QIODevice::ReadOnly))
        return llamadas;
    while (!archivo.atEnd())
        llamadas.append(QJsonDocument::fromJson(archivo.readLine()).object());
    return llamadas;
}

void TestNotificacion::notificaUnaVez_data()
{
    QTest::addColumn<QString>("capacidades");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("resumen");
    QTest::addColumn<QString>("cuerpo");
    const QString te = u"El lapsor Té ha finalizado."_s;
    QTest::newRow("plain body") << u"body,actions"_s << te << u"Lapsor"_s << te;
    // Where the body is read as markup, the characters <, >, & and the quotes must arrive as
    // entities, or the name would be taken for tags.
    QTest::newRow("a body read as markup has the name escaped")
        << u"body,body-markup"_s << u"El lapsor <b>Pan & \"miel\"</b> ha finalizado."_s
        << u"Lapsor"_s
        << u"El lapsor &lt;b&gt;Pan &amp; &quot;miel&quot;&lt;/b&gt; ha finalizado."_s;
    // These capabilities do not include a body, so the whole message goes into the summary,
    // unescaped.
    QTest::newRow("a summary read as plain text keeps the name")
        << u"persistence"_s << u"El lapsor <b>Pan & miel</b> ha finalizado."_s
        << u"El lapsor <b>Pan & miel</b> ha finalizado."_s << QString();
    QTest::newRow("a service without a body shows the message as summary")
        << QString() << te << te << QString();
}

void TestNotificacion::notificaUnaVez()
{
    QFETCH(QString, capacidades);
    QFETCH(QString, mensaje);
    QFETCH(QString, resumen);
    QFETCH(QString, cuerpo);
    IniciarServicio({capacidades});
    if (QTest::currentTestFailed())
        return;

    QElapsedTimer reloj;
    reloj.start();
    ShowDesktopNotification(mensaje);
    QVERIFY(reloj.elapsed() < kAlInstanteMs);
    // Waits for the first call to be logged. Sincronizar then makes sure that a second one already
    // sent would be in the log too, and the count is taken again.
    QTRY_COMPARE(Registro().size(), 1);
    Sincronizar();
    const QList<QJsonObject> llamadas = Registro();
    QCOMPARE(llamadas.size(), 1);

    const QJsonObject n = llamadas.first();
    QCOMPARE(n.value(u"app_name"_s).toString(), u"Lapsor"_s);
    // In the protocol 0 asks for a new notification, and an expire_timeout of -1 leaves the
    // duration to the service.
    QCOMPARE(n.value(u"replaces_id"_s).toInteger(), 0);
    QCOMPARE(n.value(u"app_icon"_s).toString(), u"lapsor"_s);
    QCOMPARE(n.value(u"summary"_s).toString(), resumen);
    QCOMPARE(n.value(u"body"_s).toString(), cuerpo);
    QCOMPARE(n.value(u"actions"_s).toArray(), QJsonArray());
    QCOMPARE(n.value(u"expire_timeout"_s).toInt(), -1);
    // The call comes from this very process, not from a helper program.
    QCOMPARE(n.value(u"pid"_s).toInteger(), QCoreApplication::applicationPid());
    const QJsonObject pistas = n.value(u"hints"_s).toObject();
    // QJsonObject gives its keys sorted, so the expected list is alphabetical. Comparing the whole
    // list also rules out further hints.
    QCOMPARE(pistas.keys(), (QStringList{u"desktop-entry"_s, u"suppress-sound"_s, u"urgency"_s}));
    // The protocol wants the urgency as a byte, signature "y", and 2 is critical. A plain integer
    // would be logged with another signature and fail here.
    QCOMPARE(pistas.value(u"urgency"_s).toObject(), Pista("y", 2));
    QCOMPARE(pistas.value(u"suppress-sound"_s).toObject(), Pista("b", true));
    QCOMPARE(pistas.value(u"desktop-entry"_s).toObject(),
             Pista("s", QStringLiteral(LAPSOR_APP_ID)));
    QCOMPARE(DesktopEntryId(), QStringLiteral(LAPSOR_APP_ID));
}

void TestNotificacion::cadaAvisoEsUnaNotificacion()
{
    IniciarServicio({u"body"_s});
    if (QTest::currentTestFailed())
        return;
    ShowDesktopNotification(u"El lapsor A ha finalizado."_s);
    // Sent right after the first, with no event loop run between them; both must arrive, in order.
    ShowDesktopNotification(u"El lapsor B ha finalizado."_s);
    QTRY_COMPARE(Registro().size(), 2);
    Sincronizar();
    const QList<QJsonObject> llamadas = Registro();
    QCOMPARE(llamadas.size(), 2);
    QCOMPARE(llamadas.at(0).value(u"body"_s).toString(), u"El lapsor A ha finalizado."_s);
    QCOMPARE(llamadas.at(1).value(u"body"_s).toString(), u"El lapsor B ha finalizado."_s);
    // Each finish is news of its own: neither replaces the other.
    QCOMPARE(llamadas.at(1).value(u"replaces_id"_s).toInteger(), 0);
}

void TestNotificacion::noEsperaAUnServicioQueNoResponde()
{
    IniciarServicio({u"--mudo"_s});
    if (QTest::currentTestFailed())
        return;
    QElapsedTimer reloj;
    reloj.start();
    ShowDesktopNotification(u"El lapsor Té ha finalizado."_s);
    QVERIFY(reloj.elapsed() < kAlInstanteMs);
    Sincronizar();
    // Without an answer about the capabilities no Notify is sent, and the call still returned at
    // once.
    QCOMPARE(Registro().size(), 0);
}

void TestNotificacion::sinServicioNadaLlegaDespues()
{
    QElapsedTimer reloj;
    reloj.start();
    ShowDesktopNotification(u"El lapsor Té ha finalizado."_s);
    QVERIFY(reloj.elapsed() < kAlInstanteMs);
    // The bus has routed the call before it answers this one; the program's
    // question found nobody, and a service that comes later hears nothing.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kServicio));
    // Lets this process handle the failed question while there is still no service.
    QCoreApplication::processEvents();
    IniciarServicio({u"body"_s});
    if (QTest::currentTestFailed())
        return;
    Sincronizar();
    // The empty log counts only because Sincronizar has shown that the service handles messages by
    // now.
    QCOMPARE(Registro().size(), 0);
}

void TestNotificacion::sinBusVuelveEnseguida_data()
{
    QTest::addColumn<bool>("conDireccion");
    QTest::newRow("the address points nowhere") << true;
    QTest::newRow("no address, no display, no bus in the runtime folder") << false;
}

// This process is already connected to the private bus, so the sending is done by a child process
// with an environment of its own.
void TestNotificacion::sinBusVuelveEnseguida()
{
    QFETCH(bool, conDireccion);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Without a display the D-Bus library cannot find or launch a session bus through X11.
    entorno.remove(u"DISPLAY"_s);
    entorno.remove(u"WAYLAND_DISPLAY"_s);
    const QString vacia = m_dir.filePath(u"sin-bus"_s);
    QVERIFY(QDir().mkpath(vacia));
    // A runtime folder is expected to be open to its owner only.
    QFile::setPermissions(vacia, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    entorno.insert(u"XDG_RUNTIME_DIR"_s, vacia);
    // The folder exists but nothing listens at "bus" inside it, so connecting fails.
    if (conDireccion)
        entorno.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + vacia + u"/bus"_s);
    else
        entorno.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);

    QProcess enviar;
    enviar.setProcessEnvironment(entorno);
    enviar.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    enviar.start(QStringLiteral(LAPSOR_ENVIAR), {});
    QVERIFY(enviar.waitForFinished(kEsperaProcesoMs));
    QCOMPARE(enviar.exitStatus(), QProcess::NormalExit);
    QCOMPARE(enviar.exitCode(), 0);
    bool ok = false;
    // The child measures the call itself, so the time it takes to start is not counted. Empty or
    // other output leaves ok false.
    const qint64 ms = enviar.readAllStandardOutput().trimmed().toLongLong(&ok);
    QVERIFY(ok);
    QVERIFY2(ms < kAlInstanteMs, qPrintable(u"%1 ms"_s.arg(ms)));
}

// A QCoreApplication is enough, so the test needs no display.
QTEST_GUILESS_MAIN(TestNotificacion)
#include "notificacion_tst.moc"
