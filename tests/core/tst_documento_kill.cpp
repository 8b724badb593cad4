// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ArchivoDocumento.h"
#include "core/Carpetas.h"
#include "core/DiarioMarcha.h"
#include "core/DocumentoTexto.h"
#include "core/Tiempos.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeWallClock.h"
#include "tests/support/VidaFalsa.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTimers = 10000;

QString Nombre(int variante, int i)
{
    return u"Lapsor "_s + QString::number(i) +
           (variante == 0 ? u" de la mañana"_s : u" de la tarde"_s);
}

// The same ten thousand timers with other times and names, so that any mix of
// the two contents would show; each in a way of writing a document that the
// reader must take: UTF-8 with one Windows-1252 line in ten, and UTF-16 with
// its mark and CR alone at the line ends.
QByteArray Contenido(int variante)
{
    const int signo = variante == 0 ? 1 : -1;
    if (variante == 0) {
        QByteArray bytes = QByteArray::number(kTimers) + "\r\n";
        for (int i = 0; i < kTimers; ++i) {
            const QString linea = TiempoATexto(signo * i * 1000) + u' ' + Nombre(variante, i);
            bytes += (i % 10 == 1 ? linea.toLatin1() : linea.toUtf8()) + "\r\n";
        }
        return bytes;
    }
    QString texto = QString::number(kTimers) + u'\r';
    for (int i = 0; i < kTimers; ++i)
        texto += TiempoATexto(signo * i * 1000) + u' ' + Nombre(variante, i) + u'\r';
    QByteArray bytes("\xFE\xFF");
    for (const QChar c : std::as_const(texto)) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xFF);
    }
    return bytes;
}

QString Ronda(int ronda, const QString& que)
{
    return u"round "_s + QString::number(ronda) + u": "_s + que;
}

} // namespace

// A save killed at any moment leaves the old document or the new one, whole.
class TestDocumentoKill : public QObject {
    Q_OBJECT
private slots:
    void matarMientrasGuarda();
    void matarMientrasGuardaUnRespaldo();
    void matarConOtroProgramaBajoLaPregunta();
};

void TestDocumentoKill::matarMientrasGuarda()
{
    bool ok = false;
    int rondas = qEnvironmentVariableIntValue("LAPSOR_KILL_ROUNDS", &ok);
    if (!ok || rondas <= 0)
        rondas = 1000;
    // The seed is printed so that a failing run can be repeated.
    const quint32 semilla = qEnvironmentVariableIsSet("LAPSOR_KILL_SEED")
                                ? quint32(qEnvironmentVariableIntValue("LAPSOR_KILL_SEED"))
                                : QRandomGenerator::global()->generate();
    qInfo("%d rounds, LAPSOR_KILL_SEED=%u", rondas, semilla);
    QRandomGenerator azar(semilla);

    const QByteArray contenidos[2] = {Contenido(0), Contenido(1)};
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(u"doc"_s));
    const QString carpeta = dir.filePath(u"doc"_s);
    const QString ruta = carpeta + u"/notas.txt"_s;
    const QStringList argumentos{ruta, dir.filePath(u"a"_s), dir.filePath(u"b"_s)};
    QString error;
    for (int i = 0; i < 2; ++i)
        QVERIFY2(GuardarAtomico(argumentos[1 + i], contenidos[i], &error), qPrintable(error));
    QVERIFY2(GuardarAtomico(ruta, contenidos[0], &error), qPrintable(error));

    int vistos[2] = {0, 0};
    QStringList sobrantes;
    for (int ronda = 0; ronda < rondas; ++ronda) {
        QProcess hijo;
        hijo.start(QStringLiteral(LAPSOR_GUARDAR_EN_BUCLE), argumentos);
        QVERIFY2(hijo.waitForStarted(), qPrintable(hijo.errorString()));
        // The child ticks every 50 µs once it saves: up to 5 ms, more than a
        // whole save of this document.
        const qint64 ticks = azar.bounded(1, 100);
        qint64 recibidos = 0;
        while (recibidos < ticks) {
            QVERIFY2(hijo.waitForReadyRead(30000),
                     qPrintable(Ronda(ronda, QString::fromLocal8Bit(hijo.readAllStandardError()))));
            recibidos += hijo.readAllStandardOutput().size();
        }
        hijo.kill();
        QVERIFY(hijo.waitForFinished(30000));
        QCOMPARE(hijo.exitStatus(), QProcess::CrashExit);

        QFile f(ruta);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(Ronda(ronda, f.errorString())));
        const QByteArray bytes = f.readAll();
        const int cual = bytes == contenidos[0] ? 0 : bytes == contenidos[1] ? 1 : -1;
        QVERIFY2(cual >= 0, qPrintable(Ronda(ronda, QString::number(bytes.size()) +
                                                        u" bytes of neither content"_s)));
        // Equal bytes read the same: each content is read once, from the file.
        if (vistos[cual]++ == 0) {
            const DocumentoLeido doc = LeerDocumento(bytes);
            QCOMPARE(doc.LineaErronea, 0);
            QCOMPARE(doc.Lineas.size(), kTimers);
            for (int i : {0, 1, kTimers - 1})
                QCOMPARE(doc.Lineas.at(i).Nombre, Nombre(cual, i));
        }

        // A kill between the link of the finished temporary file and its
        // rename leaves it behind; it is a whole document, never a fragment.
        for (const QString& nombre : QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot)) {
            if (nombre == u"notas.txt" || sobrantes.contains(nombre))
                continue;
            QFile sobrante(carpeta + u'/' + nombre);
            QVERIFY(sobrante.open(QIODevice::ReadOnly));
            const QByteArray suyo = sobrante.readAll();
            QVERIFY2(suyo == contenidos[0] || suyo == contenidos[1],
                     qPrintable(Ronda(ronda, nombre)));
            sobrantes << nombre;
        }
    }
    qInfo("old or new document after each kill: %d and %d times; temporary files left: %lld%s%s",
          vistos[0], vistos[1], qlonglong(sobrantes.size()), sobrantes.isEmpty() ? "" : ", ",
          qPrintable(sobrantes.join(u", ")));
    // Both contents seen: the child did save between kills, so kills did land in saves.
    QVERIFY(vistos[0] > 0 && vistos[1] > 0);
    // Only that short window may leave one; a temporary file that stayed from
    // every kill during a write would grow the folder with each crash. Where a
    // sync is quick (a disk with a write cache) that window is a few per cent
    // of the child's loop, more on a loaded machine: the bound leaves it room.
    QVERIFY2(sobrantes.size() * 4 <= rondas, qPrintable(sobrantes.join(u", ")));
}

