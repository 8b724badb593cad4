// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ArchivoDocumento.h"
#include "core/DocumentoTexto.h"
#include "core/Tiempos.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// On failure the result is a marker holding the path, so a later QCOMPARE fails showing which file
// was missing; an empty array could pass for an empty document. The four-argument LeerArchivo used
// further down is a different overload, the one under test.
QByteArray LeerArchivo(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<" + QFile::encodeName(ruta) + " unreadable>");
    return f.readAll();
}

// WriteOnly truncates a file that is already there and keeps its inode, which sellos() relies on
// to rewrite a document in place. The bytes reach the file at the latest when f is closed on
// return.
bool EscribirArchivo(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Hidden and System are included so that a temporary file with a dot name, a FIFO or a dangling
// link left behind by a save also shows up. Sorting by name lets callers compare against a fixed
// list.
QStringList Contenido(const QString& carpeta)
{
    return QDir(carpeta).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Follows links, so for a linked document this is the mode of the target. The mask drops the file
// type and keeps the permission, setuid, setgid and sticky bits; the failure value has bits
// outside that mask, so it can match no real mode.
mode_t Modo(const QString& ruta)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

// A valid document with one timer, 18 bytes long. sellos() needs another document of exactly this
// size, so a change here must be matched there.
const QByteArray kViejo = "1\r\n0:01:00 Viejo\r\n"_ba;

// Writes each UTF-16 code unit as two bytes and adds no byte-order mark; callers prepend it. For
// é, U+00E9, little-endian gives E9 00 and big-endian 00 E9.
QByteArray Utf16(const QString& texto, bool bigEndian)
{
    QByteArray out;
    for (const QChar c : texto) {
        const char alto = char(c.unicode() >> 8), bajo = char(c.unicode() & 0xFF);
        out += bigEndian ? QByteArray{&alto, 1} + QByteArray{&bajo, 1}
                         : QByteArray{&bajo, 1} + QByteArray{&alto, 1};
    }
    return out;
}

// The struct starts zeroed, so a failed stat yields inode 0 and link count 0 rather than random
// values. Links are followed.
struct stat Estado(const QString& ruta)
{
    struct stat st {};
    ::stat(QFile::encodeName(ruta).constData(), &st);
    return st;
}

enum class Causa { CarpetaQueFalta, PadreEsArchivo, CarpetaEnLugarDelArchivo };

} // namespace

// The macro specialises a template of the global namespace, so it has to stay outside the
// anonymous one above. The Causa column of fallos_data() is stored through this metatype.
Q_DECLARE_METATYPE(Causa)

class TestDocumento : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order declared here. A slot ending in _data is not a
    // test itself: it fills the table for the slot of the same name, which then runs once per row.
    void leer_data();
    void leer();
    void tiemposFueraDeRango();
    void muchosLapsoresReleidos();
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
    void escribirUtf8_data();
    void escribirUtf8();
    void respaldosNuncaSobrescriben();
    void razones_data();
    void razones();
    void enlacesDurosEnSitio();
    void propietarioYGrupo();
    void noRegulares_data();
    void noRegulares();
    void sellos_data();
    void sellos();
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
    // The literal is split after the mark because a hex escape takes every hex digit that follows:
    // \xBF directly before 2 would be read as one escape. Other rows split their strings for the
    // same reason.
    QTest::newRow("byte-order mark skipped") << "\xEF\xBB\xBF"
                                                "2\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n"_ba
                                             << dos << 0;
    QTest::newRow("count padded with blanks")
        << " 2 \r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n"_ba << dos << 0;
    QTest::newRow("blank lines after the last timer")
        << "2\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n\r\n   \r\n"_ba << dos << 0;
    QTest::newRow("empty file") << QByteArray() << QStringList() << 0;
    QTest::newRow("line ends alone") << "\r\n\r\n\r\n"_ba << QStringList() << 0;
    // With no LF in the document, each CR ends a line. Once there is an LF, a CR inside a line is
    // plain text that turns into a blank, as in the row with the TAB.
    QTest::newRow("CR alone, blank lines after the last timer")
        << "2\r0:05:00 Pasta\r-0:20:00 Horno\r\r \r"_ba << dos << 0;
    QTest::newRow("a stray CR after the last line end is a blank line")
        << "2\r\n0:05:00 Pasta\r\n-0:20:00 Horno\r\n\r"_ba << dos << 0;
    QTest::newRow("line 1 zero") << "0\r\n"_ba << QStringList() << 0;
    QTest::newRow("name with blanks inside")
        << "1\r\n0:05:00 Pasta al dente\r\n"_ba << QStringList{u"0:05:00|Pasta al dente"_s} << 0;
    // One blank separates time and name, so of the two written here the second is part of the
    // name.
    QTest::newRow("leading blanks belong to the name")
        << "1\r\n0:05:00  x\r\n"_ba << QStringList{u"0:05:00| x"_s} << 0;
    QTest::newRow("trailing blanks are lost")
        << "1\r\n0:05:00 x  \r\n"_ba << QStringList{u"0:05:00|x"_s} << 0;
    // The separating blank is what makes an empty name valid. The same line without it, "0:05:00",
    // is reported as wrong in the row "time without a name".
    QTest::newRow("empty name as written")
        << "1\r\n0:05:00 \r\n"_ba << QStringList{u"0:05:00|"_s} << 0;
    QTest::newRow("byte-order mark before Windows-1252 text") << "\xEF\xBB\xBF"
                                                                 "1\r\n0:00:01 T\xE9\r\n"_ba
                                                              << QStringList{u"0:00:01|Té"_s} << 0;
    // The encoding is chosen for a whole line. The lone E9 is not valid UTF-8, so the C3 A9 before
    // it is also read as Windows-1252 and comes out as the two letters Ã and ©.
    QTest::newRow("a line mixing both encodings is Windows-1252")
        << "1\r\n0:00:01 Caf\xC3\xA9 T\xE9\r\n"_ba << QStringList{u"0:00:01|CafÃ© Té"_s} << 0;
    QTest::newRow("one Windows-1252 line spoils no UTF-8 line")
        << "3\r\n0:00:01 Caf\xC3\xA9\r\n0:00:02 T\xE9 verde\r\n0:00:03 \xE2\x82\xAC\r\n"_ba
        << QStringList{u"0:00:01|Café"_s, u"0:00:02|Té verde"_s, u"0:00:03|€"_s} << 0;
    // C0 AF is a two-byte form of a character that fits in one byte, which UTF-8 forbids. The
    // bytes are then taken one by one: C0 is À and AF is ¯.
    QTest::newRow("overlong UTF-8 form is Windows-1252")
        << "1\r\n0:00:01 \xC0\xAF\r\n"_ba << QStringList{u"0:00:01|À¯"_s} << 0;
    QTest::newRow("UTF-8 of a surrogate is Windows-1252")
        << "1\r\n0:00:01 \xED\xA0\x80\r\n"_ba << QStringList{u"0:00:01|í\u00A0€"_s} << 0;
    // C3 announces a second byte, but the line ends first. The line break must not be swallowed as
    // part of the sequence, and the next line is still judged by itself and read as UTF-8.
    QTest::newRow("sequence cut by the line end is Windows-1252")
        << "2\r\n0:00:01 \xC3\r\n0:00:02 \xC3\xA9\r\n"_ba
        << QStringList{u"0:00:01|Ã"_s, u"0:00:02|é"_s} << 0;
    QTest::newRow("four-byte UTF-8")
        << "1\r\n0:00:01 \xF0\x9F\x8D\x9D\r\n"_ba << QStringList{u"0:00:01|\U0001F35D"_s} << 0;
    QTest::newRow("UTF-16 little-endian with its mark")
        << QByteArray("\xFF\xFE", 2) + Utf16(u"2\r\n0:05:00 Pasta\r\n-0:20:00 Té\r\n"_s, false)
        << QStringList{u"0:05:00|Pasta"_s, u"-0:20:00|Té"_s} << 0;
    QTest::newRow("UTF-16 big-endian with its mark")
        << QByteArray("\xFE\xFF", 2) + Utf16(u"2\r\n0:05:00 Pasta\r\n-0:20:00 Té\r\n"_s, true)
        << QStringList{u"0:05:00|Pasta"_s, u"-0:20:00|Té"_s} << 0;
    // The trailing x has no partner to form a code unit and is dropped without marking the
    // document as damaged.
    QTest::newRow("UTF-16 with an odd last byte")
        << QByteArray("\xFF\xFE", 2) + Utf16(u"1\n0:00:01 a"_s, false) + QByteArray(1, 'x')
        << QStringList{u"0:00:01|a"_s} << 0;
    QTest::newRow("a mark inside is text, also in a UTF-8 line of a mixed document")
        << "1\r\n0:00:01 \xEF\xBB\xBF"
           "a\r\n0:00:02 \xE9\r\n"_ba
        << QStringList{u"0:00:01|\uFEFFa"_s, u"0:00:02|é"_s} << 3;
    QTest::newRow("CR alone") << "2\r0:05:00 Pasta\r-0:20:00 Horno\r"_ba << dos << 0;
    QTest::newRow("CR LF and LF mixed") << "2\r\n0:05:00 Pasta\n-0:20:00 Horno\r\n"_ba << dos << 0;
    QTest::newRow("hand-typed time with dots")
        << "1\r\n1.30 a\r\n"_ba << QStringList{u"1.30|a"_s} << 0;
    QTest::newRow("hand-typed seconds with an accent")
        << "1\r\n90 T\xC3\xA9\r\n"_ba << QStringList{u"90|Té"_s} << 0;
    QTest::newRow("a timer named Total")
        << "2\r\n1:00:00 Total\r\n0:00:01 Total\r\n"_ba
        << QStringList{u"1:00:00|Total"_s, u"0:00:01|Total"_s} << 0;
    // Reading keeps the time as text and does not judge its size. The limit applies later, in
    // TextoATiempo, which tiemposFueraDeRango() covers.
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
    QTest::newRow("time without a name") << "2\r\n0:05:00\r\n-0:20:00 Horno\r\n"_ba
                                         << QStringList{u"0:05:00|"_s, u"-0:20:00|Horno"_s} << 2;
    // With a single word that is no time, the word is kept as the name and the time becomes
    // 0:00:00. With two words, as in the next row, the unreadable first one is lost and the rest
    // is the name.
    QTest::newRow("name without a time")
        << "2\r\n0:05:00 Pasta\r\nHorno\r\n"_ba
        << QStringList{u"0:05:00|Pasta"_s, u"0:00:00|Horno"_s} << 3;
    QTest::newRow("a time that does not read keeps the name")
        << "2\r\n0:05:00 Pasta\r\nbasura aquí\r\n"_ba
        << QStringList{u"0:05:00|Pasta"_s, u"0:00:00|aquí"_s} << 3;
    QTest::newRow("a time with four fields does not read")
        << "1\r\n1:2:3:4 a\r\n"_ba << QStringList{u"0:00:00|a"_s} << 2;
    QTest::newRow("a sign alone does not read")
        << "1\r\n- a\r\n"_ba << QStringList{u"0:00:00|a"_s} << 2;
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

// A hundred thousand timers (the size a large document is measured at) of
// every kind of name come back as written, through both ways of reading, each
// line where it was. Small enough to run under valgrind as well.
void TestDocumento::muchosLapsoresReleidos()
{
    // The kinds are plain ASCII, no fixed text, leading blanks, a character outside the 16-bit
    // range that needs a surrogate pair, and an accented letter.
    const QString nombres[] = {u"Pasta"_s, QString(), u"  sangría"_s, u"𝄞 clave"_s,
                               u"Lapsor número"_s};
    QList<LineaLapsor> lineas;
    constexpr int kCuantos = 100000;
    lineas.reserve(kCuantos);
    // Multiples of three get no sign and multiples of five get no number after the name. So i = 60
    // gives "1:00:00" named "Pasta", i = 61 gives "-1:01:00" named "61" and i = 62 gives
    // "-1:02:00" named "  sangría62".
    for (int i = 0; i < kCuantos; ++i)
        lineas.append({(i % 3 ? u"-"_s : QString()) + QString::number(i / 60) + u':' +
                           QString::number(i % 60).rightJustified(2, u'0') + u":00"_s,
                       nombres[i % 5] + (i % 5 ? QString::number(i) : QString())});
    const QByteArray bytes = EscribirDocumento(lineas);

    const DocumentoLeido doc = LeerDocumento(bytes);
    QCOMPARE(doc.LineaErronea, 0);
    QCOMPARE(doc.Lineas.size(), lineas.size());
    QVERIFY(doc.Lineas == lineas);

    // Starts at -1, a value no count can have, so a reader that never reports the count is caught.
    qsizetype anunciadas = -1;
    qsizetype i = 0;
    bool iguales = true;
    // This overload hands each timer to the callback as string views instead of building a list.
    // The callback only gathers a flag, because a failing QCOMPARE inside it would return from the
    // lambda and not from the test. The check on i comes before the indexing, so surplus timers
    // cannot read past the list.
    const int erronea = LeerDocumento(bytes, &anunciadas, [&](QStringView t, QStringView n) {
        iguales = iguales && i < lineas.size() && t == lineas[i].Tiempo && n == lineas[i].Nombre;
        ++i;
    });
    QCOMPARE(erronea, 0);
    QCOMPARE(anunciadas, qsizetype(kCuantos));
    QCOMPARE(i, qsizetype(kCuantos));
    QVERIFY(iguales);
}

// A hand-edited time beyond the 32-bit range must not wrap into a countdown.
void TestDocumento::tiemposFueraDeRango()
{
    // Counted in seconds, 999999 hours are 3599996400, above INT32_MAX at 2147483647; wrapped to
    // 32 bits that would be -694970896. The conversion has to stop at the limit on the side of the
    // sign. None of this makes the line wrong, hence LineaErronea 0.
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
    // Windows-1252 differs from Latin-1 in the bytes 0x80 to 0x9F, so the rows concentrate there:
    // both ends of that range, a few signs within it, and the letters and 0xA0 and 0xFF outside
    // it, where the two agree.
    QTest::newRow("Latin-1 letters") << "T\xE9 a\xF1o \xFC"_ba << u"Té año ü"_s;
    QTest::newRow("euro at 0x80") << "\x80"_ba << u"€"_s;
    QTest::newRow("ellipsis and quotes") << "\x85\x93\x94"_ba << u"…“”"_s;
    QTest::newRow("last of the upper range, 0x9F") << "\x9F"_ba << u"Ÿ"_s;
    // These five bytes have no character in Windows-1252. Each maps to the control code of the
    // same value, so every byte still yields one character and nothing is lost.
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
    // LAPSOR_TEST_DATA must be a string literal defined by the build, since it is joined to the
    // file name at compile time. Were the file missing, the marker from LeerArchivo would be
    // parsed instead and the comparisons below would fail.
    const QByteArray bytes = LeerArchivo(QStringLiteral(LAPSOR_TEST_DATA "/documento-cp1252.txt"));
    const DocumentoLeido doc = LeerDocumento(bytes);
    QCOMPARE(doc.LineaErronea, 0);
    QCOMPARE(Texto(doc.Lineas),
             (QStringList{u"0:05:00|Té"_s, u"-0:20:00|Café con azúcar"_s, u"1:00:00|€ y …"_s}));
}

void TestDocumento::limpiarNombre_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("limpio");
    // Each TAB, CR or LF is replaced by its own blank: CR LF gives two and nothing is trimmed at
    // the ends, so the length of the name does not change. U+2028 and the vertical tab are left
    // alone.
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
    // A document without timers still has its count line, so it is not an empty file.
    QCOMPARE(EscribirDocumento({}), "0\r\n"_ba);
    QCOMPARE(EscribirDocumento({{u"0:05:00"_s, u"Pasta"_s}, {u"-0:20:00"_s, u"Té"_s}}),
             "2\r\n0:05:00 Pasta\r\n-0:20:00 T\xC3\xA9\r\n"_ba);
    // A line break in a name would split its record and shift every timer after it.
    const QByteArray escrito =
        EscribirDocumento({{u"0:05:00"_s, u"a\tb\r\nc"_s}, {u"0:00:01"_s, u"d"_s}});
    QCOMPARE(escrito, "2\r\n0:05:00 a b  c\r\n0:00:01 d\r\n"_ba);
    // The cleaned name kept its record on one line, so the count of 2 still matches the lines that
    // follow.
    QCOMPARE(LeerDocumento(escrito).LineaErronea, 0);
}

