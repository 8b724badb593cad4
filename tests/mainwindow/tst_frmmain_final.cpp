// SPDX-License-Identifier: GPL-3.0-or-later
// The finish of a countdown: the exact stop, one notice for many finishes, the
// desktop notification, «Reiniciar»; and, with the real dialogs over the real
// main window, a finish under every modal dialog and under the menus.
#include "dialogs/frmEditaLapsor.h"
#include "dialogs/frmMsgBoxPlus.h"
#include "dialogs/frmNotify.h"
#include "dialogs/mMsgBoxPlus.h"
#include "platform/WindowEffects.h"
#include "tests/mainwindow/VentanaPrueba.h"
#include "tests/support/DialogDriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QWindow>

#include <functional>

namespace {

// Moves the fake clock and the window's tick together in 100 ms steps, so a finish is noticed at
// the tick where it falls due. A length that is no multiple of 100 is rounded up: 250 runs ticks
// at 100, 200 and 300. The clock is passed apart from the window because the window alone gives no
// access to it here.
void Correr(frmMain& w, FakeClock& reloj, uint32_t ms)
{
    for (uint32_t t = 0; t < ms; t += 100) {
        reloj.advance(100);
        w.tmrLapsors_Timer();
    }
}

// Starts every row, top to bottom.
void EmpezarTodas(frmMain& w)
{
    // The start/stop action works on the selected row, so each row is selected first. The clock
    // stands still during the loop, which makes all the countdowns start at the same instant; the
    // selection then goes back to row 0.
    for (int32_t i = 0; i < w.ListCount(); ++i) {
        w.Grid().ODL.setListIndex(i);
        Pulsar(w, Accion::IniciarParar);
    }
    w.Grid().ODL.setListIndex(0);
}

// A plain function and its counterpart below, because SetApplicationActiveSource is given a
// function's address. They let a test decide whether the user counts as being in the program,
// whatever the desktop running the tests says.
bool Activa()
{
    return true;
}
bool Inactiva()
{
    return false;
}

// The real main window with the real dialogs, on a document of its own.
struct VentanaReal : VentanaPrueba {
    explicit VentanaReal(const QStringList& lineas)
        : VentanaPrueba(lineas, {.NoAutoSave = true}, Dialogos::Reales)
    {
        // The user is in Lapsor, in the dialog or menu the test opens.
        SetApplicationActiveSource(&Activa);
        w->show();
    }
    // The notice is a single shared instance that outlives this window, so it is closed first,
    // while the window it was opened over still exists. The window is then destroyed here, before
    // the members of the base are torn down.
    ~VentanaReal()
    {
        frmNotify::Instance().Cerrar();
        w.reset();
    }
};

using Paso = std::function<void(frmMain&)>;
// The clock of the window a table's step acts on.
FakeClock* g_reloj = nullptr;

// Steps on a test window, by the name of the timer they act on.
using PasoV = std::function<void(VentanaPrueba&)>;

// Rows are looked up again by name for each step, since a step may move, delete or reorder them.
// An unknown name gives -1, and of two equal names the upper row is found, so the tables use
// distinct names.
int32_t FilaLlamada(VentanaPrueba& v, const QString& nombre)
{
    return int32_t(v.Nombres().indexOf(nombre));
}

void Elegir(VentanaPrueba& v, const QString& nombre)
{
    v.Seleccionar(FilaLlamada(v, nombre));
}

// One call toggles: on a stopped timer it starts, on a running one it pauses. Two calls in a row
// without moving the clock are therefore a pause and a resume that take no time.
void IniciarParar(VentanaPrueba& v, const QString& nombre)
{
    Elegir(v, nombre);
    v.Pulsar(Accion::IniciarParar);
}

// «Reiniciar» from the timer's context menu, when the menu offers it.
bool Reiniciar(VentanaPrueba& v, const QString& nombre)
{
    Elegir(v, nombre);
    // The menu is never really opened, so the signal Qt sends before showing one is emitted by
    // hand; the item's enabled state is read after it. Without it the check below could see the
    // state of an earlier moment.
    emit v->MenuContexto()->aboutToShow();
    if (!v->ReiniciarContexto()->isEnabled())
        return false;
    v->ReiniciarContexto()->trigger();
    // Triggering the item leaves its command in the queue. Draining the queue runs it before the
    // caller looks at the time and at the running rows.
    v.Drenar();
    return true;
}
using Dentro = std::function<void(QWidget*)>;

} // namespace

// The step types travel through the test tables as QVariant values, so Qt's meta-type system has
// to know them. The macro specialises a template of Qt's own and must stand at global scope, which
// is why these lines come after the unnamed namespace.
Q_DECLARE_METATYPE(Paso)
Q_DECLARE_METATYPE(PasoV)
Q_DECLARE_METATYPE(Dentro)

