// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CeldaFila.h"
#include "widgets/list/cOwnerDrawnGrid.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The list's columns with one more, a note after the time, laid out as a new
// column would be: one value before Fin and one case below. Nothing else of
// the row's reading or writing is told about it.
namespace ConNota {
enum Id : int32_t { Estado = 1, Nombre, Tiempo, Nota, Fin };
inline constexpr int32_t Cuantas = Fin - 1;

struct Campos {
    bool EnMarcha = false;
    QStringView Nombre;
    QStringView Tiempo;
    QStringView Nota;
};

QStringView Celda(const Campos& c, Id col)
{
    switch (col) {
    case Estado:
        return c.EnMarcha ? MarcaFila::EnMarcha : MarcaFila::Parada;
    case Nombre:
        return c.Nombre;
    case Tiempo:
        return c.Tiempo;
    case Nota:
        return c.Nota;
    case Fin:
        break;
    }
    return {};
}

QString Componer(const Campos& c)
{
    return ComponerCeldas<Cuantas>([&c](int32_t col) { return Celda(c, Id(col)); });
}

using Disposicion = DisposicionFila<Nombre, Cuantas>;
} // namespace ConNota

} // namespace

class TestCeldaFila : public QObject {
    Q_OBJECT
private slots:
    void composedRowReadsBack_data();
    void composedRowReadsBack();
    void cellsOfAnyRowText_data();
    void cellsOfAnyRowText();
    void aNewColumnIsKeptApartFromNameAndTime();
};

void TestCeldaFila::composedRowReadsBack_data()
{
    QTest::addColumn<bool>("enMarcha");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("tiempo");
    QTest::addColumn<QString>("fila");
    QTest::addColumn<QString>("nombreLeido");
    QTest::newRow("stopped") << false << u"Pasta"_s << u"0:05:00"_s << u"\tPasta\t0:05:00"_s
                             << u"Pasta"_s;
    QTest::newRow("running") << true << u"Té"_s << u"-0:00:20"_s << u"2\tTé\t-0:00:20"_s << u"Té"_s;
    QTest::newRow("empty name") << false << QString() << u"0:00:00"_s << u"\t\t0:00:00"_s
                                << QString();
    QTest::newRow("blanks and colons kept")
        << true << u" a: b "_s << u"1:00:00"_s << u"2\t a: b \t1:00:00"_s << u" a: b "_s;
}

void TestCeldaFila::composedRowReadsBack()
{
    QFETCH(bool, enMarcha);
    QFETCH(QString, nombre);
    QFETCH(QString, tiempo);
    QFETCH(QString, fila);
    QFETCH(QString, nombreLeido);
    const QString compuesta = FilaLapsor::Componer({enMarcha, nombre, tiempo});
    QCOMPARE(compuesta, fila);
    const FilaLapsor::Celdas celdas = FilaLapsor::Leer(compuesta);
    QCOMPARE(FilaLapsor::EnMarcha(celdas[Columna::Estado]), enMarcha);
    QCOMPARE(celdas[Columna::Nombre], nombreLeido);
    QCOMPARE(celdas[Columna::Tiempo], tiempo);
}

void TestCeldaFila::cellsOfAnyRowText_data()
{
    QTest::addColumn<QString>("fila");
    QTest::addColumn<QString>("marca");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("tiempo");
    QTest::newRow("whole row") << u"2\tPasta\t0:05:00"_s << u"2"_s << u"Pasta"_s << u"0:05:00"_s;
    QTest::newRow("empty text") << QString() << QString() << QString() << QString();
    QTest::newRow("marker only") << u"2"_s << u"2"_s << QString() << QString();
    QTest::newRow("no time cell") << u"\tPasta"_s << QString() << u"Pasta"_s << QString();
    QTest::newRow("empty time after a TAB")
        << u"\tPasta\t"_s << QString() << u"Pasta"_s << QString();
    QTest::newRow("only TABs") << u"\t\t"_s << QString() << QString() << QString();
    QTest::newRow("blanks kept") << u" \t Pasta \t 1 "_s << u" "_s << u" Pasta "_s << u" 1 "_s;
}

void TestCeldaFila::cellsOfAnyRowText()
{
    QFETCH(QString, fila);
    QFETCH(QString, marca);
    QFETCH(QString, nombre);
    QFETCH(QString, tiempo);
    const FilaLapsor::Celdas celdas = FilaLapsor::Leer(fila);
    QCOMPARE(celdas[Columna::Estado], marca);
    QCOMPARE(celdas[Columna::Nombre], nombre);
    QCOMPARE(celdas[Columna::Tiempo], tiempo);
    // Read from either end, a cell is the one the walk from the start finds.
    for (int32_t c = 1; c <= Columna::Cuantas; ++c) {
        QCOMPARE(CeldaFila(fila, c), celdas[size_t(c)]);
        const TramoCelda t = TramoDeCelda(fila, c);
        const TramoCelda u = FilaLapsor::Tramo(fila, c);
        QCOMPARE(u.Inicio, t.Inicio);
        QCOMPARE(u.Largo, t.Largo);
        QCOMPARE(u.Existe, t.Existe);
    }
    QVERIFY(!TramoDeCelda(fila, 0).Existe);
    QVERIFY(!TramoDeCelda(fila, Columna::Cuantas + 2).Existe);
}

// A note column after the time: the name stays one cell, the time is found
// by its column, and the wake's write of the time leaves the note as it was.
void TestCeldaFila::aNewColumnIsKeptApartFromNameAndTime()
{
    const QString fila = ConNota::Componer({true, u"Pasta"_s, u"0:05:00"_s, u"al dente"_s});
    QCOMPARE(fila, u"2\tPasta\t0:05:00\tal dente"_s);
    const auto celdas = ConNota::Disposicion::Leer(fila);
    QCOMPARE(celdas[ConNota::Estado], MarcaFila::EnMarcha);
    QCOMPARE(celdas[ConNota::Nombre], u"Pasta"_s);
    QCOMPARE(celdas[ConNota::Tiempo], u"0:05:00"_s);
    QCOMPARE(celdas[ConNota::Nota], u"al dente"_s);

    cOwnerDrawnGrid grid;
    grid.setCellFinder(&ConNota::Disposicion::Tramo);
    grid.AddRow(fila);
    grid.UpdateCell(ConNota::Tiempo, 0, u"0:05:01");
    QCOMPARE(grid.ODL.List(0), u"2\tPasta\t0:05:01\tal dente"_s);
    grid.UpdateCell(ConNota::Tiempo, 0, u"10:00:00");
    QCOMPARE(grid.Cell(ConNota::Nota, 0), u"al dente"_s);
    QCOMPARE(grid.Cell(ConNota::Nombre, 0), u"Pasta"_s);
    QCOMPARE(grid.Cell(ConNota::Tiempo, 0), u"10:00:00"_s);
    // A name as long as the note, or with the note's text, changes nothing.
    grid.UpdateCell(ConNota::Nombre, 0, u"al dente");
    grid.UpdateCell(ConNota::Tiempo, 0, u"-0:00:01");
    QCOMPARE(grid.ODL.List(0), u"2\tal dente\t-0:00:01\tal dente"_s);
}

QTEST_MAIN(TestCeldaFila)
#include "tst_celdafila.moc"
