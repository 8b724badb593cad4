// SPDX-License-Identifier: GPL-3.0-or-later
// What the user does to timers: new, edit, delete, add and subtract time,
// float, the about box, the keyboard's context menu and minimising.
#include "tests/mainwindow/VentanaPrueba.h"

#include "core/Saturacion.h"
#include "core/Tiempos.h"
#include "platform/PictureBox.h"
#include "widgets/list/cOwnerDrawnGrid.h"

#include <limits>

namespace {

// The ends of the time range in milliseconds. kMax is 2147483647, which reads 596:31:23 as text,
// and sums and differences beyond either end are expected to stop there instead of wrapping.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The user's answer to the edit dialog: OK with this name and time.
std::function<bool(QString&, int32_t&)> Aceptar(const QString& nombre, int32_t tiempo)
{
    // The captures are copies because the function is kept in the fake dialog and called later,
    // when the references passed to Aceptar may no longer be valid.
    return [nombre, tiempo](QString& n, int32_t& t) {
        n = nombre;
        t = tiempo;
        return true;
    };
}

// OK with the time the dialog would give back for what it showed: the timer's
// time cut to whole seconds.
bool AceptarSinTocar(QString&, int32_t& t)
{
    // Integer division drops the milliseconds towards zero, so 5700 comes back as 5000. The name
    // is left as the dialog received it.
    t = t / 1000 * 1000;
    return true;
}

// The three flags tell the dialogs apart: a new timer expects false, false, false; an edit false,
// true, false; adding or subtracting true, true, true. A failed QCOMPARE returns from this helper
// and not from the test that called it, so that test goes on to its own checks.
void CompararEdicion(const FakeDialogos::Edicion& e, const QString& nombre, int32_t tiempo,
                     const QString& caption, bool bloquear, bool editarTiempo, bool sumarRestar)
{
    QCOMPARE(e.Nombre, nombre);
    QCOMPARE(e.Tiempo, tiempo);
    QCOMPARE(e.Caption, caption);
    QCOMPARE(e.BloquearNombre, bloquear);
    QCOMPARE(e.EditarTiempo, editarTiempo);
    QCOMPARE(e.SumarRestar, sumarRestar);
}

// The same strings load the window and serve as the expected rows afterwards. Rows count from 0
// and slots from 1, so «Lapsor 2» is row 1 in slot 2.
const QStringList kTres = {QStringLiteral("0:00:01 Lapsor 1"), QStringLiteral("0:00:02 Lapsor 2"),
                           QStringLiteral("0:00:03 Lapsor 3")};

} // namespace

// Qt Test runs each private slot as a test, and one with a partner ending in _data once for each
// row of that table, matching them by name. Each test builds its own window, so no rows, answers
// or clock readings pass from one to the next.
class TestAcciones : public QObject {
    Q_OBJECT
private slots:
    void nuevo_data();
    void nuevo();
    void nuevoTrasBorrarProponeElMismoNumero();
    void nuevaCuentaAtrasTerminaEnCero();
    void editar_data();
    void editar();
    void editarCorriendoSinTocarConservaLaCuenta();
    void borrar_data();
    void borrar();
    void borrarElUnicoSoloAvisa();
    void sumarRestar_data();
    void sumarRestar();
    void sumarAUnaCuentaAtrasQueCorre();
    void pasarDeCeroPreguntaAntes_data();
    void pasarDeCeroPreguntaAntes();
    void pasarDeCeroBajoLaPregunta_data();
    void pasarDeCeroBajoLaPregunta();
    void sumarLeeElTiempoAlCerrarseElDialogo();
    void flotar_data();
    void flotar();
    void acercaDe();
    void menuContextoDesdeElTeclado_data();
    void menuContextoDesdeElTeclado();
    void minimizar();
    void sinSeleccionNadaSeHace();
    void filaDesaparecidaBajoElDialogo_data();
    void filaDesaparecidaBajoElDialogo();
    void borrarSoloElLapsorConfirmado();
};

// «nombre» and «tiempo» are what the user accepts in the dialog, and «fila» is the line the new
// row must then show.
void TestAcciones::nuevo_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int32_t>("tiempo");
    QTest::addColumn<QString>("fila");
    QTest::newRow("five minutes") << QStringLiteral("Pasta") << 300000
                                  << QStringLiteral("0:05:00 Pasta");
    QTest::newRow("a countdown") << QStringLiteral("Horno") << -1200000
                                 << QStringLiteral("-0:20:00 Horno");
    // The timer must hold all 1999 ms although the row reads 0:00:01. The test compares the stored
    // time apart from the text, so rounding on the way in would show up.
    QTest::newRow("milliseconds kept, text in whole seconds")
        << QStringLiteral("x") << 1999 << QStringLiteral("0:00:01 x");
    // Each character is replaced by one blank, so the carriage return and line feed leave two
    // between b and c. A name with a real line break could not stay on its one line of the
    // document.
    QTest::newRow("tab and line breaks become blanks")
        << QStringLiteral("a\tb\r\nc") << 0 << QStringLiteral("0:00:00 a b  c");
    QTest::newRow("names need not be unique")
        << QStringLiteral("Lapsor 1") << 0 << QStringLiteral("0:00:00 Lapsor 1");
}