class TestFinal : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every table row, failed ones included, so the source one test
    // installed does not leak into the next.
    void cleanup() { SetApplicationActiveSource(nullptr); }

    // Qt Test runs a slot once for every row of the slot with the same name plus _data. The two
    // names must match exactly: a renamed test would lose its table, and QFETCH would have nothing
    // to fetch.
    void paraEnCeroExacto();
    void finalesSeJuntanEnUnAviso_data();
    void finalesSeJuntanEnUnAviso();
    void avisoDeEscritorio_data();
    void avisoDeEscritorio();
    void reiniciar_data();
    void reiniciar();
    void tiempoFijado_data();
    void tiempoFijado();
    void tiempoFijadoTrasReabrir_data();
    void tiempoFijadoTrasReabrir();
    void pausadaYReabiertaSigueFijada();

    void finBajoUnDialogo_data();
    void finBajoUnDialogo();
    void finBajoUnMenu_data();
    void finBajoUnMenu();
    void atencionMientrasOtroProgramaEstaActivo();
};

void TestFinal::paraEnCeroExacto()
{
    // The countdown is 1000 ms long and the single tick comes at 1250 ms. The 250 ms of delay must
    // not show up as time counted past the end.
    VentanaPrueba v({QStringLiteral("-0:00:01 Té")});
    v.Pulsar(Accion::IniciarParar);
    // The wake comes 250 ms after zero was passed.
    v.reloj.advance(1250);
    v->tmrLapsors_Timer();
    // Lapsor and TiempoPrevio are asked by slot, which starts at 1, while Tiempos and Cell are
    // asked by row, which starts at 0. With one timer both mean the same one.
    QVERIFY(!v->Documento().Lapsor(1).IsCounting());
    QCOMPARE(v->Tiempos(0), 0);
    QCOMPARE(v->Documento().TiempoPrevio(1), 0);
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("0:00:00"));

    // Two minutes less is exactly two minutes of countdown.
    v.dialogos.AlEditar = [](QString&, int32_t& t) {
        // Stands in for the user typing two minutes and accepting. The subtraction gives 0 -
        // 120000 = -120000; any leftover of the late tick would show here as a time that is off by
        // some milliseconds.
        t = 120000;
        return true;
    };
    v->Comando(QStringLiteral("restar"), {});
    QCOMPARE(v->Tiempos(0), -120000);
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("-0:02:00"));
}

void TestFinal::finalesSeJuntanEnUnAviso_data()
{
    // Each row gives the document, whether the user answers a notice before the next finish, and
    // the text of the notice after each finish, in order.
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<bool>("contestarEntre");
    QTest::addColumn<QStringList>("avisos");
    QTest::newRow("one finish") << QStringList{QStringLiteral("-0:00:01 Té verde")} << false
                                << QStringList{QStringLiteral("El lapsor Té verde ha finalizado.")};
    // The later finish stands in the upper row, so the expected text tells the order of finishing
    // from the order in the list: Té verde ends at 1 s and is named before Horno, which ends at 3
    // s.
    QTest::newRow("two, in the order they finish")
        << QStringList{QStringLiteral("-0:00:03 Horno"), QStringLiteral("-0:00:01 Té verde")}
        << false
        << QStringList{QStringLiteral("El lapsor Té verde ha finalizado."),
                       QStringLiteral("Los lapsores Té verde y Horno han finalizado.")};
    QTest::newRow("three are listed with commas")
        << QStringList{QStringLiteral("-0:00:01 A"), QStringLiteral("-0:00:02 B"),
                       QStringLiteral("-0:00:03 C")}
        << false
        << QStringList{QStringLiteral("El lapsor A ha finalizado."),
                       QStringLiteral("Los lapsores A y B han finalizado."),
                       QStringLiteral("Los lapsores A, B y C han finalizado.")};
    // Once the first notice is answered, A is no longer part of what is pending, so the second
    // finish is told in the singular and names B alone.
    QTest::newRow("answered between: a new notice")
        << QStringList{QStringLiteral("-0:00:01 A"), QStringLiteral("-0:00:02 B")} << true
        << QStringList{QStringLiteral("El lapsor A ha finalizado."),
                       QStringLiteral("El lapsor B ha finalizado.")};
    // Names that look like placeholders of a text substitution have to come out as typed, also
    // when a second finish builds the joint sentence from both of them.
    QTest::newRow("a dollar in a name stays")
        << QStringList{QStringLiteral("-0:00:01 $1"), QStringLiteral("-0:00:02 $")} << false
        << QStringList{QStringLiteral("El lapsor $1 ha finalizado."),
                       QStringLiteral("Los lapsores $1 y $ han finalizado.")};
}

