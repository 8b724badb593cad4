// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Carpetas.h"
#include "core/DiarioMarcha.h"
#include "core/DocumentoTexto.h"
#include "tests/support/FakeBootClock.h"
#include "tests/support/FakeWallClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <limits>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the journal kept for running timers: its bytes written and read back, its file saved,
// read and set aside, its entries matched with the rows of a document, and the time a row has
// after a gap. Many tests start from DosEnMarcha and change one part of it. Sellos and the
// Versiones of an entry run in parallel: the version at an index places the row in the document
// whose stamp has that index. Each test gets an empty state folder from init before RutaDiario is
// asked for a path, and fake clocks or a fixed kAhora stand for the present.
constexpr int64_t kAhora = 1772366400000; // 2026-03-01 12:00 UTC
// In ms, and 64 bits wide because a product such as 31 * 24 * kHora, 2678400000, is past the
// int32_t range.
constexpr int64_t kHora = 3600 * 1000;

// "time name" lines as a document holds them.
QList<LineaLapsor> Lineas(const QStringList& filas)
{
    QList<LineaLapsor> lineas;
    for (const QString& f : filas) {
        // Only the first blank separates, so further blanks belong to the name: "0:00:00  espacio"
        // gives the name " espacio". Each row needs a blank; without one p is -1 and both halves
        // would hold the whole row.
        const qsizetype p = f.indexOf(u' ');
        lineas.append({f.left(p), f.mid(p + 1)});
    }
    return lineas;
}

QByteArray LeerArchivo(const QString& ruta)
{
    QFile f(ruta);
    // A file that cannot be opened gives a text no journal has, so a comparison fails instead of
    // passing as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The journal of a window with «trabajo» (row 0) and «horno» (row 2)
// running, written before a save that swapped them and advanced their times.
Diario DosEnMarcha()
{
    const QList<LineaLapsor> disco =
        Lineas({u"0:10:00 trabajo"_s, u"1:00:00 parado"_s, u"-0:30:00 horno"_s});
    // Both running rows move on by the same 16 s: 0:10:00 to 0:10:16 and -0:30:00 to -0:29:44. The
    // stopped row keeps its time.
    const QList<LineaLapsor> siguiente =
        Lineas({u"-0:29:44 horno"_s, u"1:00:00 parado"_s, u"0:10:16 trabajo"_s});
    Diario d;
    d.Documento = u"/home/ana/notas.txt"_s;
    d.Escrito = kAhora;
    // The order matters: the stamp on disk first, the one about to be written second, as in the
    // Versiones below.
    d.Sellos = {SelloDocumento(EscribirDocumento(disco)),
                SelloDocumento(EscribirDocumento(siguiente))};
    // Each entry holds the instant its run began, 16 s before the write, the timer's value then in
    // ms (600000 is 0:10:00), and its row in both versions.
    d.Entradas = {
        {kAhora - 16000,
         600000,
         {{0, u"trabajo"_s, u"0:10:00"_s}, {2, u"trabajo"_s, u"0:10:16"_s}}},
        {kAhora - 16000,
         -1800000,
         {{2, u"horno"_s, u"-0:30:00"_s}, {0, u"horno"_s, u"-0:29:44"_s}}},
    };
    return d;
}

QStringList Pares(const Emparejamiento& e)
{
    // Each pair becomes text, entry first: "0>2" says that entry 0 was given row 2.
    QStringList pares;
    for (const Emparejamiento::Par& p : e.Pares)
        pares << QString::number(p.Entrada) + u'>' + QString::number(p.Fila);
    return pares;
}

} // namespace

class TestDiario : public QObject {
    Q_OBJECT
private slots:
    void init();
    void idaYVuelta_data();
    void idaYVuelta();
    void ilegibles_data();
    void ilegibles();
    void versionAnteriorSeLee_data();
    void versionAnteriorSeLee();
    void nombreLargoNoSeRepite();
    void ahoraDelDiario_data();
    void ahoraDelDiario();
    void leerArchivo_data();
    void leerArchivo();
    void leerPorBloques_data();
    void leerPorBloques();
    void selloDelContenido_data();
    void selloDelContenido();
    void emparejar_data();
    void emparejar();
    void tiempoRestaurado_data();
    void tiempoRestaurado();
    void rutaEnLaCarpetaDeEstado();
    void guardarCreaLaCarpetaYReemplazaEntero();
    void apartarNoPisaOtroApartado();

private:
    // Replacing it in init deletes the folder of the test before, so no journal passes from one
    // test to the next.
    std::unique_ptr<QTemporaryDir> m_estado;
};

void TestDiario::init()
{
    // A state folder of its own for each test.
    m_estado = std::make_unique<QTemporaryDir>();
    QVERIFY(m_estado->isValid());
    // RutaDiario leads into this folder, so it must be set before a test asks for a path.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_estado->path()));
}