void TestDocumento::normalizar_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("guardado");

    // This form is what every variant of the same timers should be saved as. It includes a name
    // with a leading blank and an empty name, whose line must keep its separating blank to read
    // back as valid.
    const QByteArray utf8 = "3\r\n0:05:00 T\xC3\xA9\r\n-0:20:00  con blanco\r\n0:00:00 \r\n"_ba;
    QTest::newRow("UTF-8 CR LF unchanged") << utf8 << utf8;
    QTest::newRow("LF alone gets CR LF")
        << "3\n0:05:00 T\xC3\xA9\n-0:20:00  con blanco\n0:00:00 \n"_ba << utf8;
    QTest::newRow("byte-order mark dropped") << "\xEF\xBB\xBF"_ba + utf8 << utf8;
    QTest::newRow("Windows-1252 becomes UTF-8")
        << LeerArchivo(QStringLiteral(LAPSOR_TEST_DATA "/documento-cp1252.txt"))
        << "3\r\n0:05:00 T\xC3\xA9\r\n-0:20:00 Caf\xC3\xA9 con az\xC3\xBA"
           "car\r\n"
           "1:00:00 \xE2\x82\xAC y \xE2\x80\xA6\r\n"_ba;
    QTest::newRow("hand-typed time kept as typed") << "1\r\n90 Total\r\n"_ba
                                                   << "1\r\n90 Total\r\n"_ba;
    QTest::newRow("damaged document keeps every timer")
        << "1\r\n0:05:00 Pasta\r\nHorno\r\n"_ba
        << "2\r\n0:05:00 Pasta\r\n0:00:00 Horno\r\n"_ba;
}

