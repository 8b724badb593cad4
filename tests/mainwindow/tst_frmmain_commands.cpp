// SPDX-License-Identifier: GPL-3.0-or-later
// Command words, the menus that queue them and the queue that runs them one
// at a time after the menu has closed.
#include "tests/mainwindow/EfectoDeAccion.h"
#include "tests/mainwindow/VentanaPrueba.h"

#include "mainwindow/Comandos.h"
#include "mainwindow/Teclas.h"
#include "widgets/commandbar/cVistaBarPanel.h"
#include "widgets/list/cOwnerDrawnGrid.h"

namespace {

// The places an action's row gives it in the two menus.
constexpr EnMenu FilaAccion::*kMenus[] = {&FilaAccion::Organizar, &FilaAccion::Contexto};

} // namespace

class TestComandos : public QObject {
    Q_OBJECT
private slots:
    void palabras_data();
    void palabras();
    void palabrasSinRepetir();
    void menus_data();
    void menus();
    void itemsDeMenuEncolanSuPalabra_data();
    void itemsDeMenuEncolanSuPalabra();
    void barra();
    void botonesDeLaBarraHacenSuAccion_data();
    void botonesDeLaBarraHacenSuAccion();
    void dosEleccionesEnOrdenUnaPorTick();
    void lineaDeLaCola_data();
    void lineaDeLaCola();
    void colaVaciaParaElTemporizador();
    void ningunComandoBajoUnDialogoModal_data();
    void ningunComandoBajoUnDialogoModal();
    void barraDeComandosActuaEnElActo();
    void alCerrarSeDescartaLaCola();
};

// Every word of the table, however it is cased, does its action at once;
// near misses do nothing.
void TestComandos::palabras_data()
{
    QTest::addColumn<QString>("palabra");
    QTest::addColumn<int>("accion"); // -1: none
    for (const Palabra& p : kPalabras) {
        const QString palabra = p.Texto.toString();
        QTest::newRow(qPrintable(palabra)) << palabra << int(p.Hace);
        QTest::newRow(qPrintable(palabra.toLower())) << palabra.toLower() << int(p.Hace);
        QTest::newRow(qPrintable(palabra.toUpper())) << palabra.toUpper() << int(p.Hace);
    }
    const QString total = PalabraDe(Accion::Total);
    const QString info = PalabraDe(Accion::AcercaDe);
    QTest::newRow("a longer word does nothing") << QString(total + u"es") << -1;
    QTest::newRow("a shorter word does nothing") << total.chopped(1) << -1;
    QTest::newRow("a blank before does nothing") << QString(u' ' + info) << -1;
    QTest::newRow("a blank after does nothing") << QString(info + u' ') << -1;
    QTest::newRow("empty does nothing") << QString() << -1;
    QTest::newRow("inicio is no command") << QStringLiteral("inicio") << -1;
}

void TestComandos::palabras()
{
    QFETCH(QString, palabra);
    QFETCH(int, accion);
    const QStringList efectos = accion < 0 ? QStringList() : EfectoDeAccion(Accion(accion));
    VentanaPrueba v(kEscenario);
    PrepararAccion(v, accion < 0 ? Accion::AcercaDe : Accion(accion));
    v->Comando(palabra, QStringLiteral("ignored parameters"));
    QCOMPARE(v.Efectos(), efectos);
    QVERIFY2(!v->ComandoActivo(), "Comando runs at once, not through the queue");
    QCOMPARE(v->ColaComandos().size(), 0);
}

// A word the table lists twice, in any case, would only ever reach its first
// action; one with a blank would be cut in two by the queue.
void TestComandos::palabrasSinRepetir()
{
    for (const Palabra& p : kPalabras) {
        QVERIFY(!p.Texto.isEmpty());
        QVERIFY(!p.Texto.contains(u' '));
        QCOMPARE(AccionDePalabra(p.Texto.toString().toUpper()), std::optional<Accion>(p.Hace));
        for (const Palabra* q = &p + 1; q != std::end(kPalabras); ++q)
            QVERIFY2(p.Texto.compare(q->Texto, Qt::CaseInsensitive) != 0,
                     qPrintable(q->Texto.toString() + u" is listed twice"));
    }
}