void TestDiario::idaYVuelta_data()
{
    QTest::addColumn<Diario>("diario");
    QTest::newRow("two versions, two running rows") << DosEnMarcha();

    Diario una;
    una.Documento = u"/tmp/con blancos/é.txt"_s;
    // The second blank is part of the name, which must come back with it.
    una.Sellos = {SelloDocumento(EscribirDocumento(Lineas({u"0:00:00  espacio delante"_s})))};
    una.Entradas = {{kAhora, 0, {{0, u" espacio delante"_s, u"0:00:00"_s}}}};
    QTest::newRow("one version, a name with a leading blank and accents") << una;

    Diario extremos;
    extremos.Escrito = std::numeric_limits<int64_t>::min();
    // Stamps are plain text to the writer and the reader; they need not be real digests to come
    // back.
    extremos.Sellos = {u"a"_s, u"b"_s};
    // A position of -1 with empty name and time marks a row absent from that version. It is the
    // lowest position the reader takes, and the other numbers sit at the ends of their types.
    extremos.Entradas = {
        {std::numeric_limits<int64_t>::min(),
         std::numeric_limits<int32_t>::min(),
         {{-1, {}, {}}, {7, QString(), u"-596:31:23"_s}}},
        {-1, std::numeric_limits<int32_t>::max(), {{3, u"Té"_s, u"596:31:23"_s}, {-1, {}, {}}}},
    };
    QTest::newRow("extreme instants and times, rows absent from a version, an empty name")
        << extremos;

    Diario raro = DosEnMarcha();
    raro.Documento = u"/tmp/a\tb\nc\rd\\e\\tf\x01g\x7f/\\u0041\\#h.txt"_s;
    raro.Documento += QChar(0xD800); // half a UTF-16 pair, as a broken name may decode
    raro.Documento += u"ñ😀"_s;
    raro.Sellos[0] = QChar(0xFEFF) + raro.Sellos[0]; // a byte-order mark opening a field
    // A huella field opens with the same two characters, so a plain name beginning with them must
    // be written in a way that keeps the two apart.
    raro.Entradas[0].Versiones[0].Nombre = u"\\#no es huella \\ \\t"_s;
    // A lone backslash closing a field is refused when read, so this name only survives if it is
    // escaped.
    raro.Entradas[1].Versiones[1].Nombre = u"\\"_s;
    raro.Arranque = u"b1d5-\t-x"_s;
    raro.EscritoArranque = 123456789;
    QTest::newRow("a path with TAB, line breaks, backslashes, controls, half a pair; the boot")
        << raro;

    Diario largo = DosEnMarcha();
    // 202 UTF-16 units, long enough to be kept by huella. The pair and the backslashes make a
    // length counted in characters or in escaped text differ from the one in units.
    const QString nombre = QString(100, u'x') + u"😀"_s + QString(100, u'\\');
    largo.Entradas[0].Versiones = {FilaParaDiario(0, nombre, u"0:10:00"_s),
                                   FilaParaDiario(2, nombre, u"0:10:16"_s)};
    QTest::newRow("a long name, by its huella") << largo;
}

void TestDiario::idaYVuelta()
{
    QFETCH(Diario, diario);
    const std::optional<Diario> leido = LeerDiario(EscribirDiario(diario));
    QVERIFY(leido.has_value());
    // Compared field by field, so that a failure names the field that was lost.
    QCOMPARE(leido->Documento, diario.Documento);
    QCOMPARE(leido->Escrito, diario.Escrito);
    QCOMPARE(leido->Sellos, diario.Sellos);
    QCOMPARE(leido->Entradas.size(), diario.Entradas.size());
    for (qsizetype i = 0; i < diario.Entradas.size(); ++i) {
        QCOMPARE(leido->Entradas[i].Inicio, diario.Entradas[i].Inicio);
        QCOMPARE(leido->Entradas[i].TiempoInicio, diario.Entradas[i].TiempoInicio);
        QCOMPARE(leido->Entradas[i].Versiones, diario.Entradas[i].Versiones);
    }
    QCOMPARE(leido->Arranque, diario.Arranque);
    QCOMPARE(leido->EscritoArranque, diario.EscritoArranque);
    // One journal line per line of the journal: nothing a field holds breaks one.
    QCOMPARE(EscribirDiario(diario).count('\n'), 3 + (diario.Arranque.isEmpty() ? 0 : 1) +
                                                     diario.Sellos.size() + diario.Entradas.size());
}

