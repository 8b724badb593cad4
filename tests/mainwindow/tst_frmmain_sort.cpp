// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting the rows by a column with a double-click on its header.
#include "tests/mainwindow/VentanaPrueba.h"

#include "core/Tiempos.h"
#include "mainwindow/Parametros.h"
#include "platform/PictureBox.h"
#include "widgets/list/cLista.h"
#include "widgets/list/cOwnerDrawnGrid.h"

#include <QSignalSpy>

namespace {

// A double-click on the middle of a header panel (4 is the filler over the
// scroll bar).
void DobleClicCabecera(VentanaPrueba& v, int columna, Qt::MouseButton boton = Qt::LeftButton)
{
    // Panels are numbered from 1, so the loop adds width and gap of those before the wanted one:
    // for column 3, panels 1 and 2. That sum is the left edge of the panel.
    const CFlexBar& fb = v->Grid().FB;
    double x = 0;
    for (int i = 1; i < columna; ++i)
        x += fb.Panel(i).Width + fb.Panel(i).Gap;
    // Half its own width more lands in the middle of the panel, well away from the edges it shares
    // with its neighbours.
    x += fb.Panel(columna).Width / 2;
    VentanaPrueba::DobleClic(v->SuperficieCabecera(), boton,
                             QPoint(int(x), v->SuperficieCabecera()->height() / 2));
}

// Each name gets its place, counted from 1, as its seconds: {"c", "a"} gives "0:00:01 c" and
// "0:00:02 a". The times differ even where names repeat, so a test can tell which of two equal
// names moved.
QStringList Lineas(const QStringList& nombres)
{
    QStringList lineas;
    for (int i = 0; i < nombres.size(); ++i)
        lineas << QStringLiteral("0:00:%1 ").arg(i + 1, 2, 10, QLatin1Char('0')) + nombres[i];
    return lineas;
}

// A list long enough to be sorted on a thread of its own: names that sort
// the other way from the document's order ("n020009" first, "n000000" last).
QStringList ListaLarga()
{
    // Ten above the threshold, so that the list is still above it after a test deletes one row.
    const int n = kFilasOrdenEnHilo + 10;
    QStringList lineas;
    lineas.reserve(n);
    // The numbers are padded to six digits so that text order is also numeric order; without the
    // zeros "n10" would sort before "n9". The seconds start over every 60 rows, so many rows share
    // a time.
    for (int i = 0; i < n; ++i)
        lineas << QStringLiteral("0:00:%1 n%2")
                      .arg(i % 60, 2, 10, QLatin1Char('0'))
                      .arg(n - 1 - i, 6, 10, QLatin1Char('0'));
    return lineas;
}

// Whether the names stand in Spanish order, ascending or descending.
bool EnOrden(const QStringList& nombres, bool descendente)
{
    // Compares neighbours only, which is enough for the whole list. A list of one name or none
    // counts as ordered.
    for (qsizetype i = 1; i < nombres.size(); ++i) {
        const int c = cLista::CollateText(nombres[i - 1], nombres[i]);
        // Equal neighbours give 0 and pass in both directions, so this checks the order of the
        // names but not whether equal ones kept their places.
        if (descendente ? c < 0 : c > 0)
            return false;
    }
    return true;
}

} // namespace

// Most tests build a window from document lines, double-click a header or press a sort command,
// then read the rows back. What they hold fixed is that a timer keeps its slot, marker, time and
// selection wherever its row goes.
class TestOrden : public QObject {
    Q_OBJECT
private slots:
    // QSignalSpy keeps every signal argument as a QVariant, so the pointer type that PaintRow
    // carries as its first argument has to be known to the metatype system before a spy is set on
    // it.
    void initTestCase() { qRegisterMetaType<PictureBox*>(); }
    void ordenar_data();
    void ordenar();
    void claveDeTiempoDelLapsor();
    void seleccionSigueYSeVeUnSoloRepintado();
    void dobleClicQueNoOrdena_data();
    void dobleClicQueNoOrdena();
    void ordenarObtieneValor_data();
    void ordenarObtieneValor();
    void ordenarConUnaCuentaAtrasEnMarcha();
    void listaLargaSeOrdenaMientrasLaVentanaResponde();
    void listaLargaCambiadaAlOrdenarSeOrdenaDeNuevo();
};