// Accepts a new timer over three existing ones and checks both what the dialog was offered and
// what the document then holds. The new row goes last, is selected and does not start by itself.
void TestAcciones::nuevo()
{
    QFETCH(QString, nombre);
    QFETCH(int32_t, tiempo);
    QFETCH(QString, fila);
    VentanaPrueba v(kTres);
    v.dialogos.AlEditar = Aceptar(nombre, tiempo);
    v.Pulsar(Accion::Nuevo);

    QCOMPARE(v.dialogos.Ediciones.size(), 1);
    CompararEdicion(v.dialogos.Ediciones[0], QStringLiteral("Lapsor 4"), 0,
                    QStringLiteral("Nuevo lapsor"), false, false, false);
    QCOMPARE(v.Filas(), kTres + QStringList{fila});
    QCOMPARE(v.Seleccion(), 3);
    QVERIFY(v.Corriendo().isEmpty());
    // Row 3 is the fourth row and gets slot 4, the next after the three loaded ones. Here row and
    // slot differ by one only because nothing has been moved or deleted.
    const int32_t slot = v->Documento().Slot(3);
    QCOMPARE(slot, 4);
    QCOMPARE(v->Documento().NumLapsors(), 4);
    // The current and the previous time must both take the accepted value to the millisecond, not
    // the whole seconds the row shows.
    QCOMPARE(v->Documento().Lapsor(slot).Time(), tiempo);
    QCOMPARE(v->Documento().TiempoPrevio(slot), tiempo);
    QVERIFY(!v->Documento().Lapsor(slot).IsCounting());
    QVERIFY(v->Documento().Modificado());
    QVERIFY(v.dialogos.Mensajes.isEmpty());
}

// The proposed name comes from the number of rows, not from the highest slot or the names in use.
// After one of three rows is deleted, 2 + 1 gives «Lapsor 3» even though a timer of that name is
// still there.
void TestAcciones::nuevoTrasBorrarProponeElMismoNumero()
{
    VentanaPrueba v(kTres);
    v.Seleccionar(1);
    v.dialogos.Respuestas = {Respuesta::Si};
    v.Pulsar(Accion::Borrar);
    QCOMPARE(v.Nombres(), (QStringList{QStringLiteral("Lapsor 1"), QStringLiteral("Lapsor 3")}));

    // No answer is set for the edit dialog yet, so the fake cancels it. The proposal is recorded
    // all the same and no row is added.
    v.Pulsar(Accion::Nuevo); // cancelled
    QCOMPARE(v.dialogos.Ediciones.size(), 1);
    QCOMPARE(v.dialogos.Ediciones[0].Nombre, QStringLiteral("Lapsor 3"));
    QCOMPARE(v->ListCount(), 2);
    // Slots are never reused: the next timer gets a fresh one.
    v.dialogos.AlEditar = Aceptar(QStringLiteral("Lapsor 3"), 0);
    v.Pulsar(Accion::Nuevo);
    QCOMPARE(v->Documento().Slot(2), 4);
}

// A countdown made in the dialog must behave like one read from a document. The new row is already
// selected, so starting acts on row 1 without choosing it first.
void TestAcciones::nuevaCuentaAtrasTerminaEnCero()
{
    VentanaPrueba v({QStringLiteral("0:01:00 a")});
    v.dialogos.AlEditar = Aceptar(QStringLiteral("Té"), -2000);
    v.Pulsar(Accion::Nuevo);
    QCOMPARE(v.Filas().last(), QStringLiteral("-0:00:02 Té"));
    v.Pulsar(Accion::IniciarParar);
    QCOMPARE(v.Corriendo(), QList<int>{1});
    // Nineteen wakes of 100 ms bring -2000 to -100, one wake short of the end, and nothing may
    // have been announced. The twentieth lands exactly on zero.
    for (int i = 0; i < 19; ++i) {
        v.reloj.advance(100);
        v->tmrLapsors_Timer();
    }
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    v.reloj.advance(100);
    v->tmrLapsors_Timer();
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v.dialogos.Notificaciones[0].Msg, MensajeFinal(QStringLiteral("Té")));
    // Finishing stops the timer and leaves it at exactly 0. A countdown that went on counting
    // upwards would still be listed as running.
    QVERIFY(v.Corriendo().isEmpty());
    QCOMPARE(v->Tiempos(1), 0);
}