void TestDiario::ilegibles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("another header") << "Lapsor diario 2\ndocumento\t/a\n"_ba;
    QTest::newRow("a document, not a journal") << "1\r\n0:00:00 a\r\n"_ba;
    QTest::newRow("start that is no number")
        << "Lapsor diario 1\nescrito\t0\nsello\tx\nlapsor\tayer\t0\t0\t0:00:00\ta\n"_ba;
    // 2147483648 is one more than an int32_t holds; it must be refused, not wrapped or cut.
    QTest::newRow("time beyond 32 bits")
        << "Lapsor diario 1\nescrito\t0\nsello\tx\nlapsor\t0\t2147483648\t0\t0:00:00\ta\n"_ba;
    // Two stamps call for two groups of position, time and name in each entry; this one has a
    // single group.
    QTest::newRow("fewer row fields than stamps")
        << "Lapsor diario 1\nescrito\t0\nsello\tx\nsello\ty\nlapsor\t0\t0\t0\t0:00:00\ta\n"_ba;
    QTest::newRow("a row field cut short")
        << "Lapsor diario 1\nescrito\t0\nsello\tx\nlapsor\t0\t0\t0\t0:00:00\n"_ba;
    QTest::newRow("a position below -1")
        << "Lapsor diario 1\nescrito\t0\nsello\tx\nlapsor\t0\t0\t-2\t0:00:00\ta\n"_ba;
    QTest::newRow("no instant of writing")
        << "Lapsor diario 1\nsello\tx\nlapsor\t0\t0\t0\t0:00:00\ta\n"_ba;
    QTest::newRow("an unknown line") << "Lapsor diario 1\nescrito\t0\nsello\tx\notra cosa\n"_ba;
    QTest::newRow("an empty line") << "Lapsor diario 1\nescrito\t0\n\nsello\tx\n"_ba;
    // Complete up to the TAB before the name, so each row that uses it spoils the name alone.
    const QByteArray v2 = "Lapsor diario 2\nescrito\t0\nsello\tx\nlapsor\t0\t0\t0\t0:00:00\t"_ba;
    QTest::newRow("an escape this program does not write") << v2 + "a\\qb\n";
    QTest::newRow("a backslash at the end of a field") << v2 + "ab\\\n";
    QTest::newRow("a number escape cut short") << v2 + "a\\u00\n";
    QTest::newRow("a number escape of no digits") << v2 + "a\\u00zz\n";
    // After the mark a huella has its length, its hash and the beginning of the name, parted by
    // colons. The last part is missing here.
    QTest::newRow("a huella without its beginning") << v2 + "\\#100:abc\n";
    // A name of 64 units is written whole, so a huella that claims this length cannot come from
    // the writer.
    QTest::newRow("a huella of a name short enough to be whole") << v2 + "\\#64:abc:a\n";
    // The boot line belongs to the second form only; under the first header it is an unknown line.
    QTest::newRow("a boot line in the earlier form")
        << "Lapsor diario 1\nescrito\t0\narranque\tx\t5\nsello\tx\n"_ba;
    QTest::newRow("a boot instant that is no number")
        << "Lapsor diario 2\nescrito\t0\narranque\tx\tayer\nsello\tx\n"_ba;
}

// A journal this program cannot read is never half applied.
void TestDiario::ilegibles()
{
    QFETCH(QByteArray, bytes);
    // Each row spoils one thing of this smallest journal, which reads.
    QVERIFY(LeerDiario("Lapsor diario 1\nescrito\t0\nsello\tx\nlapsor\t0\t0\t0\t0:00:00\ta\n"_ba)
                .has_value());
    QVERIFY(!LeerDiario(bytes).has_value());
}

void TestDiario::versionAnteriorSeLee_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("huella");
    // Written before fields were escaped: a backslash was itself.
    QTest::newRow("a backslash in the path and the name")
        << "Lapsor diario 1\ndocumento\t/tmp/a\\tb.txt\nescrito\t5\nsello\tx\n"
           "lapsor\t1\t2\t0\t0:00:00\tTé \\n\n"_ba
        << u"/tmp/a\\tb.txt"_s << u"Té \\n"_s << false;
    QTest::newRow("a long name written whole")
        << "Lapsor diario 1\nescrito\t5\nsello\tx\nlapsor\t1\t2\t0\t0:00:00\t"_ba +
               QByteArray(200, 'n') + '\n'
        << QString() << QString(200, u'n') << true;
}

void TestDiario::versionAnteriorSeLee()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, documento);
    QFETCH(QString, nombre);
    QFETCH(bool, huella);
    const std::optional<Diario> d = LeerDiario(bytes);
    QVERIFY(d.has_value());
    QCOMPARE(d->Documento, documento);
    QCOMPARE(d->Escrito, 5);
    // The first form has no boot line, so the boot stays empty and only the wall clock can measure
    // the gap.
    QVERIFY(d->Arranque.isEmpty());
    QCOMPARE(d->Entradas.size(), 1);
    const FilaDiario& f = d->Entradas[0].Versiones[0];
    // A long name read whole is matched by its huella, as a new journal's.
    QCOMPARE(f, huella ? FilaParaDiario(0, nombre, u"0:00:00"_s)
                       : FilaDiario(0, nombre, u"0:00:00"_s));
    const QList<LineaLapsor> doc{{u"0:00:00"_s, nombre}};
    // The stamp given is not the journal's, so the row has to be found by its time and its name,
    // or by the huella of a long name.
    QCOMPARE(Pares(EmparejarDiario(*d, doc, u"otro"_s)), QStringList{u"0>0"_s});
}

