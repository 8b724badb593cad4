// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/EstadoDocumento.h"
#include "tests/support/FakeClock.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

using Paso = std::function<void(EstadoDocumento&)>;

// A document as read from a file of three stopped timers.
void Leer(EstadoDocumento& d, const QList<int32_t>& tiempos = {60000, -30000, 0})
{
    // Emptying comes first because Cargar appends a row. Neither call marks the document as
    // modified or emits Cambio, so tests start from an unchanged document.
    d.Vaciar();
    for (int32_t t : tiempos)
        d.Cargar(t);
}

// Per row: its slot, its time and its timer's time at the last look.
struct Fila {
    int32_t Slot;
    int32_t Tiempo;
    int32_t Previo;
    bool operator==(const Fila&) const = default;
};

QList<Fila> Filas(const EstadoDocumento& d)
{
    QList<Fila> filas;
    // Slot and Tiempo take a row, but TiempoPrevio takes a slot, so the row is translated first.
    // Mixing the two would go unnoticed until rows are moved or removed.
    for (int32_t i = 0; i < d.Filas(); ++i)
        filas.append({d.Slot(i), d.Tiempo(i), d.TiempoPrevio(d.Slot(i))});
    return filas;
}

// QCOMPARE finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Fila. The caller frees the returned string.
char* toString(const Fila& f)
{
    return QTest::toString(
        QStringLiteral("{slot %1, %2 ms, previo %3}").arg(f.Slot).arg(f.Tiempo).arg(f.Previo));
}

} // namespace

// Lets a Paso be stored in a QTest data column. It must stand at global scope and before the first
// use of the type as a column.
Q_DECLARE_METATYPE(Paso)

class TestEstadoDocumento : public QObject {
    Q_OBJECT
private slots:
    void modificadoSoloPorCambios_data();
    void modificadoSoloPorCambios();
    void vaciarDejaElDocumentoSinCambios();
    void tiempoDeUnaFilaEnMarcha_data();
    void tiempoDeUnaFilaEnMarcha();
    void moverConservaTiemposPrevios_data();
    void moverConservaTiemposPrevios();
    void permutarConservaTiemposPrevios_data();
    void permutarConservaTiemposPrevios();
    void quitarUnaFila_data();
    void quitarUnaFila();
    void losSlotsNoSeReutilizan();
    void anotarVeElCeroDeUnaCuentaAtras_data();
    void anotarVeElCeroDeUnaCuentaAtras();
    void restaurarSigueContandoDesdeElPrevio();
    void filasFueraDeRango();
};