// «t0» is the time before the edit, «escrito» the time the dialog gives back and «tiempo» the one
// that must remain. They differ where the edit of the time is to be ignored.
void TestAcciones::editar_data()
{
    QTest::addColumn<int32_t>("t0");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int32_t>("escrito");
    QTest::addColumn<int32_t>("tiempo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("rename only") << 5000 << QStringLiteral("Pasta") << 5000 << 5000
                                 << QStringLiteral("0:00:05");
    QTest::newRow("nothing changed")
        << 5000 << QStringLiteral("a") << 5000 << 5000 << QStringLiteral("0:00:05");
    // 6000 - 5700 is 300 ms, under a second, so the old 5700 stays. The dialog gives whole
    // seconds, so a difference this small cannot be told from a time left untouched.
    QTest::newRow("less than a second away is ignored")
        << 5700 << QStringLiteral("a") << 6000 << 5700 << QStringLiteral("0:00:05");
    // The limit itself counts as a change: 6000 - 5000 is exactly 1000 ms, and the new time is
    // taken.
    QTest::newRow("exactly a second away is taken")
        << 5000 << QStringLiteral("a") << 6000 << 6000 << QStringLiteral("0:00:06");
    QTest::newRow("a new time") << 5700 << QStringLiteral("a") << -300000 << -300000
                                << QStringLiteral("-0:05:00");
    // In 32 bits the difference would wrap to 201 ms and the edit be lost.
    QTest::newRow("opposite ends of the range are far apart")
        << kMin + 100 << QStringLiteral("a") << kMax - 100 << kMax - 100
        << QStringLiteral("596:31:23");
    QTest::newRow("tab in the name becomes a blank")
        << 5000 << QStringLiteral("x\ty") << 5000 << 5000 << QStringLiteral("0:00:05");
}

// Edits the second of two rows, so a mix-up between row 1 and slot 2, or with the first row, would
// show.
void TestAcciones::editar()
{
    QFETCH(int32_t, t0);
    QFETCH(QString, nombre);
    QFETCH(int32_t, escrito);
    QFETCH(int32_t, tiempo);
    QFETCH(QString, texto);
    VentanaPrueba v({QStringLiteral("0:00:00 z"), QStringLiteral("0:00:00 a")});
    // The time is set directly because the lines of the document here are in whole seconds and
    // could not give a start such as 5700.
    v->setTiempos(1, t0);
    v.Seleccionar(1);
    // Saving clears the modified mark left by the setup, so the mark checked at the end can come
    // only from the edit.
    v->Guardar();
    QVERIFY(!v->Documento().Modificado());
    v.dialogos.AlEditar = Aceptar(nombre, escrito);
    v.Pulsar(Accion::Editar);

    QCOMPARE(v.dialogos.Ediciones.size(), 1);
    // The dialog receives the exact time with its milliseconds; cutting it to seconds is left to
    // the dialog.
    CompararEdicion(v.dialogos.Ediciones[0], QStringLiteral("a"), t0,
                    QStringLiteral("Editar lapsor"), false, true, false);
    // The expected name is worked out on a copy, because replace() changes the string it is called
    // on. «x\ty» must appear as «x y».
    QCOMPARE(v.Filas(), (QStringList{QStringLiteral("0:00:00 z"),
                                     texto + u' ' + QString(nombre).replace(u'\t', u' ')}));
    QCOMPARE(v->Tiempos(1), tiempo);
    QCOMPARE(v->Documento().TiempoPrevio(2), tiempo);
    QVERIFY2(v->Documento().Modificado(), "an accepted edit always marks the document");
    QCOMPARE(v.Seleccion(), 1);
}

// Opening the editor on a running timer and pressing OK must not cost it the fraction of a second
// it had counted. The dialog is given 5700 and returns 5000; the 700 ms between them are below the
// one-second limit, so the count goes on from 5700.
void TestAcciones::editarCorriendoSinTocarConservaLaCuenta()
{
    VentanaPrueba v({QStringLiteral("0:00:05 a")});
    v.Pulsar(Accion::IniciarParar);
    v.reloj.advance(700);
    v->tmrLapsors_Timer();
    v.dialogos.AlEditar = AceptarSinTocar;
    v.Pulsar(Accion::Editar);
    QCOMPARE(v.dialogos.Ediciones[0].Tiempo, 5700);
    QCOMPARE(v->Tiempos(0), 5700);
    QVERIFY(v->Documento().Lapsor(1).IsCounting());
    QCOMPARE(v.Corriendo(), QList<int>{0});
    QVERIFY(v->Documento().Modificado());
    // No wake of the timer follows this advance: the time of a running timer is worked out from
    // the clock when asked for, so 5700 + 300 reads 6000 at once.
    v.reloj.advance(300);
    QCOMPARE(v->Tiempos(0), 6000);

    // Cancelled: nothing at all changes.
    v->Guardar();
    QVERIFY(!v->Documento().Modificado());
    // Without an answer function the fake cancels the dialog. The clock stands still too, so the
    // time must be the same 6000 as before.
    v.dialogos.AlEditar = nullptr;
    v.Pulsar(Accion::Editar);
    QVERIFY(!v->Documento().Modificado());
    QCOMPARE(v->Tiempos(0), 6000);
}

// «seleccion» is the row selected afterwards. The index stays where it was, which selects the row
// that moved up, unless the last row went: deleting row 2 of three leaves row 1 selected.
void TestAcciones::borrar_data()
{
    QTest::addColumn<int>("fila");
    QTest::addColumn<int32_t>("respuesta");
    QTest::addColumn<QStringList>("nombres");
    QTest::addColumn<int>("seleccion");
    const QString l1 = QStringLiteral("Lapsor 1"), l2 = QStringLiteral("Lapsor 2"),
                  l3 = QStringLiteral("Lapsor 3");
    QTest::newRow("yes: the next row is selected")
        << 1 << Respuesta::Si << QStringList{l1, l3} << 1;
    QTest::newRow("yes on the first row") << 0 << Respuesta::Si << QStringList{l2, l3} << 0;
    QTest::newRow("yes on the last row: the row above")
        << 2 << Respuesta::Si << QStringList{l1, l2} << 1;
    QTest::newRow("no keeps it") << 1 << Respuesta::No << QStringList{l1, l2, l3} << 1;
    QTest::newRow("the close box keeps it")
        << 1 << Respuesta::Cancelar << QStringList{l1, l2, l3} << 1;
    // Only an explicit yes deletes. Any other answer in the table, even an OK that this question
    // does not offer, has to leave the three rows as they were.
    QTest::newRow("OK is not yes") << 1 << Respuesta::Aceptar << QStringList{l1, l2, l3} << 1;
}

// Deletes one row with the answer given and checks the question, the rows left and the selection.
// The question must name the row's own timer, so the number in the text is the row plus one.
void TestAcciones::borrar()
{
    QFETCH(int, fila);
    QFETCH(int32_t, respuesta);
    QFETCH(QStringList, nombres);
    QFETCH(int, seleccion);
    VentanaPrueba v(kTres);
    v.Seleccionar(fila);
    v.dialogos.Respuestas = {respuesta};
    v.Pulsar(Accion::Borrar);

    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    const FakeDialogos::Mensaje& m = v.dialogos.Mensajes[0];
    QCOMPARE(m.Msg,
             QStringLiteral("¿Realmente desea borrar el lapsor \"Lapsor %1\"?").arg(fila + 1));
    QVERIFY(m.Extended.isEmpty());
    // With Yes and No as the buttons, the second is No, so pressing Enter without reading keeps
    // the timer.
    QCOMPARE(m.Buttons, Botones::SiNo | Icono::Pregunta | PorDefecto::Segundo);
    QCOMPARE(m.Caption, QStringLiteral("Eliminar lapsor"));
    QVERIFY(m.ButtonCaptions.isEmpty());
    QCOMPARE(v.Nombres(), nombres);
    QCOMPARE(v.Seleccion(), seleccion);
    QCOMPARE(v->Documento().Modificado(), respuesta == 6);
    // The slot of a deleted timer is not handed out again.
    QCOMPARE(v->Documento().NumLapsors(), 3);
    QVERIFY(v.dialogos.Ediciones.isEmpty());
}

// The last timer cannot be deleted. Two yes answers are waiting, so if the program asked for
// confirmation it would be told to go ahead; the row survives because there is only a notice with
// an OK button.
void TestAcciones::borrarElUnicoSoloAvisa()
{
    VentanaPrueba v({QStringLiteral("0:05:00 Pasta")});
    v.dialogos.Respuestas = {Respuesta::Si, Respuesta::Si};
    v.Pulsar(Accion::Borrar);
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    const FakeDialogos::Mensaje& m = v.dialogos.Mensajes[0];
    QCOMPARE(m.Msg, QStringLiteral("No se puede eliminar el último lapsor."));
    QVERIFY(m.Extended.isEmpty());
    QCOMPARE(m.Buttons, Botones::Aceptar | Icono::Informacion);
    QCOMPARE(m.Caption, QStringLiteral("Eliminar lapsor"));
    QCOMPARE(v.Filas(), QStringList{QStringLiteral("0:05:00 Pasta")});
    QCOMPARE(v.Seleccion(), 0);
    QVERIFY(!v->Documento().Modificado());
}

// «t» is the timer's time and «d» the one typed in the dialog. No row brings a negative time up to
// zero or beyond, so none of them raises the question about a countdown passing zero.
void TestAcciones::sumarRestar_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int32_t>("t");
    QTest::addColumn<int32_t>("d");
    QTest::addColumn<int32_t>("resultado");
    QTest::addColumn<QString>("texto");
    QTest::newRow("add") << VK_ADD << 60000 << 20000 << 80000 << QStringLiteral("0:01:20");
    QTest::newRow("subtract") << VK_SUBTRACT << 60000 << 20000 << 40000
                              << QStringLiteral("0:00:40");
    QTest::newRow("subtract past zero")
        << VK_SUBTRACT << 60000 << 90000 << -30000 << QStringLiteral("-0:00:30");
    QTest::newRow("subtracting a negative time adds")
        << VK_SUBTRACT << 60000 << -30000 << 90000 << QStringLiteral("0:01:30");
    QTest::newRow("adding a negative time subtracts")
        << VK_ADD << 60000 << -30000 << 30000 << QStringLiteral("0:00:30");
    // The exact sum is 4294966000, above the 32-bit range; wrapped, it would come out as a small
    // negative time, that is, a countdown.
    QTest::newRow("add saturates at the top")
        << VK_ADD << 2147483000 << 2147483000 << kMax << QStringLiteral("596:31:23");
    // The text rounds a negative time down to the next whole second: -2147483648 ms is
    // 596:31:23.648 before zero and reads -596:31:24, while the upper end reads 596:31:23.
    QTest::newRow("subtract saturates at the bottom")
        << VK_SUBTRACT << -2147483000 << 2147483000 << kMin << QStringLiteral("-596:31:24");
    // 0 - (-2147483648) is 2147483648, one more than the largest value. The most negative time has
    // no positive counterpart in 32 bits, so changing its sign and adding would not do.
    QTest::newRow("subtracting the most negative saturates")
        << VK_SUBTRACT << 0 << kMin << kMax << QStringLiteral("596:31:23");
}