// A name of 10 MB: the journal names it by its length and hash, small, and
// still finds its row, whether the document is the version it names or one
// edited since; a name of the same length but another text is not taken.
void TestDiario::nombreLargoNoSeRepite()
{
    QString nombre(10 * 1024 * 1024, u'a');
    nombre[5 * 1024 * 1024] = u'é';
    QString otro = nombre;
    // One unit differs, far from the beginning: length and opening text are the same, so only the
    // hash can tell the two names apart.
    otro[7 * 1024 * 1024] = u'b';
    const QList<LineaLapsor> doc{{u"0:00:05"_s, u"corto"_s}, {u"1:00:00"_s, nombre}};
    Diario d;
    d.Escrito = kAhora;
    // Only the first stamp is that of a real document; the second matches nothing used below.
    d.Sellos = {SelloDocumento(EscribirDocumento(doc)), u"siguiente"_s};
    d.Entradas = {
        {kAhora - 1000,
         3600000,
         {FilaParaDiario(1, nombre, u"1:00:00"_s), FilaParaDiario(0, nombre, u"1:00:01"_s)}}};
    const FilaDiario& f = d.Entradas[0].Versiones[0];
    QVERIFY(!f.Huella.isEmpty());
    // The length in front is counted in UTF-16 units, here 10485760.
    QVERIFY(f.Huella.startsWith(QString::number(nombre.size()) + u':'));
    // The opening text kept beside the huella is for a reader's eye, cut short and closed with an
    // ellipsis.
    QVERIFY(f.Nombre.size() < 40 && f.Nombre.startsWith(u"aaaa"_s) && f.Nombre.endsWith(u'…'));
    QVERIFY(HuellaDeNombre(nombre) != HuellaDeNombre(otro));

    const QByteArray escrito = EscribirDiario(d);
    // The name stands in both versions, so written whole it would take more than 20 million bytes.
    QVERIFY2(escrito.size() < 1024, qPrintable(QString::number(escrito.size())));
    const std::optional<Diario> leido = LeerDiario(escrito);
    QVERIFY(leido.has_value());
    QCOMPARE(leido->Entradas, d.Entradas);

    // This stamp is Sellos[0], so the place comes from the first version: row 1.
    const Emparejamiento mismo =
        EmparejarDiario(*leido, doc, SelloDocumento(EscribirDocumento(doc)));
    QCOMPARE(Pares(mismo), QStringList{u"0>1"_s});
    QVERIFY(mismo.Coincide);
    // Edited since: the row moved, found by time and huella.
    const QList<LineaLapsor> movido{{u"1:00:00"_s, nombre}, {u"0:00:05"_s, u"corto"_s}};
    QCOMPARE(Pares(EmparejarDiario(*leido, movido, u"editado"_s)), QStringList{u"0>0"_s});
    const QList<LineaLapsor> cambiado{{u"0:00:05"_s, u"corto"_s}, {u"1:00:00"_s, otro}};
    // Same time, length and beginning, but another hash: the entry must stay loose rather than
    // take a row that is not its own.
    const Emparejamiento e = EmparejarDiario(*leido, cambiado, u"editado"_s);
    QCOMPARE(Pares(e), QStringList{});
    QCOMPARE(e.Sueltas, QList<int>{0});
}

void TestDiario::ahoraDelDiario_data()
{
    QTest::addColumn<QString>("arranque"); // of the journal
    QTest::addColumn<int64_t>("escritoArranque");
    QTest::addColumn<bool>("reiniciado");
    QTest::addColumn<int64_t>("paredDesdeEscrito"); // where the wall clock is now
    QTest::addColumn<int64_t>("ahora");             // relative to Escrito
    // Ten minutes passed by the boot clock; the wall clock was set an hour
    // ahead (or back) meanwhile: within the boot, the ten minutes count.
    QTest::newRow("same boot, wall clock an hour ahead")
        << u"arranque-1"_s << int64_t(60000 - 600000) << false << 600000 + kHora << int64_t(600000);
    QTest::newRow("same boot, wall clock two hours back")
        << u"arranque-1"_s << int64_t(60000 - 600000) << false << 600000 - 2 * kHora
        << int64_t(600000);
    // Across a reboot only the wall clock spans the gap.
    QTest::newRow("another boot") << u"arranque-1"_s << int64_t(0) << true << 3 * kHora
                                  << 3 * kHora;
    // Without a boot to compare with, the journal is treated as one of another boot.
    QTest::newRow("a journal that kept no boot")
        << QString() << int64_t(0) << false << kHora << kHora;
}

void TestDiario::ahoraDelDiario()
{
    QFETCH(QString, arranque);
    QFETCH(int64_t, escritoArranque);
    QFETCH(bool, reiniciado);
    QFETCH(int64_t, paredDesdeEscrito);
    FakeWallClock pared(kAhora + paredDesdeEscrito);
    // The boot begins as arranque-1 at 60000; after reboot it is arranque-2 and reads 5000, so
    // readings from the two boots cannot be subtracted from each other.
    FakeBootClock reloj(60000);
    if (reiniciado)
        reloj.reboot();
    Diario d;
    d.Escrito = kAhora;
    d.Arranque = arranque;
    d.EscritoArranque = escritoArranque;
    // Escrito is kAhora, so taking it off leaves the time that counts as passed since the write.
    QTEST(AhoraDelDiario(d) - kAhora, "ahora");

    // A write takes both clocks at once.
    Diario nuevo;
    // The instant returned is the wall clock's, the same one stored in Escrito; the boot and its
    // reading are stored beside it.
    QCOMPARE(AnotarInstante(nuevo), pared.now());
    QCOMPARE(nuevo.Escrito, pared.now());
    QCOMPARE(nuevo.Arranque, reiniciado ? u"arranque-2"_s : u"arranque-1"_s);
    QCOMPARE(nuevo.EscritoArranque, reiniciado ? 5000 : 60000);
}

