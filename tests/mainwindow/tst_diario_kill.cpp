// SPDX-License-Identifier: GPL-3.0-or-later
// A program killed with timers running, started again on its document: the
// journal brings the timers back with the time the program was down.
#include "tests/mainwindow/VentanaPrueba.h"

#include "core/ArchivoDocumento.h"
#include "core/Carpetas.h"
#include "core/DiarioMarcha.h"
#include "core/DocumentoTexto.h"
#include "core/Tiempos.h"
#include "tests/support/FakeWallClock.h"

#include <QProcess>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

constexpr int64_t kHora = 3600 * 1000;

class Muerto {
public:
    // A state folder of its own, shared with the child through the environment.
    Muerto()
    {
        QVERIFY(estado.isValid());
        QVERIFY(docs.isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(estado.path()));
        ruta = docs.filePath(u"lapsors.txt"_s);
    }
    ~Muerto() { qputenv("XDG_STATE_HOME", m_antes); }

    void Escribir(const QByteArray& bytes)
    {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Starts the child and kills it once it has written `marcas` bytes.
    void Matar(const QString& modo, qint64 marcas)
    {
        QProcess hijo;
        hijo.setProcessChannelMode(QProcess::SeparateChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        hijo.setProcessEnvironment(env);
        hijo.start(QStringLiteral(LAPSOR_DIARIO_HIJO),
                   {ruta, QString::number(FakeWallClock::kInicio), modo});
        QVERIFY2(hijo.waitForStarted(), qPrintable(hijo.errorString()));
        qint64 recibidos = 0;
        while (recibidos < marcas) {
            QVERIFY2(hijo.waitForReadyRead(30000),
                     qPrintable(QString::fromLocal8Bit(hijo.readAllStandardError())));
            recibidos += hijo.readAllStandardOutput().size();
        }
        hijo.kill();
        QVERIFY(hijo.waitForFinished(30000));
        QCOMPARE(hijo.exitStatus(), QProcess::CrashExit);
    }

    QTemporaryDir estado;
    QTemporaryDir docs;
    QString ruta;

private:
    const QByteArray m_antes = qgetenv("XDG_STATE_HOME");
};

int32_t FilaDe(VentanaPrueba& v, const QString& nombre)
{
    return int32_t(v.Nombres().indexOf(nombre));
}

} // namespace

class TestDiarioKill : public QObject {
    Q_OBJECT
private slots:
    void horasDespues();
    void matarEnCualquierMomento();
    void matarConOtroPrograma();
    void salidaOrdenadaSinCerrarLoBorra();
};

void TestDiarioKill::horasDespues()
{
    Muerto m;
    m.Escribir("4\r\n0:10:00 trabajo\r\n1:00:00 parado\r\n-0:30:00 horno\r\n-5:00:00 largo\r\n");
    // The child runs «trabajo» and «horno», saves once that is due and is killed.
    m.Matar(u"una"_s, 6);
    if (QTest::currentTestFailed())
        return;

    FakeWallClock pared(FakeWallClock::kInicio + kGuardadoDebido + 3 * kHora);
    VentanaPrueba v;
    v.ruta = m.ruta;
    v.Abrir();
    const int32_t trabajo = 600000 + kGuardadoDebido;
    QCOMPARE(v.Filas(), (QStringList{TiempoATexto(trabajo) + u" trabajo"_s, u"1:00:00 parado"_s,
                                     TiempoATexto(-1800000 + kGuardadoDebido) + u" horno"_s,
                                     u"-5:00:00 largo"_s}));
    v.dialogos.Respuestas = {Respuesta::Si};
    v->show();
    QTRY_COMPARE(v.dialogos.Notificaciones.size(), 1);
    // The journal's times plus the three hours, to the millisecond.
    QCOMPARE(v->Tiempos(0), int32_t(trabajo + 3 * kHora));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), TiempoATexto(int32_t(trabajo + 3 * kHora)));
    QCOMPARE(v.Corriendo(), QList<int>{0});
    // The countdown whose zero passed finished once, with its notice and alarm.
    QCOMPARE(v.dialogos.Notificaciones.first().Msg, MensajeFinal(QStringLiteral("horno")));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 2), u"0:00:00"_s);
    QCOMPARE(v.sonido.files.size(), 1);
    // The stopped ones as saved.
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 1), u"1:00:00"_s);
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 3), u"-5:00:00"_s);
    for (int i = 0; i < 20; ++i) {
        v.reloj.advance(100);
        v->tmrLapsors_Timer();
    }
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v.sonido.files.size(), 1);
    QCOMPARE(v.dialogos.Mensajes.size(), 1); // the question alone
}