// Each step runs on the three rows that Leer loads by default, so valid rows are 0 to 2. The flag
// and the signal count are separate columns because some steps set the flag without a signal.
void TestEstadoDocumento::modificadoSoloPorCambios_data()
{
    QTest::addColumn<Paso>("paso");
    QTest::addColumn<bool>("modificado");
    QTest::addColumn<int>("avisos"); // Cambio signals, each arming a save

    QTest::newRow("reading the file is no change")
        << Paso([](EstadoDocumento& d) { d.Cargar(5000); }) << false << 0;
    QTest::newRow("a new row") << Paso([](EstadoDocumento& d) { d.Agregar(5000); }) << true << 1;
    QTest::newRow("a new slot without a row")
        << Paso([](EstadoDocumento& d) { d.NuevoLapsor(); }) << true << 1;
    QTest::newRow("a row removed") << Paso([](EstadoDocumento& d) { d.Quitar(1); }) << true << 1;
    QTest::newRow("two rows swapped")
        << Paso([](EstadoDocumento& d) { d.Intercambiar(0); }) << true << 1;
    // Each entry names the old row that goes to that position: {2, 0, 1} turns 60000, -30000, 0
    // into 0, 60000, -30000.
    QTest::newRow("rows put in a new order") << Paso([](EstadoDocumento& d) {
        d.Permutar({2, 0, 1});
    }) << true << 1;
    QTest::newRow("rows put in the order they stand in") << Paso([](EstadoDocumento& d) {
        d.Permutar({0, 1, 2});
    }) << false << 0;
    // Two entries for three rows are not a permutation of the document, so the call is ignored
    // whole and nothing is marked.
    QTest::newRow("an order of other rows than the document's") << Paso([](EstadoDocumento& d) {
        d.Permutar({1, 0});
    }) << false << 0;
    QTest::newRow("a time set") << Paso([](EstadoDocumento& d) { d.PonerTiempo(2, 1000); }) << true
                                << 1;
    QTest::newRow("a time set to what it was: callers compare first")
        << Paso([](EstadoDocumento& d) { d.PonerTiempo(0, 60000); }) << true << 1;
    QTest::newRow("a start is saved with the running times")
        << Paso([](EstadoDocumento& d) { d.Iniciar(0); }) << false << 0;
    // Starting adds no signal, as the row above shows, so the one counted here comes from the
    // stop.
    QTest::newRow("a stop") << Paso([](EstadoDocumento& d) {
        d.Iniciar(0);
        d.Parar(0);
    }) << true << 1;
    QTest::newRow("a wake's look")
        << Paso([](EstadoDocumento& d) { d.Anotar(d.Slot(1), -29000); }) << false << 0;
    QTest::newRow("running times due, quietly")
        << Paso([](EstadoDocumento& d) { d.MarcarEnMarcha(); }) << true << 0;
    QTest::newRow("a journal's timer restored, quietly")
        << Paso([](EstadoDocumento& d) { d.Restaurar(2, 7000, 6000); }) << true << 0;
    QTest::newRow("a change marked")
        << Paso([](EstadoDocumento& d) { d.MarcarModificado(); }) << true << 1;
    // With three rows, 3 is the first index past the end.
    QTest::newRow("no row to remove")
        << Paso([](EstadoDocumento& d) { d.Quitar(3); }) << false << 0;
    QTest::newRow("no row below the last to swap with")
        << Paso([](EstadoDocumento& d) { d.Intercambiar(2); }) << false << 0;
    QTest::newRow("no row to set")
        << Paso([](EstadoDocumento& d) { d.PonerTiempo(-1, 1000); }) << false << 0;
    // The single signal belongs to PonerTiempo; Desmarcar clears the flag without emitting
    // another.
    QTest::newRow("a change saved") << Paso([](EstadoDocumento& d) {
        d.PonerTiempo(0, 1000);
        d.Desmarcar();
    }) << false << 1;
}

void TestEstadoDocumento::modificadoSoloPorCambios()
{
    QFETCH(Paso, paso);
    QFETCH(bool, modificado);
    QFETCH(int, avisos);
    FakeClock reloj(1000);
    EstadoDocumento d;
    // Attached before the file is read, so a signal sent while loading would be counted too.
    QSignalSpy cambios(&d, &EstadoDocumento::Cambio);
    Leer(d);
    QVERIFY(!d.Modificado());
    QCOMPARE(cambios.count(), 0);

    paso(d);
    QCOMPARE(d.Modificado(), modificado);
    QCOMPARE(cambios.count(), avisos);
}

void TestEstadoDocumento::vaciarDejaElDocumentoSinCambios()
{
    EstadoDocumento d;
    Leer(d);
    d.Agregar(1000);
    QVERIFY(d.Modificado());
    // Created after Agregar, whose own signal would otherwise be counted against Vaciar.
    QSignalSpy cambios(&d, &EstadoDocumento::Cambio);
    d.Vaciar();
    QVERIFY(!d.Modificado());
    QCOMPARE(d.Filas(), 0);
    QVERIFY(!d.HayCorriendo());
    QCOMPARE(cambios.count(), 0);
}

void TestEstadoDocumento::tiempoDeUnaFilaEnMarcha_data()
{
    QTest::addColumn<int32_t>("desde");
    QTest::addColumn<int32_t>("nuevo");

    QTest::newRow("counting up, set later") << 60000 << 120000;
    QTest::newRow("counting up, set back") << 60000 << 1000;
    QTest::newRow("counting up, set to a countdown") << 60000 << -5000;
    QTest::newRow("a countdown, set to another") << -30000 << -90000;
    QTest::newRow("a countdown, set to zero") << -30000 << 0;
    QTest::newRow("set to the top of the range") << 0 << INT32_MAX;
}

