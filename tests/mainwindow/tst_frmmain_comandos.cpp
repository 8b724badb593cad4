// SPDX-License-Identifier: GPL-3.0-or-later
// Command words, the menus that queue them and the queue that runs them one
// at a time after the menu has closed.
#include "VentanaPrueba.h"

#include "cOwnerDrawnGrid.h"

namespace {

// Drives a main window through the VentanaPrueba wrapper and checks how a command word becomes an
// action. A word takes one of two paths: Comando acts before it returns, while menu items and
// ComandoEspera append a line to a queue that tmrComando_Timer works off. The tests call the timer
// handler by hand to step through the queue, and compare the recorded effects, dialogs, rows and
// queue length after each step. Dialogs are replaced by fakes whose callbacks can answer, or tick
// the timer from inside an open dialog.
constexpr int VK_RETURN = 13;

struct ItemMenu {
    QString Caption; // empty: a separator
    bool Visible;
    QString Palabra;
};

} // namespace

// Qt Test runs the private slots in order and calls a slot once per row of its _data companion.
// Each test builds its own VentanaPrueba, so no queue or list carries over between rows.
class TestComandos : public QObject {
    Q_OBJECT
private slots:
    void palabras_data();
    void palabras();
    void menus_data();
    void menus();
    void itemsDeMenuEncolanSuPalabra_data();
    void itemsDeMenuEncolanSuPalabra();
    void dosEleccionesEnOrdenUnaPorTick();
    void lineaDeLaCola_data();
    void lineaDeLaCola();
    void colaVaciaParaElTemporizador();
    void ningunComandoBajoUnDialogoModal_data();
    void ningunComandoBajoUnDialogoModal();
    void barraDeComandosActuaEnElActo();
    void alCerrarSeDescartaLaCola();
};

void TestComandos::palabras_data()
{
    QTest::addColumn<QString>("palabra");
    QTest::addColumn<QStringList>("efectos");
    // With the rows 0:00:00 and 0:00:05 the sum is 0:00:05. It is appended as a third row, which
    // becomes the selected one, index 2.
    const QStringList total{QStringLiteral("filas 0:00:00 a, 0:00:05 b, 0:00:05 Total"),
                            QStringLiteral("seleccion 2")};
    QTest::newRow("nuevo") << QStringLiteral("nuevo")
                           << QStringList{QStringLiteral("editar Nuevo lapsor")};
    QTest::newRow("NUEVO") << QStringLiteral("NUEVO")
                           << QStringList{QStringLiteral("editar Nuevo lapsor")};
    QTest::newRow("Editar") << QStringLiteral("Editar")
                            << QStringList{QStringLiteral("editar Editar lapsor")};
    QTest::newRow("borrar") << QStringLiteral("borrar")
                            << QStringList{QStringLiteral("mensaje Eliminar lapsor")};
    // Row 1 is selected beforehand, so floating it swaps the two rows and the selection follows it
    // to index 0.
    QTest::newRow("Flotar") << QStringLiteral("Flotar")
                            << QStringList{QStringLiteral("filas 0:00:05 b, 0:00:00 a"),
                                           QStringLiteral("seleccion 0")};
    QTest::newRow("info") << QStringLiteral("info")
                          << QStringList{QStringLiteral("mensaje Acerca de Lapsor")};
    QTest::newRow("menucontexto") << QStringLiteral("menucontexto")
                                  << QStringList{QStringLiteral("menu contexto")};
    QTest::newRow("Minimizar") << QStringLiteral("Minimizar")
                               << QStringList{QStringLiteral("minimizada")};
    QTest::newRow("sumar") << QStringLiteral("sumar")
                           << QStringList{QStringLiteral("editar Sumar tiempo")};
    QTest::newRow("Restar") << QStringLiteral("Restar")
                            << QStringList{QStringLiteral("editar Restar tiempo")};
    QTest::newRow("TOTAL") << QStringLiteral("TOTAL") << total;
    QTest::newRow("Total") << QStringLiteral("Total") << total;
    QTest::newRow("total") << QStringLiteral("total") << total;
    // Case is ignored, but the whole word has to match: neither a longer nor a shorter neighbour
    // of "total" may trigger it.
    QTest::newRow("totales does nothing") << QStringLiteral("totales") << QStringList();
    QTest::newRow("tota does nothing") << QStringLiteral("tota") << QStringList();
    // Comando does not trim its word. Blanks are removed only on the queue's path, as
    // lineaDeLaCola shows.
    QTest::newRow("a blank before does nothing") << QStringLiteral(" info") << QStringList();
    QTest::newRow("a blank after does nothing") << QStringLiteral("info ") << QStringList();
    QTest::newRow("empty does nothing") << QString() << QStringList();
    QTest::newRow("inicio is no command") << QStringLiteral("inicio") << QStringList();
}

