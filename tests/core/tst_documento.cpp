#include "ArchivoDocumento.h"
#include "DocumentoTexto.h"
#include "Tiempos.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One entry per timer, "time|name", so a failed comparison shows every line.
QStringList Texto(const QList<LineaLapsor>& lineas)
{
    QStringList out;
    for (const LineaLapsor& l : lineas)
        out << l.Tiempo + u'|' + l.Nombre;
    return out;
}

QByteArray LeerArchivo(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<" + QFile::encodeName(ruta) + " unreadable>");
    return f.readAll();
}

bool EscribirArchivo(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList Contenido(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot, QDir::Name);
}

mode_t Modo(const QString& ruta)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

const QByteArray kViejo = "1\r\n0:01:00 Viejo\r\n"_ba;

enum class Causa { CarpetaQueFalta, PadreEsArchivo, CarpetaEnLugarDelArchivo };

} // namespace

Q_DECLARE_METATYPE(Causa)

class TestDocumento : public QObject {
    Q_OBJECT
private slots:
    void leer_data();
    void leer();
    void tiemposFueraDeRango();
    void windows1252_data();
    void windows1252();
    void fixtureWindows1252();
    void limpiarNombre_data();
    void limpiarNombre();
    void escribir();
    void normalizar_data();
    void normalizar();
    void permisos_data();
    void permisos();
    void enlace_data();
    void enlace();
    void fallos_data();
    void fallos();
    void sistemaDeArchivos_data();
    void sistemaDeArchivos();
};

void TestDocumento::leer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<int>("erronea");

    const QStringList dos{u"0:05:00|Pasta"_s, u"-0:20:00|Horno"_s};
    QTest::newRow("CR LF") << "2\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n"_ba << dos << 0;
    QTest::newRow("LF alone") << "2\n0:05:00 Pasta\n-0:20:00 Horno\n"_ba << dos << 0;
    QTest::newRow("no line end after the last timer")
        << "2\r\n0:05:00 Pasta\r\n-0:20:00 Horno"_ba << dos << 0;
    QTest::newRow("byte-order mark skipped")
        << "\xEF\xBB\xBF" "2\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n"_ba << dos << 0;
    QTest::newRow("count padded with blanks")
        << " 2 \r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n"_ba << dos << 0;
    QTest::newRow("blank lines after the last timer")
        << "2\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n\r\n   \r\n"_ba << dos << 0;
    QTest::newRow("empty file") << QByteArray() << QStringList() << 0;
    QTest::newRow("line 1 zero") << "0\r\n"_ba << QStringList() << 0;
    QTest::newRow("name with blanks inside")
        << "1\r\n0:05:00 Pasta al dente\r\n"_ba << QStringList{u"0:05:00|Pasta al dente"_s} << 0;
    QTest::newRow("leading blanks belong to the name")
        << "1\r\n0:05:00  x\r\n"_ba << QStringList{u"0:05:00| x"_s} << 0;
    QTest::newRow("trailing blanks are lost")
        << "1\r\n0:05:00 x  \r\n"_ba << QStringList{u"0:05:00|x"_s} << 0;
    QTest::newRow("empty name as written")
        << "1\r\n0:05:00 \r\n"_ba << QStringList{u"0:05:00|"_s} << 0;
    QTest::newRow("byte-order mark before Windows-1252 text")
        << "\xEF\xBB\xBF" "1\r\n0:00:01 T\xE9\r\n"_ba << QStringList{u"0:00:01|Té"_s} << 0;
    QTest::newRow("one stray Windows-1252 byte decides the whole file")
        << "1\r\n0:00:01 Caf\xC3\xA9 T\xE9\r\n"_ba << QStringList{u"0:00:01|CafÃ© Té"_s} << 0;
    QTest::newRow("hand-typed seconds with an accent")
        << "1\r\n90 T\xC3\xA9\r\n"_ba << QStringList{u"90|Té"_s} << 0;
    QTest::newRow("a timer named Total")
        << "2\r\n1:00:00 Total\r\n0:00:01 Total\r\n"_ba
        << QStringList{u"1:00:00|Total"_s, u"0:00:01|Total"_s} << 0;
    QTest::newRow("time beyond 32 bits kept as written")
        << "1\r\n99999999:00:00 x\r\n"_ba << QStringList{u"99999999:00:00|x"_s} << 0;
    QTest::newRow("TAB and stray CR become blanks")
        << "1\r\n0:05:00\ta\rb\r\n"_ba << QStringList{u"0:05:00|a b"_s} << 0;

    // Damaged documents: every timer line is read, the first wrong line named.
    QTest::newRow("line 1 not a number")
        << "dos\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n"_ba << dos << 1;
    QTest::newRow("line 1 signed") << "+2\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n"_ba << dos << 1;
    QTest::newRow("line 1 beyond 64 bits")
        << "99999999999999999999\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n"_ba << dos << 1;
    QTest::newRow("line 1 empty") << "\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n"_ba << dos << 1;
    QTest::newRow("fewer timer lines than announced")
        << "3\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n"_ba << dos << 1;
    QTest::newRow("more timer lines than announced")
        << "1\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n"_ba << dos << 3;
    QTest::newRow("line 1 zero with timers after it")
        << "0\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n"_ba << dos << 2;
    QTest::newRow("empty line among the timers")
        << "2\r\n0:05:00 Pasta\r\n\r\n-0:20:00 Horno\r\n"_ba << dos << 3;
    QTest::newRow("time without a name")
        << "2\r\n0:05:00\r\n-0:20:00 Horno\r\n"_ba
        << QStringList{u"0:05:00|"_s, u"-0:20:00|Horno"_s} << 2;
    QTest::newRow("name without a time")
        << "2\r\n0:05:00 Pasta\r\nHorno\r\n"_ba
        << QStringList{u"0:05:00|Pasta"_s, u"0:00:00|Horno"_s} << 3;
    QTest::newRow("the first of several wrong lines")
        << "2\r\nPasta\r\n-0:20:00\r\n0:01:00 Extra\r\n"_ba
        << QStringList{u"0:00:00|Pasta"_s, u"-0:20:00|"_s, u"0:01:00|Extra"_s} << 2;
}

