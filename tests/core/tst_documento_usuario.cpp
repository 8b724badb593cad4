// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and reading where permissions decide, run as an ordinary user (the
// suite runs as root in CI, for whom every permission is granted; the script
// beside this test drops to the user nobody).
#include "core/ArchivoDocumento.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Gives back a marker when the file can't be opened, so an unreadable file fails a comparison
// visibly and can't pass for an empty one.
QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool Escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

int Chmod(const QString& ruta, mode_t modo)
{
    return ::chmod(QFile::encodeName(ruta).constData(), modo);
}

ino_t Nodo(const QString& ruta)
{
    // Zeroed first, so the inode reads as 0 and not as garbage if stat fails.
    struct stat st {};
    ::stat(QFile::encodeName(ruta).constData(), &st);
    return st.st_ino;
}

// The two contents differ in length, 18 bytes against 32, so a save that leaves part of the other
// behind shows in the comparison.
const QByteArray kViejo = "1\r\n0:01:00 Viejo\r\n"_ba;
const QByteArray kNuevo = "2\r\n0:02:00 Nuevo\r\n0:00:01 Otro\r\n"_ba;

} // namespace

class TestDocumentoUsuario : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void carpetaSinEscrituraSeGuardaEnSitio();
    void fallosPorPermiso_data();
    void fallosPorPermiso();
};

void TestDocumentoUsuario::initTestCase()
{
    // A skip in initTestCase skips the test functions that follow as well.
    if (::geteuid() == 0)
        QSKIP("run as root, every permission is granted: run through como_usuario.sh");
}

// A writable document in a folder the user may not write: no temporary file
// can be made beside it, so it is written in place.
void TestDocumentoUsuario::carpetaSinEscrituraSeGuardaEnSitio()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString carpeta = dir.filePath(u"solo-lectura"_s);
    QVERIFY(QDir(dir.path()).mkdir(u"solo-lectura"_s));
    const QString ruta = carpeta + u"/notas.txt"_s;
    QVERIFY(Escribir(ruta, kViejo));
    // Taken before the save: a file renamed over this one would bring another inode, so the same
    // number afterwards shows the bytes went into the existing file.
    const ino_t nodo = Nodo(ruta);
    // Without write permission on the folder no entry can be created, renamed or removed in it,
    // while the file's own mode still lets it be opened for writing.
    QCOMPARE(Chmod(carpeta, 0555), 0);

    QString error;
    SelloArchivo sello;
    QVERIFY2(GuardarAtomico(ruta, kNuevo, &error, &sello), qPrintable(error));
    QCOMPARE(Leer(ruta), kNuevo);
    QCOMPARE(Nodo(ruta), nodo);
    QCOMPARE(sello, SelloDe(ruta));
    // Now the shorter content goes over the longer one: without truncation, the last 14 bytes of
    // the 32 would remain.
    QVERIFY(GuardarAtomico(ruta, kViejo, &error));
    QCOMPARE(Leer(ruta), kViejo);
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would be
    // seen.
    QCOMPARE(QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"notas.txt"_s});
    // Write permission comes back so that QTemporaryDir can delete the file inside the folder when
    // it goes out of scope.
    QCOMPARE(Chmod(carpeta, 0755), 0);
}

enum class Caso { ArchivoSoloLectura, NuevoEnCarpetaSinEscritura, Ilegible };

void TestDocumentoUsuario::fallosPorPermiso_data()
{
    QTest::addColumn<int>("caso");
    QTest::newRow("read-only file in a writable folder") << int(Caso::ArchivoSoloLectura);
    QTest::newRow("new file in a folder without write") << int(Caso::NuevoEnCarpetaSinEscritura);
    QTest::newRow("unreadable file") << int(Caso::Ilegible);
}

void TestDocumentoUsuario::fallosPorPermiso()
{
    QFETCH(int, caso);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = dir.filePath(u"notas.txt"_s);
    QString error;
    switch (Caso(caso)) {
    case Caso::ArchivoSoloLectura:
        QVERIFY(Escribir(ruta, kViejo));
        // The folder stays writable, so the system would allow a rename over this file; the save
        // has to refuse because of the file's own mode, and leave the old bytes in place.
        QCOMPARE(Chmod(ruta, 0444), 0);
        QVERIFY(!GuardarAtomico(ruta, kNuevo, &error));
        QCOMPARE(error, u"Permiso denegado."_s);
        QCOMPARE(Leer(ruta), kViejo);
        break;
    case Caso::NuevoEnCarpetaSinEscritura:
        // The document doesn't exist yet, so there is nothing to write in place, and the folder
        // lets nothing be created.
        QCOMPARE(Chmod(dir.path(), 0555), 0);
        QVERIFY(!GuardarAtomico(ruta, kNuevo, &error));
        QCOMPARE(error, u"Permiso denegado."_s);
        QVERIFY(!QFile::exists(ruta));
        QCOMPARE(Chmod(dir.path(), 0755), 0);
        break;
    case Caso::Ilegible: {
        QVERIFY(Escribir(ruta, kViejo));
        // Write without read for the owner: the file exists and can be found, but opening it for
        // reading is denied, which must come back as an error with its message.
        QCOMPARE(Chmod(ruta, 0200), 0);
        QByteArray bytes;
        QCOMPARE(LeerArchivo(ruta, &bytes, nullptr, &error), ResultadoLectura::Error);
        QCOMPARE(error, u"Permiso denegado."_s);
        break;
    }
    }
}

QTEST_GUILESS_MAIN(TestDocumentoUsuario)
#include "tst_documento_usuario.moc"