void TestComandos::palabras()
{
    QFETCH(QString, palabra);
    QFETCH(QStringList, efectos);
    // Two rows with the second selected let every word show a visible result: Flotar has a row to
    // move up, and Total has a nonzero time to add.
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:00:05 b")});
    v->show();
    v.Seleccionar(1);
    // Marked after the window is shown and the row selected, because the rows that do nothing
    // expect an empty effect list in spite of that setup.
    v.Marcar();
    // The parameter text must make no difference; the expected effects are those of the bare word.
    v->Comando(palabra, QStringLiteral("ignored parameters"));
    QCOMPARE(v.Efectos(), efectos);
    QVERIFY2(!v->ComandoActivo(), "Comando runs at once, not through the queue");
    QCOMPARE(v->ColaComandos().size(), 0);
}

void TestComandos::menus_data()
{
    QTest::addColumn<bool>("organizar");
    QTest::addColumn<QStringList>("items"); // caption|visible, "-" for a separator
    // The last separator and the minimise item belong to the menu but are expected hidden, hence
    // their 0.
    QTest::newRow("organiser") << true << QStringList{QStringLiteral("&Nuevo lapsor\tInsert|1"),
                                                      QStringLiteral("&Editar lapsor\tIntro|1"),
                                                      QStringLiteral("&Eliminar lapsor\tSupr|1"),
                                                      QStringLiteral("Re&iniciar|1"),
                                                      QStringLiteral("-|1"),
                                                      QStringLiteral("Calcular &total|1"),
                                                      QStringLiteral("-|0"),
                                                      QStringLiteral("&Minimizar ventana\tEsc|0")};
    QTest::newRow("context") << false
                             << QStringList{QStringLiteral("&Sumar tiempo...\t+|1"),
                                            QStringLiteral("&Restar tiempo...\t\u2212|1"),
                                            QStringLiteral("Re&iniciar|1"),
                                            QStringLiteral("-|1"),
                                            QStringLiteral("&Eliminar\tSupr|1"),
                                            QStringLiteral("-|1"),
                                            QStringLiteral("&Flotar|1")};
}

void TestComandos::menus()
{
    QFETCH(bool, organizar);
    QFETCH(QStringList, items);
    VentanaPrueba v;
    QMenu* menu = organizar ? v->MenuOrganizar() : v->MenuContexto();
    QStringList hay;
    // Each action becomes one string, such as "Re&iniciar|1" or "-|0", so a single comparison
    // covers order, caption, key text and visibility. The key text is the part of the caption
    // after the tab.
    for (const QAction* a : menu->actions())
        hay << (a->isSeparator() ? QStringLiteral("-") : a->text()) + u'|' +
                   (a->isVisible() ? u'1' : u'0');
    QCOMPARE(hay, items);
}