void TestDocumento::leer()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lineas);
    QFETCH(int, erronea);
    const DocumentoLeido doc = LeerDocumento(bytes);
    QCOMPARE(Texto(doc.Lineas), lineas);
    QCOMPARE(doc.LineaErronea, erronea);
}

// A hand-edited time beyond the 32-bit range must not wrap into a countdown.
void TestDocumento::tiemposFueraDeRango()
{
    const DocumentoLeido doc =
        LeerDocumento("3\r\n999999:00:00 a\r\n-999999:00:00 b\r\n99999999999999999999 c\r\n"_ba);
    QCOMPARE(doc.LineaErronea, 0);
    QCOMPARE(doc.Lineas.size(), 3);
    QCOMPARE(TextoATiempo(doc.Lineas.at(0).Tiempo), INT32_MAX);
    QCOMPARE(TextoATiempo(doc.Lineas.at(1).Tiempo), INT32_MIN);
    QCOMPARE(TextoATiempo(doc.Lineas.at(2).Tiempo), INT32_MAX);
}

void TestDocumento::windows1252_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("texto");
    QTest::newRow("Latin-1 letters") << "T\xE9 a\xF1o \xFC"_ba << u"Té año ü"_s;
    QTest::newRow("euro at 0x80") << "\x80"_ba << u"€"_s;
    QTest::newRow("ellipsis and quotes") << "\x85\x93\x94"_ba << u"…“”"_s;
    QTest::newRow("last of the upper range, 0x9F") << "\x9F"_ba << u"Ÿ"_s;
    QTest::newRow("unassigned 0x81 kept as its control")
        << "\x81\x8D\x8F\x90\x9D"_ba << u"\u0081\u008D\u008F\u0090\u009D"_s;
    QTest::newRow("no-break blank and 0xFF") << "\xA0\xFF"_ba << u"\u00A0ÿ"_s;
}

void TestDocumento::windows1252()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, texto);
    QCOMPARE(DesdeWindows1252(bytes), texto);
}