// Sends the key straight to the window's handler and then does it again with the dialog cancelled.
// The first pass must change the time and its previous value together, and the second must change
// neither the time nor the modified mark.
void TestAcciones::sumarRestar()
{
    QFETCH(int, tecla);
    QFETCH(int32_t, t);
    QFETCH(int32_t, d);
    QFETCH(int32_t, resultado);
    QFETCH(QString, texto);
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:00:00 b")});
    v->setTiempos(1, t);
    v.Seleccionar(1);
    v->Guardar();
    // The name is locked in this dialog, so whatever it gives back as a name must be dropped: the
    // row is still called b.
    v.dialogos.AlEditar = Aceptar(QStringLiteral("ignored"), d);
    v->Form_KeyDown(tecla, 0);

    QCOMPARE(v.dialogos.Ediciones.size(), 1);
    // The dialog opens at 0, not at the timer's time, because what is typed here is the amount to
    // add or subtract.
    CompararEdicion(v.dialogos.Ediciones[0], QStringLiteral("b"), 0,
                    tecla == VK_ADD ? QStringLiteral("Sumar tiempo")
                                    : QStringLiteral("Restar tiempo"),
                    true, true, true);
    QCOMPARE(v->Tiempos(1), resultado);
    QCOMPARE(v->Documento().TiempoPrevio(2), resultado);
    QCOMPARE(v.Filas(), (QStringList{QStringLiteral("0:00:00 a"), texto + QStringLiteral(" b")}));
    QVERIFY(v->Documento().Modificado());

    // Cancelled: nothing changes.
    v->Guardar();
    v.dialogos.AlEditar = nullptr;
    v->Form_KeyDown(tecla, 0);
    QCOMPARE(v->Tiempos(1), resultado);
    QVERIFY(!v->Documento().Modificado());
}

// A running countdown that the user carries over zero goes on as a stopwatch. It stands at -10000
// after twenty seconds, the 20000 added put it at 10000, and it must neither stop nor ring.
void TestAcciones::sumarAUnaCuentaAtrasQueCorre()
{
    VentanaPrueba v({QStringLiteral("-0:00:30 Té")});
    v.Pulsar(Accion::IniciarParar);
    v.reloj.advance(20000);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Tiempos(0), -10000);
    v.dialogos.AlEditar = Aceptar({}, 20000);
    // Asked first; the user chooses to count up.
    v.dialogos.Respuestas = {1};
    v.Pulsar(Accion::Sumar);
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    QCOMPARE(v->Tiempos(0), 10000);
    QCOMPARE(v.Filas(), QStringList{QStringLiteral("0:00:10 Té")});
    QVERIFY(v->Documento().Lapsor(1).IsCounting());
    // Two more seconds of wakes give a wrongly kept alarm the chance to go off. They also show the
    // timer still counting, from 10000 to 12000.
    for (int i = 0; i < 20; ++i) {
        v.reloj.advance(100);
        v->tmrLapsors_Timer();
    }
    QVERIFY2(v.dialogos.Notificaciones.isEmpty(), "moved past zero by hand: no alarm");
    QVERIFY(v.sonido.files.isEmpty());
    QCOMPARE(v->Tiempos(0), 12000);
    QCOMPARE(v.Corriendo(), QList<int>{0});
}

