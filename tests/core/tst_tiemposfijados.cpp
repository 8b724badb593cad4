// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TiemposFijados.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using Fijados = QList<TiempoFijadoEnArchivo>;

// Rows of a document, "time name", and the slot each is shown with.
struct Documento {
    QStringList tiempos;
    QStringList nombres;
    // The three lists run in parallel: index i in each is the same row, so they must always grow
    // together.
    QList<int32_t> slotDeFila;

    // Slots are handed out in sequence from primerSlot: three rows with primerSlot 100 get slots
    // 100, 101 and 102, while by default row 0 gets slot 1.
    explicit Documento(const QStringList& filas, int32_t primerSlot = 1)
    {
        for (const QString& f : filas) {
            // Only the first blank splits the row, so a name keeps its own blanks: "0:00:00 Pasta
            // " gives the name "Pasta  " with both at the end.
            const qsizetype p = f.indexOf(u' ');
            tiempos << f.left(p);
            nombres << f.mid(p + 1);
            slotDeFila << primerSlot++;
        }
    }
    int32_t Filas() const { return int32_t(tiempos.size()); }
    TiemposFijados::LectorFilas Lector() const
    {
        // The lambda holds a pointer to this Documento, not a copy of its rows, so the object must
        // outlive the reader it hands out.
        return [this](int32_t i) {
            return TiemposFijados::Fila{slotDeFila[i], tiempos[i], nombres[i]};
        };
    }
    // The same rows as Lector() but without the slot: matching has to work from text and position
    // alone, since slots change between openings.
    std::function<FilaParaFijar(int32_t)> Vista() const
    {
        return [this](int32_t i) { return FilaParaFijar{tiempos[i], nombres[i]}; };
    }
};

// A file that can't be opened gives the same empty bytes as an empty file. LeerTiemposFijados must
// refuse those, so a comparison with an expected list fails instead of passing by accident.
QByteArray LeerArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void EscribirArchivo(const QString& ruta, const QByteArray& bytes)
{
    // The side file's folder may not exist yet, and opening a file for writing does not create it.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    // A failed QVERIFY returns from this helper only; the calling test goes on, though it is
    // already marked as failed.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestTiemposFijados : public QObject {
    Q_OBJECT
    QTemporaryDir m_estado;
    // The tests never write this document. Its path is what the side file's path is derived from,
    // and its rows come from a Documento.
    QString m_documento;

private slots:
    void initTestCase();
    void init();

    void escritoSeLeeIgual();
    void loQueNoSeLee_data();
    void loQueNoSeLee();
    void emparejar_data();
    void emparejar();
    void laPrimeraMarchaTrasFijarloToma();
    void guardarYCargar();
    void guardarSoloLasCuentasAtrasDeLasFilasQueQuedan();
    void sinArchivoODanadoNadaQueReiniciar_data();
    void sinArchivoODanadoNadaQueReiniciar();
};

void TestTiemposFijados::initTestCase()
{
    QVERIFY(m_estado.isValid());
    // Set before any test runs, so that the side files land in the temporary folder and not in the
    // user's own state folder.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_estado.path()));
}

void TestTiemposFijados::init()
{
    // A document of its own per test: its side file is a new one.
    m_documento = m_estado.filePath(QString::fromLatin1(QTest::currentTestFunction()) +
                                    QString::fromLatin1(QTest::currentDataTag()) + u".txt"_s);
    QFile::remove(RutaTiemposFijados(m_documento));
}

void TestTiemposFijados::escritoSeLeeIgual()
{
    // The rows are out of order on purpose (0, 7, 2, 3), so the order must survive too. The rest
    // are edge values: blanks around a name, non-ASCII text, the lowest int32_t and an empty name.
    const Fijados fijados{
        {0, u"0:00:00"_s, u"Pasta"_s, -600000},
        {7, u"-0:02:13"_s, u"  té  con «$» y ñ "_s, -180000},
        {2, u"-596:31:24"_s, u"x"_s, std::numeric_limits<int32_t>::min()},
        {3, u"0:00:00"_s, QString(), -1},
    };
    const QByteArray bytes = EscribirTiemposFijados(fijados);
    QVERIFY(bytes.startsWith("Lapsor tiempos fijados 1\n"));
    QCOMPARE(LeerTiemposFijados(bytes), std::optional(fijados));
    // An empty list must read back as a list with nothing in it, which is not the same as nullopt,
    // the answer for bytes that can't be read.
    QCOMPARE(LeerTiemposFijados(EscribirTiemposFijados({})), std::optional(Fijados{}));
    // A TAB or a line break in a name would split the line: they are blanks.
    const std::optional<Fijados> raro =
        LeerTiemposFijados(EscribirTiemposFijados({{1, u"0:00:00"_s, u"a\tb\nc"_s, -5000}}));
    // This has to pass before the next line looks inside the optional; on failure QVERIFY leaves
    // the test here.
    QVERIFY(raro);
    QCOMPARE(raro->first().Nombre, u"a b c"_s);
}