void TestFinal::finalesSeJuntanEnUnAviso()
{
    QFETCH(QStringList, lineas);
    QFETCH(bool, contestarEntre);
    QFETCH(QStringList, avisos);
    VentanaPrueba v(lineas);
    EmpezarTodas(*v);
    // The longest countdown of the table lasts 3 s, so the fourth second also shows that no
    // further notice turns up once everything has stopped.
    for (int s = 0; s < 4; ++s) {
        // Comparing the count before and after the second tells whether a notice came in it. The
        // answer is simulated just then, so the next finish meets a closed notice.
        const qsizetype antes = v.dialogos.Notificaciones.size();
        Correr(*v, v.reloj, 1000);
        if (contestarEntre && v.dialogos.Notificaciones.size() > antes)
            v.dialogos.Abierta = false;
    }
    QStringList vistos;
    for (const auto& n : std::as_const(v.dialogos.Notificaciones))
        vistos << n.Msg;
    // Every finish adds an entry with the full text of the notice at that moment. Two finishes
    // left unanswered thus give two entries, the second naming both timers.
    QCOMPARE(vistos, avisos);
    // The alarm starts again for every finish.
    QCOMPARE(v.sonido.files.size(), avisos.size());
    QVERIFY(v.Corriendo().isEmpty());
}

void TestFinal::avisoDeEscritorio_data()
{
    // The desktop notification is expected when the user is elsewhere or the window is minimised.
    // The last row has both conditions apart: the program counts as active, and minimising alone
    // is enough.
    QTest::addColumn<bool>("minimizada");
    QTest::addColumn<bool>("activa");
    QTest::addColumn<bool>("escritorio");
    QTest::newRow("on screen, the user in Lapsor") << false << true << false;
    QTest::newRow("on screen, the user in another program") << false << false << true;
    QTest::newRow("minimised") << true << true << true;
}

void TestFinal::avisoDeEscritorio()
{
    QFETCH(bool, minimizada);
    QFETCH(bool, activa);
    QFETCH(bool, escritorio);
    // Installed before the window is created and long before the first finish, so that no decision
    // is taken from the real state of the desktop.
    SetApplicationActiveSource(activa ? &Activa : &Inactiva);
    VentanaPrueba v({QStringLiteral("-0:00:01 Horno"), QStringLiteral("-0:00:02 Té")});
    v->show();
    if (minimizada)
        v->showMinimized();
    EmpezarTodas(*v);
    Correr(*v, v.reloj, 2000);
    // The notice inside the program comes for both finishes in all the rows, at 1 s and at 2 s.
    // What the table varies is the desktop notification alone.
    QCOMPARE(v.dialogos.Notificaciones.size(), 2);
    // One desktop notification per finish, each naming its timer.
    const QStringList esperadas = escritorio ? QStringList{MensajeFinal(QStringLiteral("Horno")),
                                                           MensajeFinal(QStringLiteral("Té"))}
                                             : QStringList{};
    QCOMPARE(v.dialogos.NotificacionesEscritorio, esperadas);
}

void TestFinal::reiniciar_data()
{
    // The step runs after the countdown has finished and its notice was answered, and before the
    // menus are asked. The other columns say whether a restart is then on offer and what time row
    // 0 shows after the item was triggered.
    QTest::addColumn<Paso>("antes");
    QTest::addColumn<bool>("reinicia");
    QTest::addColumn<int32_t>("tiempo");
    QTest::newRow("finished: from its start") << Paso([](frmMain&) {}) << true << -5000;
    QTest::newRow("set again after the finish: nothing")
        << Paso([](frmMain& w) { w.setTiempos(0, 3000); }) << false << 3000;
    // Started again, the finished countdown counts up from zero: it is no
    // longer at its finish, though its set time stays.
    QTest::newRow("started again, stopped past zero: nothing") << Paso([](frmMain& w) {
        Pulsar(w, Accion::IniciarParar);
        // The clock moves without a tick in between, so the 2000 ms expected come from the stop
        // itself, which takes in the time run since the start.
        g_reloj->advance(2000);
        Pulsar(w, Accion::IniciarParar);
    }) << false << 2000;
}