// Killed at any moment of its saves, the program is found again whole: the
// journal names the document on disk whichever of its writes came last.
void TestDiarioKill::matarEnCualquierMomento()
{
    bool ok = false;
    int rondas = qEnvironmentVariableIntValue("LAPSOR_DIARIO_KILL_ROUNDS", &ok);
    if (!ok || rondas <= 0)
        rondas = 60;
    // The seed is printed so that a failing run can be repeated.
    const quint32 semilla = qEnvironmentVariableIsSet("LAPSOR_DIARIO_KILL_SEED")
                                ? quint32(qEnvironmentVariableIntValue("LAPSOR_DIARIO_KILL_SEED"))
                                : QRandomGenerator::global()->generate();
    qInfo("%d rounds, LAPSOR_DIARIO_KILL_SEED=%u", rondas, semilla);
    QRandomGenerator azar(semilla);

    // Countdowns, so that floating always takes the last row to the top.
    const QByteArray documento = "3\r\n-50:00:00 a\r\n-60:00:00 b\r\n-70:00:00 c\r\n";
    constexpr int64_t kDespues = 10 * kHora;
    QSet<QByteArray> vistos;
    for (int ronda = 0; ronda < rondas; ++ronda) {
        const QString cual = u"round "_s + QString::number(ronda);
        Muerto m;
        m.Escribir(documento);
        m.Matar(u"bucle"_s, azar.bounded(1, 2000));
        if (QTest::currentTestFailed())
            return;
        QFile f(m.ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        vistos.insert(f.readAll());

        FakeWallClock pared(FakeWallClock::kInicio + kDespues);
        VentanaPrueba v;
        v.ruta = m.ruta;
        v.dialogos.Respuestas = {Respuesta::Si};
        v.Abrir();
        v->show();
        // Generous: the question comes from the event loop, and a sanitizer
        // build on a loaded machine may take seconds to reach it.
        QTRY_VERIFY2_WITH_TIMEOUT(!v.dialogos.Mensajes.isEmpty(), qPrintable(cual), 30000);
        QVERIFY2(v.dialogos.Mensajes.size() == 1,
                 qPrintable(cual + u": "_s + v.dialogos.Mensajes.last().Msg +
                            v.dialogos.Mensajes.last().Extended));
        // The one message is the journal's question: a window that found the
        // document held by another program asks nothing and restores nothing.
        QVERIFY2(v.dialogos.Mensajes.first().Msg.startsWith(u"Lapsor no se cerró bien."_s),
                 qPrintable(cual + u": "_s + v.dialogos.Mensajes.first().Msg +
                            v.dialogos.Mensajes.first().Extended));
        const int32_t a = FilaDe(v, u"a"_s);
        const int32_t b = FilaDe(v, u"b"_s);
        const int32_t c = FilaDe(v, u"c"_s);
        QVERIFY2(a >= 0 && b >= 0 && c >= 0, qPrintable(cual));
        QCOMPARE(v->Tiempos(a), int32_t(-50 * kHora + kDespues));
        QCOMPARE(v->Tiempos(c), int32_t(-70 * kHora + kDespues));
        QVERIFY2(v.Corriendo() == (QList<int>{qMin(a, c), qMax(a, c)}), qPrintable(cual));
        QVERIFY2(v->Grid().Cell(Columna::Estado, b).isEmpty(), qPrintable(cual));
    }
    // Kills landed in different saves, not all before the first one.
    qInfo("%lld different documents found after the kills", qlonglong(vistos.size()));
    QVERIFY(vistos.size() > 1);
}

// Killed at any moment while another program keeps putting its own version
// in place of the document, also while the question about it is open: no
// document is damaged, every version of the other program's is kept, and the
// timers come back, running from the document and its journal, or stopped
// from the rescue copy written while the question was open.
void TestDiarioKill::matarConOtroPrograma()
{
    bool ok = false;
    int rondas = qEnvironmentVariableIntValue("LAPSOR_DIARIO_KILL_ROUNDS", &ok);
    if (!ok || rondas <= 0)
        rondas = 20;
    const quint32 semilla = qEnvironmentVariableIsSet("LAPSOR_DIARIO_KILL_SEED")
                                ? quint32(qEnvironmentVariableIntValue("LAPSOR_DIARIO_KILL_SEED"))
                                : QRandomGenerator::global()->generate();
    qInfo("%d rounds, LAPSOR_DIARIO_KILL_SEED=%u", rondas, semilla);
    QRandomGenerator azar(semilla);

    const QByteArray documento = "3\r\n-50:00:00 a\r\n-60:00:00 b\r\n-70:00:00 c\r\n";
    constexpr int64_t kDespues = 10 * kHora;
    int danados = 0, perdidos = 0, enRescate = 0, antesDePreguntar = 0, versiones = 0;
    int entreCopiaYDiario = 0;
    for (int ronda = 0; ronda < rondas; ++ronda) {
        const QString cual = u"round "_s + QString::number(ronda);
        Muerto m;
        m.Escribir(documento);
        m.Matar(u"ajeno"_s, azar.bounded(1, 3000));
        if (QTest::currentTestFailed())
            return;

        // Every version of the other program's that this one wrote over is
        // kept: each one written under a question, and the last one before a
        // save that had not been replaced yet. (The one before each question
        // the other program replaced itself.)
        const auto leer = [](const QString& r) {
            QFile f(r);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QSet<QByteArray> guardadas{leer(m.ruta)};
        for (int n = 0; QFileInfo::exists(NombreRespaldo(m.ruta, n)); ++n)
            guardadas.insert(leer(NombreRespaldo(m.ruta, n)));
        const auto version = [](bool bajo, int n) -> QByteArray {
            return QByteArray(bajo ? "1\r\n0:00:02 Suya " : "1\r\n0:00:01 Suya ") +
                   QByteArray::number(n) + "\r\n";
        };
        int ultimaBajo = 0;
        for (const QByteArray& g : guardadas)
            if (g.startsWith("1\r\n0:00:02 Suya "))
                ultimaBajo = qMax(ultimaBajo, g.mid(16).trimmed().toInt());
        for (int n = 1; n <= ultimaBajo; ++n)
            QVERIFY2(guardadas.contains(version(true, n)),
                     qPrintable(cual + u": version "_s + QString::number(n) + u" lost"_s));
        versiones += ultimaBajo;

        // The document is one whole version, ours or theirs.
        const QByteArray enDisco = leer(m.ruta);
        const DocumentoLeido leido = LeerDocumento(enDisco);
        const bool nuestro = enDisco.startsWith("3\r\n");
        if (leido.LineaErronea != 0 || (!nuestro && !enDisco.startsWith("1\r\n0:00:0"))) {
            ++danados;
            QFAIL(qPrintable(cual + u": damaged document "_s + QString::fromUtf8(enDisco)));
        }

        // The journal as the kill left it.
        const std::optional<Diario> diario = LeerDiario(leer(RutaDiario(m.ruta)));
        FakeWallClock pared(FakeWallClock::kInicio + kDespues);
        VentanaPrueba v;
        v.ruta = m.ruta;
        v.dialogos.AlMostrarMensaje = [&v](const FakeDialogos::Mensaje& msg) {
            if (msg.Msg.contains(u"¿Seguir contando"_s))
                v.dialogos.Respuestas.prepend(Respuesta::Si);
        };
        v.Abrir();
        v->show();
        QTRY_VERIFY2(!v.dialogos.Mensajes.isEmpty(), qPrintable(cual));
        // Killed under the question: the timers are in the rescue copy
        // written as it opened, which the next start opens in the document's
        // place. Killed before it, with the other program's version just put
        // over this one's, they were in memory only: that program wrote over
        // them, not this one.
        bool rescatados = false, nombrada = false;
        for (const QString& r :
             QDir(CarpetaEstado()).entryList({u"*.rescate.txt"_s}, QDir::Files)) {
            const QByteArray copia = leer(QDir(CarpetaEstado()).filePath(r));
            if (LeerDocumento(copia).Lineas.size() != 3)
                continue;
            rescatados = true;
            nombrada |= diario && diario->Sellos.contains(SelloDocumento(copia));
        }
        if (!nuestro && !rescatados) {
            if (!enDisco.startsWith("1\r\n0:00:01 "))
                ++perdidos;
            QVERIFY2(enDisco.startsWith("1\r\n0:00:01 "),
                     qPrintable(cual + u": no rescue copy holds the timers"_s));
            ++antesDePreguntar; // killed before the question, or writing its rescue copy
            continue;
        }
        if (!nuestro && !nombrada) {
            // Killed in the instant between the copy and the journal naming
            // it: the copy holds them, stopped, and the start says where.
            QVERIFY2(v.dialogos.Mensajes[0].Msg.contains(u"copia de rescate"_s),
                     qPrintable(cual + u": "_s + v.dialogos.Mensajes[0].Msg));
            ++entreCopiaYDiario;
            continue;
        }
        if (!nuestro) {
            QVERIFY2(v.dialogos.Mensajes[0].Msg.startsWith(u"Lapsor terminó mientras preguntaba"_s),
                     qPrintable(cual + u": "_s + v.dialogos.Mensajes[0].Msg));
            ++enRescate;
        }
        // Either way they come back running, with the time the program was down.
        const int32_t a = FilaDe(v, u"a"_s);
        const int32_t c = FilaDe(v, u"c"_s);
        QVERIFY2(a >= 0 && c >= 0, qPrintable(cual));
        QTRY_VERIFY2(v.Corriendo() == (QList<int>{qMin(a, c), qMax(a, c)}), qPrintable(cual));
        if (v->Tiempos(a) != int32_t(-50 * kHora + kDespues) ||
            v->Tiempos(c) != int32_t(-70 * kHora + kDespues))
            ++perdidos;
        QCOMPARE(v->Tiempos(a), int32_t(-50 * kHora + kDespues));
        QCOMPARE(v->Tiempos(c), int32_t(-70 * kHora + kDespues));
        // The other program's version is the document until the question,
        // asked again, is answered.
        if (!nuestro)
            QCOMPARE(leer(m.ruta), enDisco);
    }
    qInfo("%d rounds: %d documents damaged, %d timers lost, %d back running from the rescue "
          "copy, %d stopped in a rescue copy the journal did not name yet, %d killed before the "
          "question with the other program's version over this one's, %d versions of the other "
          "program kept",
          rondas, danados, perdidos, enRescate, entreCopiaYDiario, antesDePreguntar, versiones);
}

// The end of the desktop session saves and quits; the window is not closed.
void TestDiarioKill::salidaOrdenadaSinCerrarLoBorra()
{
    Muerto m;
    m.Escribir("3\r\n0:00:00 a\r\n0:00:00 b\r\n0:00:00 c\r\n");
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    hijo.setProcessEnvironment(env);
    hijo.start(QStringLiteral(LAPSOR_DIARIO_HIJO),
               {m.ruta, QString::number(FakeWallClock::kInicio), u"salir"_s});
    QVERIFY(hijo.waitForFinished(30000));
    QCOMPARE(hijo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(hijo.exitCode(), 0);
    QCOMPARE(hijo.readAllStandardOutput(), "con diario\n"_ba);
    QVERIFY(!QFileInfo::exists(RutaDiario(m.ruta)));
}

QTEST_MAIN(TestDiarioKill)
#include "tst_diario_kill.moc"