// The question is due when a time below zero would end at zero or above, whichever key gets it
// there. The ten cases are repeated for a running and a stopped timer, twenty rows in all.
void TestAcciones::pasarDeCeroPreguntaAntes_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("corriendo");
    QTest::addColumn<int32_t>("t");
    QTest::addColumn<int32_t>("d");
    QTest::addColumn<int>("respuesta"); // -1: nothing is asked
    QTest::addColumn<int32_t>("resultado");
    // The first two are positions among the question's buttons, counted from 0 in the order of its
    // captions. The negative value marks a row where no question may appear.
    constexpr int kSeguir = 0, kContar = 1, kNada = -1;
    for (const bool corriendo : {true, false}) {
        const char* como = corriendo ? "counting" : "stopped";
        // Returns the new row so that the values can be streamed into it. The prefix keeps the
        // names apart, as each case is added once for each state.
        const auto fila = [como](const char* caso) -> QTestData& {
            return QTest::newRow(qPrintable(
                QStringLiteral("%1: %2").arg(QLatin1StringView(como), QLatin1StringView(caso))));
        };
        fila("add past zero, Enter keeps the countdown")
            << VK_ADD << corriendo << -30000 << 60000 << kSeguir << -30000;
        fila("add past zero, count up")
            << VK_ADD << corriendo << -30000 << 60000 << kContar << 30000;
        // -30000 + 30000 is 0, which is not above zero but is no longer a countdown either. A
        // check for results greater than zero would let this case through unasked.
        fila("add to exactly zero: it would never ring either")
            << VK_ADD << corriendo << -30000 << 30000 << kSeguir << -30000;
        fila("closed with the close box keeps the countdown")
            << VK_ADD << corriendo << -30000 << 60000 << int(Respuesta::Cerrado) << -30000;
        // -30000 - (-60000) is 30000: subtracting can cross zero as well, so the question depends
        // on the result and not on the key.
        fila("subtract a negative time past zero")
            << VK_SUBTRACT << corriendo << -30000 << -60000 << kContar << 30000;
        fila("add a negative time: a longer countdown")
            << VK_ADD << corriendo << -1000 << -60000 << kNada << -61000;
        fila("add, still a countdown: nothing asked")
            << VK_ADD << corriendo << -30000 << 10000 << kNada << -20000;
        fila("subtract from a countdown: nothing asked")
            << VK_SUBTRACT << corriendo << -30000 << 10000 << kNada << -40000;
        fila("a stopwatch made a countdown: nothing asked")
            << VK_SUBTRACT << corriendo << 30000 << 60000 << kNada << -30000;
        // A time of 0 is already not a countdown, so leaving it upwards loses no alarm.
        fila("a stopwatch past zero upwards: nothing asked")
            << VK_ADD << corriendo << 0 << 60000 << kNada << 60000;
    }
}

// Adding or subtracting time never turns a countdown into a stopwatch
// unasked: it would never ring.
void TestAcciones::pasarDeCeroPreguntaAntes()
{
    QFETCH(int, tecla);
    QFETCH(bool, corriendo);
    QFETCH(int32_t, t);
    QFETCH(int32_t, d);
    QFETCH(int, respuesta);
    QFETCH(int32_t, resultado);
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:00:00 Té")});
    v->setTiempos(1, t);
    v.Seleccionar(1);
    if (corriendo)
        v.Pulsar(Accion::IniciarParar);
    // Saved after the start, so the modified mark read below tells only whether the addition or
    // subtraction was carried out.
    v->Guardar();
    v.dialogos.AlEditar = Aceptar({}, d);
    // An answer is prepared only where a question is expected; the count of messages then catches
    // a question too many or one too few.
    if (respuesta >= 0)
        v.dialogos.Respuestas = {respuesta};
    v->Form_KeyDown(tecla, 0);

    QCOMPARE(v.dialogos.Mensajes.size(), respuesta >= 0 ? 1 : 0);
    if (respuesta >= 0) {
        const FakeDialogos::Mensaje& m = v.dialogos.Mensajes[0];
        const QString accion = tecla == VK_ADD ? QStringLiteral("sumar") : QStringLiteral("restar");
        // The message repeats the amount as typed, sign included, and the verb follows the key. In
        // the case that subtracts a negative time it therefore says «restar» with a negative
        // amount.
        QCOMPARE(m.Msg, QStringLiteral("Al %1 %2, la cuenta atrás «Té» pasaría de cero: contaría "
                                       "hacia arriba y no sonaría su alarma.")
                            .arg(accion, TiempoATexto(d)));
        // The longer text must show where the timer would end up, worked out with the same
        // saturating sum or difference the change itself is held to.
        QVERIFY2(m.Extended.contains(
                     TiempoATexto(tecla == VK_ADD ? SumaSaturada(t, d) : RestaSaturada(t, d))),
                 qPrintable(m.Extended));
        QCOMPARE(m.Caption, tecla == VK_ADD ? QStringLiteral("Sumar tiempo")
                                            : QStringLiteral("Restar tiempo"));
        // The default button, and the one Escape presses, keep the countdown.
        QCOMPARE(m.Buttons, Botones::Propios | Icono::Pregunta | PorDefecto::Primero);
        QCOMPARE(m.ButtonCaptions, QStringLiteral("-Seguir la cuenta atrás|Contar hacia arriba"));
    }
    QCOMPARE(v->Tiempos(1), resultado);
    // Neither answer starts or stops the timer: a running one still runs and a stopped one stays
    // stopped.
    QCOMPARE(v.Corriendo(), corriendo ? QList<int>{1} : QList<int>{});
    QCOMPARE(v->Documento().Modificado(), resultado != t);

    // A countdown kept rings at its zero as before.
    if (corriendo && resultado < 0) {
        // The loop includes its upper end, so -30000 gets 301 wakes, one more than it needs. The
        // extra one checks that the countdown rings once and not again on the next wake.
        for (int32_t ms = 0; ms <= -resultado; ms += 100) {
            v.reloj.advance(100);
            v->tmrLapsors_Timer();
        }
        QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    }
}