void TestFinal::reiniciar()
{
    QFETCH(Paso, antes);
    QFETCH(bool, reinicia);
    QFETCH(int32_t, tiempo);
    VentanaPrueba v({QStringLiteral("-0:00:05 Pasta"), QStringLiteral("-0:00:03 Otro")});
    // Steps of this table receive the window but not its clock, so the clock is lent to them
    // through the global. It points into a local variable and must be set before the step is
    // called.
    g_reloj = &v.reloj;
    // A timer never finished offers nothing.
    emit v->MenuOrganizar()->aboutToShow();
    QVERIFY(!v->ReiniciarOrganizar()->isEnabled());

    v.Pulsar(Accion::IniciarParar);
    // Six seconds for a countdown of five: the extra second shows that the timer has stopped and
    // stays at zero instead of counting up.
    Correr(*v, v.reloj, 6000);
    QCOMPARE(v->Tiempos(0), 0);
    v.dialogos.Abierta = false;
    // Forgets the alarm of the first finish, so that the count of 1 checked near the end belongs
    // to the second finish alone.
    v.sonido.clear();
    antes(*v);

    emit v->MenuContexto()->aboutToShow();
    emit v->MenuOrganizar()->aboutToShow();
    QCOMPARE(v->ReiniciarContexto()->isEnabled(), reinicia);
    QCOMPARE(v->ReiniciarOrganizar()->isEnabled(), reinicia);
    // The item queues its word; the word does the whole step.
    v->ReiniciarContexto()->trigger();
    v.Drenar();
    // The item is triggered even where it was found disabled. In those rows the time has to stay
    // as the step left it, for example 3000, and no timer may be running.
    QCOMPARE(v->Tiempos(0), tiempo);
    QCOMPARE(v.Corriendo(), reinicia ? QList<int>{0} : QList<int>{});
    // The second timer was not started and must keep its -3000, which shows that the restart
    // touches the one selected row.
    QVERIFY2(v->Documento().LapsorDeFila(1).Time() == -3000, "the other timer is left");
    if (!reinicia)
        return;
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("-0:00:05"));
    QVERIFY(v->Documento().Modificado());
    // And it rings again at zero, and can be restarted again from the same start.
    Correr(*v, v.reloj, 6000);
    QCOMPARE(v.sonido.files.size(), 1);
    // Sent as a word, without opening a menu first. It has to work from the state of the timer
    // alone and give -5000 again, not some time reached on the way.
    v->Comando(QStringLiteral("Reiniciar"), {});
    QCOMPARE(v->Tiempos(0), -5000);
}

void TestFinal::tiempoFijado_data()
{
    QTest::addColumn<PasoV>("pasos");
    QTest::addColumn<int32_t>("desde"); // what «Reiniciar» restarts «Pasta» from
    const QString pasta = QStringLiteral("Pasta");
    // The base case: nothing happens between start and finish, so the restart goes back to the
    // five seconds of the document.
    QTest::newRow("started and finished") << PasoV([](VentanaPrueba&) {}) << -5000;
    QTest::newRow("paused and resumed") << PasoV([pasta](VentanaPrueba& v) {
        Correr(*v, v.reloj, 2000);
        IniciarParar(v, pasta);
        // A minute passes while the timer is paused at -3000. It must count neither towards the
        // finish nor towards the time remembered.
        v.reloj.advance(60000);
        IniciarParar(v, pasta);
    }) << -5000;
    QTest::newRow("paused and resumed twice") << PasoV([pasta](VentanaPrueba& v) {
        for (int i = 0; i < 2; ++i) {
            Correr(*v, v.reloj, 1000);
            IniciarParar(v, pasta);
            IniciarParar(v, pasta);
        }
    }) << -5000;
    QTest::newRow("renamed while paused: the same countdown") << PasoV([pasta](VentanaPrueba& v) {
        Correr(*v, v.reloj, 2000);
        IniciarParar(v, pasta);
        v.dialogos.AlEditar = [](QString&, int32_t& t) {
            // Integer division drops the milliseconds, so the dialog hands back whole seconds:
            // -3000 stays -3000. Accepting an edit that leaves the time as it was must not make
            // -3000 the new starting point.
            t = t / 1000 * 1000;
            return true;
        };
        v.Pulsar(Accion::Editar);
        IniciarParar(v, pasta);
    }) << -5000;
    QTest::newRow("its time edited while paused: set anew at the next start")
        << PasoV([pasta](VentanaPrueba& v) {
               Correr(*v, v.reloj, 2000);
               IniciarParar(v, pasta);
               v.dialogos.AlEditar = [](QString&, int32_t& t) {
                   // A changed time takes the place of the old one. The second of ticks that
                   // follows finds the timer stopped, so it starts from the full -8000, and that
                   // is what it restarts from.
                   t = -8000;
                   return true;
               };
               v.Pulsar(Accion::Editar);
               Correr(*v, v.reloj, 1000); // stopped: counts nothing
               IniciarParar(v, pasta);
           })
        << -8000;
    QTest::newRow("its time edited while running: set anew at once") << PasoV([](VentanaPrueba& v) {
        Correr(*v, v.reloj, 1000);
        v.dialogos.AlEditar = [](QString&, int32_t& t) {
            t = -7000;
            return true;
        };
        v.Pulsar(Accion::Editar);
    }) << -7000;
    QTest::newRow("given time while running: set anew at once") << PasoV([](VentanaPrueba& v) {
        Correr(*v, v.reloj, 1000); // -0:00:04
        v.dialogos.AlEditar = [](QString&, int32_t& t) {
            // Adding a negative time lengthens a countdown: at -4000 the sum is -4000 + -3000 =
            // -7000. That value, not the original -5000, becomes the time to restart from.
            t = -3000;
            return true;
        };
        v.Pulsar(Accion::Sumar);
    }) << -7000;
    QTest::newRow("time taken while stopped: set anew at the next start")
        << PasoV([pasta](VentanaPrueba& v) {
               Correr(*v, v.reloj, 1000);
               IniciarParar(v, pasta); // -0:00:04
               v.dialogos.AlEditar = [](QString&, int32_t& t) {
                   // Taking time away from a countdown lengthens it too: -4000 - 2000 = -6000,
                   // remembered when the timer is started again.
                   t = 2000;
                   return true;
               };
               v.Pulsar(Accion::Restar);
               IniciarParar(v, pasta);
           })
        << -6000;
    // Pasta goes from row 0 to row 1 while it runs. The time it was set to belongs to the timer
    // and has to move with it.
    QTest::newRow("moved down the list meanwhile") << PasoV([](VentanaPrueba& v) {
        Correr(*v, v.reloj, 1000);
        v.Pulsar(Accion::BajarFila);
    }) << -5000;
}