void TestTiemposFijados::loQueNoSeLee_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another header") << QByteArray("Lapsor diario 1\n");
    QTest::newRow("a newer version") << QByteArray("Lapsor tiempos fijados 2\n");
    // A line has four fields parted by TABs: row, set time, the time shown in the document, name.
    // Here the name and its TAB are missing.
    QTest::newRow("a field missing") << QByteArray("Lapsor tiempos fijados 1\n0\t-5000\t0:00:00\n");
    QTest::newRow("a row that is no number")
        << QByteArray("Lapsor tiempos fijados 1\nx\t-5000\t0:00:00\tPasta\n");
    QTest::newRow("a row before the first")
        << QByteArray("Lapsor tiempos fijados 1\n-1\t-5000\t0:00:00\tPasta\n");
    // One below the lowest int32_t, -2147483648, which escritoSeLeeIgual requires to be accepted.
    QTest::newRow("a time out of range")
        << QByteArray("Lapsor tiempos fijados 1\n0\t-2147483649\t0:00:00\tPasta\n");
    // The first line is whole and valid, yet the result must be nullopt: one bad line refuses the
    // whole file, with no partial list.
    QTest::newRow("cut in the middle of a line")
        << QByteArray("Lapsor tiempos fijados 1\n0\t-5000\t0:00:00\tPasta\n1\t-50");
}

void TestTiemposFijados::loQueNoSeLee()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(LeerTiemposFijados(bytes), std::nullopt);
}

void TestTiemposFijados::emparejar_data()
{
    QTest::addColumn<QStringList>("guardadas"); // the rows the side file was written for
    QTest::addColumn<QList<int>>("cuales");     // the rows of those with a set time
    QTest::addColumn<QStringList>("abiertas");  // the document as opened
    // One entry for each of cuales, in the same order: the row of abiertas it was matched to, or
    // -1 when there is none.
    QTest::addColumn<QList<int>>("halladas");
    const QStringList tres{u"0:00:00 Pasta"_s, u"0:01:00 trabajo"_s, u"0:00:00 Horno"_s};
    QTest::newRow("the same document") << tres << QList<int>{0, 2} << tres << QList<int>{0, 2};
    QTest::newRow("rows moved by hand")
        << tres << QList<int>{0, 2}
        << QStringList{u"0:00:00 Horno"_s, u"0:01:00 trabajo"_s, u"0:00:00 Pasta"_s}
        << QList<int>{2, 0};
    // Each row moves down by one, 0 to 1 and 2 to 3, so the saved position alone would give the
    // wrong timer.
    QTest::newRow("a row added above") << tres << QList<int>{0, 2}
                                       << QStringList{u"0:00:00 nueva"_s, u"0:00:00 Pasta"_s,
                                                      u"0:01:00 trabajo"_s, u"0:00:00 Horno"_s}
                                       << QList<int>{1, 3};
    QTest::newRow("a row deleted")
        << tres << QList<int>{0, 2} << QStringList{u"0:01:00 trabajo"_s, u"0:00:00 Horno"_s}
        << QList<int>{-1, 1};
    QTest::newRow("renamed by hand: another timer")
        << tres << QList<int>{0, 2}
        << QStringList{u"0:00:00 Pasta"_s, u"0:01:00 trabajo"_s, u"0:00:00 Asado"_s}
        << QList<int>{0, -1};
    // The time shown is part of the match: Pasta went from 0:00:00 to -0:05:00, so its old set
    // time no longer applies.
    QTest::newRow("given another time by hand: set anew")
        << tres << QList<int>{0, 2}
        << QStringList{u"-0:05:00 Pasta"_s, u"0:01:00 trabajo"_s, u"0:00:00 Horno"_s}
        << QList<int>{-1, 2};
    const QStringList iguales{u"0:00:00 Té"_s, u"0:00:00 Té"_s, u"0:00:00 Té"_s};
    // Taking the first free row in turn would give 0 and 1; the saved positions 2 and 1 must win
    // instead.
    QTest::newRow("same name and time: each its own row, its own place first")
        << iguales << QList<int>{2, 1} << iguales << QList<int>{2, 1};
    // Entries 0 and 1 take their own places; the third finds both rows already used and gets -1.
    QTest::newRow("same name and time, one gone: never one row for two")
        << iguales << QList<int>{0, 1, 2} << QStringList{u"0:00:00 Té"_s, u"0:00:00 Té"_s}
        << QList<int>{0, 1, -1};
    QTest::newRow("blanks at the end of a name are lost in the file")
        << QStringList{u"0:00:00 Pasta  "_s} << QList<int>{0} << QStringList{u"0:00:00 Pasta"_s}
        << QList<int>{0};
    QTest::newRow("an empty document") << tres << QList<int>{1} << QStringList{} << QList<int>{-1};
}

