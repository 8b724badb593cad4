// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArchivoDocumento.h"
#include "DocumentoTexto.h"
#include "Tiempos.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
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
    // every kill during a write would grow the folder with each crash.
    QVERIFY2(sobrantes.size() * 20 <= rondas, qPrintable(sobrantes.join(u", ")));
}

QTEST_GUILESS_MAIN(TestDocumentoKill)
#include "tst_documento_kill.moc"
