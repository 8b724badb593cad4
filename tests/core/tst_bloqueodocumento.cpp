// SPDX-License-Identifier: GPL-3.0-or-later
// Two running programs on one document: only the first may save it.
#include "core/ArchivoDocumento.h"
#include "core/BloqueoDocumento.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <QProcess>

#include <QSysInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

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
    void bloqueoAbandonadoSeToma_data();
    void bloqueoAbandonadoSeToma();
    void bloqueoDeLaVersionAnteriorVivoSeRespeta();
    void alTomarloUnoSoloGana();
    void mismoArchivoPorOtroEnlace();
    void laLlaveDeUnArchivoQueOtroMovioNoEstorba();
    void sigueAlArchivoQueReemplazaElGuardado();
    void losAbandonadosNoSeAcumulan();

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
    QCOMPARE(segundo.OtroProceso(), QCoreApplication::applicationPid());
    primero.Soltar();
    QVERIFY(segundo.Tomar(Doc(QStringLiteral("notas.txt"))));
    QCOMPARE(segundo.OtroProceso(), 0);
}

void TestBloqueo::otraGrafiaDelMismoDocumento()
{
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
    BloqueoDocumento c;
    QVERIFY(c.Tomar(Doc(QStringLiteral("uno.txt"))));
}

void TestBloqueo::bloqueoDeUnProgramaMuertoSeRecupera()
{
    const QString doc = Doc(QStringLiteral("muerto.txt"));
    const QString lock = BloqueoDocumento::RutaBloqueo(doc);
    // A child takes the lock and dies without letting go of it.
    QProcess hijo;
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--tomar-y-morir"), lock});
    QVERIFY(hijo.waitForFinished(10000));
    QCOMPARE(hijo.exitCode(), 0);

    // Its file is left behind, unless another program's start has swept it
    // already (tests run side by side): either way it holds nobody, and the
    // lock is this program's now.
    BloqueoDocumento b;
    QVERIFY(b.Tomar(doc));
    QFile tomado(lock);
    QVERIFY(tomado.open(QIODevice::ReadOnly));
    QCOMPARE(tomado.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());
}

void TestBloqueo::nadaJuntoAlDocumento()
{
    const QStringList antes = QDir(m_docs.path()).entryList(QDir::Files | QDir::Hidden);
    BloqueoDocumento b;
    QVERIFY(b.Tomar(Doc(QStringLiteral("limpio.txt"))));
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
    hijo.setProcessEnvironment(env);
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--intentar"), doc});
    QVERIFY(hijo.waitForFinished(10000));
    QCOMPARE(hijo.exitCode(), 1); // 1: held by another program

    primero.Soltar();
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--intentar"), doc});
    QVERIFY(hijo.waitForFinished(10000));
    QCOMPARE(hijo.exitCode(), 0);
}

void TestBloqueo::bloqueoAbandonadoSeToma_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<bool>("ilegible");
    QTest::addColumn<bool>("enlace");
    // A power cut right after the file was made leaves it empty.
    QTest::newRow("empty") << QByteArray() << false << false;
    QTest::newRow("not a lock's lines") << QByteArray("\xff\xfe basura\n\n") << false << false;
    QTest::newRow("unreadable") << QByteArray("123\nlapsor\nhost\n") << true << false;
    QTest::newRow("a process that is not running")
        << QByteArray("2147483646\nlapsor\n") + QSysInfo::machineHostName().toUtf8() + '\n'
        << false << false;
    // After a reboot the number may belong to any running process.
    QTest::newRow("a running process that holds no lock")
        << QByteArray::number(QCoreApplication::applicationPid()) + "\nlapsor\n"
        << false << false;
    QTest::newRow("a link in its place, to a file elsewhere") << QByteArray("1\n") << false << true;
}

// A lock file nobody holds is taken over, whatever it says; the next program
// then finds this one's.
void TestBloqueo::bloqueoAbandonadoSeToma()
{
    QFETCH(QByteArray, contenido);
    QFETCH(bool, ilegible);
    QFETCH(bool, enlace);
    const QString doc = Doc(QStringLiteral("abandonado.txt"));
    const QString lock = BloqueoDocumento::RutaBloqueo(doc);
    QDir().mkpath(BloqueoDocumento::CarpetaBloqueos());
    const QString destino = enlace ? Doc(QStringLiteral("otro-archivo")) : lock;
    {
        QFile f(destino);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    if (enlace)
        QVERIFY(QFile::link(destino, lock));
    if (ilegible)
        QVERIFY(QFile::setPermissions(lock, {}));

    BloqueoDocumento b;
    QVERIFY(b.Tomar(doc));
    QFile f(lock);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
    BloqueoDocumento otro;
    QVERIFY(!otro.Tomar(doc));
    QCOMPARE(otro.OtroProceso(), QCoreApplication::applicationPid());
    b.Soltar();
    QVERIFY(!QFile::exists(lock));
    // What the link pointed at is left as it was.
    if (enlace) {
        QFile f(destino);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contenido);
    }
}