void TestTiemposFijados::emparejar()
{
    QFETCH(QStringList, guardadas);
    QFETCH(QList<int>, cuales);
    QFETCH(QStringList, abiertas);
    QFETCH(QList<int>, halladas);
    const Documento antes(guardadas);
    Fijados fijados;
    for (int fila : cuales)
        fijados.append({fila, antes.tiempos[fila], antes.nombres[fila], -1000 * (fila + 1)});
    const Documento despues(abiertas);
    const QList<int32_t> r = EmparejarTiemposFijados(fijados, despues.Filas(), despues.Vista());
    QCOMPARE(QList<int>(r.begin(), r.end()), halladas);
}

void TestTiemposFijados::laPrimeraMarchaTrasFijarloToma()
{
    TiemposFijados t;
    QCOMPARE(t.Fijado(1), std::nullopt);
    t.AlIniciar(1, -5000); // the first start after the time was set
    t.AlIniciar(1, -2000); // resumed after a pause
    // Only the first start counts: neither -2000 nor 0 may replace the -5000 that is already held.
    t.AlIniciar(1, 0);     // restarted after the finish
    QCOMPARE(t.Fijado(1), std::optional<int32_t>(-5000));
    t.Olvidar(1); // the user set another time
    QCOMPARE(t.Fijado(1), std::nullopt);
    t.AlIniciar(1, -8000);
    QCOMPARE(t.Fijado(1), std::optional<int32_t>(-8000));
    t.AlIniciar(0, -1000); // slot 0 is no timer
    QCOMPARE(t.Fijado(0), std::nullopt);
    t.Vaciar();
    QCOMPARE(t.Fijado(1), std::nullopt);
}

void TestTiemposFijados::guardarYCargar()
{
    Documento doc({u"0:00:00 Pasta"_s, u"0:01:00 trabajo"_s, u"-0:00:42 Horno"_s});
    TiemposFijados t;
    // Slots 1 and 3 are rows 0 and 2; row 1 never gets a set time and must stay without one.
    t.AlIniciar(1, -600000);
    t.AlIniciar(3, -120000);
    QString error;
    QVERIFY2(t.Guardar(m_documento, doc.Filas(), doc.Lector(), &error), qPrintable(error));
    const QString ruta = RutaTiemposFijados(m_documento);
    QVERIFY(ruta.startsWith(m_estado.path() + u"/lapsor/"_s));
    QVERIFY(ruta.endsWith(u".fijados"_s));
    // The file holds row indices, not slots: slot 3 is written as row 2, together with the row's
    // time and name for matching later.
    QCOMPARE(LeerTiemposFijados(LeerArchivo(ruta)),
             std::optional(Fijados{{0, u"0:00:00"_s, u"Pasta"_s, -600000},
                                   {2, u"-0:00:42"_s, u"Horno"_s, -120000}}));

    // Reopened: the rows have new slots; each finds its set time again.
    const Documento abierto({u"0:00:00 Pasta"_s, u"0:01:00 trabajo"_s, u"-0:00:42 Horno"_s}, 100);
    // A fresh object, so whatever Fijado() returns below can only have come from the side file.
    TiemposFijados otra;
    otra.Cargar(m_documento, abierto.Filas(), abierto.Lector());
    QCOMPARE(otra.Fijado(100), std::optional<int32_t>(-600000));
    QCOMPARE(otra.Fijado(101), std::nullopt);
    QCOMPARE(otra.Fijado(102), std::optional<int32_t>(-120000));
    // The same again is nothing new to write.
    QVERIFY(otra.Guardar(m_documento, abierto.Filas(), abierto.Lector(), &error));
    QCOMPARE(LeerTiemposFijados(LeerArchivo(ruta))->size(), 2);
}