void TestDiario::leerArchivo_data()
{
    QTest::addColumn<QString>("como");
    QTest::addColumn<int>("esperado"); // LecturaDiario
    QTest::newRow("a journal") << u"normal"_s << int(LecturaDiario::Leida);
    QTest::newRow("none") << u"ninguno"_s << int(LecturaDiario::NoHay);
    // Opening a FIFO to read waits until something writes to it, so a reader that just opened the
    // path would hang.
    QTest::newRow("a FIFO") << u"fifo"_s << int(LecturaDiario::NoUtilizable);
    // Reading /dev/zero never comes to an end, so following this link would never return.
    QTest::newRow("a link to /dev/zero") << u"cero"_s << int(LecturaDiario::NoUtilizable);
    // Even a link to a good journal is refused: what counts is the kind of file at the path
    // itself.
    QTest::newRow("a link to a journal") << u"enlace"_s << int(LecturaDiario::NoUtilizable);
    QTest::newRow("a folder") << u"carpeta"_s << int(LecturaDiario::NoUtilizable);
    QTest::newRow("larger than its document could need")
        << u"grande"_s << int(LecturaDiario::NoUtilizable);
}

// A journal is a regular file this program wrote, no larger than its
// document can need: anything else is left unread, at once, and set aside
// without being opened.
void TestDiario::leerArchivo()
{
    QFETCH(QString, como);
    QFETCH(int, esperado);
    const QString ruta = RutaDiario(u"/tmp/notas.txt"_s);
    // The folder has to be there first, since mkfifo and link make no folders.
    QVERIFY(QDir().mkpath(QFileInfo(ruta).absolutePath()));
    const QByteArray diario = EscribirDiario(DosEnMarcha());
    const QByteArray nativa = QFile::encodeName(ruta);
    const QString otro = QFileInfo(ruta).absolutePath() + u"/otro"_s;
    if (como == u"normal"_s || como == u"grande"_s) {
        QString error;
        QVERIFY(GuardarDiario(ruta, DosEnMarcha(), &error));
    } else if (como == u"fifo"_s) {
        QCOMPARE(::mkfifo(nativa.constData(), 0600), 0);
    } else if (como == u"cero"_s) {
        QVERIFY(QFile::link(u"/dev/zero"_s, ruta));
    } else if (como == u"enlace"_s) {
        QString error;
        QVERIFY(GuardarDiario(otro, DosEnMarcha(), &error));
        QVERIFY(QFile::link(otro, ruta));
    } else if (como == u"carpeta"_s) {
        QVERIFY(QDir().mkpath(ruta));
    }
    // The document of three lines the journal names.
    const qint64 tope = como == u"grande"_s ? diario.size() - 1 : TopeDiario(3, 40);
    // Filled beforehand, so that the check for empty bytes further down proves a refused read
    // clears them.
    QByteArray bytes("antes");
    QString motivo;
    QCOMPARE(int(LeerArchivoDiario(ruta, tope, &bytes, &motivo)), esperado);
    // Parsed as it is read, block by block, the same.
    std::optional<Diario> leido = Diario{};
    QString motivoAlLeer;
    // Both readers must agree on the result and on the reason, whether they return bytes or a
    // parsed journal.
    QCOMPARE(int(LeerDiarioDeArchivo(ruta, tope, &leido, &motivoAlLeer)), esperado);
    QCOMPARE(motivoAlLeer, motivo);
    if (esperado == int(LecturaDiario::Leida)) {
        QCOMPARE(bytes, diario);
        QVERIFY(leido.has_value());
        QCOMPARE(*leido, DosEnMarcha());
        return;
    }
    QVERIFY(!leido.has_value());
    QVERIFY(bytes.isEmpty());
    // A journal that does not exist is no failure, and there is nothing to set aside.
    if (esperado == int(LecturaDiario::NoHay))
        return;
    QVERIFY(!motivo.isEmpty());
    const QString apartado = ApartarDiario(ruta);
    QVERIFY(!apartado.isEmpty());
    struct stat st {};
    // lstat looks at the link, not at its target, so this shows that the link itself has gone from
    // the old path. Looking through the link would judge the file behind it.
    QCOMPARE(::lstat(nativa.constData(), &st), -1);
    QCOMPARE(::lstat(QFile::encodeName(apartado).constData(), &st), 0);
}