void TestDocumento::normalizar()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, guardado);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = dir.filePath(u"notas.txt"_s);
    QVERIFY(EscribirArchivo(ruta, original));

    // Takes the whole path of opening and saving: bytes from disk, parsed timers, bytes again and
    // the atomic save. Comparing the file and not the array in memory covers the save as well.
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
    // Neither a temporary file nor a backup may remain after two saves.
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
    // Set explicitly because the mode at creation depends on the umask. The save puts a new file
    // in the place of the old one, so the mode has to be carried over; otherwise a private
    // document could become readable by others.
    QCOMPARE(::chmod(QFile::encodeName(ruta).constData(), mode_t(modo)), 0);

    const QByteArray nuevo = EscribirDocumento({{u"0:02:00"_s, u"Nuevo"_s}});
    QString error;
    QVERIFY2(GuardarAtomico(ruta, nuevo, &error), qPrintable(error));
    QCOMPARE(LeerArchivo(ruta), nuevo);
    QCOMPARE(Modo(ruta), mode_t(modo));
}

void TestDocumento::enlace_data()
{
    // destino is both the text of the link and the path below the test folder, which works because
    // the link lies directly in that folder. With existe false the link dangles, and saving
    // through it has to create the target.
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
    // Made for every row, so that in the dangling case only the file is missing and not its folder
    // as well.
    QVERIFY(QDir(dir.path()).mkpath(u"otra"_s));
    const QString real = dir.filePath(destino);
    const QString enlace = dir.filePath(u"notas.txt"_s);
    if (existe) {
        QVERIFY(EscribirArchivo(real, kViejo));
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    }
    // Relative, as a user makes it: the link must keep pointing where it did.
    QCOMPARE(
        ::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(enlace).constData()),
        0);

    const QByteArray nuevo = EscribirDocumento({{u"0:02:00"_s, u"Nuevo"_s}});
    QString error;
    QVERIFY2(GuardarAtomico(enlace, nuevo, &error), qPrintable(error));
    QVERIFY(QFileInfo(enlace).isSymLink());
    // symLinkTarget() returns an absolute path even for a relative link, hence the absolute path
    // on the other side.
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
    // The one name serves all three causes: it is missing, is a file, or is a folder. In the first
    // two the document would lie inside it; in the third it is the document's own path.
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
    // The last message is not the one RazonDelSistema gives for EISDIR, which razones_data() lists
    // as "Es una carpeta." A folder in place of the document has a wording of its own.
    QCOMPARE(error, causa == Causa::CarpetaQueFalta  ? u"No existe el archivo o la carpeta."_s
                    : causa == Causa::PadreEsArchivo ? u"Una parte de la ruta no es una carpeta."_s
                                                     : u"Es una carpeta, no un archivo."_s);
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
        // With the file out of the way, what is missing is the same as in the other case: a folder
        // named obstaculo to hold the document.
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
    // 100 timers come to 1895 bytes and 2000 to 40896. The larger document also has to fit the 64k
    // file system next to the old one once the filler is gone, because the new file is written
    // before it replaces the old.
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
    // Even root may be refused a mount, for instance inside a container, so this skips the test
    // instead of failing it.
    if (::mount("tmpfs", puntoC.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(
            qPrintable(u"cannot mount a tmpfs: "_s + QString::fromLocal8Bit(std::strerror(errno))));
    // Declared after dir, so it runs first on every way out, including the early return of a
    // failed check, and the temporary folder can then be removed. MNT_DETACH unmounts even if
    // something still holds a file there.
    const auto desmontar = qScopeGuard([&] { ::umount2(puntoC.constData(), MNT_DETACH); });

    const QString ruta = punto + u"/notas.txt"_s;
    QString error;
    QVERIFY2(GuardarAtomico(ruta, kViejo, &error), qPrintable(error));

    const QString relleno = punto + u"/relleno"_s;
    if (soloLectura) {
        // The old document had to be saved before this point, since nothing can be created
        // afterwards.
        QCOMPARE(::mount("tmpfs", puntoC.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    } else {
        QFile f(relleno);
        // Unbuffered, so each write goes straight to the file system and the loop below ends at
        // the first one that finds no space. A buffered file would accept blocks that never
        // arrive.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray bloque(4096, 'x');
        while (f.write(bloque) > 0) {
        }
    }
    // Taken after the filler is written, so the list includes it and any difference after the
    // failed save comes from the save.
    const QStringList antes = Contenido(punto);

    QList<LineaLapsor> muchas;
    for (int i = 0; i < timers; ++i)
        muchas.append({u"0:00:01"_s, u"Lapsor "_s + QString::number(i)});
    const QByteArray nuevo = EscribirDocumento(muchas);
    QVERIFY(!GuardarAtomico(ruta, nuevo, &error));
    QCOMPARE(error, soloLectura ? u"El sistema de archivos es de solo lectura."_s
                                : u"No queda espacio en el disco."_s);
    QCOMPARE(LeerArchivo(ruta), kViejo);
    QCOMPARE(Contenido(punto), antes);

    // Lifts the cause, by making the mount writable again or by freeing the space, so the same
    // save can be shown to succeed.
    if (soloLectura)
        QCOMPARE(::mount("tmpfs", puntoC.constData(), "tmpfs", MS_REMOUNT, nullptr), 0);
    else
        QVERIFY(QFile::remove(relleno));
    error.clear();
    QVERIFY2(GuardarAtomico(ruta, nuevo, &error), qPrintable(error));
    QCOMPARE(LeerArchivo(ruta), nuevo);
}

void TestDocumento::escribirUtf8_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << u"Pasta"_s << "Pasta"_ba;
    QTest::newRow("two-byte letters") << u"Té año"_s << "T\xC3\xA9 a\xC3\xB1o"_ba;
    QTest::newRow("three-byte euro") << u"€"_s << "\xE2\x82\xAC"_ba;
    QTest::newRow("surrogate pair, four bytes") << u"\U0001F35D"_s << "\xF0\x9F\x8D\x9D"_ba;
    // A surrogate without its partner has no UTF-8 form. It becomes U+FFFD, the bytes EF BF BD,
    // and the letter next to it is kept.
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) + u"a"_s
                                         << "\xEF\xBF\xBD"
                                            "a"_ba;
    QTest::newRow("lone low surrogate at the end") << u"a"_s + QChar(0xDC00) << "a\xEF\xBF\xBD"_ba;
    QTest::newRow("TAB and line breaks become blanks") << u"a\tb\r\nc"_s << "a b  c"_ba;
}

// The writer encodes by itself; what it writes must be what the reader reads.
void TestDocumento::escribirUtf8()
{
    QFETCH(QString, nombre);
    QFETCH(QByteArray, bytes);
    const QByteArray escrito = EscribirDocumento({{u"0:00:01"_s, nombre}});
    QCOMPARE(escrito, "1\r\n0:00:01 "_ba + bytes + "\r\n"_ba);
    // Compared with the expected bytes decoded, not with nombre: a lone surrogate or a TAB is
    // replaced on writing and cannot come back as it was.
    QCOMPARE(LeerDocumento(escrito).Lineas.first().Nombre, QString::fromUtf8(bytes));
}

// The user's own «notas.txt.bak» and an earlier session's kept original both
// stay; each new original goes under the first free name.
void TestDocumento::respaldosNuncaSobrescriben()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = dir.filePath(u"notas.txt"_s);
    // GuardarComoNuevo asks this for a name by number: 0 gives notas.txt.bak, 1 gives
    // notas.txt.1.bak, and so on.
    const auto nombre = [&](int n) { return NombreRespaldo(ruta, n); };
    QCOMPARE(nombre(0), ruta + u".bak"_s);
    QCOMPARE(nombre(2), ruta + u".2.bak"_s);
    QVERIFY(EscribirArchivo(ruta + u".bak"_s, "del usuario"_ba));

    QString error;
    // Number 0 is the user's file, so the first save lands on 1. The second finds 0 and 1 taken
    // and lands on 2.
    QCOMPARE(GuardarComoNuevo(nombre, "primero"_ba, &error), ruta + u".1.bak"_s);
    QCOMPARE(GuardarComoNuevo(nombre, "segundo"_ba, &error), ruta + u".2.bak"_s);
    QCOMPARE(LeerArchivo(ruta + u".bak"_s), "del usuario"_ba);
    QCOMPARE(LeerArchivo(ruta + u".1.bak"_s), "primero"_ba);
    QCOMPARE(LeerArchivo(ruta + u".2.bak"_s), "segundo"_ba);

    // A name taken by a folder or a dangling link is taken too.
    QVERIFY(QDir(dir.path()).mkdir(u"notas.txt.3.bak"_s));
    QCOMPARE(::symlink("nada", QFile::encodeName(ruta + u".4.bak"_s).constData()), 0);
    QCOMPARE(GuardarComoNuevo(nombre, "tercero"_ba, &error), ruta + u".5.bak"_s);
    // An existence test that follows links would call notas.txt.4.bak free, and writing to it
    // would create "nada" through the link. That file must not appear.
    QVERIFY(!QFileInfo::exists(dir.filePath(u"nada"_s)));

    // Where nothing can be written the reason comes back, and no name.
    QVERIFY(GuardarComoNuevo([&](int) { return dir.filePath(u"falta/x.bak"_s); }, "x"_ba, &error)
                .isEmpty());
    // The lambda ignores its number, so each try would meet the same missing folder. The search
    // has to give up on such an error and not count on as it does for a taken name.
    QCOMPARE(error, u"No existe el archivo o la carpeta."_s);
}