// The time a countdown was set to is what «Reiniciar» restarts it from,
// whatever happened between its first start and its finish.
void TestFinal::tiempoFijado()
{
    QFETCH(PasoV, pasos);
    QFETCH(int32_t, desde);
    const QString pasta = QStringLiteral("Pasta");
    VentanaPrueba v({QStringLiteral("-0:00:05 Pasta"), QStringLiteral("0:00:00 Otro")});
    IniciarParar(v, pasta);
    pasos(v);
    // Ten seconds are more than the longest countdown any row leaves to run, the 8 s one, so a
    // single call ends them all.
    Correr(*v, v.reloj, 10000);
    QCOMPARE(v->Tiempos(FilaLlamada(v, pasta)), 0);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    v.dialogos.Abierta = false;

    QVERIFY(Reiniciar(v, pasta));
    const int32_t fila = FilaLlamada(v, pasta);
    QCOMPARE(v->Tiempos(fila), desde);
    QCOMPARE(v.Corriendo(), QList<int>{fila});
    // Finished again, it restarts from the same time again.
    Correr(*v, v.reloj, uint32_t(-desde) + 200);
    QCOMPARE(v.dialogos.Notificaciones.size(), 2);
    v.dialogos.Abierta = false;
    QVERIFY(Reiniciar(v, pasta));
    QCOMPARE(v->Tiempos(FilaLlamada(v, pasta)), desde);
}