void TestDocumento::fixtureWindows1252()
{
    const QByteArray bytes = LeerArchivo(QStringLiteral(LAPSOR_TEST_DATA "/documento-cp1252.txt"));
    const DocumentoLeido doc = LeerDocumento(bytes);
    QCOMPARE(doc.LineaErronea, 0);
    QCOMPARE(Texto(doc.Lineas), (QStringList{u"0:05:00|Té"_s, u"-0:20:00|Café con azúcar"_s,
                                             u"1:00:00|€ y …"_s}));
}

void TestDocumento::limpiarNombre_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("limpio");
    QTest::newRow("TAB") << u"a\tb"_s << u"a b"_s;
    QTest::newRow("CR LF, one blank each") << u"a\r\nb"_s << u"a  b"_s;
    QTest::newRow("at both ends") << u"\nab\t"_s << u" ab "_s;
    QTest::newRow("other separators stay") << u"a\u2028b\u000Bc"_s << u"a\u2028b\u000Bc"_s;
}

void TestDocumento::limpiarNombre()
{
    QFETCH(QString, nombre);
    QFETCH(QString, limpio);
    QCOMPARE(LimpiarNombre(nombre), limpio);
}

void TestDocumento::escribir()
{
    QCOMPARE(EscribirDocumento({}), "0\r\n"_ba);
    QCOMPARE(EscribirDocumento({{u"0:05:00"_s, u"Pasta"_s}, {u"-0:20:00"_s, u"Té"_s}}),
             "2\r\n0:05:00 Pasta\r\n-0:20:00 T\xC3\xA9\r\n"_ba);
    // A line break in a name would split its record and shift every timer after it.
    const QByteArray escrito =
        EscribirDocumento({{u"0:05:00"_s, u"a\tb\r\nc"_s}, {u"0:00:01"_s, u"d"_s}});
    QCOMPARE(escrito, "2\r\n0:05:00 a b  c\r\n0:00:01 d\r\n"_ba);
    QCOMPARE(LeerDocumento(escrito).LineaErronea, 0);
}

void TestDocumento::normalizar_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("guardado");

    const QByteArray utf8 = "3\r\n0:05:00 T\xC3\xA9\r\n-0:20:00  con blanco\r\n0:00:00 \r\n"_ba;
    QTest::newRow("UTF-8 CR LF unchanged") << utf8 << utf8;
    QTest::newRow("LF alone gets CR LF")
        << "3\n0:05:00 T\xC3\xA9\n-0:20:00  con blanco\n0:00:00 \n"_ba << utf8;
    QTest::newRow("byte-order mark dropped") << "\xEF\xBB\xBF"_ba + utf8 << utf8;
    QTest::newRow("Windows-1252 becomes UTF-8")
        << LeerArchivo(QStringLiteral(LAPSOR_TEST_DATA "/documento-cp1252.txt"))
        << "3\r\n0:05:00 T\xC3\xA9\r\n-0:20:00 Caf\xC3\xA9 con az\xC3\xBA" "car\r\n"
           "1:00:00 \xE2\x82\xAC y \xE2\x80\xA6\r\n"_ba;
    QTest::newRow("hand-typed time kept as typed") << "1\r\n90 Total\r\n"_ba
                                                   << "1\r\n90 Total\r\n"_ba;
    QTest::newRow("damaged document keeps every timer")
        << "1\r\n0:05:00 Pasta\r\nHorno\r\n"_ba << "2\r\n0:05:00 Pasta\r\n0:00:00 Horno\r\n"_ba;
}

void TestDocumento::normalizar()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, guardado);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = dir.filePath(u"notas.txt"_s);
    QVERIFY(EscribirArchivo(ruta, original));

    const DocumentoLeido leido = LeerDocumento(LeerArchivo(ruta));
    QString error;
    QVERIFY2(GuardarAtomico(ruta, EscribirDocumento(leido.Lineas), &error), qPrintable(error));
    QCOMPARE(LeerArchivo(ruta), guardado);

    // What was saved reads back to the same timers and saves to the same bytes.
    const DocumentoLeido releido = LeerDocumento(LeerArchivo(ruta));
    QCOMPARE(releido.LineaErronea, 0);
    QCOMPARE(Texto(releido.Lineas), Texto(leido.Lineas));
    QVERIFY(GuardarAtomico(ruta, EscribirDocumento(releido.Lineas), &error));
    QCOMPARE(LeerArchivo(ruta), guardado);
    QCOMPARE(Contenido(dir.path()), QStringList{u"notas.txt"_s});
}