// The question lets the countdown run on: one that finishes under it has
// rung, and the answer applies to the time it stands at when given.
void TestAcciones::pasarDeCeroBajoLaPregunta_data()
{
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<int32_t>("resultado");
    QTest::newRow("kept: it stays finished") << 0 << 0;
    // The countdown has reached 0 by the time the answer comes, so the result is 0 + 60000. Using
    // the time from before the question would give -30000 + 60000, only 30000.
    QTest::newRow("count up: from its finish") << 1 << 60000;
}

void TestAcciones::pasarDeCeroBajoLaPregunta()
{
    QFETCH(int, respuesta);
    QFETCH(int32_t, resultado);
    VentanaPrueba v({QStringLiteral("-0:00:30 Té")});
    v.Pulsar(Accion::IniciarParar);
    v.dialogos.AlEditar = Aceptar({}, 60000);
    v.dialogos.Respuestas = {respuesta};
    // This runs while the question is open. The 310 wakes make 31 seconds: the countdown of 30
    // ends at the 300th, and the other ten would show a second alarm.
    v.dialogos.AlMostrarMensaje = [&v](const FakeDialogos::Mensaje&) {
        for (int i = 0; i < 310; ++i) {
            v.reloj.advance(100);
            v->tmrLapsors_Timer();
        }
    };
    v.Pulsar(Accion::Sumar);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v.sonido.files.size(), 1);
    QCOMPARE(v->Tiempos(0), resultado);
    // The finish under the question stopped the timer, and counting up from there changes its time
    // without starting it again.
    QVERIFY(v.Corriendo().isEmpty());
}

// The amount is added to the time at the moment the dialog closes: 10000 at the start, 5000
// counted while it was open and 60000 typed make 75000. Reading the time before opening it would
// lose the five seconds and give 70000.
void TestAcciones::sumarLeeElTiempoAlCerrarseElDialogo()
{
    VentanaPrueba v({QStringLiteral("0:00:10 a")});
    v.Pulsar(Accion::IniciarParar);
    // The dialog stays open for five seconds while the timer counts on.
    v.dialogos.AlEditar = [&v](QString&, int32_t& t) {
        v.reloj.advance(5000);
        t = 60000;
        return true;
    };
    v.Pulsar(Accion::Sumar);
    QCOMPARE(v->Tiempos(0), 75000);
    QCOMPARE(v->Documento().TiempoPrevio(1), 75000);
}

// The row goes directly below the closest row above it whose time is greater than zero, or to the
// top when there is none. Rows at zero and countdowns are passed over.
void TestAcciones::flotar_data()
{
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<int>("fila");
    QTest::addColumn<QStringList>("nombres");
    QTest::addColumn<int>("seleccion");
    const QString x = QStringLiteral("0:00:07 x"), p = QStringLiteral("0:05:00 p"),
                  z1 = QStringLiteral("0:00:00 z1"), z2 = QStringLiteral("0:00:00 z2"),
                  c = QStringLiteral("-0:01:00 c"), s = QStringLiteral("0:00:03 s");
    // From row 4 upwards, z2 and z1 stand at zero and p in row 1 is the first above it, so s lands
    // in row 2. The rows it passed move down one and keep their order.
    QTest::newRow("under the nearest positive row")
        << QStringList{x, p, z1, z2, s} << 4
        << QStringList{QStringLiteral("x"), QStringLiteral("p"), QStringLiteral("s"),
                       QStringLiteral("z1"), QStringLiteral("z2")}
        << 2;
    // Row 1 holds -60000, which does not stop the climb although it is not zero; p in row 0 does,
    // so s ends in row 1.
    QTest::newRow("a countdown is not positive")
        << QStringList{p, c, s} << 2
        << QStringList{QStringLiteral("p"), QStringLiteral("s"), QStringLiteral("c")} << 1;
    QTest::newRow("everything above at zero: to the top")
        << QStringList{z1, c, z2, s} << 3
        << QStringList{QStringLiteral("s"), QStringLiteral("z1"), QStringLiteral("c"),
                       QStringLiteral("z2")}
        << 0;
    QTest::newRow("the top row stays")
        << QStringList{z1, p} << 0 << QStringList{QStringLiteral("z1"), QStringLiteral("p")} << 0;
    QTest::newRow("right under a positive row stays")
        << QStringList{p, s} << 1 << QStringList{QStringLiteral("p"), QStringLiteral("s")} << 1;
}

// Floats the row through the context menu's item, which only queues the command, so the order must
// be unchanged until the queue is drained.
void TestAcciones::flotar()
{
    QFETCH(QStringList, lineas);
    QFETCH(int, fila);
    QFETCH(QStringList, nombres);
    QFETCH(int, seleccion);
    VentanaPrueba v(lineas);
    v.Seleccionar(fila);
    const int32_t slot = v->Documento().Slot(fila);
    const QStringList antes = v.Nombres();
    v.Item(Accion::Flotar, &FilaAccion::Contexto)->trigger();
    QCOMPARE(v.Nombres(), antes); // queued, not yet carried out
    v.Drenar();
    QCOMPARE(v.Nombres(), nombres);
    QCOMPARE(v.Seleccion(), seleccion);
    // The slot read before the move must be found at the new row: the timer itself travels, not
    // just its text. A row that did not move leaves the document unmodified.
    QCOMPARE(v->Documento().Slot(seleccion), slot);
    QCOMPARE(v->Documento().Modificado(), seleccion != fila);
    QVERIFY(v.dialogos.Ediciones.isEmpty());
    QVERIFY(v.dialogos.Mensajes.isEmpty());
}