// A program of the version before holds its lock the same way: while it
// runs, the document is its.
void TestBloqueo::bloqueoDeLaVersionAnteriorVivoSeRespeta()
{
    const QString doc = Doc(QStringLiteral("anterior.txt"));
    QDir().mkpath(BloqueoDocumento::CarpetaBloqueos());
    QProcess hijo;
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--tomar-y-esperar"), BloqueoDocumento::RutaBloqueo(doc)});
    QVERIFY(hijo.waitForReadyRead(10000));
    QCOMPARE(hijo.readLine().trimmed(), QByteArray("tomado"));
    BloqueoDocumento b;
    QVERIFY(!b.Tomar(doc));
    QCOMPARE(b.OtroProceso(), hijo.processId());
    hijo.closeWriteChannel();
    QVERIFY(hijo.waitForFinished(10000));
    QVERIFY(b.Tomar(doc));
}

// Several programs started at once on a document whose lock was abandoned:
// exactly one of them takes it, every round.
void TestBloqueo::alTomarloUnoSoloGana()
{
    const QString doc = Doc(QStringLiteral("carrera.txt"));
    const QString lock = BloqueoDocumento::RutaBloqueo(doc);
    QDir().mkpath(BloqueoDocumento::CarpetaBloqueos());
    constexpr int kRondas = 15;
    constexpr int kProgramas = 4;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        std::vector<std::unique_ptr<QProcess>> hijos;
        for (int i = 0; i < kProgramas; ++i) {
            hijos.push_back(std::make_unique<QProcess>());
            hijos.back()->start(QCoreApplication::applicationFilePath(),
                                {QStringLiteral("--intentar-y-esperar"), doc});
        }
        int ganadores = 0;
        for (auto& h : hijos) {
            QVERIFY(h->waitForReadyRead(10000));
            ganadores += h->readLine().trimmed() == "tomado";
        }
        QCOMPARE(ganadores, 1);
        for (auto& h : hijos) {
            h->closeWriteChannel();
            QVERIFY(h->waitForFinished(10000));
        }
    }
}

// The same file through a second hard link, elsewhere: the lock of the file
// finds it. A file of the same name in another folder is another document.
void TestBloqueo::mismoArchivoPorOtroEnlace()
{
    QTemporaryDir otra;
    QVERIFY(otra.isValid());
    const QString doc = Doc(QStringLiteral("enlazado.txt"));
    const QString enlace = QDir(otra.path()).filePath(QStringLiteral("enlazado.txt"));
    QFile f(doc);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(::link(QFile::encodeName(doc).constData(), QFile::encodeName(enlace).constData()) == 0);

    BloqueoDocumento primero, segundo, otroDocumento;
    QVERIFY(primero.Tomar(doc));
    QVERIFY(!segundo.Tomar(enlace));
    QCOMPARE(segundo.OtroProceso(), QCoreApplication::applicationPid());
    // Nothing of the second one's attempt stays held.
    QVERIFY(primero.Tomar(doc));
    QVERIFY(!segundo.Tomar(enlace));
    QFile g(QDir(otra.path()).filePath(QStringLiteral("distinto.txt")));
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.close();
    QVERIFY(otroDocumento.Tomar(g.fileName()));
    primero.Soltar();
    QVERIFY(segundo.Tomar(enlace));
}

// Another program moves the document away and writes a new one in its
// place: until its next look the first program still holds the old file's
// key, though its path names another file now. The old file, opened where it
// went, is not the first program's document: it opens for writing. (The same
// holds for a new file the system gives the freed number of a replaced one.)
void TestBloqueo::laLlaveDeUnArchivoQueOtroMovioNoEstorba()
{
    const QString doc = Doc(QStringLiteral("movido.txt"));
    const QString adonde = Doc(QStringLiteral("movido-aqui.txt"));
    QString error;
    QVERIFY2(GuardarAtomico(doc, "1\r\n0:00:00 a\r\n", &error), qPrintable(error));
    BloqueoDocumento primero, segundo, tercero;
    QVERIFY(primero.Tomar(doc));
    QVERIFY(QFile::rename(doc, adonde));
    QVERIFY2(GuardarAtomico(doc, "1\r\n0:00:00 b\r\n", &error), qPrintable(error));
    QVERIFY(segundo.Tomar(adonde));
    QCOMPARE(segundo.OtroProceso(), 0);
    // The first program's document is still its own.
    QVERIFY(!tercero.Tomar(doc));
}