void TestFinal::tiempoFijadoTrasReabrir_data()
{
    QTest::addColumn<PasoV>("antes");    // in the first window, after the finish
    QTest::addColumn<PasoV>("cerrado");  // on the files, between the two windows
    QTest::addColumn<QString>("nombre"); // the countdown in the second window
    QTest::addColumn<bool>("reinicia");
    const PasoV nada = [](VentanaPrueba&) {};
    // Works out the side file's path from the document's path when the step runs, because each
    // table row has a document of its own that does not exist yet while the table is filled.
    const auto fijados = [](VentanaPrueba& v) { return RutaTiemposFijados(v.ruta); };
    QTest::newRow("closed and reopened") << nada << nada << QStringLiteral("Pasta") << true;
    QTest::newRow("without the side file: another machine")
        << nada << PasoV([fijados](VentanaPrueba& v) { QVERIFY(QFile::remove(fijados(v))); })
        << QStringLiteral("Pasta") << false;
    QTest::newRow("a damaged side file") << nada << PasoV([fijados](VentanaPrueba& v) {
        QFile f(fijados(v));
        // A failed check in here leaves the lambda, not the test. The file object closes at the
        // end of the step, so the text is on disk before the document is opened again.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("Lapsor tiempos fijados 1\n0\t-50");
    }) << QStringLiteral("Pasta") << false;
    QTest::newRow("moved to the bottom before closing") << PasoV([](VentanaPrueba& v) {
        Elegir(v, QStringLiteral("Pasta"));
        // Pasta starts in the middle, so the first press takes it from row 1 to row 2. The second
        // finds it on the last row and changes nothing.
        v.Pulsar(Accion::BajarFila);
        v.Pulsar(Accion::BajarFila);
    }) << nada << QStringLiteral("Pasta") << true;
    QTest::newRow("renamed before closing") << PasoV([](VentanaPrueba& v) {
        Elegir(v, QStringLiteral("Pasta"));
        v.dialogos.AlEditar = [](QString& n, int32_t&) {
            n = QStringLiteral("Pasta fresca");
            return true;
        };
        v.Pulsar(Accion::Editar);
    }) << nada << QStringLiteral("Pasta fresca")
                                            << true;
    QTest::newRow("the row above deleted before closing") << PasoV([](VentanaPrueba& v) {
        Elegir(v, QStringLiteral("Otro"));
        // Answers the delete confirmation with yes. Pasta then moves up from row 1 to row 0, and
        // its set time must not stay behind with the old row number.
        v.dialogos.Respuestas = {Respuesta::Si};
        v.Pulsar(Accion::Borrar);
    }) << nada << QStringLiteral("Pasta") << true;
    QTest::newRow("rows moved by hand while closed") << nada << PasoV([](VentanaPrueba& v) {
        // The document is a line with the number of timers, then one line for each with its time
        // and name. Horno and Otro change places around Pasta, which is still recognised.
        v.Escribir("3\r\n-0:00:03 Horno\r\n0:00:00 Pasta\r\n0:00:00 Otro\r\n");
    }) << QStringLiteral("Pasta") << true;
    QTest::newRow("renamed by hand while closed: another timer")
        << nada << PasoV([](VentanaPrueba& v) {
               // Row and time are the same as those of the finished Pasta, but the name is
               // another. The remembered time must not pass to Asado.
               v.Escribir("3\r\n0:00:00 Otro\r\n0:00:00 Asado\r\n-0:00:03 Horno\r\n");
           })
        << QStringLiteral("Asado") << false;
}

