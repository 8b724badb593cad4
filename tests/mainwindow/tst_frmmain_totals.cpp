// SPDX-License-Identifier: GPL-3.0-or-later
// The total of all timers, kept in the timer named "Total".
#include "tests/mainwindow/VentanaPrueba.h"

#include "widgets/list/cOwnerDrawnGrid.h"

#include <limits>

namespace {

// Loads a test window with given timers, asks for the total and checks the row that results: its
// place, its time, the selection and the document's modified flag. Totalizar triggers the menu
// action and then drains the queue, so the checks that follow see the finished command. totalNuevo
// runs from a table of lists that have no "Total" row yet; the other tests cover an empty list, an
// existing total, running timers and scrolling. Times are in milliseconds, and running timers move
// on when a test advances reloj.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// One millisecond further from zero than kMax, and enough to change the text: times below zero
// round away from it, so this one reads -596:31:24 while kMax reads 596:31:23.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// "Calcular total" chosen in the organiser menu, and the queue drained.
void Totalizar(VentanaPrueba& v)
{
    v.Item(Accion::Total, &FilaAccion::Organizar)->trigger();
    v.Drenar();
}

} // namespace

class TestTotales : public QObject {
    Q_OBJECT
private slots:
    void totalNuevo_data();
    void totalNuevo();
    void listaVaciaTotalArriba();
    void totalExistenteSeActualizaEnSuSitio();
    void dosFilasTotalSoloLaDeAbajo();
    void totalQueCorreSigueCorriendo();
    void corriendoCuentaSuValorExacto();
    void totalNuevoSeHaceVisible();
};

void TestTotales::totalNuevo_data()
{
    // nombres and tiempos run in parallel, one entry per timer. filas is the whole list
    // afterwards, fila the new row's index in it and suma its time. Each row below must give its
    // values in this order.
    QTest::addColumn<QStringList>("nombres");
    QTest::addColumn<QList<int32_t>>("tiempos");
    QTest::addColumn<QStringList>("filas");
    QTest::addColumn<int>("fila");
    QTest::addColumn<int32_t>("suma");
    // The new row goes right under the last row that does not read 0:00:00. Here that is B, so
    // Total takes index 2 and pushes C down; 600000 - 240000 + 0 = 360000, six minutes.
    QTest::newRow("lands between B and C")
        << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}
        << QList<int32_t>{600000, -240000, 0}
        << QStringList{QStringLiteral("0:10:00 A"), QStringLiteral("-0:04:00 B"),
                       QStringLiteral("0:06:00 Total"), QStringLiteral("0:00:00 C")}
        << 2 << 360000;
    QTest::newRow("all at zero: the top")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int32_t>{0, 0}
        << QStringList{QStringLiteral("0:00:00 Total"), QStringLiteral("0:00:00 a"),
                       QStringLiteral("0:00:00 b")}
        << 0 << 0;
    // b and c read 0:00:00, so the total stops under a, yet their milliseconds count: 5000 + 999 +
    // 1 = 6000. Adding the displayed times would give only 0:00:05.
    QTest::newRow("under a second counts as zero")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
        << QList<int32_t>{5000, 999, 1}
        << QStringList{QStringLiteral("0:00:05 a"), QStringLiteral("0:00:06 Total"),
                       QStringLiteral("0:00:00 b"), QStringLiteral("0:00:00 c")}
        << 1 << 6000;
    // What the row reads decides, not how far it is from zero.
    QTest::newRow("a countdown in its last second reads -0:00:01: it stops it")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
        << QList<int32_t>{5000, 0, -999}
        << QStringList{QStringLiteral("0:00:05 a"), QStringLiteral("0:00:00 b"),
                       QStringLiteral("-0:00:01 c"), QStringLiteral("0:00:04 Total")}
        << 3 << 4001;
    QTest::newRow("half a second below zero at the top: it stays above")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int32_t>{-500, 0}
        << QStringList{QStringLiteral("-0:00:01 a"), QStringLiteral("-0:00:01 Total"),
                       QStringLiteral("0:00:00 b")}
        << 1 << -500;
    QTest::newRow("a second at the bottom stops it")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int32_t>{0, -1000}
        << QStringList{QStringLiteral("0:00:00 a"), QStringLiteral("-0:00:01 b"),
                       QStringLiteral("-0:00:01 Total")}
        << 2 << -1000;
    // The name is matched with its case, so "total" is an ordinary timer: it is counted, 60000 +
    // 120000 = 180000, and a new "Total" row appears instead of row 0 being overwritten.
    QTest::newRow("lower case total is summed")
        << QStringList{QStringLiteral("total"), QStringLiteral("x")}
        << QList<int32_t>{60000, 120000}
        << QStringList{QStringLiteral("0:01:00 total"), QStringLiteral("0:02:00 x"),
                       QStringLiteral("0:03:00 Total")}
        << 2 << 180000;
    // The sum is that of the real times, brought into range once: a later
    // row cannot pull a saturated sum back.
    QTest::newRow("saturates at the top")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
        << QList<int32_t>{2147483000, 2147483000, -5000}
        << QStringList{QStringLiteral("596:31:23 a"), QStringLiteral("596:31:23 b"),
                       QStringLiteral("-0:00:05 c"), QStringLiteral("596:31:23 Total")}
        << 3 << kMax;
    // The true sum is -4294961000, which becomes kMin. Clamping after each row would reach kMin at
    // b and then add 5000, ending at -2147478648.
    QTest::newRow("saturates at the bottom")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
        << QList<int32_t>{-2147483000, -2147483000, 5000}
        << QStringList{QStringLiteral("-596:31:23 a"), QStringLiteral("-596:31:23 b"),
                       QStringLiteral("0:00:05 c"), QStringLiteral("-596:31:24 Total")}
        << 3 << kMin;
    // The sum passes 4294966000, too big for 32 bits, before c brings it back to 2147483000.
    // Clamping on the way would leave 2147483647 - 2147483000 = 647.
    QTest::newRow("back in range")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
        << QList<int32_t>{2147483000, 2147483000, -2147483000}
        << QStringList{QStringLiteral("596:31:23 a"), QStringLiteral("596:31:23 b"),
                       QStringLiteral("-596:31:23 c"), QStringLiteral("596:31:23 Total")}
        << 3 << 2147483000;
}