// Checks the about box and that showing it touches neither the rows nor the document.
void TestAcciones::acercaDe()
{
    VentanaPrueba v(kTres);
    v.Pulsar(Accion::AcercaDe);
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    const FakeDialogos::Mensaje& m = v.dialogos.Mensajes[0];
    const QString version = QStringLiteral("Lapsor v%1.%2.%3 ")
                                .arg(LAPSOR_VERSION_MAJOR)
                                .arg(LAPSOR_VERSION_MINOR)
                                .arg(LAPSOR_VERSION_PATCH);
    // The text built from the version macros is also compared with a fixed one, so a change of
    // version number fails here until this literal is changed with it.
    QCOMPARE(version, QStringLiteral("Lapsor v1.0.0 "));
    QVERIFY2(m.Msg.startsWith(version), qPrintable(m.Msg));
    // The notice names the licence the program is under, not a free-form promise.
    QVERIFY2(m.Msg.contains(QStringLiteral("licencia GNU GPL, versión 3 o posterior")),
             qPrintable(m.Msg));
    QVERIFY(m.Extended.isEmpty());
    QCOMPARE(m.Buttons, Botones::Aceptar | Icono::Informacion);
    QCOMPARE(m.Caption, QStringLiteral("Acerca de Lapsor"));
    QVERIFY(m.ButtonCaptions.isEmpty());
    QCOMPARE(v.Filas(), kTres);
    QVERIFY(!v->Documento().Modificado());
}

// «arriba» is the first visible row, and «sangrado» says whether the menu opens beside the
// selected row or in the corner of the list. A selection above the first visible row counts as
// none.
void TestAcciones::menuContextoDesdeElTeclado_data()
{
    QTest::addColumn<int>("filas");
    QTest::addColumn<int>("arriba");
    QTest::addColumn<int>("seleccion");
    QTest::addColumn<bool>("sangrado");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("shift");
    QTest::newRow("applications key, first row") << 3 << 0 << 0 << true << VK_APPS << 0;
    QTest::newRow("shift+F10, third row") << 3 << 0 << 2 << true << VK_F10 << 1;
    QTest::newRow("applications key with ctrl, scrolled list")
        << 12 << 4 << 6 << true << VK_APPS << 2;
    QTest::newRow("selection scrolled out above: the corner")
        << 12 << 4 << 1 << false << VK_APPS << 0;
    QTest::newRow("nothing selected: the corner") << 0 << 0 << -1 << false << VK_APPS << 0;
}

void TestAcciones::menuContextoDesdeElTeclado()
{
    QFETCH(int, filas);
    QFETCH(int, arriba);
    QFETCH(int, seleccion);
    QFETCH(bool, sangrado);
    QFETCH(int, tecla);
    QFETCH(int, shift);
    QStringList lineas;
    for (int i = 0; i < filas; ++i)
        lineas << QStringLiteral("0:00:00 r%1").arg(i);
    VentanaPrueba v(lineas);
    // The list with no rows comes from a document whose first line, the count of timers, is 0; it
    // is written and opened in place of the one the window was built with.
    if (filas == 0) {
        v.Escribir("0\r\n");
        v.Abrir();
    }
    v->show();
    cOwnerDrawnList& list = v->Grid().ODL;
    // The list is scrolled before the row is selected, and the check after it makes sure that
    // selecting did not scroll it again; the expected position is worked out from this first row.
    list.setTopIndex(arriba);
    v.Seleccionar(seleccion);
    QCOMPARE(list.TopIndex(), arriba);
    v->Form_KeyDown(tecla, shift);

    QCOMPARE(v.dialogos.Menus.size(), 1);
    QCOMPARE(v.dialogos.Menus[0].Menu.data(), v->MenuContexto());
    // Just inside the list's top-left corner (8 pixels in from the frame, below
    // the header), or 16 further in and down at the selected row.
    const QWidget* marco = v->SuperficieMarco();
    // The corner is worked out in the window's coordinates and turned into screen coordinates only
    // for the comparison. With row 6 selected and row 4 at the top, the menu opens two row heights
    // further down.
    QPoint esquina(marco->x() + 8, marco->y() + v->SuperficieCabecera()->height() + 8);
    if (sangrado)
        esquina += QPoint(16, int(list.ItemHeight()) * (seleccion - arriba));
    QCOMPARE(v.dialogos.Menus[0].Posicion, v->mapToGlobal(esquina));
    QCOMPARE(v.Seleccion(), seleccion);
}

// Minimises by the action and then by the command's name, restoring the window between the two so
// that the second one has something to do.
void TestAcciones::minimizar()
{
    VentanaPrueba v(kTres);
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    v.Pulsar(Accion::Minimizar);
    QVERIFY(v->isMinimized());
    v->showNormal();
    QVERIFY(!v->isMinimized());
    v->Comando(QStringLiteral("Minimizar"), QString());
    QVERIFY(v->isMinimized());
    QVERIFY(v.dialogos.Mensajes.isEmpty());
    QVERIFY(!v->Documento().Modificado());
}

// With no row selected, every key that acts on a timer must do nothing, and floating too. An
// accepted edit and a yes are ready, so a dialog opened by mistake would go through and leave its
// mark.
void TestAcciones::sinSeleccionNadaSeHace()
{
    VentanaPrueba v(kTres);
    v.Seleccionar(-1);
    v.dialogos.AlEditar = Aceptar(QStringLiteral("x"), 1000);
    v.dialogos.Respuestas = {Respuesta::Si};
    v.Marcar();
    for (const int tecla : {VK_RETURN, VK_DELETE, VK_ADD, VK_SUBTRACT, VK_SPACE})
        v->Form_KeyDown(tecla, 0);
    v->Comando(QStringLiteral("flotar"), QString());
    QCOMPARE(v.Efectos(), QStringList());
    QVERIFY(!v->Documento().Modificado());
}