void TestDiario::leerPorBloques_data()
{
    QTest::addColumn<QByteArray>("bytes");
    Diario largo = DosEnMarcha();
    largo.Documento = QString(200 * 1024, u'd'); // one line over several blocks
    QTest::newRow("a line longer than a block") << EscribirDiario(largo);
    // The last line loses its line break; what remains at the end of the file must be handled as
    // LeerDiario handles it.
    QByteArray sinFin = EscribirDiario(DosEnMarcha());
    sinFin.chop(1);
    QTest::newRow("no line break at the end") << sinFin;
    // 3000 more entries, copies of the first two in turn, make a file in which block ends fall
    // inside lines.
    Diario muchos = DosEnMarcha();
    for (int i = 0; i < 3000; ++i)
        muchos.Entradas.append(muchos.Entradas[i % 2]);
    QTest::newRow("lines across block ends") << EscribirDiario(muchos);
    // The header is good and the long line after it is not, so the refusal comes only once reading
    // is under way.
    QTest::newRow("not a journal, over several blocks")
        << QByteArray("Lapsor diario 2\n") + QByteArray(150 * 1024, 'x') + '\n';
    QTest::newRow("an empty file") << QByteArray();
}

// A journal read from its file a block at a time reads as its bytes do.
void TestDiario::leerPorBloques()
{
    QFETCH(QByteArray, bytes);
    const QString ruta = RutaDiario(u"/tmp/bloques.txt"_s);
    QVERIFY(QDir().mkpath(QFileInfo(ruta).absolutePath()));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    std::optional<Diario> leido;
    // Leida says that the file was read, not that it held a journal: for the empty file it comes
    // with no value in leido. The limit is the exact size, which must still be accepted;
    // leerArchivo covers one byte less.
    QCOMPARE(LeerDiarioDeArchivo(ruta, bytes.size(), &leido), LecturaDiario::Leida);
    QCOMPARE(leido, LeerDiario(bytes));
}

void TestDiario::selloDelContenido_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("iguales");
    const QByteArray base = "2\r\n0:05:00 Té\r\n-0:20:00 Horno\r\n"_ba;
    QTest::newRow("the same bytes") << base << QByteArray(base) << true;
    // Rewritten by another program: not the version the journal names, so
    // its rows are matched by name and time.
    QTest::newRow("the same timers in Windows-1252 with LF")
        << base << "2\n0:05:00 T\xE9\n-0:20:00 Horno\n"_ba << false;
    QTest::newRow("a second more") << base << "2\r\n0:05:01 Té\r\n-0:20:00 Horno\r\n"_ba << false;
    QTest::newRow("two rows swapped")
        << base << "2\r\n-0:20:00 Horno\r\n0:05:00 Té\r\n"_ba << false;
    // A null array and an empty one hold the same bytes, so a missing document and an empty one
    // share a stamp.
    QTest::newRow("no file and an empty one") << QByteArray() << ""_ba << true;
}

void TestDiario::selloDelContenido()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, iguales);
    const QString sa = SelloDocumento(a);
    // The stamp has a fixed length of 32 characters, even for no bytes at all.
    QCOMPARE(sa.size(), 32);
    QCOMPARE(sa == SelloDocumento(b), iguales);
}

void TestDiario::emparejar_data()
{
    QTest::addColumn<Diario>("diario");
    QTest::addColumn<QStringList>("documento");
    QTest::addColumn<QStringList>("pares"); // entry>row
    QTest::addColumn<QList<int>>("sueltas");
    // In these rows it is true only where the document's stamp is one of the journal's and each
    // entry has its row in that version.
    QTest::addColumn<bool>("coincide");

    const Diario d = DosEnMarcha();
    // The stamp is Sellos[0], so the positions come from the first version: 0 and 2.
    QTest::newRow("the version on disk")
        << d << QStringList{u"0:10:00 trabajo"_s, u"1:00:00 parado"_s, u"-0:30:00 horno"_s}
        << QStringList{u"0>0"_s, u"1>2"_s} << QList<int>{} << true;
    // The stamp is now Sellos[1], and the same entries lead to rows 2 and 0.
    QTest::newRow("killed after the save: the version written, rows swapped")
        << d << QStringList{u"-0:29:44 horno"_s, u"1:00:00 parado"_s, u"0:10:16 trabajo"_s}
        << QStringList{u"0>2"_s, u"1>0"_s} << QList<int>{} << true;
    // No stamp fits any more. Positions 0 and 2 hold other rows, so both entries are found one row
    // further down.
    QTest::newRow("edited by hand: a row added on top, the rest found by name and time")
        << d
        << QStringList{u"0:00:00 nuevo"_s, u"0:10:00 trabajo"_s, u"1:00:00 parado"_s,
                       u"-0:30:00 horno"_s}
        << QStringList{u"0>1"_s, u"1>3"_s} << QList<int>{} << false;
    // -0:25:00 is neither of the times noted for horno, so the name alone is not enough and entry
    // 1 stays loose.
    QTest::newRow("edited by hand: one running row has another time")
        << d << QStringList{u"0:10:00 trabajo"_s, u"1:00:00 parado"_s, u"-0:25:00 horno"_s}
        << QStringList{u"0>0"_s} << QList<int>{1} << false;
    QTest::newRow("edited by hand: both running rows deleted")
        << d << QStringList{u"1:00:00 parado"_s} << QStringList{} << QList<int>{0, 1} << false;
    // Rows 2 and 3 are alike; the one at the position noted in the journal wins.
    QTest::newRow("a row of the same name and time elsewhere is not taken when its own is there")
        << d
        << QStringList{u"0:10:00 trabajo"_s, u"0:00:00 nuevo"_s, u"-0:30:00 horno"_s,
                       u"-0:30:00 horno"_s}
        << QStringList{u"0>0"_s, u"1>2"_s} << QList<int>{} << false;

    Diario gemelos;
    const QList<LineaLapsor> dos = Lineas({u"0:00:00 x"_s, u"0:00:00 x"_s});
    gemelos.Sellos = {SelloDocumento(EscribirDocumento(dos))};
    gemelos.Entradas = {{kAhora, 0, {{0, u"x"_s, u"0:00:00"_s}}},
                        {kAhora, 0, {{1, u"x"_s, u"0:00:00"_s}}}};
    // One row fits both entries. The first entry takes it, although row 1 is the position noted
    // for the second, which is left loose.
    QTest::newRow("two entries never share one row")
        << gemelos << QStringList{u"0:00:00 otro"_s, u"0:00:00 x"_s} << QStringList{u"0>1"_s}
        << QList<int>{1} << false;
    QTest::newRow("twins in the version on disk each get their own")
        << gemelos << QStringList{u"0:00:00 x"_s, u"0:00:00 x"_s} << QStringList{u"0>0"_s, u"1>1"_s}
        << QList<int>{} << true;

    Diario nueva = d;
    nueva.Entradas[0].Versiones[0] = {}; // added since the save on disk
    // The stamp is Sellos[0], where entry 0 has no row. It stays loose although row 0 has its name
    // and starting time, and the match does not count as complete.
    QTest::newRow("a row the disk does not hold yet")
        << nueva << QStringList{u"0:10:00 trabajo"_s, u"1:00:00 parado"_s, u"-0:30:00 horno"_s}
        << QStringList{u"1>2"_s} << QList<int>{0} << false;
}