void TestTotales::totalNuevo()
{
    QFETCH(QStringList, nombres);
    QFETCH(QList<int32_t>, tiempos);
    QFETCH(QStringList, filas);
    QFETCH(int, fila);
    QFETCH(int32_t, suma);
    QStringList lineas;
    for (const QString& n : nombres)
        lineas << QStringLiteral("0:00:00 ") + n;
    VentanaPrueba v(lineas);
    // The lines above load every timer at zero; the times are set here because a value such as 999
    // or -500 has no whole-second text.
    for (int i = 0; i < tiempos.size(); ++i)
        v->setTiempos(i, tiempos[i]);
    // Setting times changes the document. Saving clears the flag, so that the Modificado check at
    // the end can only be met by the total.
    v->Guardar();
    QVERIFY(!v->Documento().Modificado());

    Totalizar(v);
    QCOMPARE(v.Filas(), filas);
    QCOMPARE(v.Seleccion(), fila);
    QCOMPARE(v->Tiempos(fila), suma);
    const int32_t slot = v->Documento().Slot(fila);
    // Slots count from 1 in order of creation and do not follow the rows: in the first case Total
    // sits at row 2 but has slot 4.
    QCOMPARE(slot, int32_t(nombres.size()) + 1);
    QCOMPARE(v->Documento().TiempoPrevio(slot), suma);
    QVERIFY(!v->Documento().Lapsor(slot).IsCounting());
    QVERIFY(v.Corriendo().isEmpty());
    QVERIFY(v->Documento().Modificado());
    // The other timers are untouched.
    for (int i = 0, k = 0; i < v->ListCount(); ++i) {
        // k advances only on rows that are not the total, which undoes the shift: in the first
        // case rows 0, 1 and 3 are compared with tiempos 0, 1 and 2.
        if (i != fila)
            QCOMPARE(v->Tiempos(i), tiempos[k++]);
    }
    QVERIFY(v.dialogos.Ediciones.isEmpty());
    QVERIFY(v.dialogos.Mensajes.isEmpty());
}

void TestTotales::listaVaciaTotalArriba()
{
    VentanaPrueba v;
    v.Escribir("0\r\n");
    v.Abrir();
    // Proves the starting point: the file just opened holds no timers, so the total is a sum over
    // nothing and must still produce a row.
    QCOMPARE(v->ListCount(), 0);
    Totalizar(v);
    QCOMPARE(v.Filas(), QStringList{QStringLiteral("0:00:00 Total")});
    QCOMPARE(v.Seleccion(), 0);
    QVERIFY(v->Documento().Modificado());
}