void TestDocumento::razones_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("razon");
    QTest::newRow("no space") << ENOSPC << u"No queda espacio en el disco."_s;
    QTest::newRow("quota") << EDQUOT << u"Se ha superado la cuota de disco."_s;
    QTest::newRow("permission") << EACCES << u"Permiso denegado."_s;
    QTest::newRow("operation not permitted") << EPERM << u"Permiso denegado."_s;
    QTest::newRow("read-only file system")
        << EROFS << u"El sistema de archivos es de solo lectura."_s;
    QTest::newRow("missing folder") << ENOENT << u"No existe el archivo o la carpeta."_s;
    QTest::newRow("not a folder") << ENOTDIR << u"Una parte de la ruta no es una carpeta."_s;
    QTest::newRow("is a folder") << EISDIR << u"Es una carpeta."_s;
    QTest::newRow("too many links") << EMLINK << u"Demasiados enlaces."_s;
    QTest::newRow("link loop") << ELOOP
                               << u"Demasiados enlaces simbólicos (quizá un bucle de enlaces)."_s;
    QTest::newRow("name too long")
        << ENAMETOOLONG << u"El nombre del archivo es demasiado largo."_s;
    QTest::newRow("input/output") << EIO << u"Error de entrada/salida del disco."_s;
    // EXDEV has no Spanish text of its own, so the system's message is used with a full stop
    // added. The expected text is computed here because strerror depends on the locale.
    QTest::newRow("the rest in the system's words")
        << EXDEV << QString::fromLocal8Bit(std::strerror(EXDEV)) + u'.';
}