// A save that replaces the file makes another inode. Its lock is taken
// before the new file takes the path and the old one's let go only after, so
// a program opening the file by another path at any moment of the save finds
// it held; afterwards only the new file's lock stays.
void TestBloqueo::sigueAlArchivoQueReemplazaElGuardado()
{
    QTemporaryDir otra;
    QVERIFY(otra.isValid());
    const QString doc = Doc(QStringLiteral("reemplazado.txt"));
    const QString enlace = QDir(otra.path()).filePath(QStringLiteral("reemplazado.txt"));
    const auto enlazar = [&] {
        QFile::remove(enlace);
        return ::link(QFile::encodeName(doc).constData(), QFile::encodeName(enlace).constData()) ==
               0;
    };
    QString error;
    QVERIFY2(GuardarAtomico(doc, "1\r\n0:00:00 a\r\n", &error), qPrintable(error));
    BloqueoDocumento primero;
    QVERIFY(primero.Tomar(doc));
    const SelloArchivo antes = SelloDe(doc);

    bool probado = false;
    SelloArchivo despues;
    QVERIFY2(GuardarAtomico(doc, "1\r\n0:00:01 a\r\n", &error, &despues,
                            [&](const SelloArchivo& nuevo) {
                                primero.PrepararArchivo(nuevo);
                                [&] {
                                    // The old file still has the path: still held.
                                    QVERIFY(enlazar());
                                    BloqueoDocumento segundo;
                                    QVERIFY(!segundo.Tomar(enlace));
                                    probado = true;
                                }();
                                return true;
                            }),
             qPrintable(error));
    QVERIFY(probado);
    QVERIFY(despues.Nodo != antes.Nodo);
    {
        // Renamed into place, not yet followed: the new file is held already.
        QVERIFY(enlazar());
        BloqueoDocumento segundo;
        QVERIFY(!segundo.Tomar(enlace));
    }
    QVERIFY(primero.SeguirArchivo(despues));
    QVERIFY(!QFile::exists(BloqueoDocumento::RutaBloqueoArchivo(antes.Dispositivo, antes.Nodo)));
    QVERIFY(QFile::exists(BloqueoDocumento::RutaBloqueoArchivo(despues.Dispositivo, despues.Nodo)));
    BloqueoDocumento segundo;
    QVERIFY(!segundo.Tomar(enlace));

    // Without the step before the rename, the lock follows all the same.
    QVERIFY2(GuardarAtomico(doc, "1\r\n0:00:02 a\r\n", &error, &despues), qPrintable(error));
    QVERIFY(primero.SeguirArchivo(despues));
    QVERIFY(enlazar());
    QVERIFY(!segundo.Tomar(enlace));
    // And one that took the file first keeps it from the first program.
    primero.Soltar();
    QVERIFY(segundo.Tomar(enlace));
    BloqueoDocumento tercero;
    QVERIFY(!tercero.Tomar(doc));
}

// Locks left by programs that died (of other documents, of files replaced
// since) are removed by the next one; a lock someone holds stays.
void TestBloqueo::losAbandonadosNoSeAcumulan()
{
    QDir().mkpath(BloqueoDocumento::CarpetaBloqueos());
    const QStringList abandonados{BloqueoDocumento::RutaBloqueo(Doc(QStringLiteral("viejo.txt"))),
                                  BloqueoDocumento::RutaBloqueoArchivo(1, 2)};
    for (const QString& a : abandonados) {
        QFile f(a);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("2147483646\nlapsor\n");
    }
    BloqueoDocumento tenido;
    QVERIFY(tenido.Tomar(Doc(QStringLiteral("tenido.txt"))));
    BloqueoDocumento b;
    QVERIFY(b.Tomar(Doc(QStringLiteral("nuevo.txt"))));
    for (const QString& a : abandonados)
        QVERIFY2(!QFile::exists(a), qPrintable(a));
    QVERIFY(QFile::exists(BloqueoDocumento::RutaBloqueo(Doc(QStringLiteral("tenido.txt")))));
    BloqueoDocumento otro;
    QVERIFY(!otro.Tomar(Doc(QStringLiteral("tenido.txt"))));
}

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--intentar") == 0) {
        BloqueoDocumento b;
        return b.Tomar(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--intentar-y-esperar") == 0) {
        QCoreApplication app(argc, argv);
        BloqueoDocumento b;
        std::puts(b.Tomar(QString::fromLocal8Bit(argv[2])) ? "tomado" : "ocupado");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--tomar-y-esperar") == 0) {
        // As the version before took it.
        QCoreApplication app(argc, argv);
        QLockFile lock(QString::fromLocal8Bit(argv[2]));
        lock.setStaleLockTime(0);
        std::puts(lock.tryLock(0) ? "tomado" : "ocupado");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--tomar-y-morir") == 0) {
        auto* lock = new QLockFile(QString::fromLocal8Bit(argv[2]));
        std::_Exit(lock->tryLock(0) ? 0 : 1);
    }
    QCoreApplication app(argc, argv);
    TestBloqueo test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_bloqueodocumento.moc"