void TestComandos::itemsDeMenuEncolanSuPalabra_data()
{
    QTest::addColumn<bool>("organizar");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("palabra");
    QTest::addColumn<QString>("efecto");
    // Captions here leave out the tab and key text that the menu shows, and keep the ampersand.
    QTest::newRow("Nuevo lapsor") << true << QStringLiteral("&Nuevo lapsor")
                                  << QStringLiteral("Nuevo")
                                  << QStringLiteral("editar Nuevo lapsor");
    QTest::newRow("Editar lapsor")
        << true << QStringLiteral("&Editar lapsor") << QStringLiteral("Editar")
        << QStringLiteral("editar Editar lapsor");
    QTest::newRow("Eliminar lapsor")
        << true << QStringLiteral("&Eliminar lapsor") << QStringLiteral("Borrar")
        << QStringLiteral("mensaje Eliminar lapsor");
    QTest::newRow("Calcular total")
        << true << QStringLiteral("Calcular &total") << QStringLiteral("Total")
        << QStringLiteral("filas 0:00:00 a, 0:00:05 b, 0:00:05 Total");
    // The item is hidden in the menu, yet triggering its action must still queue the word.
    QTest::newRow("Minimizar ventana (hidden)")
        << true << QStringLiteral("&Minimizar ventana") << QStringLiteral("Minimizar")
        << QStringLiteral("minimizada");
    QTest::newRow("Sumar tiempo") << false << QStringLiteral("&Sumar tiempo...")
                                  << QStringLiteral("Sumar")
                                  << QStringLiteral("editar Sumar tiempo");
    QTest::newRow("Restar tiempo")
        << false << QStringLiteral("&Restar tiempo...") << QStringLiteral("Restar")
        << QStringLiteral("editar Restar tiempo");
    // The caption differs from the organiser's "&Eliminar lapsor", but both items queue the same
    // word and so open the same message.
    QTest::newRow("Eliminar") << false << QStringLiteral("&Eliminar") << QStringLiteral("Borrar")
                              << QStringLiteral("mensaje Eliminar lapsor");
    QTest::newRow("Flotar") << false << QStringLiteral("&Flotar") << QStringLiteral("Flotar")
                            << QStringLiteral("filas 0:00:05 b, 0:00:00 a");
}

void TestComandos::itemsDeMenuEncolanSuPalabra()
{
    QFETCH(bool, organizar);
    QFETCH(QString, caption);
    QFETCH(QString, palabra);
    QFETCH(QString, efecto);
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:00:05 b")});
    v->show();
    v.Seleccionar(1);
    v.Marcar();
    QMenu* menu = organizar ? v->MenuOrganizar() : v->MenuContexto();
    // Triggering the action stands in for a click; no menu is opened.
    VentanaPrueba::Item(menu, caption)->trigger();
    // Queued, with an empty parameter text: the bare word.
    QCOMPARE(v->ColaComandos().size(), 1);
    QCOMPARE(v->ColaComandos().at(0), palabra);
    QVERIFY(v->ComandoActivo());
    // Nothing may have happened yet: the choice only leaves a word behind for the timer.
    QCOMPARE(v.Efectos(), QStringList());

    v->tmrComando_Timer();
    // Tested with contains because some words leave more than one effect; Total and Flotar also
    // change the selection.
    QVERIFY(v.Efectos().contains(efecto));
    QCOMPARE(v->ColaComandos().size(), 0);
    QVERIFY(v->ComandoActivo());
    // One queued word therefore takes two ticks: the first runs it, the second switches the timer
    // off.
    v->tmrComando_Timer();
    QVERIFY(!v->ComandoActivo());
}