void TestDiario::emparejar()
{
    QFETCH(Diario, diario);
    QFETCH(QStringList, documento);
    QFETCH(QStringList, pares);
    QFETCH(QList<int>, sueltas);
    QFETCH(bool, coincide);
    const QList<LineaLapsor> lineas = Lineas(documento);
    // The stamp is worked out from the same lines, so the text of each row alone decides whether a
    // version of the journal applies.
    const Emparejamiento e =
        EmparejarDiario(diario, lineas, SelloDocumento(EscribirDocumento(lineas)));
    QCOMPARE(Pares(e), pares);
    QCOMPARE(e.Sueltas, sueltas);
    QCOMPARE(e.Coincide, coincide);
}

void TestDiario::tiempoRestaurado_data()
{
    QTest::addColumn<int32_t>("tiempoInicio");
    QTest::addColumn<int64_t>("inicio");
    QTest::addColumn<int64_t>("escrito");
    QTest::addColumn<int32_t>("tiempo");
    QTest::addColumn<int32_t>("previo");
    QTest::addColumn<bool>("finalizado");
    QTest::addColumn<bool>("atrasado");
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
    const int32_t tresHoras = int32_t(3 * kHora);
    // The 16001 ms from start to write and the three hours since are both added: 600500 + 16001 +
    // 10800000 = 11416501.
    QTest::newRow("counting up: its time plus the interval, to the ms")
        << 600500 << kAhora - 3 * kHora - 16001 << kAhora - 3 * kHora << 600500 + tresHoras + 16001
        << 600500 + tresHoras + 16001 << false << false;
    // -18000000 + 10800000 = -7200000, two hours still to go, so it has not finished.
    QTest::newRow("a countdown still short of zero goes on counting down")
        << -5 * int32_t(kHora) << kAhora - 3 * kHora << kAhora - 3 * kHora << -2 * int32_t(kHora)
        << -2 * int32_t(kHora) << false << false;
    // The plain sum would be 9000000, but a countdown that ended meanwhile is held at 0. The
    // previous time is the one at the write, here the starting value, since start and write are
    // the same instant.
    QTest::newRow("a countdown whose zero passed is at zero, last noted still negative")
        << -1800000 << kAhora - 3 * kHora << kAhora - 3 * kHora << 0 << -1800000 << true << false;
    // Zero itself counts as finished; a test for more than zero would miss it.
    QTest::newRow("a countdown exactly at zero has finished")
        << -1800000 << kAhora - 1800000 << kAhora - 1800000 << 0 << -1800000 << true << false;
    // The write lies an hour ahead of now. The 16000 ms between start and write are kept, and the
    // negative gap since then counts as 0 instead of being taken off.
    QTest::newRow("clock set back past the start: what was counted stays, the rest counts 0")
        << 600000 << kAhora + kHora - 16000 << kAhora + kHora << 616000 << 616000 << false << true;
    // The start is 10 s before now and the write 6 s after it. The 16 s up to the write count, not
    // the 10 s up to now.
    QTest::newRow("clock set back between the start and the write")
        << 600000 << kAhora - 10000 << kAhora + 6000 << 616000 << 616000 << false << true;
    // Only the 500 ms between start and write are added: -1000 + 500 = -500.
    QTest::newRow("a countdown with the clock set back does not finish")
        << -1000 << kAhora + 4500 << kAhora + 5000 << -500 << -500 << false << true;
    // 31 days are 2678400000 ms, more than 2147483647. It counted up from 0, so reaching the limit
    // is not finishing.
    QTest::newRow("a month away saturates at the 32-bit maximum")
        << 0 << kAhora - 31 * 24 * kHora << kAhora - 31 * 24 * kHora << kMax << kMax << false
        << false;
    // Subtracting this instant from now does not fit in 64 bits, so the difference has to be
    // limited before or while it is taken.
    QTest::newRow("an instant at the 64-bit minimum does not overflow")
        << 0 << kMin64 << kMin64 << kMax << kMax << false << false;
    QTest::newRow("a write at the 64-bit maximum counts 0")
        << 7 << kMax64 << kMax64 << 7 << 7 << false << true;
}