void TestDocumento::razones()
{
    QFETCH(int, numero);
    QFETCH(QString, razon);
    QCOMPARE(RazonDelSistema(numero), razon);
}

// Every name of the document sees the new content: it is written in place.
void TestDocumento::enlacesDurosEnSitio()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = dir.filePath(u"notas.txt"_s);
    const QString otro = dir.filePath(u"otro-nombre.txt"_s);
    QVERIFY(EscribirArchivo(ruta, kViejo));
    QCOMPARE(::link(QFile::encodeName(ruta).constData(), QFile::encodeName(otro).constData()), 0);
    // A save that put a new file in place would give ruta another inode and leave otro with the
    // old content. The same inode and a link count of 2 afterwards show that both names still
    // share one file.
    const ino_t nodo = Estado(ruta).st_ino;

    const QByteArray nuevo = EscribirDocumento({{u"0:02:00"_s, u"Nuevo"_s}});
    QString error;
    SelloArchivo sello;
    QVERIFY2(GuardarAtomico(ruta, nuevo, &error, &sello), qPrintable(error));
    QCOMPARE(LeerArchivo(ruta), nuevo);
    QCOMPARE(LeerArchivo(otro), nuevo);
    QCOMPARE(Estado(ruta).st_ino, nodo);
    QCOMPARE(Estado(ruta).st_nlink, nlink_t(2));
    // The stamp handed back by the save must match one taken from the file now, or the program's
    // own save would look like a change by another.
    QCOMPARE(sello, SelloDe(ruta));
    // Shorter content leaves no tail of the longer one.
    QVERIFY(GuardarAtomico(ruta, "0\r\n"_ba, &error));
    QCOMPARE(LeerArchivo(otro), "0\r\n"_ba);
    QCOMPARE(Contenido(dir.path()), (QStringList{u"notas.txt"_s, u"otro-nombre.txt"_s}));
}