void TestEstadoDocumento::tiempoDeUnaFilaEnMarcha()
{
    QFETCH(int32_t, desde);
    QFETCH(int32_t, nuevo);
    FakeClock reloj(5000);
    EstadoDocumento d;
    Leer(d, {desde, 42000});
    d.Iniciar(0);
    reloj.advance(2500);
    // The clock moves both kinds of timer upwards: 60000 becomes 62500, and a countdown at -30000
    // becomes -27500.
    QCOMPARE(d.Tiempo(0), desde + 2500);

    d.PonerTiempo(0, nuevo);
    // Read at once, the timer still running; the last look is the time set,
    // so the next wake does not take the change for a countdown's zero.
    QCOMPARE(d.Tiempo(0), nuevo);
    QVERIFY(d.LapsorDeFila(0).IsCounting());
    QCOMPARE(d.TiempoPrevio(d.Slot(0)), nuevo);
    reloj.advance(1000);
    // Time stops at the top of the range instead of wrapping round to a negative value, which
    // would read as a countdown. The condition also keeps the test's own sum from overflowing.
    // Elsewhere it just adds: -90000 becomes -89000.
    QCOMPARE(d.Tiempo(0), nuevo == INT32_MAX ? INT32_MAX : nuevo + 1000);
    // The other row is left alone.
    QCOMPARE(d.Tiempo(1), 42000);
    QVERIFY(!d.LapsorDeFila(1).IsCounting());
    QVERIFY(d.HayCorriendo());
}

void TestEstadoDocumento::moverConservaTiemposPrevios_data()
{
    QTest::addColumn<QList<int32_t>>("cambios"); // Intercambiar(p) in turn
    // Intercambiar(p) swaps row p with row p + 1, so a drag over several rows is a chain of
    // neighbouring swaps.
    QTest::addColumn<QList<int32_t>>("orden");   // the rows read first, now

    QTest::newRow("the first two swap") << QList<int32_t>{0} << QList<int32_t>{1, 0, 2, 3};
    // Step by step the order goes 0 1 2 3, then 0 1 3 2, then 0 3 1 2, then 3 0 1 2.
    QTest::newRow("the last dragged to the top")
        << QList<int32_t>{2, 1, 0} << QList<int32_t>{3, 0, 1, 2};
    QTest::newRow("the top dragged to the bottom")
        << QList<int32_t>{0, 1, 2} << QList<int32_t>{1, 2, 3, 0};
    QTest::newRow("a swap undone") << QList<int32_t>{1, 1} << QList<int32_t>{0, 1, 2, 3};
    // Row 3 is the last and has no neighbour below; the valid swap after it must still take
    // effect.
    QTest::newRow("a swap past the end is ignored")
        << QList<int32_t>{3, 0} << QList<int32_t>{1, 0, 2, 3};
}

namespace {

// Four rows, the second and fourth running, each with a previous time of its
// own; moved by the step, they must stand in the order given, each row
// keeping its slot, its time and its previous time.
void MoverFilas(const std::function<void(EstadoDocumento&)>& mover, const QList<int32_t>& orden)
{
    FakeClock reloj(1000);
    EstadoDocumento d;
    Leer(d, {10000, -20000, 30000, -40000});
    // Each row a previous time of its own: started ones take their time.
    d.Iniciar(1);
    d.Iniciar(3);
    reloj.advance(500);
    // Only the second row is looked at after the 500 ms, so its previous time moves to -19500. The
    // fourth now reads -39500 with a previous time still at -40000, so a mix-up of the two values
    // shows.
    d.Anotar(d.Slot(1), d.Tiempo(1));
    // The clock stands still from here on, so the running rows can be compared exactly after the
    // move.
    const QList<Fila> antes = Filas(d);
    QCOMPARE(antes[1].Previo, -19500);
    QCOMPARE(antes[3].Previo, -40000);

    mover(d);
    QList<Fila> esperadas;
    // orden[i] is the old index of the row that now stands at i.
    for (int32_t i : orden)
        esperadas.append(antes[i]);
    QCOMPARE(Filas(d), esperadas);
    for (int32_t i = 0; i < d.Filas(); ++i) {
        // The way back from slot to row must be updated with each move, or a lookup by slot would
        // land on the wrong row.
        QCOMPARE(d.FilaDeSlot(d.Slot(i)), i);
        // Old rows 1 and 3 were the ones started; the running state travels with the timer, not
        // with the position.
        QCOMPARE(d.LapsorDeFila(i).IsCounting(), orden[i] == 1 || orden[i] == 3);
    }
}

} // namespace