void TestDiario::tiempoRestaurado()
{
    QFETCH(int32_t, tiempoInicio);
    QFETCH(int64_t, inicio);
    QFETCH(int64_t, escrito);
    // Versiones is left empty: the time depends only on the start, the value at the start, the
    // write and now.
    const TiempoRestaurado t =
        CalcularTiempoRestaurado({inicio, tiempoInicio, {}}, escrito, kAhora);
    QTEST(t.Tiempo, "tiempo");
    QTEST(t.TiempoPrevio, "previo");
    QTEST(t.Finalizado, "finalizado");
    QTEST(t.RelojAtrasado, "atrasado");
}

void TestDiario::rutaEnLaCarpetaDeEstado()
{
    QTemporaryDir docs;
    QVERIFY(QDir(docs.path()).mkdir(u"sub"_s));
    // notas.txt is never created: the journal's path follows from the document's path alone.
    const QString ruta = RutaDiario(docs.filePath(u"notas.txt"_s));
    QCOMPARE(QFileInfo(ruta).absolutePath(), QDir(m_estado->path()).filePath(u"lapsor"_s));
    QCOMPARE(QFileInfo(ruta).fileName(),
             ClaveDeDocumento(docs.filePath(u"notas.txt"_s)) + u".diario"_s);
    // Another spelling of the same document's path finds the same journal.
    QCOMPARE(RutaDiario(docs.filePath(u"sub/../notas.txt"_s)), ruta);
    // Two documents in one folder must not share a journal, or one would overwrite the other's
    // running timers.
    QVERIFY(RutaDiario(docs.filePath(u"otras.txt"_s)) != ruta);
}

void TestDiario::guardarCreaLaCarpetaYReemplazaEntero()
{
    const QString ruta = RutaDiario(u"/tmp/notas.txt"_s);
    // RutaDiario only works out the path. The folder must still be absent here for the first save
    // to prove that it makes it.
    QVERIFY(!QFileInfo::exists(QFileInfo(ruta).absolutePath()));
    Diario d = DosEnMarcha();
    QString error;
    QVERIFY2(GuardarDiario(ruta, d, &error), qPrintable(error));
    // The second journal is the shorter one, so anything left over from the first would show in
    // the byte comparison.
    d.Entradas.removeLast();
    QVERIFY2(GuardarDiario(ruta, d, &error), qPrintable(error));
    QCOMPARE(LeerArchivo(ruta), EscribirDiario(d));
    // Replaced through a temporary file that does not stay behind.
    QCOMPARE(QDir(QFileInfo(ruta).absolutePath())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(ruta).fileName()});

    // A state folder that cannot be made is an error with its reason.
    QFile bloqueo(QDir(m_estado->path()).filePath(u"bloqueo"_s));
    // A regular file stands where a folder would be needed, so the folders below it cannot be
    // made, whatever rights the test runs with.
    QVERIFY(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    // Cleared first, so that the text checked below can only come from the failed save.
    error.clear();
    QVERIFY(!GuardarDiario(bloqueo.fileName() + u"/lapsor/x.diario"_s, d, &error));
    QVERIFY(!error.isEmpty());
}

void TestDiario::apartarNoPisaOtroApartado()
{
    const QString ruta = RutaDiario(u"/tmp/notas.txt"_s);
    QString error;
    QStringList apartados;
    for (int i = 0; i < 2; ++i) {
        Diario d = DosEnMarcha();
        // The round's number travels in Documento and tells below which of the two journals a file
        // holds.
        d.Documento = QString::number(i);
        QVERIFY2(GuardarDiario(ruta, d, &error), qPrintable(error));
        const QString apartado = ApartarDiario(ruta);
        QVERIFY(!apartado.isEmpty());
        // Setting aside moves the file, which leaves the path free for the next save.
        QVERIFY(!QFileInfo::exists(ruta));
        QVERIFY2(apartado.endsWith(u".diario"_s) && apartado.contains(u"apartado"_s),
                 qPrintable(apartado));
        QCOMPARE(LeerDiario(LeerArchivo(apartado))->Documento, QString::number(i));
        apartados << apartado;
    }
    // Both came from the same path, so only different names show that the second did not replace
    // the first.
    QVERIFY(apartados[0] != apartados[1]);
}

QTEST_GUILESS_MAIN(TestDiario)
#include "tst_diariomarcha.moc"