// Saved by root, another user's document stays that user's.
void TestDocumento::propietarioYGrupo()
{
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = dir.filePath(u"notas.txt"_s);
    QVERIFY(EscribirArchivo(ruta, kViejo));
    // 65534 is used as a bare number, so no such user or group needs to exist. Root creates files
    // as itself, so a replacement file has to be given this owner and group on purpose.
    QCOMPARE(::chown(QFile::encodeName(ruta).constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(QFile::encodeName(ruta).constData(), 0640), 0);
    const ino_t nodo = Estado(ruta).st_ino;

    const QByteArray nuevo = EscribirDocumento({{u"0:02:00"_s, u"Nuevo"_s}});
    QString error;
    QVERIFY2(GuardarAtomico(ruta, nuevo, &error), qPrintable(error));
    QCOMPARE(LeerArchivo(ruta), nuevo);
    const struct stat st = Estado(ruta);
    QCOMPARE(st.st_uid, uid_t(65534));
    QCOMPARE(st.st_gid, gid_t(65534));
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    // A different inode proves that the file was replaced, so the owner, group and mode checked
    // above were set on the new file and did not simply survive on the old one.
    QVERIFY2(st.st_ino != nodo, "replaced atomically, not written in place");
}

// The rows pass these values as int, so unlike Causa the type needs no metatype declaration.
enum class NoRegular { Fifo, Dispositivo, BucleDeEnlaces, EnlaceACarpeta };

void TestDocumento::noRegulares_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("razon");
    QTest::newRow("FIFO") << int(NoRegular::Fifo) << u"tubería"_s;
    QTest::newRow("device") << int(NoRegular::Dispositivo) << u"dispositivo"_s;
    QTest::newRow("loop of links") << int(NoRegular::BucleDeEnlaces) << u"bucle"_s;
    QTest::newRow("link to a folder") << int(NoRegular::EnlaceACarpeta) << u"carpeta"_s;
}