void TestEstadoDocumento::moverConservaTiemposPrevios()
{
    QFETCH(QList<int32_t>, cambios);
    QFETCH(QList<int32_t>, orden);
    MoverFilas(
        [&cambios](EstadoDocumento& d) {
            for (int32_t p : cambios)
                d.Intercambiar(p);
        },
        orden);
}

// The second and third orders differ from their own inverses, so reading the entries as
// destinations instead of sources fails: {2, 0, 1, 3} would give {1, 2, 0, 3}. The reversed order
// alone couldn't tell the two apart.
void TestEstadoDocumento::permutarConservaTiemposPrevios_data()
{
    QTest::addColumn<QList<int32_t>>("orden"); // the rows read first, now
    QTest::newRow("reversed") << QList<int32_t>{3, 2, 1, 0};
    QTest::newRow("running rows first") << QList<int32_t>{1, 3, 0, 2};
    QTest::newRow("a cycle of three") << QList<int32_t>{2, 0, 1, 3};
    QTest::newRow("as they stand") << QList<int32_t>{0, 1, 2, 3};
}

void TestEstadoDocumento::permutarConservaTiemposPrevios()
{
    QFETCH(QList<int32_t>, orden);
    MoverFilas(
        [&orden](EstadoDocumento& d) {
            // Permutar is handed a std::vector, while the data column holds a QList, hence the
            // copy.
            d.Permutar(std::vector<int32_t>(orden.begin(), orden.end()));
        },
        orden);
}

void TestEstadoDocumento::quitarUnaFila_data()
{
    QTest::addColumn<int32_t>("fila");
    QTest::newRow("the first") << 0;
    QTest::newRow("one in the middle, running") << 1;
    QTest::newRow("the last") << 2;
}

void TestEstadoDocumento::quitarUnaFila()
{
    QFETCH(int32_t, fila);
    FakeClock reloj(1000);
    EstadoDocumento d;
    Leer(d);
    d.Iniciar(1);
    // Taken after the start and before the removal. The clock isn't advanced, so the remaining
    // rows must match this list exactly once the removed entry is dropped.
    QList<Fila> esperadas = Filas(d);
    // Must be read before Quitar, since afterwards the same index names the next row or none.
    const int32_t slot = d.Slot(fila);

    d.Quitar(fila);
    esperadas.removeAt(fila);
    QCOMPARE(d.Filas(), 2);
    QCOMPARE(Filas(d), esperadas);
    QCOMPARE(d.FilaDeSlot(slot), -1);
    // A running timer removed runs in no row.
    QCOMPARE(d.HayCorriendo(), fila != 1);
}

void TestEstadoDocumento::losSlotsNoSeReutilizan()
{
    EstadoDocumento d;
    Leer(d);
    // Collects each slot handed out during the test, including those of rows that are later
    // removed or cleared away.
    QList<int32_t> vistos;
    for (int32_t i = 0; i < d.Filas(); ++i)
        vistos << d.Slot(i);
    d.Quitar(2);
    vistos << d.Slot(d.Agregar(1000));
    // A reopen too: what is kept per slot must not pass to the new rows.
    Leer(d, {1, 2});
    vistos << d.Slot(0) << d.Slot(1);
    // Past the first room of the table, grown one slot at a time and made
    // room for at once, every timer is kept.
    for (int32_t i = 0; i < 25; ++i) {
        // By now 3 + 1 + 2 + 12 = 18 slots have been handed out, so the table must have room for
        // at least 118. The remaining 13 rows are added after the reservation.
        if (i == 12) {
            d.Reservar(100);
            QVERIFY(d.Capacidad() >= d.NumLapsors() + 100);
        }
        vistos << d.Slot(d.Agregar(i * 1000));
    }
    // A set drops duplicates, so equal sizes mean that no slot was given out twice.
    QCOMPARE(QSet<int32_t>(vistos.begin(), vistos.end()).size(), vistos.size());
    QVERIFY(!vistos.contains(0));
    QVERIFY(d.Capacidad() >= d.NumLapsors());
    // The count covers removed rows too: 3 + 1 + 2 + 25 = 31 timers, while only the 27 rows since
    // the reopen remain in the document.
    QCOMPARE(d.NumLapsors(), int32_t(vistos.size()));
    QCOMPARE(d.Filas(), 27);
    // Offset by the two rows loaded at the reopen. Comparing the times shows that growing the
    // table moved the timers intact.
    for (int32_t i = 0; i < 25; ++i)
        QCOMPARE(d.Tiempo(i + 2), i * 1000);
}