void TestDocumento::permisos_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("owner only 0600") << 0600;
    QTest::newRow("group may read 0640") << 0640;
}

void TestDocumento::permisos()
{
    QFETCH(int, modo);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = dir.filePath(u"notas.txt"_s);
    QVERIFY(EscribirArchivo(ruta, kViejo));
    QCOMPARE(::chmod(QFile::encodeName(ruta).constData(), mode_t(modo)), 0);

    const QByteArray nuevo = EscribirDocumento({{u"0:02:00"_s, u"Nuevo"_s}});
    QString error;
    QVERIFY2(GuardarAtomico(ruta, nuevo, &error), qPrintable(error));
    QCOMPARE(LeerArchivo(ruta), nuevo);
    QCOMPARE(Modo(ruta), mode_t(modo));
}

void TestDocumento::enlace_data()
{
    QTest::addColumn<QString>("destino");
    QTest::addColumn<bool>("existe");
    QTest::newRow("file beside the link") << u"real.txt"_s << true;
    QTest::newRow("file in another folder") << u"otra/real.txt"_s << true;
    QTest::newRow("target not made yet") << u"otra/real.txt"_s << false;
}

void TestDocumento::enlace()
{
    QFETCH(QString, destino);
    QFETCH(bool, existe);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(u"otra"_s));
    const QString real = dir.filePath(destino);
    const QString enlace = dir.filePath(u"notas.txt"_s);
    if (existe) {
        QVERIFY(EscribirArchivo(real, kViejo));
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    }
    // Relative, as a user makes it: the link must keep pointing where it did.
    QCOMPARE(::symlink(QFile::encodeName(destino).constData(),
                       QFile::encodeName(enlace).constData()), 0);

    const QByteArray nuevo = EscribirDocumento({{u"0:02:00"_s, u"Nuevo"_s}});
    QString error;
    QVERIFY2(GuardarAtomico(enlace, nuevo, &error), qPrintable(error));
    QVERIFY(QFileInfo(enlace).isSymLink());
    QCOMPARE(QFileInfo(enlace).symLinkTarget(), QFileInfo(real).absoluteFilePath());
    QCOMPARE(LeerArchivo(real), nuevo);
    if (existe)
        QCOMPARE(Modo(real), mode_t(0640));
    // No temporary file left in either folder.
    const bool aparte = destino.contains(u'/');
    const QStringList aqui = aparte ? QStringList{u"notas.txt"_s, u"otra"_s}
                                    : QStringList{u"notas.txt"_s, u"otra"_s, u"real.txt"_s};
    const QStringList alli = aparte ? QStringList{u"real.txt"_s} : QStringList();
    QCOMPARE(Contenido(dir.path()), aqui);
    QCOMPARE(Contenido(dir.filePath(u"otra"_s)), alli);
}

void TestDocumento::fallos_data()
{
    QTest::addColumn<Causa>("causa");
    QTest::newRow("folder missing") << Causa::CarpetaQueFalta;
    QTest::newRow("parent is a file") << Causa::PadreEsArchivo;
    QTest::newRow("a folder in place of the file") << Causa::CarpetaEnLugarDelArchivo;
}