// Neither read (a FIFO would block, a device never end) nor ever replaced.
void TestDocumento::noRegulares()
{
    QFETCH(int, tipo);
    QFETCH(QString, razon);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = dir.filePath(u"notas.txt"_s);
    const QByteArray c = QFile::encodeName(ruta);
    switch (NoRegular(tipo)) {
    case NoRegular::Fifo:
        QCOMPARE(::mkfifo(c.constData(), 0600), 0);
        break;
    case NoRegular::Dispositivo:
        if (::mknod(c.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        break;
    case NoRegular::BucleDeEnlaces:
        // The two links point at each other, so following either of them never reaches a file.
        QCOMPARE(::symlink("otro.txt", c.constData()), 0);
        QCOMPARE(::symlink("notas.txt", QFile::encodeName(dir.filePath(u"otro.txt"_s)).constData()),
                 0);
        break;
    case NoRegular::EnlaceACarpeta:
        QVERIFY(QDir(dir.path()).mkdir(u"carpeta"_s));
        QCOMPARE(::symlink("carpeta", c.constData()), 0);
        break;
    }
    // lstat describes the entry itself. stat would fail on the loop and would describe the folder
    // behind the last kind of link.
    struct stat antes {};
    QCOMPARE(::lstat(c.constData(), &antes), 0);

    // The check, the read and the save must each refuse the path with a message holding the same
    // word. The rows give just that word, so the rest of the wording is left open.
    QVERIFY2(RutaNoUtilizable(ruta).contains(razon), qPrintable(RutaNoUtilizable(ruta)));
    QByteArray bytes;
    QString error;
    QCOMPARE(LeerArchivo(ruta, &bytes, nullptr, &error), ResultadoLectura::Error);
    QVERIFY2(error.contains(razon), qPrintable(error));
    error.clear();
    QVERIFY(!GuardarAtomico(ruta, kViejo, &error));
    QVERIFY2(error.contains(razon), qPrintable(error));

    struct stat despues {};
    QCOMPARE(::lstat(c.constData(), &despues), 0);
    // The same type and inode mean the entry was neither replaced nor removed and made again.
    QCOMPARE(despues.st_mode, antes.st_mode);
    QCOMPARE(despues.st_ino, antes.st_ino);
}

enum class Cambio { Ninguno, Reemplazado, EditadoEnSitio, Borrado, MismoContenido };

void TestDocumento::sellos_data()
{
    QTest::addColumn<int>("cambio");
    QTest::addColumn<bool>("igual");
    QTest::newRow("untouched") << int(Cambio::Ninguno) << true;
    QTest::newRow("replaced by another file") << int(Cambio::Reemplazado) << false;
    QTest::newRow("edited in place, same size") << int(Cambio::EditadoEnSitio) << false;
    QTest::newRow("removed") << int(Cambio::Borrado) << false;
    QTest::newRow("same content rewritten") << int(Cambio::MismoContenido) << false;
}

// The stamp tells another program's touch from none; whether the content
// changed is told by the content itself (the window compares it).
void TestDocumento::sellos()
{
    QFETCH(int, cambio);
    QFETCH(bool, igual);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ruta = dir.filePath(u"notas.txt"_s);
    QString error;
    SelloArchivo escrito;
    // A save and a later read of the untouched file must give equal stamps, so one from either
    // source can serve as the point of comparison.
    QVERIFY(GuardarAtomico(ruta, kViejo, &error, &escrito));
    QByteArray bytes;
    SelloArchivo leido;
    QCOMPARE(LeerArchivo(ruta, &bytes, &leido, &error), ResultadoLectura::Leido);
    QCOMPARE(bytes, kViejo);
    QCOMPARE(leido, escrito);
    // A stamp taken right after a write counts as recent: another change within the same clock
    // step could leave the same time. Once the file is an hour old this must turn false.
    QVERIFY(SelloReciente(escrito));
    // Written an hour ago: a change now gets another time, whatever the
    // clock's granularity.
    const struct timespec antes[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(ruta).constData(), antes, 0), 0);
    // The change of times made the earlier stamp out of date, so the comparison below starts from
    // a new one.
    escrito = SelloDe(ruta);
    QVERIFY(!SelloReciente(escrito));

    const QByteArray suyo = "1\r\n0:09:00 Suyos\r\n"_ba; // the same size as kViejo
    QCOMPARE(suyo.size(), kViejo.size());
    switch (Cambio(cambio)) {
    case Cambio::Ninguno:
        break;
    case Cambio::Reemplazado:
        QVERIFY(EscribirArchivo(ruta + u".nuevo"_s, suyo));
        // The rename puts a different file, with its own inode and a current time, under the
        // document's name.
        QVERIFY(::rename(QFile::encodeName(ruta + u".nuevo"_s).constData(),
                         QFile::encodeName(ruta).constData()) == 0);
        break;
    case Cambio::EditadoEnSitio: {
        QFile f(ruta);
        // ReadWrite does not truncate, so the same file is overwritten from its start. With equal
        // length no old bytes remain, and neither size nor inode gives the edit away; the time
        // does.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.write(suyo) == suyo.size());
        break;
    }
    case Cambio::Borrado:
        QVERIFY(QFile::remove(ruta));
        break;
    case Cambio::MismoContenido:
        // Inode, size and bytes all end up as before. The stamp still differs because the time
        // moves from an hour ago to now.
        QVERIFY(EscribirArchivo(ruta, kViejo));
        break;
    }
    const SelloArchivo ahora = SelloDe(ruta);
    QCOMPARE(ahora == escrito, igual);
    // A stamp can be taken of a missing file too; Existe is then false, which tells a removal from
    // the other changes.
    QCOMPARE(ahora.Existe, Cambio(cambio) != Cambio::Borrado);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDocumento)
#include "tst_documento.moc"