void TestTotales::totalExistenteSeActualizaEnSuSitio()
{
    VentanaPrueba v({QStringLiteral("0:01:00 A"), QStringLiteral("0:00:00 Total"),
                     QStringLiteral("0:02:00 B")});
    v->Guardar();
    // A and B give 60000 + 120000 = 180000. The total stays at row 1 although a new one would have
    // gone under B.
    Totalizar(v);
    QCOMPARE(v.Filas(), (QStringList{QStringLiteral("0:01:00 A"), QStringLiteral("0:03:00 Total"),
                                     QStringLiteral("0:02:00 B")}));
    QCOMPARE(v.Seleccion(), 1);
    QCOMPARE(v->Documento().TiempoPrevio(2), 180000);
    QVERIFY(v->Documento().Modificado());

    // A snapshot: it follows a change of A only when asked again.
    v->setTiempos(0, 600000);
    QCOMPARE(v->Tiempos(1), 180000);
    // Moves the selection off the total, so that finding it at row 1 afterwards shows that the
    // command put it there.
    v.Seleccionar(2);
    Totalizar(v);
    // 600000 + 120000 = 720000. The old 0:03:00 of the total itself is left out; counting it would
    // give 0:15:00.
    QCOMPARE(v.Filas(), (QStringList{QStringLiteral("0:10:00 A"), QStringLiteral("0:12:00 Total"),
                                     QStringLiteral("0:02:00 B")}));
    QCOMPARE(v.Seleccion(), 1);
    QCOMPARE(v->Documento().NumLapsors(), 3);
}

void TestTotales::dosFilasTotalSoloLaDeAbajo()
{
    VentanaPrueba v({QStringLiteral("0:01:00 Total"), QStringLiteral("0:02:00 a"),
                     QStringLiteral("0:09:00 Total"), QStringLiteral("0:03:00 b")});
    Totalizar(v);
    // Neither "Total" row is counted: 2 + 3 = 5 minutes. The upper one keeps its 0:01:00, and only
    // the lower one receives the sum.
    QCOMPARE(v.Filas(),
             (QStringList{QStringLiteral("0:01:00 Total"), QStringLiteral("0:02:00 a"),
                          QStringLiteral("0:05:00 Total"), QStringLiteral("0:03:00 b")}));
    QCOMPARE(v.Seleccion(), 2);
    QCOMPARE(v->Documento().NumLapsors(), 4);
}

void TestTotales::totalQueCorreSigueCorriendo()
{
    VentanaPrueba v({QStringLiteral("0:00:00 Total"), QStringLiteral("0:01:00 a")});
    v.Pulsar(Accion::IniciarParar);
    v.reloj.advance(7000);
    Totalizar(v);
    // The seven seconds the total had run are replaced by the sum, not added to it. It then goes
    // on from that new base: 60000 + 2000 = 62000 after the next advance.
    QCOMPARE(v->Tiempos(0), 60000);
    QVERIFY(v->Documento().Lapsor(1).IsCounting());
    QCOMPARE(v.Corriendo(), QList<int>{0});
    QCOMPARE(v->Documento().TiempoPrevio(1), 60000);
    v.reloj.advance(2000);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Tiempos(0), 62000);
    QCOMPARE(v.Filas().first(), QStringLiteral("0:01:02 Total"));
}

void TestTotales::corriendoCuentaSuValorExacto()
{
    VentanaPrueba v({QStringLiteral("0:00:01 a"), QStringLiteral("-0:00:10 b")});
    v.Pulsar(Accion::IniciarParar);
    v.reloj.advance(1500);
    // No wake since: the time cell still reads 0:00:01.
    Totalizar(v);
    // a stands at 1000 + 1500 = 2500, so the sum is -7500 and reads -0:00:08. Taken from the stale
    // cell it would be -9000.
    QCOMPARE(v->Tiempos(2), 2500 - 10000);
    QCOMPARE(v.Filas().last(), QStringLiteral("-0:00:08 Total"));
}

void TestTotales::totalNuevoSeHaceVisible()
{
    QStringList lineas;
    for (int i = 0; i < 12; ++i)
        lineas << QStringLiteral("0:01:00 r%1").arg(i);
    VentanaPrueba v(lineas);
    v->show();
    const cOwnerDrawnList& list = v->Grid().ODL;
    QCOMPARE(list.TopIndex(), 0);
    Totalizar(v);
    QCOMPARE(v.Seleccion(), 12);
    // All twelve rows are above zero, so the total is the thirteenth, index 12. This top index
    // makes it the last visible row, the least scrolling that shows it whole.
    QCOMPARE(list.TopIndex(), 13 - list.GetVisibleItems());
}

// The .moc file is included below because a class with Q_OBJECT defined in a .cpp file needs its
// generated code in the same translation unit.
QTEST_MAIN(TestTotales)
#include "tst_frmmain_totals.moc"