// Permissions cannot make a save fail here: the tests run as root.
void TestDocumento::fallos()
{
    QFETCH(Causa, causa);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString obstaculo = dir.filePath(u"obstaculo"_s);
    const QByteArray suyo = "no es un documento"_ba;
    QString ruta;
    switch (causa) {
    case Causa::CarpetaQueFalta:
        ruta = obstaculo + u"/notas.txt"_s;
        break;
    case Causa::PadreEsArchivo:
        QVERIFY(EscribirArchivo(obstaculo, suyo));
        ruta = obstaculo + u"/notas.txt"_s;
        break;
    case Causa::CarpetaEnLugarDelArchivo:
        QVERIFY(QDir(dir.path()).mkdir(u"obstaculo"_s));
        QVERIFY(EscribirArchivo(obstaculo + u"/dentro.txt"_s, suyo));
        ruta = obstaculo;
        break;
    }
    const QStringList antes = Contenido(dir.path());

    const QByteArray nuevo = EscribirDocumento({{u"0:02:00"_s, u"Nuevo"_s}});
    QString error;
    QVERIFY(!GuardarAtomico(ruta, nuevo, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(Contenido(dir.path()), antes);
    if (causa == Causa::PadreEsArchivo)
        QCOMPARE(LeerArchivo(obstaculo), suyo);
    if (causa == Causa::CarpetaEnLugarDelArchivo) {
        QCOMPARE(Contenido(obstaculo), QStringList{u"dentro.txt"_s});
        QCOMPARE(LeerArchivo(obstaculo + u"/dentro.txt"_s), suyo);
    }

    // Once the cause is gone the same call succeeds.
    switch (causa) {
    case Causa::PadreEsArchivo:
        QVERIFY(QFile::remove(obstaculo));
        [[fallthrough]];
    case Causa::CarpetaQueFalta:
        QVERIFY(QDir(dir.path()).mkdir(u"obstaculo"_s));
        break;
    case Causa::CarpetaEnLugarDelArchivo:
        QVERIFY(QDir(obstaculo).removeRecursively());
        break;
    }
    error.clear();
    QVERIFY2(GuardarAtomico(ruta, nuevo, &error), qPrintable(error));
    QCOMPARE(LeerArchivo(ruta), nuevo);
}

void TestDocumento::sistemaDeArchivos_data()
{
    QTest::addColumn<bool>("soloLectura");
    QTest::addColumn<int>("timers");
    // Past the write buffer the failure shows on write(), below it only on the flush.
    QTest::newRow("full, document within the write buffer") << false << 100;
    QTest::newRow("full, document past the write buffer") << false << 2000;
    QTest::newRow("read-only") << true << 100;
}

void TestDocumento::sistemaDeArchivos()
{
    QFETCH(bool, soloLectura);
    QFETCH(int, timers);
    if (::geteuid() != 0)
        QSKIP("mounting a small file system needs root");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString punto = dir.filePath(u"fs"_s);
    QVERIFY(QDir(dir.path()).mkdir(u"fs"_s));
    const QByteArray puntoC = QFile::encodeName(punto);
    if (::mount("tmpfs", puntoC.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable(u"cannot mount a tmpfs: "_s + QString::fromLocal8Bit(std::strerror(errno))));
    const auto desmontar = qScopeGuard([&] { ::umount2(puntoC.constData(), MNT_DETACH); });

    const QString ruta = punto + u"/notas.txt"_s;
    QString error;
    QVERIFY2(GuardarAtomico(ruta, kViejo, &error), qPrintable(error));

    const QString relleno = punto + u"/relleno"_s;
    if (soloLectura) {
        QCOMPARE(::mount("tmpfs", puntoC.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    } else {
        QFile f(relleno);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray bloque(4096, 'x');
        while (f.write(bloque) > 0) {
        }
    }
    const QStringList antes = Contenido(punto);

    QList<LineaLapsor> muchas;
    for (int i = 0; i < timers; ++i)
        muchas.append({u"0:00:01"_s, u"Lapsor "_s + QString::number(i)});
    const QByteArray nuevo = EscribirDocumento(muchas);
    QVERIFY(!GuardarAtomico(ruta, nuevo, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(LeerArchivo(ruta), kViejo);
    QCOMPARE(Contenido(punto), antes);

    if (soloLectura)
        QCOMPARE(::mount("tmpfs", puntoC.constData(), "tmpfs", MS_REMOUNT, nullptr), 0);
    else
        QVERIFY(QFile::remove(relleno));
    error.clear();
    QVERIFY2(GuardarAtomico(ruta, nuevo, &error), qPrintable(error));
    QCOMPARE(LeerArchivo(ruta), nuevo);
}

QTEST_GUILESS_MAIN(TestDocumento)
#include "tst_documento.moc"
