// SPDX-License-Identifier: GPL-3.0-or-later
// Two running programs on one document: only the first may save it.
#include "BloqueoDocumento.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <QProcess>

#include <cstdlib>
#include <cstring>

// Checks that a document's lock has one holder at a time, whatever path spelling or environment
// the second taker uses. Some tests set several BloqueoDocumento objects against each other inside
// this process. The dead-holder and environment tests start this same executable again with a
// special argument, and main then tries one lock and answers through its exit code instead of
// running the tests. The documents share one temporary folder, so each test function keeps to its
// own file names.
class TestBloqueo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void elSegundoNoLoTiene();
    void otraGrafiaDelMismoDocumento();
    void documentosDistintosNoSeEstorban();
    void bloqueoDeUnProgramaMuertoSeRecupera();
    void nadaJuntoAlDocumento();
    void otroEntornoLoVe_data();
    void otroEntornoLoVe();

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_docs;
    QString Doc(const QString& nombre) const { return m_docs.filePath(nombre); }
};

void TestBloqueo::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    QVERIFY(m_docs.isValid());
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Children started later inherit this value unless a test changes it for them.
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    // The lock does not follow the runtime folder: another session of the
    // same user has another one.
    QVERIFY(
        !BloqueoDocumento::RutaBloqueo(Doc(QStringLiteral("a.txt"))).startsWith(m_runtime.path()));
}

void TestBloqueo::elSegundoNoLoTiene()
{
    BloqueoDocumento primero, segundo;
    QVERIFY(primero.Tomar(Doc(QStringLiteral("notas.txt"))));
    QVERIFY(!segundo.Tomar(Doc(QStringLiteral("notas.txt"))));
    // Both objects live in this process, so the holder reported is the test itself.
    QCOMPARE(segundo.OtroProceso(), QCoreApplication::applicationPid());
    primero.Soltar();
    QVERIFY(segundo.Tomar(Doc(QStringLiteral("notas.txt"))));
    QCOMPARE(segundo.OtroProceso(), 0);
}

void TestBloqueo::otraGrafiaDelMismoDocumento()
{
    // The file has to exist, or the link would have no target to resolve to.
    QFile f(Doc(QStringLiteral("real.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(QFile::link(Doc(QStringLiteral("real.txt")), Doc(QStringLiteral("enlace.txt"))));

    BloqueoDocumento primero, otro, punto;
    QVERIFY(primero.Tomar(Doc(QStringLiteral("real.txt"))));
    QVERIFY(!otro.Tomar(Doc(QStringLiteral("enlace.txt"))));
    QVERIFY(!punto.Tomar(m_docs.path() + QStringLiteral("/./real.txt")));
}

void TestBloqueo::documentosDistintosNoSeEstorban()
{
    BloqueoDocumento a, b;
    QVERIFY(a.Tomar(Doc(QStringLiteral("uno.txt"))));
    QVERIFY(b.Tomar(Doc(QStringLiteral("dos.txt"))));
    // Taking another document lets go of the first.
    QVERIFY(a.Tomar(Doc(QStringLiteral("tres.txt"))));
    // The object a is still alive, so c can succeed only because a gave up uno.txt on taking
    // tres.txt.
    BloqueoDocumento c;
    QVERIFY(c.Tomar(Doc(QStringLiteral("uno.txt"))));
}

void TestBloqueo::bloqueoDeUnProgramaMuertoSeRecupera()
{
    const QString doc = Doc(QStringLiteral("muerto.txt"));
    const QString lock = BloqueoDocumento::RutaBloqueo(doc);
    // A child takes the lock and dies without letting go of it.
    QProcess hijo;
    // The child gets the path of the lock file, not of the document, and locks it with QLockFile
    // directly.
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--tomar-y-morir"), lock});
    QVERIFY(hijo.waitForFinished(10000));
    QCOMPARE(hijo.exitCode(), 0);
    // Shows that the lock file was left behind; otherwise the next step would prove nothing.
    QVERIFY(QFile::exists(lock));

    BloqueoDocumento b;
    QVERIFY(b.Tomar(doc));
}

void TestBloqueo::nadaJuntoAlDocumento()
{
    const QStringList antes = QDir(m_docs.path()).entryList(QDir::Files | QDir::Hidden);
    BloqueoDocumento b;
    QVERIFY(b.Tomar(Doc(QStringLiteral("limpio.txt"))));
    // Hidden files are listed too, so a lock file with a leading dot would also be noticed.
    QCOMPARE(QDir(m_docs.path()).entryList(QDir::Files | QDir::Hidden), antes);
}

void TestBloqueo::otroEntornoLoVe_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<bool>("quitar");
    QTest::newRow("another runtime folder (ssh, su)") << QStringLiteral("XDG_RUNTIME_DIR") << false;
    QTest::newRow("no runtime folder at all") << QStringLiteral("XDG_RUNTIME_DIR") << true;
    QTest::newRow("another HOME") << QStringLiteral("HOME") << false;
    QTest::newRow("another state folder") << QStringLiteral("XDG_STATE_HOME") << false;
}

// A second program of the same user started with another environment still
// finds the first one's lock.
void TestBloqueo::otroEntornoLoVe()
{
    QFETCH(QString, variable);
    QFETCH(bool, quitar);
    const QString doc = Doc(QStringLiteral("entorno.txt"));
    BloqueoDocumento primero;
    QVERIFY(primero.Tomar(doc));

    QTemporaryDir otra;
    QVERIFY(otra.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (quitar)
        env.remove(variable);
    else
        env.insert(variable, otra.path());
    QProcess hijo;
    // Only the child sees the changed environment; the lock held here was taken under the old one.
    hijo.setProcessEnvironment(env);
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--intentar"), doc});
    QVERIFY(hijo.waitForFinished(10000));
    QCOMPARE(hijo.exitCode(), 1); // 1: held by another program

    primero.Soltar();
    // Same child, same environment: success now shows that the earlier 1 came from the lock and
    // not from the changed variable.
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--intentar"), doc});
    QVERIFY(hijo.waitForFinished(10000));
    QCOMPARE(hijo.exitCode(), 0);
}

int main(int argc, char* argv[])
{
    // Handled before the test framework sees the arguments, so a child never runs the tests
    // itself.
    if (argc == 3 && std::strcmp(argv[1], "--intentar") == 0) {
        BloqueoDocumento b;
        return b.Tomar(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--tomar-y-morir") == 0) {
        auto* lock = new QLockFile(QString::fromLocal8Bit(argv[2]));
        // _Exit runs no destructors, and the lock object is never deleted, so the lock file stays
        // on disk as after a crash.
        std::_Exit(lock->tryLock(0) ? 0 : 1);
    }
    QCoreApplication app(argc, argv);
    TestBloqueo test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_bloqueo.moc"