// A backup (or a rescue copy, written the same way) killed at any moment is
// whole under its name or not there at all: never an empty or partial file
// that a message names as holding the user's timers.
void TestDocumentoKill::matarMientrasGuardaUnRespaldo()
{
    bool ok = false;
    int rondas = qEnvironmentVariableIntValue("LAPSOR_KILL_ROUNDS", &ok);
    if (!ok || rondas <= 0)
        rondas = 200;
    const quint32 semilla = qEnvironmentVariableIsSet("LAPSOR_KILL_SEED")
                                ? quint32(qEnvironmentVariableIntValue("LAPSOR_KILL_SEED"))
                                : QRandomGenerator::global()->generate();
    qInfo("%d rounds, LAPSOR_KILL_SEED=%u", rondas, semilla);
    QRandomGenerator azar(semilla);

    const QByteArray contenidos[2] = {Contenido(0), Contenido(1)};
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(u"doc"_s));
    const QString carpeta = dir.filePath(u"doc"_s);
    const QString ruta = carpeta + u"/notas.txt"_s;
    const QStringList argumentos{ruta, dir.filePath(u"a"_s), dir.filePath(u"b"_s), u"respaldos"_s};
    QString error;
    for (int i = 0; i < 2; ++i)
        QVERIFY2(GuardarAtomico(argumentos[1 + i], contenidos[i], &error), qPrintable(error));

    int completos = 0;
    for (int ronda = 0; ronda < rondas; ++ronda) {
        QProcess hijo;
        hijo.start(QStringLiteral(LAPSOR_GUARDAR_EN_BUCLE), argumentos);
        QVERIFY2(hijo.waitForStarted(), qPrintable(hijo.errorString()));
        const qint64 ticks = azar.bounded(1, 100);
        qint64 recibidos = 0;
        while (recibidos < ticks) {
            QVERIFY2(hijo.waitForReadyRead(30000),
                     qPrintable(Ronda(ronda, QString::fromLocal8Bit(hijo.readAllStandardError()))));
            recibidos += hijo.readAllStandardOutput().size();
        }
        hijo.kill();
        QVERIFY(hijo.waitForFinished(30000));
        QCOMPARE(hijo.exitStatus(), QProcess::CrashExit);

        // Every name is a whole backup; each is removed for the next round.
        QDir folder(carpeta);
        for (const QString& nombre : folder.entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot)) {
            QFile f(folder.filePath(nombre));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QVERIFY2(bytes == contenidos[0] || bytes == contenidos[1],
                     qPrintable(Ronda(ronda, nombre + u": "_s + QString::number(bytes.size()) +
                                                 u" bytes of neither content"_s)));
            completos += nombre.endsWith(u".bak") ? 1 : 0;
            QVERIFY(folder.remove(nombre));
        }
    }
    qInfo("whole backups found after the kills: %d", completos);
    QVERIFY(completos > 0);
}