// Finish, close, reopen, «Reiniciar»: the countdown runs again from the time
// it was set to, read from nothing but the document and its side file.
void TestFinal::tiempoFijadoTrasReabrir()
{
    QFETCH(PasoV, antes);
    QFETCH(PasoV, cerrado);
    QFETCH(QString, nombre);
    QFETCH(bool, reinicia);
    VentanaPrueba v({QStringLiteral("0:00:00 Otro"), QStringLiteral("-0:00:05 Pasta"),
                     QStringLiteral("-0:00:03 Horno")});
    // Paused on its way down, then on to its finish.
    IniciarParar(v, QStringLiteral("Pasta"));
    // Runs from -5000 to -3000; after the pause and the resume, four more seconds cover the three
    // that are left. The pause gives the window a chance to remember -3000 by mistake, which the
    // restart would reveal.
    Correr(*v, v.reloj, 2000);
    IniciarParar(v, QStringLiteral("Pasta"));
    IniciarParar(v, QStringLiteral("Pasta"));
    Correr(*v, v.reloj, 4000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    v.dialogos.Abierta = false;
    antes(v);
    QVERIFY(v->close());
    // Closing has written the document, in which the finished countdown is just a zero. The check
    // also fits the renamed row, whose text begins with the same words.
    QVERIFY2(v.Leer().contains("0:00:00 Pasta"), v.Leer().constData());
    cerrado(v);

    v.Abrir();
    const int32_t fila = FilaLlamada(v, nombre);
    QVERIFY(fila >= 0);
    // The reopened document shows zero at first. The five seconds come back through the restart,
    // not by loading the file.
    QCOMPARE(v->Tiempos(fila), 0);
    QCOMPARE(Reiniciar(v, nombre), reinicia);
    QCOMPARE(v->Tiempos(fila), reinicia ? -5000 : 0);
    QCOMPARE(v.Corriendo(), reinicia ? QList<int>{fila} : QList<int>{});
    // Nothing else of the document depends on the side file.
    const int32_t horno = FilaLlamada(v, QStringLiteral("Horno"));
    QVERIFY(horno >= 0);
    // Horno kept its own three seconds through a missing, damaged or outdated side file.
    QCOMPARE(v->Tiempos(horno), -3000);
}

// Paused on its way down, closed, reopened and run to its end: the time it
// was set to is still the one it restarts from, not the one it was saved at.
void TestFinal::pausadaYReabiertaSigueFijada()
{
    const QString pasta = QStringLiteral("Pasta");
    VentanaPrueba v({QStringLiteral("-0:00:05 Pasta")});
    IniciarParar(v, pasta);
    Correr(*v, v.reloj, 2000);
    IniciarParar(v, pasta);
    QVERIFY(v->close());
    // The document holds the remaining three seconds. The original five are thus not in this line,
    // and a restart from -3000 would mean they were lost on the way.
    QVERIFY2(v.Leer().contains("-0:00:03 Pasta"), v.Leer().constData());

    v.Abrir();
    IniciarParar(v, pasta);
    // Three seconds were left, so the finish falls inside these four.
    Correr(*v, v.reloj, 4000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    v.dialogos.Abierta = false;
    QVERIFY(Reiniciar(v, pasta));
    QCOMPARE(v->Tiempos(0), -5000);
}

// ---- The real dialogs over the real main window ----

void TestFinal::finBajoUnDialogo_data()
{
    // The columns are the word that opens the dialog, what the user does in it before the finish,
    // how it is closed once the notice is answered, and the rows the document has at the end.
    QTest::addColumn<QString>("comando");
    QTest::addColumn<Dentro>("escribir");
    QTest::addColumn<Dentro>("cerrar");
    QTest::addColumn<QStringList>("filas");
    QTest::newRow("edit dialog, a name half typed")
        << QStringLiteral("nuevo") << Dentro([](QWidget* d) {
               auto* e = qobject_cast<frmEditaLapsor*>(d);
               QVERIFY(e);
               e->txtNombre()->setText(QStringLiteral("Pas"));
           })
        << Dentro([](QWidget* d) {
               auto* e = qobject_cast<frmEditaLapsor*>(d);
               // The half-typed name must still be there after the notice came and went. Accepting
               // then adds the third row, with the time left at zero.
               QCOMPARE(e->txtNombre()->text(), QStringLiteral("Pas"));
               QTest::mouseClick(e->cmdAceptar(), Qt::LeftButton);
           })
        << QStringList{QStringLiteral("0:00:00 Té"), QStringLiteral("0:10:00 Largo"),
                       QStringLiteral("0:00:00 Pas")};
    QTest::newRow("delete confirmation, answered no")
        << QStringLiteral("borrar") << Dentro([](QWidget*) {}) << Dentro([](QWidget* d) {
               auto* m = qobject_cast<frmMsgBoxPlus*>(d);
               QVERIFY(m);
               // The key goes to the native window and so takes the way of a real key press, modal
               // blocking included. It would not arrive if the notice still held the dialog back.
               QTest::keyClick(m->windowHandle(), Qt::Key_N);
           })
        << QStringList{QStringLiteral("0:00:00 Té"), QStringLiteral("0:10:00 Largo")};
    QTest::newRow("about box") << QStringLiteral("info") << Dentro([](QWidget*) {
    }) << Dentro([](QWidget* d) {
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    }) << QStringList{QStringLiteral("0:00:00 Té"), QStringLiteral("0:10:00 Largo")};
}

void TestFinal::finBajoUnDialogo()
{
    QFETCH(QString, comando);
    QFETCH(Dentro, escribir);
    QFETCH(Dentro, cerrar);
    QFETCH(QStringList, filas);
    VentanaReal v({QStringLiteral("-0:00:01 Té"), QStringLiteral("0:10:00 Largo")});
    Pulsar(*v.w, Accion::IniciarParar);
    frmNotify& n = frmNotify::Instance();
    // A failed check inside the callback returns from the callback alone. The flag is set on its
    // last line, so the test also fails when the dialog did not open or the checks broke off
    // halfway.
    bool paso = false;
    // Has to be registered before the command is sent: the command stays inside the modal dialog
    // until it closes, so everything done under it must happen from this callback.
    dialogdriver::CuandoAbraDialogo([&](QWidget* d) {
        // Closes the dialog on every way out of the callback. Without it a failed check would
        // leave the modal dialog open and the command below would not return.
        const auto cerrarSiempre = qScopeGuard([&] {
            if (d->isVisible())
                d->close();
        });
        escribir(d);
        Correr(*v.w, v.reloj, 1000);
        QVERIFY(n.IsOpen());
        // The notice belongs to the dialog on top, not to the main window; otherwise it could end
        // up behind the dialog that keeps the user from reaching it.
        QCOMPARE(n.Duena(), d);
        QCOMPARE(n.windowHandle()->transientParent(), d->windowHandle());
        // The dialog keeps its buttons and its text, but waits under the notice.
        QVERIFY(d->isEnabled());
        // Both windows stay enabled. What holds them back is the modality of the notice, checked
        // in the next line.
        QVERIFY(v.w->isEnabled());
        QCOMPARE(QGuiApplication::modalWindow(), n.windowHandle());
        // Sent to the dialog's native window on purpose, because Qt drops such a key when a modal
        // window blocks its target. A key sent straight to the widget would skip that check and
        // close the dialog.
        QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
        QVERIFY2(d->isVisible(), "a key for the dialog under the notice is not its answer");
        // The notice takes the answer.
        QTest::keyClick(n.windowHandle(), Qt::Key_Return);
        QVERIFY(!n.IsOpen());
        QVERIFY(d->isVisible());
        QVERIFY(d->isEnabled());
        // With the notice gone, the dialog is the modal one again, so it can now be closed in its
        // own way.
        QCOMPARE(QApplication::activeModalWidget(), d);
        cerrar(d);
        paso = true;
    });
    v.w->Comando(comando, {});
    QVERIFY(paso);
    QVERIFY(!n.IsOpen());
    // Largo was not started and keeps its ten minutes, while Té shows the finish that happened
    // under the dialog.
    QCOMPARE(v.Filas(), filas);
    QCOMPARE(v.sonido.files.size(), 1);
}

void TestFinal::finBajoUnMenu_data()
{
    QTest::addColumn<bool>("organizar");
    QTest::newRow("the Organizar menu") << true;
    QTest::newRow("the context menu") << false;
}

void TestFinal::finBajoUnMenu()
{
    QFETCH(bool, organizar);
    VentanaReal v({QStringLiteral("-0:00:01 Té")});
    Pulsar(*v.w, Accion::IniciarParar);
    frmNotify& n = frmNotify::Instance();
    bool paso = false;
    // An open menu holds the program in a loop of its own, so the finish has to be brought about
    // from inside it. As with the dialogs, the callback is set before the menu is opened.
    dialogdriver::CuandoAbraMenu([&](QMenu* menu) {
        Correr(*v.w, v.reloj, 1000);
        QVERIFY(n.IsOpen());
        // The menu closes: it would hold keyboard and mouse from the notice.
        QVERIFY(!menu->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        paso = true;
    });
    if (organizar)
        v.w->MenuOrganizar()->exec(v.w->mapToGlobal(QPoint(20, 20)));
    else
        v.w->Comando(QStringLiteral("menucontexto"), {});
    QVERIFY(paso);
    // The notice survives the end of the menu under which it came, and its answer is given after
    // the menu's loop has returned.
    QVERIFY(n.IsOpen());
    QTest::keyClick(n.windowHandle(), Qt::Key_Escape);
    QVERIFY(!n.IsOpen());
    // Afterwards the window works: Insert opens the edit dialog.
    bool editado = false;
    // Registered before the key is sent, since the dialog may open while the key is still being
    // handled. Closing it at once lets the test go on.
    dialogdriver::CuandoAbraDialogo([&](QWidget* d) {
        editado = qobject_cast<frmEditaLapsor*>(d) != nullptr;
        d->close();
    });
    QTest::keyClick(v.w->windowHandle(), Qt::Key_Insert);
    // Keeps handling events until the dialog has been seen or the time limit runs out, so it does
    // not matter whether the dialog opens at once or a little later.
    QTRY_VERIFY(editado);
}

void TestFinal::atencionMientrasOtroProgramaEstaActivo()
{
    VentanaReal v({QStringLiteral("-0:00:01 Té")});
    // Comes after the window is built, because its constructor installs the opposite answer.
    SetApplicationActiveSource(&Inactiva);
    Pulsar(*v.w, Accion::IniciarParar);
    Correr(*v.w, v.reloj, 1000);
    frmNotify& n = frmNotify::Instance();
    QVERIFY(n.IsOpen());
    QVERIFY(DemandsAttention(v.w.get()));
    // Closing the notice also has to end the call for attention, which would otherwise go on with
    // nothing left to attend to.
    n.Cerrar();
    QVERIFY(!DemandsAttention(v.w.get()));

    // With the user in Lapsor nothing needs to stand out.
    SetApplicationActiveSource(&Activa);
    v.w->Grid().ODL.setListIndex(0);
    // The finished timer stands at zero, so it is set back to one second for a second finish in
    // the same window, this time with the user present.
    v.w->setTiempos(0, -1000);
    Pulsar(*v.w, Accion::IniciarParar);
    Correr(*v.w, v.reloj, 1000);
    QVERIFY(n.IsOpen());
    QVERIFY(!DemandsAttention(v.w.get()));
}

// Supplies the main function with an application object and runs the slots. As the class with
// Q_OBJECT is defined in a .cpp, its generated code has to be included after it.
QTEST_MAIN(TestFinal)
#include "tst_frmmain_final.moc"