// A finish means the previous time was below zero and the new one is zero or above. Crossing
// counts, not hitting zero exactly, because a wake may come late.
void TestEstadoDocumento::anotarVeElCeroDeUnaCuentaAtras_data()
{
    QTest::addColumn<int32_t>("previo");
    QTest::addColumn<int32_t>("tiempo");
    QTest::addColumn<bool>("final");

    QTest::newRow("reaches zero") << -1 << 0 << true;
    QTest::newRow("passes zero in a late wake") << -500 << 300 << true;
    QTest::newRow("still counting down") << -2000 << -1000 << false;
    QTest::newRow("counting up") << 1000 << 2000 << false;
    QTest::newRow("started at zero") << 0 << 1000 << false;
    QTest::newRow("set back to a countdown") << 5000 << -3000 << false;
}

void TestEstadoDocumento::anotarVeElCeroDeUnaCuentaAtras()
{
    QFETCH(int32_t, previo);
    QFETCH(int32_t, tiempo);
    QFETCH(bool, final);
    FakeClock reloj(1000);
    EstadoDocumento d;
    Leer(d, {previo});
    d.Iniciar(0);
    const int32_t slot = d.Slot(0);
    // Starting a timer sets its previous time to its current time, which is how the row's first
    // value gets in here.
    QCOMPARE(d.TiempoPrevio(slot), previo);

    // The time is passed in directly, so any pair of looks can be tried without moving the clock.
    QCOMPARE(d.Anotar(slot, tiempo), final);
    QCOMPARE(d.TiempoPrevio(slot), tiempo);
    // Told once: the next look at the same time is no new finish.
    QVERIFY(!d.Anotar(slot, tiempo));
}

void TestEstadoDocumento::restaurarSigueContandoDesdeElPrevio()
{
    FakeClock reloj(1000);
    EstadoDocumento d;
    Leer(d, {-60000, 0});
    // The arguments are the row, its time now and its previous time. The timer comes back running,
    // and the previous time is kept apart from the current one.
    d.Restaurar(0, -2000, -61000);
    QVERIFY(d.LapsorDeFila(0).IsCounting());
    QCOMPARE(d.Tiempo(0), -2000);
    QCOMPARE(d.TiempoPrevio(d.Slot(0)), -61000);
    // From -2000 this brings the timer to exactly 0. With -61000 as the previous time, the look
    // below goes from negative to zero and reports the finish.
    reloj.advance(2000);
    // The zero passed since is seen by the next look, as a wake sees it.
    QVERIFY(d.Anotar(d.Slot(0), d.Tiempo(0)));
    QVERIFY(!d.LapsorDeFila(1).IsCounting());
}

void TestEstadoDocumento::filasFueraDeRango()
{
    FakeClock reloj(1000);
    EstadoDocumento d;
    Leer(d);
    // One below the first row, one past the last, and the largest index, where adding 1 in a range
    // check would overflow.
    for (int32_t fila : {-1, 3, INT32_MAX}) {
        QCOMPARE(d.Slot(fila), 0);
        QCOMPARE(d.Tiempo(fila), 0);
        // On a real row Parar and Restaurar mark the document as modified. Here the three calls
        // must do nothing, as the checks after the loop confirm.
        d.Iniciar(fila);
        d.Parar(fila);
        d.Restaurar(fila, 5000, 0);
    }
    // Slot 0, which no row has, is left a stopped timer at zero.
    QVERIFY(!d.Lapsor(0).IsCounting());
    QCOMPARE(d.Lapsor(0).Time(), 0);
    QVERIFY(!d.HayCorriendo());
    QVERIFY(!d.Modificado());
    QCOMPARE(d.FilaDeSlot(0), -1);
    // A slot beyond those handed out must give -1 too, like slot 0, and not read past the table.
    QCOMPARE(d.FilaDeSlot(99), -1);
}

// No application object is created: Cambio reaches the signal spies by direct call, so no event
// loop is needed.
QTEST_APPLESS_MAIN(TestEstadoDocumento)
#include "tst_estadodocumento.moc"