void TestComandos::dosEleccionesEnOrdenUnaPorTick()
{
    VentanaPrueba v({QStringLiteral("0:01:00 a")});
    // The fake dialog accepts with a new name and 120000 ms, which is 0:02:00. Added to the
    // existing 0:01:00, this gives the 0:03:00 expected below.
    v.dialogos.AlEditar = [](QString& nombre, int32_t& t) {
        nombre = QStringLiteral("b");
        t = 120000;
        return true;
    };
    // Both items are chosen before any tick, so the order of the queue alone decides which runs
    // first.
    VentanaPrueba::Item(v->MenuOrganizar(), QStringLiteral("&Nuevo lapsor"))->trigger();
    VentanaPrueba::Item(v->MenuOrganizar(), QStringLiteral("Calcular &total"))->trigger();
    QCOMPARE(v->ColaComandos().size(), 2);
    QVERIFY(v.dialogos.Ediciones.isEmpty());

    // A tick runs one entry only. Had it run both, the queue would be empty here instead of still
    // holding Total.
    v->tmrComando_Timer();
    QCOMPARE(v.dialogos.Ediciones.size(), 1);
    QCOMPARE(v.Nombres(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(v->ColaComandos().size(), 1);
    QCOMPARE(v->ColaComandos().at(0), QStringLiteral("Total"));

    v->tmrComando_Timer();
    // The total includes the timer made by the command before it.
    QCOMPARE(v.Filas().last(), QStringLiteral("0:03:00 Total"));
    QCOMPARE(v.dialogos.Ediciones.size(), 1);
    QCOMPARE(v->ColaComandos().size(), 0);
    // One tick is left, the one that finds the queue empty.
    QCOMPARE(v.Drenar(), 1);
}

void TestComandos::lineaDeLaCola_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("pars");
    QTest::addColumn<QString>("linea");
    QTest::addColumn<bool>("total");
    QTest::newRow("empty parameters: the bare word")
        << QStringLiteral("Total") << QString() << QStringLiteral("Total") << true;
    QTest::newRow("blank parameters: the bare word")
        << QStringLiteral("Total") << QStringLiteral("   ") << QStringLiteral("Total") << true;
    // Word and parameters are joined with one blank and then trimmed: "  Total" and "x y " give "
    // Total x y ", stored as "Total x y".
    QTest::newRow("blanks trimmed at both ends")
        << QStringLiteral("  Total") << QStringLiteral("x y ") << QStringLiteral("Total x y")
        << true;
    // Only the ends are trimmed. The joining blank and the parameter's own blank both stay, so the
    // line has two blanks before the 3.
    QTest::newRow("the word is what precedes the first blank")
        << QStringLiteral("Total") << QStringLiteral(" 3") << QStringLiteral("Total  3") << true;
    // The joining blank keeps "Tot" and "al" apart, so the word looked up is "Tot", which is no
    // command.
    QTest::newRow("a word and its parameters are not one word")
        << QStringLiteral("Tot") << QStringLiteral("al") << QStringLiteral("Tot al") << false;
    // Even an empty command takes a place in the queue; draining removes it without effect.
    QTest::newRow("an empty command") << QString() << QString() << QString() << false;
}

void TestComandos::lineaDeLaCola()
{
    QFETCH(QString, cmd);
    QFETCH(QString, pars);
    QFETCH(QString, linea);
    QFETCH(bool, total);
    VentanaPrueba v({QStringLiteral("0:01:00 a")});
    v->ComandoEspera(cmd, pars);
    QCOMPARE(v->ColaComandos().size(), 1);
    QCOMPARE(v->ColaComandos().at(0), linea);
    v.Drenar();
    // Total adds a row to the single one in the list, so the count tells whether the word was
    // recognised.
    QCOMPARE(v->ListCount(), total ? 2 : 1);
    QCOMPARE(v->ColaComandos().size(), 0);
}

void TestComandos::colaVaciaParaElTemporizador()
{
    VentanaPrueba v({QStringLiteral("0:01:00 a")});
    QVERIFY(!v->ComandoActivo());
    // A tick with nothing queued must not start the timer.
    v->tmrComando_Timer();
    QVERIFY(!v->ComandoActivo());

    v->ComandoEspera(QStringLiteral("Info"), QString());
    QVERIFY(v->ComandoActivo());
    v->tmrComando_Timer();
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    // The tick after the last command finds the queue empty and stops.
    QVERIFY(v->ComandoActivo());
    v->tmrComando_Timer();
    QVERIFY(!v->ComandoActivo());
    QCOMPARE(v.dialogos.Mensajes.size(), 1);

    // The real 1 ms timer drains the queue by itself.
    v->ComandoEspera(QStringLiteral("Info"), QString());
    // QTRY_VERIFY keeps the event loop running while it waits, which is what lets the real timer
    // fire.
    QTRY_VERIFY(!v->ComandoActivo());
    QCOMPARE(v.dialogos.Mensajes.size(), 2);
}

void TestComandos::ningunComandoBajoUnDialogoModal_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("edit dialog of a queued command") << QStringLiteral("cola");
    QTest::newRow("edit dialog opened by the Enter key") << QStringLiteral("tecla");
    QTest::newRow("message box of a queued command") << QStringLiteral("mensaje");
}