// The answer belongs to the timer the dialog was opened for, not to its row number. If that timer
// is gone the answer is dropped; if a row above went, it follows b from row 1 to row 0.
void TestAcciones::filaDesaparecidaBajoElDialogo_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("borrada");
    QTest::addColumn<QStringList>("filas");
    // Rows a (1 s), b (2 s), c (3 s); b is being edited or changed while a row
    // is deleted under the dialog.
    QTest::newRow("edit: its own row deleted")
        << VK_RETURN << 1 << QStringList{QStringLiteral("0:00:01 a"), QStringLiteral("0:00:03 c")};
    QTest::newRow("edit: the row above deleted")
        << VK_RETURN << 0
        << QStringList{QStringLiteral("0:01:00 nuevo"), QStringLiteral("0:00:03 c")};
    QTest::newRow("add: its own row deleted")
        << VK_ADD << 1 << QStringList{QStringLiteral("0:00:01 a"), QStringLiteral("0:00:03 c")};
    // 2000 + 60000 is 62000, so b reads 0:01:02. It keeps its name, unlike in the edit, because
    // the name given back by this dialog is not used.
    QTest::newRow("add: the row above deleted")
        << VK_ADD << 0 << QStringList{QStringLiteral("0:01:02 b"), QStringLiteral("0:00:03 c")};
    QTest::newRow("subtract: the last row deleted")
        << VK_SUBTRACT << 2
        << QStringList{QStringLiteral("0:00:01 a"), QStringLiteral("-0:00:58 b")};
}

// Deletes a row from inside the open dialog and then accepts it. The yes in the queue is for the
// deletion's own question, asked while the dialog is still open.
void TestAcciones::filaDesaparecidaBajoElDialogo()
{
    QFETCH(int, tecla);
    QFETCH(int, borrada);
    QFETCH(QStringList, filas);
    VentanaPrueba v(
        {QStringLiteral("0:00:01 a"), QStringLiteral("0:00:02 b"), QStringLiteral("0:00:03 c")});
    v.Seleccionar(1);
    v.dialogos.Respuestas = {Respuesta::Si};
    v.dialogos.AlEditar = [&](QString& nombre, int32_t& t) {
        v.Seleccionar(borrada);
        v.Pulsar(Accion::Borrar);
        nombre = QStringLiteral("nuevo");
        t = 60000;
        return true;
    };
    v->Form_KeyDown(tecla, 0);
    QCOMPARE(v.Filas(), filas);
    // Each row keeps its own timer.
    for (int i = 0; i < v->ListCount(); ++i)
        QCOMPARE(v->Grid().Cell(Columna::Tiempo, i), TiempoATexto(v->Tiempos(i)));
}

void TestAcciones::borrarSoloElLapsorConfirmado()
{
    // The selection moves under the question: the timer asked about goes.
    VentanaPrueba v(kTres);
    v.Seleccionar(1);
    v.dialogos.Respuestas = {Respuesta::Si};
    // The selection moves to «Lapsor 3» while the question about «Lapsor 2» is open. Deleting
    // whatever is selected at the time of the answer would take the wrong timer.
    v.dialogos.AlMostrarMensaje = [&v](const FakeDialogos::Mensaje&) {
        v.Pulsar(Accion::FilaSiguiente);
    };
    v.Pulsar(Accion::Borrar);
    QCOMPARE(v.Nombres(), (QStringList{QStringLiteral("Lapsor 1"), QStringLiteral("Lapsor 3")}));
    // «Lapsor 3» is still the selected one; its row went from 2 to 1 when the one above it was
    // removed.
    QCOMPARE(v.Seleccion(), 1);

    // Deleted already under the question: nothing more goes.
    VentanaPrueba w(kTres);
    w.Seleccionar(1);
    w.dialogos.Respuestas = {Respuesta::Si, Respuesta::Si};
    bool dentro = false;
    w.dialogos.AlMostrarMensaje = [&](const FakeDialogos::Mensaje&) {
        // The deletion inside raises a question of its own, which comes back to this function. The
        // flag lets only the first call go on; without it each question would open another.
        if (std::exchange(dentro, true))
            return;
        Pulsar(*w, Accion::Borrar);
    };
    Pulsar(*w, Accion::Borrar);
    // Both questions were about «Lapsor 2». The inner yes deletes it, and the outer one finds it
    // gone and must not take «Lapsor 3», which now stands in its row.
    QCOMPARE(w.dialogos.Mensajes.size(), 2);
    QCOMPARE(w.Nombres(), (QStringList{QStringLiteral("Lapsor 1"), QStringLiteral("Lapsor 3")}));

    // Down to one row under the question: the last timer is never deleted.
    VentanaPrueba u({QStringLiteral("0:00:01 a"), QStringLiteral("0:00:02 b")});
    u.Seleccionar(1);
    u.dialogos.Respuestas = {Respuesta::Si, Respuesta::Si};
    // The flag is still set from the window before; left so, the function would return at once and
    // nothing would be deleted under the question.
    dentro = false;
    u.dialogos.AlMostrarMensaje = [&](const FakeDialogos::Mensaje&) {
        if (std::exchange(dentro, true))
            return;
        // The question open is about b, and a is deleted under it. The check for the last timer
        // made before asking is out of date by then, so it has to hold again when the yes arrives.
        u.Seleccionar(0);
        Pulsar(*u, Accion::Borrar);
    };
    Pulsar(*u, Accion::Borrar);
    QCOMPARE(u.Nombres(), QStringList{QStringLiteral("b")});
}

// The macro supplies main() and runs the class's slots. The moc file comes after it because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestAcciones)
#include "tst_frmmain_actions.moc"