// Columns: the document's lines, the rows to start first, the header to double-click, how many
// times, and the lines expected afterwards from top to bottom.
void TestOrden::ordenar_data()
{
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QList<int>>("corriendo");
    QTest::addColumn<int>("columna");
    QTest::addColumn<int>("veces");
    QTest::addColumn<QStringList>("filas");

    // The names stand as c, a, b with 1, 2 and 3 seconds, so ascending is cab[1], cab[2], cab[0].
    const QStringList cab = Lineas({QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
    QTest::newRow("name ascending")
        << cab << QList<int>{} << 2 << 1 << QStringList{cab[1], cab[2], cab[0]};
    QTest::newRow("name twice: descending")
        << cab << QList<int>{} << 2 << 2 << QStringList{cab[0], cab[2], cab[1]};
    const QStringList abc = Lineas({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // An ascending sort would change nothing here, so one double-click already gives the
    // descending order.
    QTest::newRow("already ascending: the first sorts descending")
        << abc << QList<int>{} << 2 << 1 << QStringList{abc[2], abc[1], abc[0]};
    const QStringList espanol =
        Lineas({QStringLiteral("avena"), QStringLiteral("árbol"), QStringLiteral("Zumo"),
                QStringLiteral("Ñame"), QStringLiteral("total"), QStringLiteral("Té")});
    // árbol, avena, Ñame, Té, total, Zumo. Comparing character codes instead would put the
    // capitals first and árbol behind total.
    const QStringList espanolAsc{espanol[1], espanol[0], espanol[3],
                                 espanol[5], espanol[4], espanol[2]};
    QTest::newRow("Spanish order: accents and case set aside, ñ after n")
        << espanol << QList<int>{} << 2 << 1 << espanolAsc;
    // No two of these names are equal, so descending is the exact reverse of ascending.
    QTest::newRow("Spanish order twice: descending")
        << espanol << QList<int>{} << 2 << 2 << QStringList(espanolAsc.rbegin(), espanolAsc.rend());
    const QStringList letras =
        Lineas({QStringLiteral("lapsor"), QStringLiteral("ábaco"), QStringLiteral("Zeta"),
                QStringLiteral("zorro"), QStringLiteral("Árbol"), QStringLiteral("nada"),
                QStringLiteral("ñu"), QStringLiteral("oso")});
    QTest::newRow("small letters beside capitals, accents beside their letter")
        << letras << QList<int>{} << 2 << 1
        << QStringList{letras[1], letras[4], letras[0], letras[5],
                       letras[6], letras[7], letras[2], letras[3]};
    // The accent weighs more than the case: te, Te, té, Té. With case first, té would come before
    // Te.
    const QStringList casi = Lineas(
        {QStringLiteral("Té"), QStringLiteral("te"), QStringLiteral("té"), QStringLiteral("Te")});
    QTest::newRow("same letters: unaccented first, then small before capital")
        << casi << QList<int>{} << 2 << 1 << QStringList{casi[1], casi[3], casi[2], casi[0]};
    const QStringList iguales = Lineas(
        {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")});
    QTest::newRow("equal names keep their order")
        << iguales << QList<int>{} << 2 << 1
        << QStringList{iguales[1], iguales[3], iguales[0], iguales[2]};
    // Starts from the ascending result, so this sort descends: b 1, b 3, a 2, a 4 by their
    // seconds. Simply reversing the rows would give b 3, b 1, a 4, a 2 and fail.
    QTest::newRow("equal names keep their order descending")
        << QStringList{iguales[1], iguales[3], iguales[0], iguales[2]} << QList<int>{} << 2 << 1
        << QStringList{iguales[0], iguales[2], iguales[1], iguales[3]};

    // The times are compared with their sign: 0:10:00, 0:05:00, 0:00:00 and last -0:01:00. Unlike
    // names, they begin with the largest.
    const QStringList tiempos{QStringLiteral("-0:01:00 c"), QStringLiteral("0:05:00 a"),
                              QStringLiteral("0:00:00 b"), QStringLiteral("0:10:00 d")};
    QTest::newRow("time: largest first")
        << tiempos << QList<int>{} << 3 << 1
        << QStringList{tiempos[3], tiempos[1], tiempos[2], tiempos[0]};
    QTest::newRow("time twice: smallest first")
        << tiempos << QList<int>{} << 3 << 2
        << QStringList{tiempos[0], tiempos[2], tiempos[1], tiempos[3]};

    // Rows 1 and 3 run. The first double-click brings them up as b, d and leaves a, c below; the
    // second swaps the two groups but keeps the order inside each.
    const QStringList cuatro = Lineas(
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    QTest::newRow("running first") << cuatro << QList<int>{1, 3} << 1 << 1
                                   << QStringList{cuatro[1], cuatro[3], cuatro[0], cuatro[2]};
    QTest::newRow("running twice: stopped first")
        << cuatro << QList<int>{1, 3} << 1 << 2
        << QStringList{cuatro[0], cuatro[2], cuatro[1], cuatro[3]};

    // With equal names both directions give the rows as they stand, so the document must not count
    // as modified.
    const QStringList dos{QStringLiteral("0:00:01 x"), QStringLiteral("0:00:02 x")};
    QTest::newRow("nothing to move either way") << dos << QList<int>{} << 2 << 1 << dos;
}

void TestOrden::ordenar()
{
    QFETCH(QStringList, lineas);
    QFETCH(QList<int>, corriendo);
    QFETCH(int, columna);
    QFETCH(int, veces);
    QFETCH(QStringList, filas);
    VentanaPrueba v(lineas);
    // The start command acts on the selected row, hence the selection before each press.
    for (int f : corriendo) {
        v.Seleccionar(f);
        v.Pulsar(Accion::IniciarParar);
    }
    v.Seleccionar(0);
    // The slot names the timer whatever row it is in, so it can be looked up again after the sort.
    const int32_t slot = v->Documento().Slot(0);
    // Running timers are what they were started at: the clock stands still.
    v->Guardar();
    // The flag has to be clear before the sort, or the check after it could not tell a change made
    // by the sort from an earlier one.
    QVERIFY(!v->Documento().Modificado());

    for (int i = 0; i < veces; ++i)
        DobleClicCabecera(v, columna);
    QCOMPARE(v.Filas(), filas);
    QCOMPARE(v->Documento().Slot(v.Seleccion()), slot);
    // A sort that leaves every row in place does not mark the document as modified; one that moves
    // rows does.
    QCOMPARE(v->Documento().Modificado(), filas != lineas);
    // Markers and slots travel with their rows.
    for (int i = 0; i < v->ListCount(); ++i) {
        // The cell's text must match the time of the timer now in that row; a sort that moved only
        // the cells or only the timers would fail here.
        QCOMPARE(v->Grid().Cell(Columna::Tiempo, i), TiempoATexto(v->Tiempos(i)));
        QCOMPARE(!v->Grid().Cell(Columna::Estado, i).isEmpty(),
                 v->Documento().LapsorDeFila(i).IsCounting());
    }
    QCOMPARE(v.Corriendo().size(), corriendo.size());
}

void TestOrden::claveDeTiempoDelLapsor()
{
    // Both show 0:00:01; the running one has counted half a second further.
    VentanaPrueba v({QStringLiteral("0:00:01 y"), QStringLiteral("0:00:01 x")});
    v.Seleccionar(1);
    v.Pulsar(Accion::IniciarParar);
    // x now stands at 1500 ms and y at 1000. Sorting by the shown text would find them equal and
    // leave y first; sorting by the time puts x on top.
    v.reloj.advance(500);
    DobleClicCabecera(v, 3);
    QCOMPARE(v.Filas(), (QStringList{QStringLiteral("0:00:01 x"), QStringLiteral("0:00:01 y")}));
    // x was selected in row 1 and is still selected in row 0.
    QCOMPARE(v.Seleccion(), 0);
}

void TestOrden::seleccionSigueYSeVeUnSoloRepintado()
{
    QStringList nombres{QStringLiteral("zz")};
    // Eleven names r00 to r10 after "zz" make 12 rows, with the selected one first in the document
    // and last once sorted.
    for (int i = 0; i < 11; ++i)
        nombres << QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'));
    VentanaPrueba v(Lineas(nombres));
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    cOwnerDrawnList& list = v->Grid().ODL;
    const int visibles = list.GetVisibleItems();
    // Some rows must be out of view, or the list would have no need to scroll to follow the
    // selection.
    QVERIFY(visibles < 12);
    QCOMPARE(v.Seleccion(), 0);
    // The spies are set once the window is exposed, so the rows of its first paint are not
    // counted.
    QSignalSpy filas(&list, &cOwnerDrawnList::PaintRow);
    QSignalSpy pulsaciones(v->SuperficieCabecera(), &PictureBox::MouseDown);
    QSignalSpy dobles(v->SuperficieCabecera(), &PictureBox::DblClick);

    DobleClicCabecera(v, 2);
    QCOMPARE(pulsaciones.size(), 1);
    QCOMPARE(dobles.size(), 1);
    QCOMPARE(v.Nombres().last(), QStringLiteral("zz"));
    QCOMPARE(v.Seleccion(), 11);
    // Scrolled just far enough for row 11 to be the lowest in view: with 7 rows visible, the top
    // one is row 5.
    QCOMPARE(list.TopIndex(), 12 - visibles);
    // Eleven swaps, drawn once at the end: one row slot each.
    QCOMPARE(filas.size(), visibles);
    QList<int32_t> pintadas;
    // Argument 4 of PaintRow is the row and argument 5 tells whether it is drawn as selected. The
    // rows must come from top to bottom, each once.
    for (const QList<QVariant>& f : filas)
        pintadas << f.at(4).toInt();
    for (int i = 0; i < visibles; ++i)
        QCOMPARE(pintadas[i], 12 - visibles + i);
    QVERIFY(list.Updatable());
    // The surface shows the result: the selected row is drawn highlighted.
    QVERIFY(filas.last().at(5).toBool());
}

void TestOrden::dobleClicQueNoOrdena_data()
{
    QTest::addColumn<int>("columna");
    QTest::addColumn<Qt::MouseButton>("boton");
    QTest::newRow("right button on the name") << 2 << Qt::RightButton;
    QTest::newRow("middle button on the time") << 3 << Qt::MiddleButton;
    QTest::newRow("the filler over the scroll bar") << 4 << Qt::LeftButton;
}

void TestOrden::dobleClicQueNoOrdena()
{
    QFETCH(int, columna);
    QFETCH(Qt::MouseButton, boton);
    // Out of order by name and by time alike, so a sort on either column would show: a, b, c by
    // name, or 9, 1 and -5 seconds by time.
    const QStringList lineas{QStringLiteral("0:00:01 c"), QStringLiteral("-0:00:05 a"),
                             QStringLiteral("0:00:09 b")};
    VentanaPrueba v(lineas);
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    QSignalSpy filas(&v->Grid().ODL, &cOwnerDrawnList::PaintRow);
    DobleClicCabecera(v, columna, boton);
    QCOMPARE(v.Filas(), lineas);
    QVERIFY(!v->Documento().Modificado());
    // A double-click that does not sort must not even redraw a row.
    QCOMPARE(filas.size(), 0);
    // The same place with the left button sorts (the filler never does).
    DobleClicCabecera(v, columna);
    QCOMPARE(v.Filas() != lineas, columna != 4);
}

// Columns: the row, the column asked for, and the expected sort key. An invalid QVariant stands
// for a column that has no key.
void TestOrden::ordenarObtieneValor_data()
{
    QTest::addColumn<int>("fila");
    QTest::addColumn<int>("metodo");
    QTest::addColumn<QVariant>("valor");
    // A running timer gives 0 and a stopped one 1, so ascending order puts the running ones first.
    QTest::newRow("running marker, running") << 0 << 1 << QVariant(0);
    QTest::newRow("running marker, stopped") << 1 << 1 << QVariant(1);
    QTest::newRow("name") << 1 << 2 << QVariant(QStringLiteral("Té verde"));
    // 1000 ms from the document plus the 250 counted since the start; the key is in milliseconds,
    // finer than the shown text.
    QTest::newRow("time of the running timer") << 0 << 3 << QVariant(1250);
    QTest::newRow("time of a countdown") << 1 << 3 << QVariant(-300000);
    QTest::newRow("no such column") << 0 << 4 << QVariant();
    QTest::newRow("column 0") << 0 << 0 << QVariant();
}

void TestOrden::ordenarObtieneValor()
{
    QFETCH(int, fila);
    QFETCH(int, metodo);
    QFETCH(QVariant, valor);
    VentanaPrueba v({QStringLiteral("0:00:01 a"), QStringLiteral("-0:05:00 Té verde")});
    v.Pulsar(Accion::IniciarParar);
    v.reloj.advance(250);
    const QVariant hay = v->OrdenarObtieneValor(fila, int16_t(metodo));
    // Validity is compared on its own, as an invalid QVariant and an empty string have the same
    // text. The values are then compared as text, so the integer type inside does not matter.
    QCOMPARE(hay.isValid(), valor.isValid());
    if (valor.isValid())
        QCOMPARE(hay.toString(), valor.toString());
}

void TestOrden::ordenarConUnaCuentaAtrasEnMarcha()
{
    VentanaPrueba v(
        {QStringLiteral("-0:00:02 z"), QStringLiteral("0:00:05 a"), QStringLiteral("-0:00:01 m")});
    v.Pulsar(Accion::IniciarParar);
    const int32_t slot = v->Documento().Slot(0);
    // From -2000 ms this leaves -500, still shown as -0:00:01: the text of a countdown reaches
    // 0:00:00 only at its zero.
    v.reloj.advance(1500);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("-0:00:01"));

    DobleClicCabecera(v, 2);
    QCOMPARE(v.Nombres(),
             (QStringList{QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("z")}));
    // The running row took its timer, its marker and the selection along,
    // and went on counting from where it stood.
    QCOMPARE(v->Documento().Slot(2), slot);
    QCOMPARE(v.Seleccion(), 2);
    QCOMPARE(v.Corriendo(), QList<int>{2});
    QCOMPARE(v->Tiempos(2), -500);
    QCOMPARE(v->TextoTiempo(), QStringLiteral("-0:00:01"));

    // Its zero comes at its instant, once, naming it; the stopped countdown
    // that took its place does not ring.
    QVERIFY(v->ProximoDespertar().has_value());
    // The remaining 500 ms bring z exactly to zero, in row 2 where the sort has put it.
    v.reloj.advance(500);
    v->tmrLapsors_Timer();
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v.dialogos.Notificaciones.first().Msg, MensajeFinal(QStringLiteral("z")));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 2), QStringLiteral("0:00:00"));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 1), QStringLiteral("-0:00:01"));
    // Long enough for m to have passed its zero had it been running, and for z to ring again had
    // it not been stopped.
    v.reloj.advance(3000);
    v->tmrLapsors_Timer();
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
}

void TestOrden::listaLargaSeOrdenaMientrasLaVentanaResponde()
{
    const QStringList lineas = ListaLarga();
    VentanaPrueba v(lineas);
    v.Seleccionar(5);
    const int32_t slot = v->Documento().Slot(5);
    v.Pulsar(Accion::OrdenarPorNombre);
    // Worked out on its own thread: nothing has moved yet, and the window
    // answers a key at once.
    QVERIFY(v->OrdenEnCurso());
    QCOMPARE(v.Filas().first(), lineas.first());
    v.Pulsar(Accion::FilaSiguiente);
    QCOMPARE(v.Seleccion(), 6);
    QCOMPARE(v->TextoTiempo(), QStringLiteral("0:00:06"));
    // The wait runs the event loop, which lets the finished order reach the window; it fails after
    // 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!v->OrdenEnCurso(), 20000);

    // Applied as one step: ascending, the selected timer still selected.
    QVERIFY(v->Documento().Modificado());
    const QStringList asc = v.Nombres();
    QVERIFY(EnOrden(asc, false));
    QCOMPARE(asc.first(), QStringLiteral("n000000"));
    QCOMPARE(v.Filas().first(), lineas.last());
    // The list is exactly reversed, so row 6 ends at n - 1 - 6, which is ListCount() - 7.
    QCOMPARE(v->Documento().Slot(v.Seleccion()), v->Documento().Slot(v->ListCount() - 7));
    // The slot was read from row 5, but the key press moved the selection to row 6, whose slot is
    // the next one.
    QCOMPARE(v->Documento().FilaDeSlot(slot + 1), v.Seleccion());
    // Takes a sample of the rows, far enough apart to reach through the whole list.
    for (int i = 0; i < v->ListCount(); i += 997)
        QCOMPARE(v->Grid().Cell(Columna::Tiempo, i), TiempoATexto(v->Tiempos(i)));

    // Two presses while one sort runs: each sorts the rows as the one before
    // left them, the second reversing the first.
    v.Pulsar(Accion::OrdenarPorTiempo);
    // The first name sort finds the rows in time order and sorts ascending; the second finds them
    // ascending and so descends.
    v.Pulsar(Accion::OrdenarPorNombre);
    v.Pulsar(Accion::OrdenarPorNombre);
    QTRY_VERIFY_WITH_TIMEOUT(!v->OrdenEnCurso(), 20000);
    QVERIFY(EnOrden(v.Nombres(), true));
    QCOMPARE(v.Nombres().first(), asc.last());
}

void TestOrden::listaLargaCambiadaAlOrdenarSeOrdenaDeNuevo()
{
    VentanaPrueba v(ListaLarga());
    v.Seleccionar(v->ListCount() - 1); // "n000000", first once sorted
    v.Pulsar(Accion::OrdenarPorNombre);
    QVERIFY(v->OrdenEnCurso());
    // Renamed before the order is known: the order found for the old name
    // is not the rows' any more.
    v.dialogos.AlEditar = [](QString& nombre, int32_t&) {
        nombre = QStringLiteral("zz último");
        return true;
    };
    v->Comando(QStringLiteral("editar"), {});
    // The new name shows at once, while the sort is still being worked out.
    QCOMPARE(v->Grid().Cell(Columna::Nombre, v->ListCount() - 1), QStringLiteral("zz último"));
    QTRY_VERIFY_WITH_TIMEOUT(!v->OrdenEnCurso(), 20000);
    const QStringList nombres = v.Nombres();
    QVERIFY(EnOrden(nombres, false));
    QCOMPARE(nombres.last(), QStringLiteral("zz último"));
    // Under its old name this timer would have gone to row 0; under the new one it stays last,
    // with the selection.
    QCOMPARE(v.Seleccion(), v->ListCount() - 1);

    // A row removed meanwhile: sorted again without it.
    v.Seleccionar(0);
    v.Pulsar(Accion::OrdenarPorNombre);
    // The answer has to be ready before the command, which asks for confirmation.
    v.dialogos.Respuestas = {Respuesta::Si};
    v->Comando(QStringLiteral("borrar"), {});
    QTRY_VERIFY_WITH_TIMEOUT(!v->OrdenEnCurso(), 20000);
    QCOMPARE(v->ListCount(), kFilasOrdenEnHilo + 9);
    // The rows stood ascending from the first half of the test, so this sort descends, and the one
    // repeated after the deletion keeps that direction.
    QVERIFY(EnOrden(v.Nombres(), true));
    QCOMPARE(v.Nombres().first(), QStringLiteral("zz último"));
}

QTEST_MAIN(TestOrden)
#include "tst_frmmain_sort.moc"