void TestComandos::ningunComandoBajoUnDialogoModal()
{
    QFETCH(QString, como);
    VentanaPrueba v({QStringLiteral("0:01:00 a"), QStringLiteral("0:02:00 b")});
    v.Seleccionar(0);
    // With this answer the delete is not carried out: both rows must remain, or the final total
    // would not be 0:03:00.
    v.dialogos.Respuestas = {7};
    QStringList dentro;
    // While the dialog is open its nested loop fires the drain timer again and
    // again; the queued total must wait for the dialog's command to return.
    const auto bajoElDialogo = [&] {
        for (int i = 0; i < 5; ++i)
            v->tmrComando_Timer();
        // Recorded before the check below, since a failing QVERIFY returns from the lambda only. A
        // total run too early would show as 3 rows instead of 2.
        dentro << QString::number(v->ListCount()) << QString::number(v->ColaComandos().size());
        QVERIFY(!v->ComandoActivo());
    };
    v.dialogos.AlEditar = [&](QString&, int32_t&) {
        bajoElDialogo();
        // Returning false leaves the edit unaccepted, so the times stay 0:01:00 and 0:02:00.
        return false;
    };
    v.dialogos.AlMostrarMensaje = [&](const FakeDialogos::Mensaje&) { bajoElDialogo(); };

    int enCola = 0;
    if (como == u"cola") {
        VentanaPrueba::Item(v->MenuOrganizar(), QStringLiteral("&Editar lapsor"))->trigger();
        VentanaPrueba::Item(v->MenuOrganizar(), QStringLiteral("Calcular &total"))->trigger();
        enCola = 2;
        // This tick does not return until the fake dialog does, so the five ticks inside it
        // re-enter the handler. The running entry still counts, which makes 2 with Total behind
        // it.
        v->tmrComando_Timer();
    } else if (como == u"mensaje") {
        VentanaPrueba::Item(v->MenuContexto(), QStringLiteral("&Eliminar"))->trigger();
        VentanaPrueba::Item(v->MenuOrganizar(), QStringLiteral("Calcular &total"))->trigger();
        enCola = 2;
        v->tmrComando_Timer();
    } else {
        // Chosen in a menu, and Enter typed before the queue ran.
        VentanaPrueba::Item(v->MenuOrganizar(), QStringLiteral("Calcular &total"))->trigger();
        enCola = 1;
        // The key opens the edit dialog directly, without a queue entry of its own, so only Total
        // is waiting.
        v->Form_KeyDown(VK_RETURN, 0);
    }
    // An entry leaves the queue only once its command has finished.
    QCOMPARE(dentro, (QStringList{QStringLiteral("2"), QString::number(enCola)}));
    // Exactly one dialog opened, whichever way the case started.
    QCOMPARE(v.dialogos.Ediciones.size() + v.dialogos.Mensajes.size(), 1);
    QCOMPARE(v->ListCount(), 2);
    // Once it has returned the drain goes on by itself.
    QVERIFY(v->ComandoActivo());
    v.Drenar();
    QCOMPARE(v.Filas().last(), QStringLiteral("0:03:00 Total"));
    QVERIFY(!v->ComandoActivo());
}

void TestComandos::barraDeComandosActuaEnElActo()
{
    VentanaPrueba v({QStringLiteral("0:01:00 a")});
    // Emitting the bar's signal takes the place of a click on one of its buttons.
    emit v->Bar().Command(QStringLiteral("Info"));
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    QCOMPARE(v.dialogos.Mensajes[0].Caption, QStringLiteral("Acerca de Lapsor"));
    emit v->Bar().Command(QStringLiteral("Sumar"));
    QCOMPARE(v.dialogos.Ediciones.size(), 1);
    QCOMPARE(v.dialogos.Ediciones[0].Caption, QStringLiteral("Sumar tiempo"));
    // Both words have already acted, and neither went through the queue or started its timer.
    QVERIFY(!v->ComandoActivo());
    QCOMPARE(v->ColaComandos().size(), 0);
}

void TestComandos::alCerrarSeDescartaLaCola()
{
    VentanaPrueba v({QStringLiteral("0:01:00 a")});
    // Leaves a word waiting with the timer running, so that closing has something to discard.
    v->ComandoEspera(QStringLiteral("Total"), QString());
    QVERIFY(v->close());
    QCOMPARE(v.cierres, 1);
    QVERIFY(!v->ComandoActivo());
    // Whatever the close left pending has run and did not start the queue again.
    QCoreApplication::sendPostedEvents();
    // Gives a timer that was still running the chance to fire, which would expose a queue that
    // outlived the close.
    QCoreApplication::processEvents();
    QVERIFY(!v->ComandoActivo());
    // Still one row: the waiting Total never ran, as it would have added a second.
    QCOMPARE(v->ListCount(), 1);
}

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this source file, not in a header.
QTEST_MAIN(TestComandos)
#include "tst_frmmain_comandos.moc"