void TestTiemposFijados::guardarSoloLasCuentasAtrasDeLasFilasQueQuedan()
{
    Documento doc({u"0:00:00 Pasta"_s, u"0:01:00 trabajo"_s});
    TiemposFijados t;
    t.AlIniciar(1, -600000);
    t.AlIniciar(2, 60000); // a stopwatch: nothing to restart
    t.AlIniciar(9, -5000); // a timer deleted since
    QString error;
    QVERIFY(t.Guardar(m_documento, doc.Filas(), doc.Lector(), &error));
    const QString ruta = RutaTiemposFijados(m_documento);
    QCOMPARE(LeerTiemposFijados(LeerArchivo(ruta)),
             std::optional(Fijados{{0, u"0:00:00"_s, u"Pasta"_s, -600000}}));
    // Saving also drops slots that no row has any more. Slot 2 still has its row, so its 60000
    // stays in memory although it isn't written.
    QCOMPARE(t.Fijado(9), std::nullopt);
    QCOMPARE(t.Fijado(2), std::optional<int32_t>(60000));

    // No countdown left with a set time: no file left behind.
    t.Olvidar(1);
    QVERIFY(t.Guardar(m_documento, doc.Filas(), doc.Lector(), &error));
    QVERIFY(!QFile::exists(ruta));
}

void TestTiemposFijados::sinArchivoODanadoNadaQueReiniciar_data()
{
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no side file (a document from another machine)") << u"ninguno"_s
                                                                     << QByteArray();
    // The length, 20, is given because the text contains a zero byte; without it the array would
    // end there and lose the last two bytes.
    QTest::newRow("a damaged side file") << u"archivo"_s << QByteArray("Lapsor tiempos fij\0\xff", 20);
    // The header is followed by 4 << 20, or 4194304, bytes with no line break, far more than a
    // document of one row needs.
    QTest::newRow("larger than the document could need")
        << u"archivo"_s << QByteArray("Lapsor tiempos fijados 1\r\n") + QByteArray(4 << 20, 'x');
    // Neither blocks the opening nor is read without end.
    QTest::newRow("a FIFO") << u"fifo"_s << QByteArray();
    QTest::newRow("a link to /dev/zero") << u"cero"_s << QByteArray();
}

void TestTiemposFijados::sinArchivoODanadoNadaQueReiniciar()
{
    QFETCH(QString, forma);
    QFETCH(QByteArray, bytes);
    const QString ruta = RutaTiemposFijados(m_documento);
    // Neither mkfifo nor QFile::link creates missing folders, so the folder is made first for
    // every form.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    if (forma == u"archivo"_s)
        EscribirArchivo(ruta, bytes);
    else if (forma == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
    else if (forma == u"cero"_s)
        QVERIFY(QFile::link(u"/dev/zero"_s, ruta));
    Documento doc({u"0:00:00 Pasta"_s});
    TiemposFijados t;
    t.Cargar(m_documento, doc.Filas(), doc.Lector());
    QCOMPARE(t.Fijado(1), std::nullopt);
    // What is set from now on is kept, over whatever was there.
    t.AlIniciar(1, -30000);
    QString error;
    QVERIFY2(t.Guardar(m_documento, doc.Filas(), doc.Lector(), &error), qPrintable(error));
    QFileInfo escrito(ruta);
    // isFile() follows links, so isSymLink() is checked as well: the save must replace what was
    // there, not write through it. It also comes before LeerArchivo, which would block on opening
    // a FIFO that has no writer.
    QVERIFY(escrito.isFile() && !escrito.isSymLink());
    QCOMPARE(LeerTiemposFijados(LeerArchivo(ruta)),
             std::optional(Fijados{{0, u"0:00:00"_s, u"Pasta"_s, -30000}}));
}

// Runs with a QCoreApplication only, so the tests need no display.
QTEST_GUILESS_MAIN(TestTiemposFijados)
#include "tst_tiemposfijados.moc"