// Killed at any moment while another program keeps putting its own version in
// place of the document, also under the question about it: the document is
// one whole version, every version written under a question is kept, and the
// timers come back running from the document and its journal, or from the
// rescue copy written as the question opened.
void TestDocumentoKill::matarConOtroProgramaBajoLaPregunta()
{
    using namespace vida_falsa;
    bool ok = false;
    int rondas = qEnvironmentVariableIntValue("LAPSOR_VIDA_KILL_ROUNDS", &ok);
    if (!ok || rondas <= 0)
        rondas = 20;
    const quint32 semilla = qEnvironmentVariableIsSet("LAPSOR_KILL_SEED")
                                ? quint32(qEnvironmentVariableIntValue("LAPSOR_KILL_SEED"))
                                : QRandomGenerator::global()->generate();
    qInfo("%d rounds, LAPSOR_KILL_SEED=%u", rondas, semilla);
    QRandomGenerator azar(semilla);
    constexpr int64_t kHora = 3600 * 1000;
    constexpr int64_t kDespues = 10 * kHora;
    const QByteArray documento = "3\r\n-50:00:00 a\r\n-60:00:00 b\r\n-70:00:00 c\r\n";
    const auto leer = [](const QString& r) {
        QFile f(r);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    int danados = 0, perdidos = 0, enRescate = 0, antesDePreguntar = 0, versiones = 0;
    int entreCopiaYDiario = 0;
    const QByteArray estadoAntes = qgetenv("XDG_STATE_HOME");
    for (int ronda = 0; ronda < rondas; ++ronda) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(u"estado"_s)));
        const QString ruta = dir.filePath(u"doc.txt"_s);
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(documento);
        }
        QProcess hijo;
        hijo.start(QStringLiteral(LAPSOR_VIDA_HIJO),
                   {ruta, QString::number(FakeWallClock::kInicio)});
        QVERIFY2(hijo.waitForStarted(), qPrintable(hijo.errorString()));
        const qint64 marcas = azar.bounded(1, 3000);
        qint64 recibidos = 0;
        while (recibidos < marcas) {
            QVERIFY2(hijo.waitForReadyRead(30000),
                     qPrintable(Ronda(ronda, QString::fromLocal8Bit(hijo.readAllStandardError()))));
            recibidos += hijo.readAllStandardOutput().size();
        }
        hijo.kill();
        QVERIFY(hijo.waitForFinished(30000));
        QCOMPARE(hijo.exitStatus(), QProcess::CrashExit);

        // Every version written under a question was written over by this
        // program and is kept; the one before it the other replaced itself.
        QSet<QByteArray> guardadas{leer(ruta)};
        for (int n = 0; QFileInfo::exists(NombreRespaldo(ruta, n)); ++n) {
            // Each backup and rescue copy is whole, whatever the kill cut.
            const QByteArray respaldo = leer(NombreRespaldo(ruta, n));
            QVERIFY2(respaldo.startsWith("1\r\n0:00:0") && respaldo.endsWith("\r\n") &&
                         LeerDocumento(respaldo).Lineas.size() == 1,
                     qPrintable(Ronda(ronda, u"partial backup "_s + NombreRespaldo(ruta, n))));
            guardadas.insert(respaldo);
        }
        for (const QFileInfo& r :
             QDir(CarpetaEstado()).entryInfoList({u"*.rescate.txt"_s}, QDir::Files)) {
            const DocumentoLeido copia = LeerDocumento(leer(r.filePath()));
            QVERIFY2(copia.LineaErronea == 0 && copia.Lineas.size() == 3,
                     qPrintable(Ronda(ronda, u"partial rescue copy "_s + r.fileName())));
        }
        int ultima = 0;
        for (const QByteArray& g : guardadas)
            if (g.startsWith("1\r\n0:00:02 Suya "))
                ultima = qMax(ultima, g.mid(16).trimmed().toInt());
        for (int n = 1; n <= ultima; ++n)
            QVERIFY2(guardadas.contains("1\r\n0:00:02 Suya " + QByteArray::number(n) + "\r\n"),
                     qPrintable(Ronda(ronda, u"version "_s + QString::number(n) + u" lost"_s)));
        versiones += ultima;

        const QByteArray enDisco = leer(ruta);
        const bool nuestro = enDisco.startsWith("3\r\n");
        if (LeerDocumento(enDisco).LineaErronea != 0 ||
            (!nuestro && !enDisco.startsWith("1\r\n0:00:0"))) {
            ++danados;
            QFAIL(qPrintable(Ronda(ronda, u"damaged document "_s + QString::fromUtf8(enDisco))));
        }

        // Killed under the question: the timers are in its rescue copy, which
        // the journal names once it is whole.
        bool enCopia = false, nombrada = false;
        {
            const QDir estado(CarpetaEstado());
            const std::optional<Diario> diario = LeerDiario(leer(RutaDiario(ruta)));
            for (const QString& r : estado.entryList({u"*.rescate.txt"_s}, QDir::Files)) {
                const QByteArray copia = leer(estado.filePath(r));
                if (LeerDocumento(copia).Lineas.size() != 3)
                    continue;
                enCopia = true;
                nombrada |= diario && diario->Sellos.contains(SelloDocumento(copia));
            }
        }
        if (!nuestro && !enCopia) {
            // The other program wrote over them before any question.
            QVERIFY2(enDisco.startsWith("1\r\n0:00:01 "),
                     qPrintable(Ronda(ronda, u"no rescue copy"_s)));
            ++antesDePreguntar;
            continue;
        }
        if (!nuestro && !nombrada) {
            // Killed in the instant between the copy and the journal naming
            // it: the copy holds them, stopped, and the next start says where.
            ++entreCopiaYDiario;
            Sesion despues;
            despues.vida.Abrir(ruta);
            QVERIFY2(despues.usuario.avisos.join(u' ').contains(u"copia de rescate"_s),
                     qPrintable(Ronda(ronda, despues.usuario.avisos.join(u" // "_s))));
            despues.vida.Cerrar();
            continue;
        }
        enRescate += nuestro ? 0 : 1;

        // Either way the next start has them running, with the time the
        // program was down counted.
        FakeClock reloj(5000);
        FakeWallClock pared(FakeWallClock::kInicio + kDespues);
        Sesion despues;
        despues.vida.Abrir(ruta);
        despues.vida.PreguntarDiario();
        const int32_t a = despues.Fila(u"a"_s);
        const int32_t c = despues.Fila(u"c"_s);
        const bool bien = a >= 0 && c >= 0 && despues.filas.filas[a].Marcha &&
                          despues.filas.filas[c].Marcha &&
                          despues.estado.Tiempo(a) == int32_t(-50 * kHora + kDespues) &&
                          despues.estado.Tiempo(c) == int32_t(-70 * kHora + kDespues);
        perdidos += bien ? 0 : 1;
        if (!bien) {
            qInfo("document: %s", enDisco.toPercentEncoding().constData());
            if (a >= 0 && c >= 0)
                qInfo("a %d running %d, c %d running %d", despues.estado.Tiempo(a),
                      int(despues.filas.filas[a].Marcha), despues.estado.Tiempo(c),
                      int(despues.filas.filas[c].Marcha));
            qInfo("messages: %s", qPrintable(despues.usuario.avisos.join(u" // "_s)));
            const QDir estado(CarpetaEstado());
            for (const QString& r : estado.entryList(QDir::Files))
                qInfo("%s: %s", qPrintable(r),
                      leer(estado.filePath(r)).toPercentEncoding().constData());
        }
        QVERIFY2(bien, qPrintable(Ronda(ronda, u"the timers did not come back running"_s)));
        // The other program's version stays the document until the question
        // is answered again.
        QCOMPARE(leer(ruta), enDisco);
        despues.vida.Cerrar();
    }
    qputenv("XDG_STATE_HOME", estadoAntes);
    qInfo("%d rounds: %d documents damaged, %d timers lost, %d back running from the rescue "
          "copy, %d stopped in a rescue copy the journal did not name yet, %d killed before the "
          "question with the other program's version over this one's, %d versions of the other "
          "program kept",
          rondas, danados, perdidos, enRescate, entreCopiaYDiario, antesDePreguntar, versiones);
}

QTEST_GUILESS_MAIN(TestDocumentoKill)
#include "tst_documento_kill.moc"