// What the menus show, written out: the captions, the keys after a tab, the
// separators and what is hidden.
void TestComandos::menus_data()
{
    QTest::addColumn<bool>("organizar");
    QTest::addColumn<QStringList>("items"); // caption|visible, "-" for a separator
    QTest::newRow("organiser") << true
                               << QStringList{QStringLiteral("&Nuevo lapsor\tCtrl+N|1"),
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
    for (const QAction* a : menu->actions())
        hay << (a->isSeparator() ? QStringLiteral("-") : a->text()) + u'|' +
                   (a->isVisible() ? u'1' : u'0');
    QCOMPARE(hay, items);
}

// Every item the action table places in a menu queues its row's word, which
// then does the row's action.
void TestComandos::itemsDeMenuEncolanSuPalabra_data()
{
    QTest::addColumn<bool>("organizar");
    QTest::addColumn<int>("puesto");
    for (const auto donde : kMenus) {
        const bool organizar = donde == &FilaAccion::Organizar;
        for (int puesto = 1; const FilaAccion* fila = FilaEnPuesto(donde, puesto); ++puesto)
            QTest::newRow(qPrintable((organizar ? u"Organizar: " : u"context: ") +
                                     (fila->*donde).Caption.toString()))
                << organizar << puesto;
    }
}

void TestComandos::itemsDeMenuEncolanSuPalabra()
{
    QFETCH(bool, organizar);
    QFETCH(int, puesto);
    const auto donde = organizar ? &FilaAccion::Organizar : &FilaAccion::Contexto;
    const FilaAccion& fila = *FilaEnPuesto(donde, puesto);
    VentanaPrueba v(kEscenario);
    PrepararAccion(v, fila.Hace);
    QAction* item = v.Item(fila.Hace, donde);
    QVERIFY(item);
    item->trigger();
    // Queued, with an empty parameter text: the bare word.
    QCOMPARE(v->ColaComandos().size(), 1);
    QCOMPARE(v->ColaComandos().at(0), fila.Palabra.toString());
    QVERIFY(v->ComandoActivo());
    QCOMPARE(v.Efectos(), QStringList());

    v->tmrComando_Timer();
    QCOMPARE(v.Efectos(), EfectoDeAccion(fila.Hace));
    QCOMPARE(v->ColaComandos().size(), 0);
    QVERIFY(v->ComandoActivo());
    v->tmrComando_Timer();
    QVERIFY(!v->ComandoActivo());
}

// The command bar's buttons from the left, written out: caption, tip, whether
// it stands at the right end, and what it does.
void TestComandos::barra()
{
    VentanaPrueba v;
    QStringList hay;
    for (int32_t i = 0; i < v->Bar().PanelCount(); ++i) {
        const cVistaBarPanel* p = v->Bar().Panels(i);
        hay << p->Caption + u'|' + p->ToolTipText + u'|' + (p->Help ? u'1' : u'0') + u'|' +
                   (p->Action == kOpenMenu && p->Menu == v->MenuOrganizar()
                        ? QStringLiteral("menu Organizar")
                    : p->Action == kRaiseCommand ? p->Command
                                                 : QStringLiteral("?"));
    }
    QCOMPARE(hay, (QStringList{QStringLiteral("|Acerca de|1|Info"),
                               QStringLiteral("Organizar||0|menu Organizar"),
                               QStringLiteral("Sumar tiempo||0|Sumar")}));
}

// Every button the action table places on the bar does its row's action at
// once, as a click on it does.
void TestComandos::botonesDeLaBarraHacenSuAccion_data()
{
    QTest::addColumn<int>("puesto");
    for (int puesto = 1; const FilaAccion* fila = FilaEnPuesto(&FilaAccion::Barra, puesto);
         ++puesto)
        QTest::newRow(qPrintable(
            (fila->Barra.Caption.isEmpty() ? fila->Barra.Tip : fila->Barra.Caption).toString()))
            << puesto;
}

void TestComandos::botonesDeLaBarraHacenSuAccion()
{
    QFETCH(int, puesto);
    const FilaAccion& fila = *FilaEnPuesto(&FilaAccion::Barra, puesto);
    VentanaPrueba v(kEscenario);
    PrepararAccion(v, fila.Hace);
    v->Bar().Action(puesto - 1);
    QCOMPARE(v.Efectos(), EfectoDeAccion(fila.Hace));
    QCOMPARE(v->ColaComandos().size(), 0);
}

void TestComandos::dosEleccionesEnOrdenUnaPorTick()
{
    VentanaPrueba v({QStringLiteral("0:01:00 a")});
    v.dialogos.AlEditar = [](QString& nombre, int32_t& t) {
        nombre = QStringLiteral("b");
        t = 120000;
        return true;
    };
    v.Item(Accion::Nuevo, &FilaAccion::Organizar)->trigger();
    v.Item(Accion::Total, &FilaAccion::Organizar)->trigger();
    QCOMPARE(v->ColaComandos().size(), 2);
    QVERIFY(v.dialogos.Ediciones.isEmpty());

    v->tmrComando_Timer();
    QCOMPARE(v.dialogos.Ediciones.size(), 1);
    QCOMPARE(v.Nombres(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(v->ColaComandos().size(), 1);
    QCOMPARE(v->ColaComandos().at(0), PalabraDe(Accion::Total));

    v->tmrComando_Timer();
    // The total includes the timer made by the command before it.
    QCOMPARE(v.Filas().last(), QStringLiteral("0:03:00 Total"));
    QCOMPARE(v.dialogos.Ediciones.size(), 1);
    QCOMPARE(v->ColaComandos().size(), 0);
    QCOMPARE(v.Drenar(), 1);
}

void TestComandos::lineaDeLaCola_data()
{
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("pars");
    QTest::addColumn<QString>("linea");
    QTest::addColumn<bool>("total");
    const QString total = PalabraDe(Accion::Total);
    QTest::newRow("empty parameters: the bare word") << total << QString() << total << true;
    QTest::newRow("blank parameters: the bare word")
        << total << QStringLiteral("   ") << total << true;
    QTest::newRow("blanks trimmed at both ends")
        << QString(u"  " + total) << QStringLiteral("x y ") << QString(total + u" x y") << true;
    QTest::newRow("the word is what precedes the first blank")
        << total << QStringLiteral(" 3") << QString(total + u"  3") << true;
    QTest::newRow("a word and its parameters are not one word")
        << total.left(3) << total.mid(3) << QString(total.left(3) + u' ' + total.mid(3)) << false;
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
    QCOMPARE(v->ListCount(), total ? 2 : 1);
    QCOMPARE(v->ColaComandos().size(), 0);
}

void TestComandos::colaVaciaParaElTemporizador()
{
    VentanaPrueba v({QStringLiteral("0:01:00 a")});
    QVERIFY(!v->ComandoActivo());
    v->tmrComando_Timer();
    QVERIFY(!v->ComandoActivo());

    v->ComandoEspera(PalabraDe(Accion::AcercaDe), QString());
    QVERIFY(v->ComandoActivo());
    v->tmrComando_Timer();
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    // The drain after the last command finds the queue empty and stops.
    QVERIFY(v->ComandoActivo());
    v->tmrComando_Timer();
    QVERIFY(!v->ComandoActivo());
    QCOMPARE(v.dialogos.Mensajes.size(), 1);

    // The real 1 ms timer drains the queue by itself.
    v->ComandoEspera(PalabraDe(Accion::AcercaDe), QString());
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
    v.dialogos.Respuestas = {Respuesta::No};
    QStringList dentro;
    // While the dialog is open its nested loop fires the drain timer again and
    // again; the queued total must wait for the dialog's command to return.
    const auto bajoElDialogo = [&] {
        for (int i = 0; i < 5; ++i)
            v->tmrComando_Timer();
        dentro << QString::number(v->ListCount()) << QString::number(v->ColaComandos().size());
        QVERIFY(!v->ComandoActivo());
    };
    v.dialogos.AlEditar = [&](QString&, int32_t&) {
        bajoElDialogo();
        return false;
    };
    v.dialogos.AlMostrarMensaje = [&](const FakeDialogos::Mensaje&) { bajoElDialogo(); };

    int enCola = 0;
    if (como == u"cola") {
        v.Item(Accion::Editar, &FilaAccion::Organizar)->trigger();
        v.Item(Accion::Total, &FilaAccion::Organizar)->trigger();
        enCola = 2;
        v->tmrComando_Timer();
    } else if (como == u"mensaje") {
        v.Item(Accion::Borrar, &FilaAccion::Contexto)->trigger();
        v.Item(Accion::Total, &FilaAccion::Organizar)->trigger();
        enCola = 2;
        v->tmrComando_Timer();
    } else {
        // Chosen in a menu, and Enter typed before the queue ran.
        v.Item(Accion::Total, &FilaAccion::Organizar)->trigger();
        enCola = 1;
        v.Pulsar(Accion::Editar);
    }
    // An entry leaves the queue only once its command has finished.
    QCOMPARE(dentro, (QStringList{QStringLiteral("2"), QString::number(enCola)}));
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
    emit v->Bar().Command(PalabraDe(Accion::AcercaDe));
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    QCOMPARE(v.dialogos.Mensajes[0].Caption, QStringLiteral("Acerca de Lapsor"));
    emit v->Bar().Command(PalabraDe(Accion::Sumar));
    QCOMPARE(v.dialogos.Ediciones.size(), 1);
    QCOMPARE(v.dialogos.Ediciones[0].Caption, QStringLiteral("Sumar tiempo"));
    QVERIFY(!v->ComandoActivo());
    QCOMPARE(v->ColaComandos().size(), 0);
}

void TestComandos::alCerrarSeDescartaLaCola()
{
    VentanaPrueba v({QStringLiteral("0:01:00 a")});
    v->ComandoEspera(PalabraDe(Accion::Total), QString());
    QVERIFY(v->close());
    QCOMPARE(v.cierres, 1);
    QVERIFY(!v->ComandoActivo());
    // Whatever the close left pending has run and did not start the queue again.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!v->ComandoActivo());
    QCOMPARE(v->ListCount(), 1);
}

QTEST_MAIN(TestComandos)
#include "tst_frmmain_commands.moc"
