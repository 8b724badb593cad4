// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and mouse gestures of the main window, on its real surfaces.
#include "tests/mainwindow/EfectoDeAccion.h"
#include "tests/mainwindow/VentanaPrueba.h"

#include "mainwindow/Teclas.h"
#include "platform/PictureBox.h"
#include "platform/VScrollBar.h"
#include "widgets/list/cOwnerDrawnGrid.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

constexpr int VK_A = 65, VK_F2 = 113; // keys the window has no binding for

// Names and times both rise from top to bottom, and the times differ, so a sort by either column
// has one possible result in each direction.
const QStringList kTres = {QStringLiteral("0:00:00 a"), QStringLiteral("0:00:05 b"),
                           QStringLiteral("0:00:10 c")};

QStringList Filas(int n)
{
    return FilasNumeradas(n, QStringLiteral("r"));
}

void Mostrar(VentanaPrueba& v)
{
    v->show();
    v->activateWindow();
    // Key tests depend on keyboard focus, which a widget has only in an active window. A failure
    // here is recorded, but it returns from this helper and not from the test that called it.
    QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
}

// A point of the list surface in a row's cell: column 1 the image, 2 the name.
QPoint EnCelda(VentanaPrueba& v, int columna, double fila)
{
    // The height is taken from the list and the point lies in the middle of the row: with rows 20
    // pixels high, row 2 would give y = 50. Rows are counted from the top of the view, so the
    // result fits a list that is not scrolled. A row number past the end gives a point below the
    // last row.
    const CFlexBar& fb = v->Grid().FB;
    const double x = columna == 1 ? fb.Panel(1).Width / 2 : fb.Panel(1).Width + 20;
    const double h = v->Grid().ODL.ItemHeight();
    return QPoint(int(x), int(fila * h + h / 2));
}

// The modifiers a binding's shift state stands for (none for "any").
Qt::KeyboardModifiers Modificadores(const Tecla& t)
{
    // A binding that accepts any shift state is pressed with no modifier at all. Otherwise each
    // bit of the state is turned into its Qt modifier, so Ctrl and Shift together give both.
    const int m = t.Mayusculas == kCualquiera ? 0 : t.Mayusculas;
    Qt::KeyboardModifiers mods;
    if (m & kShift)
        mods |= Qt::ShiftModifier;
    if (m & kCtrl)
        mods |= Qt::ControlModifier;
    if (m & kAlt)
        mods |= Qt::AltModifier;
    return mods;
}

// "Ctrl+W", "F10 (any shift)": a binding as a row name.
QString NombreDeTecla(const Tecla& t, Qt::Key key)
{
    // The portable form of the key text does not depend on the language of the system, so the row
    // names are the same everywhere. The suffix keeps a binding for any shift state apart from an
    // exact one on the same key.
    const QString nombre =
        QKeySequence(QKeyCombination(Modificadores(t), key)).toString(QKeySequence::PortableText);
    return t.Mayusculas == kCualquiera ? nombre + u" (any shift)"_s : nombre;
}

} // namespace

class TestEntrada : public QObject {
    Q_OBJECT
private slots:
    void teclas_data();
    void teclas();
    void cadaTeclaDeLaTablaHaceSuAccion_data();
    void cadaTeclaDeLaTablaHaceSuAccion();
    void cadaTeclaDeVerdadDeLaTabla_data();
    void cadaTeclaDeVerdadDeLaTabla();
    void tablaDeTeclasSinRepetidas();
    void navegacion_data();
    void navegacion();
    void teclasDeVerdad_data();
    void teclasDeVerdad();
    void moverYOrdenarConElTeclado_data();
    void moverYOrdenarConElTeclado();
    void masYMenosDeCualquierTeclado_data();
    void masYMenosDeCualquierTeclado();
    void teclaDelMenuHaceLoQueSuItem_data();
    void teclaDelMenuHaceLoQueSuItem();
    void barraDeOrdenesConElTeclado_data();
    void barraDeOrdenesConElTeclado();
    void pulsarEnLaLista_data();
    void pulsarEnLaLista();
    void pulsarDuranteUnArrastreNoArrancaNiPara();
    void arrastrarUnaFila();
    void arrastrarConElBotonDerechoNoMueve();
    void arrastreTerminaAlAbrirseUnDialogo();
    void clicDerechoSeleccionaYAbreElMenuAlSoltar();
    void dobleClicEnUnaFilaLaEdita();
    void dobleClicEnElTiempoGrandeMinimiza();
    void barraDeDesplazamiento();
    void ruedaDelRaton();
    void imagenDeLaCelda_data();
    void imagenDeLaCelda();
};

void TestEntrada::teclas_data()
{
    // Each row gives a key code, the shift bits and the list of effects expected. An empty list
    // means that nothing may happen, which matters as much for the near misses as the effects do
    // for the bindings.
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QStringList>("efectos");
    const QStringList nada;
    const QStringList acerca{QStringLiteral("mensaje Acerca de Lapsor")};
    const QStringList menu{QStringLiteral("menu contexto")};
    const QStringList minimizada{QStringLiteral("minimizada")};
    QTest::newRow("F1") << VK_F1 << 0 << acerca;
    QTest::newRow("Shift+F1") << VK_F1 << kShift << acerca;
    // F1 works with whatever is held down, so it is tried bare, with Shift and with two modifiers.
    QTest::newRow("Ctrl+Alt+F1") << VK_F1 << (kCtrl | kAlt) << acerca;
    QTest::newRow("Ctrl+W closes") << VK_W << kCtrl << QStringList{QStringLiteral("cerrada")};
    QTest::newRow("Ctrl+Shift+W") << VK_W << (kCtrl | kShift) << nada;
    // Ctrl+W is bound to exactly Ctrl. One more modifier makes it a different key, and closing the
    // window by such a slip would be costly for the user.
    QTest::newRow("Ctrl+Alt+W") << VK_W << (kCtrl | kAlt) << nada;
    QTest::newRow("W") << VK_W << 0 << nada;
    QTest::newRow("Escape") << VK_ESCAPE << 0 << minimizada;
    QTest::newRow("Shift+Escape") << VK_ESCAPE << kShift << minimizada;
    QTest::newRow("Enter") << VK_RETURN << 0 << QStringList{QStringLiteral("editar Editar lapsor")};
    QTest::newRow("Insert") << VK_INSERT << 0 << QStringList{QStringLiteral("editar Nuevo lapsor")};
    QTest::newRow("Ctrl+N") << VK_N << kCtrl << QStringList{QStringLiteral("editar Nuevo lapsor")};
    QTest::newRow("N") << VK_N << 0 << nada;
    QTest::newRow("Ctrl+Shift+N") << VK_N << (kCtrl | kShift) << nada;
    QTest::newRow("Delete") << VK_DELETE << 0
                            << QStringList{QStringLiteral("mensaje Eliminar lapsor")};
    QTest::newRow("Space") << VK_SPACE << 0 << QStringList{QStringLiteral("corriendo 1")};
    // Space is another key that does not look at the modifiers: it starts the selected row 1 just
    // as it does without Ctrl.
    QTest::newRow("Ctrl+Space") << VK_SPACE << kCtrl << QStringList{QStringLiteral("corriendo 1")};
    QTest::newRow("keypad +") << VK_ADD << 0 << QStringList{QStringLiteral("editar Sumar tiempo")};
    QTest::newRow("keypad -") << VK_SUBTRACT << 0
                              << QStringList{QStringLiteral("editar Restar tiempo")};
    QTest::newRow("Applications") << VK_APPS << 0 << menu;
    QTest::newRow("Shift+F10") << VK_F10 << kShift << menu;
    QTest::newRow("F10: the command bar's first menu")
        << VK_F10 << 0 << QStringList{QStringLiteral("menu organizar")};
    QTest::newRow("Ctrl+F10") << VK_F10 << kCtrl << nada;
    // F10 has three results depending on the shift state: alone it opens the bar's menu, with
    // Shift the context menu, and with Ctrl nothing, even if Shift is held too.
    QTest::newRow("Ctrl+Shift+F10") << VK_F10 << (kCtrl | kShift) << nada;
    QTest::newRow("A") << VK_A << 0 << nada;
    QTest::newRow("F2") << VK_F2 << 0 << nada;
}

void TestEntrada::teclas()
{
    QFETCH(int, tecla);
    QFETCH(int, shift);
    QFETCH(QStringList, efectos);
    VentanaPrueba v(kTres);
    v->show();
    v.Seleccionar(1);
    // The mark is the starting point for the effects reported later. Set after the selection, it
    // keeps that preparatory step out of the list.
    v.Marcar();
    // Calls the key handler directly with a code and shift bits. The translation from Qt's keys is
    // left out here and is covered by the tests that click real keys.
    v->Form_KeyDown(tecla, shift);
    QCOMPARE(v.Efectos(), efectos);
    // The handler must not leave a command marked as still in progress once it has returned.
    QVERIFY(!v->ComandoActivo());
}

// Every line of the key table, pressed with its shift state, does its action.
void TestEntrada::cadaTeclaDeLaTablaHaceSuAccion_data()
{
    QTest::addColumn<int>("linea");
    // The loop variable has to be a reference into the table: the line number is the distance
    // between its address and the start of the array, which a copy would make meaningless.
    for (const Tecla& t : kTeclas) {
        const int linea = int(&t - kTeclas.data());
        QTest::newRow(qPrintable(NombreDeTecla(t, t.TeclaQt))) << linea;
    }
}

void TestEntrada::cadaTeclaDeLaTablaHaceSuAccion()
{
    QFETCH(int, linea);
    const Tecla& t = kTeclas[linea];
    const QStringList efectos = EfectoDeAccion(t.Hace);
    // An action with no expected effect would pass without proving anything, since a dead key has
    // no effect either. It has to fail here instead.
    QVERIFY(!efectos.isEmpty());
    VentanaPrueba v(kEscenario);
    PrepararAccion(v, t.Hace);
    // A binding for any shift state is tried with 0; the others are given the exact state of their
    // line.
    v->Form_KeyDown(t.Codigo, t.Mayusculas == kCualquiera ? 0 : t.Mayusculas);
    QCOMPARE(v.Efectos(), efectos);
}

// And from the keyboard: each key of the table (both, where two send one
// code), through the window's filter, on the focused list.
void TestEntrada::cadaTeclaDeVerdadDeLaTabla_data()
{
    QTest::addColumn<int>("linea");
    QTest::addColumn<int>("tecla");
    for (const Tecla& t : kTeclas) {
        const int linea = int(&t - kTeclas.data());
        QTest::newRow(qPrintable(NombreDeTecla(t, t.TeclaQt))) << linea << int(t.TeclaQt);
        // Some lines of the table are reached from two keyboard keys. Those get a second row, so
        // that each key is pressed on its own while the expected action stays that of the one
        // line.
        if (t.OtraTeclaQt != Qt::Key_unknown)
            QTest::newRow(qPrintable(NombreDeTecla(t, t.OtraTeclaQt)))
                << linea << int(t.OtraTeclaQt);
    }
}

void TestEntrada::cadaTeclaDeVerdadDeLaTabla()
{
    QFETCH(int, linea);
    QFETCH(int, tecla);
    const Tecla& t = kTeclas[linea];
    VentanaPrueba v(kEscenario);
    PrepararAccion(v, t.Hace);
    Mostrar(v);
    // The list surface must hold the focus before the key is clicked, as the window sees the key
    // on its way to the focused widget. Showing and focusing come before the mark so that they do
    // not count as effects.
    v->SuperficieMarco()->setFocus(Qt::TabFocusReason);
    v.Marcar();
    QTest::keyClick(v->SuperficieMarco(), Qt::Key(tecla), Modificadores(t));
    // The expectation comes from the same helper as in the direct test, so a failure in this one
    // alone points to the translation of the key or to the filter.
    QCOMPARE(v.Efectos(), EfectoDeAccion(t.Hace));
}

// A binding the window can never reach is one lost without a word: a key
// and shift state bound twice (an exact shift state wins over "any"), a
// keyboard key or character sending two codes.
void TestEntrada::tablaDeTeclasSinRepetidas()
{
    for (const Tecla& t : kTeclas) {
        const QString nombre = NombreDeTecla(t, t.TeclaQt);
        // Starts one past the current line, so each pair of bindings is compared once and none
        // with itself.
        for (const Tecla* u = &t + 1; u != std::end(kTeclas); ++u) {
            if (u->Codigo == t.Codigo) {
                // Two lines may share a key code if their shift states differ, as those of F10 do.
                // With equal states, just one of them could be reached.
                QVERIFY2(u->Mayusculas != t.Mayusculas,
                         qPrintable(NombreDeTecla(*u, u->TeclaQt) + u" bound twice"_s));
                // Lines with the same code describe the same physical key, so their Qt keys and
                // their character must agree. Otherwise the code found for a key press would
                // depend on which line is met first.
                QVERIFY2(u->TeclaQt == t.TeclaQt && u->OtraTeclaQt == t.OtraTeclaQt &&
                             u->Caracter == t.Caracter,
                         qPrintable(nombre + u": one code, two keys"_s));
            }
        }
        // Compares addresses: the search has to return this very line, not another one that
        // happens to do the same. A line for any shift state is looked up with 0 and must still be
        // the one found.
        QCOMPARE(TeclaPulsada(t.Codigo, t.Mayusculas == kCualquiera ? 0 : t.Mayusculas), &t);
        QCOMPARE(CodigoDeTecla(t.TeclaQt, {}), t.Codigo);
        if (t.OtraTeclaQt != Qt::Key_unknown)
            QCOMPARE(CodigoDeTecla(t.OtraTeclaQt, {}), t.Codigo);
        // With an unknown key the code can come from the character alone, which shows that this
        // way works without help from the key.
        if (!t.Caracter.isEmpty())
            QCOMPARE(CodigoDeTecla(Qt::Key_unknown, t.Caracter), t.Codigo);
    }
}

void TestEntrada::navegacion_data()
{
    QTest::addColumn<int>("filas");
    QTest::addColumn<int>("desde");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("hasta");
    QTest::newRow("Up") << 6 << 3 << VK_UP << 2;
    QTest::newRow("Up on row 0 stays") << 6 << 0 << VK_UP << 0;
    QTest::newRow("Down") << 6 << 3 << VK_DOWN << 4;
    QTest::newRow("Down on the last row stays") << 6 << 5 << VK_DOWN << 5;
    // -1 stands for no selection, and one step down from it lands on row 0.
    QTest::newRow("Down with nothing selected: row 0") << 6 << -1 << VK_DOWN << 0;
    QTest::newRow("Home") << 12 << 9 << VK_HOME << 0;
    QTest::newRow("End") << 12 << 1 << VK_END << 11;
    // Seven rows are in view (the list's height in the pinned font).
    QTest::newRow("Page Down from row 2 in eight rows: the last") << 8 << 2 << VK_NEXT << 7;
    // A page is the seven visible rows: 1 + 7 = 8. In the list of eight rows above, 2 + 7 = 9 lies
    // past the end and is cut to the last row, 7.
    QTest::newRow("Page Down by the visible rows") << 12 << 1 << VK_NEXT << 8;
    QTest::newRow("Page Down onto the last row") << 8 << 0 << VK_NEXT << 7;
    // The same sum holds without a selection: -1 + 7 = 6, the last row of the first page.
    QTest::newRow("Page Down with nothing selected") << 12 << -1 << VK_NEXT << 6;
    QTest::newRow("Page Up by the visible rows") << 12 << 9 << VK_PRIOR << 2;
    // 4 - 7 = -3 is cut to row 0. The row after it lands there exactly, 7 - 7 = 0, with no cutting
    // needed.
    QTest::newRow("Page Up past the top: row 0") << 12 << 4 << VK_PRIOR << 0;
    QTest::newRow("Page Up from exactly the visible rows") << 12 << 7 << VK_PRIOR << 0;
}

void TestEntrada::navegacion()
{
    QFETCH(int, filas);
    QFETCH(int, desde);
    QFETCH(int, tecla);
    QFETCH(int, hasta);
    VentanaPrueba v(Filas(filas));
    v->show();
    cOwnerDrawnList& list = v->Grid().ODL;
    // The page results in the table are worked out for seven visible rows. If a change of font or
    // layout alters that number, this check says so before the results look wrong.
    QCOMPARE(list.GetVisibleItems(), 7);
    v.Seleccionar(desde);
    list.MakeVisible(-1);
    v->Form_KeyDown(tecla, 0);
    QCOMPARE(v.Seleccion(), hasta);
    // The new selection has to be in view: from the first visible row up to, but not including,
    // the row seven further down.
    QVERIFY(list.TopIndex() <= hasta && hasta < list.TopIndex() + 7);
    QCOMPARE(v.Filas(), Filas(filas));
    // Moving about is not editing. The rows keep their order, the document stays unmodified and no
    // dialog appears.
    QVERIFY(!v->Documento().Modificado());
    QVERIFY(v.dialogos.Ediciones.isEmpty() && v.dialogos.Mensajes.isEmpty());
}

void TestEntrada::teclasDeVerdad_data()
{
    QTest::addColumn<bool>("enBoton");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<QStringList>("efectos");
    const Qt::KeyboardModifiers sin;
    QTest::newRow("Insert") << false << int(Qt::Key_Insert) << sin
                            << QStringList{QStringLiteral("editar Nuevo lapsor")};
    // The main keyboard and the keypad send the same Qt key and differ in the keypad modifier,
    // which must not be taken for a shift state that breaks the binding.
    QTest::newRow("keypad +") << false << int(Qt::Key_Plus)
                              << Qt::KeyboardModifiers(Qt::KeypadModifier)
                              << QStringList{QStringLiteral("editar Sumar tiempo")};
    QTest::newRow("+ of the main keyboard")
        << false << int(Qt::Key_Plus) << sin << QStringList{QStringLiteral("editar Sumar tiempo")};
    QTest::newRow("keypad -") << false << int(Qt::Key_Minus)
                              << Qt::KeyboardModifiers(Qt::KeypadModifier)
                              << QStringList{QStringLiteral("editar Restar tiempo")};
    QTest::newRow("- of the main keyboard") << false << int(Qt::Key_Minus) << sin
                                            << QStringList{QStringLiteral("editar Restar tiempo")};
    // The keypad's Enter is a Qt key of its own, different from Return, and has to lead to the
    // same edit dialog.
    QTest::newRow("keypad Enter") << false << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << QStringList{QStringLiteral("editar Editar lapsor")};
    QTest::newRow("Applications key")
        << false << int(Qt::Key_Menu) << sin << QStringList{QStringLiteral("menu contexto")};
    QTest::newRow("Shift+F10") << false << int(Qt::Key_F10)
                               << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << QStringList{QStringLiteral("menu contexto")};
    QTest::newRow("F10") << false << int(Qt::Key_F10) << sin
                         << QStringList{QStringLiteral("menu organizar")};
    QTest::newRow("Ctrl+W") << false << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << QStringList{QStringLiteral("cerrada")};
    QTest::newRow("Ctrl+Shift+W") << false << int(Qt::Key_W)
                                  << (Qt::ControlModifier | Qt::ShiftModifier) << QStringList();
    QTest::newRow("W") << false << int(Qt::Key_W) << sin << QStringList();
    QTest::newRow("Escape") << false << int(Qt::Key_Escape) << sin
                            << QStringList{QStringLiteral("minimizada")};
    QTest::newRow("Down") << false << int(Qt::Key_Down) << sin
                          << QStringList{QStringLiteral("seleccion 2")};
    QTest::newRow("Space on the list")
        << false << int(Qt::Key_Space) << sin << QStringList{QStringLiteral("corriendo 1")};
    // A focused push button reacts to Space by itself. If the window acted on the same key as
    // well, the timer would be started and stopped at once, and nothing would be left running.
    QTest::newRow("Space on the start/stop button: once")
        << true << int(Qt::Key_Space) << sin << QStringList{QStringLiteral("corriendo 1")};
    // The key belongs to the window here, even with the button focused: the edit dialog opens and
    // the timer of the selected row is not started.
    QTest::newRow("Enter on the start/stop button: edit only")
        << true << int(Qt::Key_Return) << sin
        << QStringList{QStringLiteral("editar Editar lapsor")};
    QTest::newRow("F1 on the start/stop button")
        << true << int(Qt::Key_F1) << sin
        << QStringList{QStringLiteral("mensaje Acerca de Lapsor")};
}

void TestEntrada::teclasDeVerdad()
{
    QFETCH(bool, enBoton);
    QFETCH(int, tecla);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(QStringList, efectos);
    VentanaPrueba v(kTres);
    Mostrar(v);
    // The cast gives both branches of the conditional one common pointer type; the button and the
    // list surface are of different classes.
    QWidget* foco = enBoton ? static_cast<QWidget*>(v->BotonInicioParada()) : v->SuperficieMarco();
    foco->setFocus(Qt::TabFocusReason);
    // Checks that the focus really arrived. Without this a key sent to the wrong place could look
    // like a binding that does not work.
    QCOMPARE(QApplication::focusWidget(), foco);
    v.Seleccionar(1);
    v.Marcar();
    QTest::keyClick(foco, Qt::Key(tecla), mods);
    QCOMPARE(v.Efectos(), efectos);
}

// What a drag by one row and a double-click on a header do, from keys: the
// selected timer moves with its selection, the sort is the header's.
void TestEntrada::moverYOrdenarConElTeclado_data()
{
    QTest::addColumn<int>("seleccion");
    QTest::addColumn<QList<int>>("teclas");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<QStringList>("nombres");
    QTest::addColumn<int>("seleccionFinal");
    QTest::addColumn<bool>("modificado");
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    // From a, b, c with c selected, one step up gives a, c, b, and the selection goes from 2 to 1
    // with the timer.
    QTest::newRow("Ctrl+Up moves the timer up, the selection with it")
        << 2 << QList<int>{Qt::Key_Up} << ctrl << QStringList{u"a"_s, u"c"_s, u"b"_s} << 1 << true;
    // Two presses in a row work on the same timer because the selection has followed it: a goes
    // from 0 to 1 and then to 2.
    QTest::newRow("Ctrl+Down twice from the top: to the end")
        << 0 << QList<int>{Qt::Key_Down, Qt::Key_Down} << ctrl
        << QStringList{u"b"_s, u"c"_s, u"a"_s} << 2 << true;
    QTest::newRow("Ctrl+Up on the first row: nothing")
        << 0 << QList<int>{Qt::Key_Up} << ctrl << QStringList{u"a"_s, u"b"_s, u"c"_s} << 0 << false;
    QTest::newRow("Ctrl+Down on the last row: nothing")
        << 2 << QList<int>{Qt::Key_Down} << ctrl << QStringList{u"a"_s, u"b"_s, u"c"_s} << 2
        << false;
    // With Shift held as well, the key is plain navigation: the selection goes from row 2 to row 1
    // and the order of the timers stays.
    QTest::newRow("Ctrl+Shift+Up only moves the selection")
        << 2 << QList<int>{Qt::Key_Up} << (Qt::ControlModifier | Qt::ShiftModifier)
        << QStringList{u"a"_s, u"b"_s, u"c"_s} << 1 << false;
    // The names are already ascending, so the sort turns them round. The selected timer a goes
    // from row 0 to row 2 and stays selected.
    QTest::newRow("Ctrl+2 sorts by name: already ascending, so descending")
        << 0 << QList<int>{Qt::Key_2} << ctrl << QStringList{u"c"_s, u"b"_s, u"a"_s} << 2 << true;
    // The first press gives c, b, a and the second a, b, c. The final order equals the first one,
    // yet the document counts as modified, because it was changed on the way.
    QTest::newRow("Ctrl+3 sorts by time: largest first; again, smallest first")
        << 1 << QList<int>{Qt::Key_3, Qt::Key_3} << ctrl << QStringList{u"a"_s, u"b"_s, u"c"_s} << 1
        << true;
    QTest::newRow("Ctrl+3 once: largest first")
        << 1 << QList<int>{Qt::Key_3} << ctrl << QStringList{u"c"_s, u"b"_s, u"a"_s} << 1 << true;
    QTest::newRow("2 alone: nothing") << 0 << QList<int>{Qt::Key_2} << Qt::KeyboardModifiers()
                                      << QStringList{u"a"_s, u"b"_s, u"c"_s} << 0 << false;
}

void TestEntrada::moverYOrdenarConElTeclado()
{
    QFETCH(int, seleccion);
    QFETCH(QList<int>, teclas);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(QStringList, nombres);
    QFETCH(int, seleccionFinal);
    QFETCH(bool, modificado);
    VentanaPrueba v(kTres);
    Mostrar(v);
    v->SuperficieMarco()->setFocus(Qt::TabFocusReason);
    v.Seleccionar(seleccion);
    // The slot identifies the timer whatever row it stands in, so it is noted before the keys move
    // anything.
    const int32_t slot = v->Documento().Slot(seleccion);
    // Saving gives an unmodified document to start from, so the flag checked at the end can only
    // come from the keys.
    v->Guardar();
    for (int tecla : teclas)
        QTest::keyClick(v->SuperficieMarco(), Qt::Key(tecla), mods);
    QCOMPARE(v.Nombres(), nombres);
    QCOMPARE(v.Seleccion(), seleccionFinal);
    // With Ctrl alone the selection must stay on the same timer wherever it went. With Ctrl+Shift
    // it moves on to a different timer, so the check would not hold there.
    if (mods == Qt::ControlModifier)
        QCOMPARE(v->Documento().Slot(v.Seleccion()), slot); // the same timer
    QCOMPARE(v->Documento().Modificado(), modificado);
}

// What the window system sends for + and -: the key it names, the text it
// types and the modifiers held, as a US and a Spanish layout make them.
void TestEntrada::masYMenosDeCualquierTeclado_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<QStringList>("efectos");
    const QStringList sumar{QStringLiteral("editar Sumar tiempo")};
    const QStringList restar{QStringLiteral("editar Restar tiempo")};
    const Qt::KeyboardModifiers sin;
    QTest::newRow("+ unshifted (Spanish layout)") << int(Qt::Key_Plus) << u"+"_s << sin << sumar;
    // On a US layout the plus sign needs Shift. That Shift belongs to typing the character and
    // must not turn the key into another binding.
    QTest::newRow("+ with Shift (US layout)")
        << int(Qt::Key_Plus) << u"+"_s << Qt::KeyboardModifiers(Qt::ShiftModifier) << sumar;
    QTest::newRow("- unshifted (both layouts)") << int(Qt::Key_Minus) << u"-"_s << sin << restar;
    // Here the key is named as the equals sign and just the text says plus. The typed character
    // has to decide.
    QTest::newRow("+ typed by a key the window system names otherwise")
        << int(Qt::Key_Equal) << u"+"_s << Qt::KeyboardModifiers(Qt::ShiftModifier) << sumar;
    QTest::newRow("keypad + with Shift")
        << int(Qt::Key_Plus) << u"+"_s << (Qt::KeypadModifier | Qt::ShiftModifier) << sumar;
    // The opposite case: with Ctrl held no text arrives, so the command must be found from the
    // key.
    QTest::newRow("keypad - with Ctrl (no text)")
        << int(Qt::Key_Minus) << QString() << (Qt::KeypadModifier | Qt::ControlModifier) << restar;
    // The same physical key without Shift types an equals sign. Neither its name nor its text fits
    // a binding, so nothing may happen.
    QTest::newRow("= unshifted (US layout): nothing")
        << int(Qt::Key_Equal) << u"="_s << sin << QStringList();
    QTest::newRow("_ with Shift: nothing")
        << int(Qt::Key_Underscore) << u"_"_s << Qt::KeyboardModifiers(Qt::ShiftModifier)
        << QStringList();
}

void TestEntrada::masYMenosDeCualquierTeclado()
{
    QFETCH(int, tecla);
    QFETCH(QString, texto);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(QStringList, efectos);
    VentanaPrueba v(kTres);
    Mostrar(v);
    v->SuperficieMarco()->setFocus(Qt::TabFocusReason);
    v.Seleccionar(1);
    v.Marcar();
    // Sends key, text and modifiers as separate values. A plain key click would derive the text
    // from the key, and the rows where the two disagree could not be expressed.
    QTest::sendKeyEvent(QTest::Press, v->SuperficieMarco(), Qt::Key(tecla), texto, mods);
    QTest::sendKeyEvent(QTest::Release, v->SuperficieMarco(), Qt::Key(tecla), texto, mods);
    QCOMPARE(v.Efectos(), efectos);
}

// A menu item shows a key after its caption; that key, pressed in the list,
// does just what the item does.
void TestEntrada::teclaDelMenuHaceLoQueSuItem_data()
{
    QTest::addColumn<bool>("organizar");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("accion");
    for (const bool organizar : {true, false}) {
        // A pointer to a member chooses which of the two menu entries of an action's row is read,
        // so the same loop serves both menus.
        const auto donde = organizar ? &FilaAccion::Organizar : &FilaAccion::Contexto;
        // Positions start at 1, and the loop ends at the first one with no entry, where the lookup
        // returns null.
        for (int puesto = 1; const FilaAccion* fila = FilaEnPuesto(donde, puesto); ++puesto) {
            // Entries that show no key have nothing to compare and are left out of the table.
            if (TeclaEnMenu(fila->Hace).isEmpty())
                continue;
            const QString caption = (fila->*donde).Caption.toString();
            QTest::newRow(qPrintable(caption)) << organizar << caption << int(fila->Hace);
        }
    }
}

void TestEntrada::teclaDelMenuHaceLoQueSuItem()
{
    QFETCH(bool, organizar);
    QFETCH(QString, caption);
    QFETCH(int, accion);
    const Tecla* tecla = TeclaDe(Accion(accion));
    QVERIFY(tecla);
    QVERIFY(!TeclaEnMenu(Accion(accion)).isEmpty());
    // The item and the key each get a fresh window with the same timers and selection, so the
    // effects of the first cannot colour those of the second. The inner block destroys the first
    // window before the other one is shown.
    QStringList porItem, porTecla;
    {
        VentanaPrueba v(kTres);
        Mostrar(v);
        v.Seleccionar(1);
        v.Marcar();
        QAction* a =
            VentanaPrueba::Item(organizar ? v->MenuOrganizar() : v->MenuContexto(), caption);
        QVERIFY(a);
        // Qt's menus set what follows a tab apart as the shortcut column. The full text is
        // compared, so the key on display has to be the one the table gives.
        QCOMPARE(a->text(), caption + u'\t' + TeclaEnMenu(Accion(accion)).toString());
        a->trigger();
        // What the menu item asked for waits in the queue, so it is run before the effects are
        // read.
        v.Drenar();
        porItem = v.Efectos();
    }
    VentanaPrueba v(kTres);
    Mostrar(v);
    v->SuperficieMarco()->setFocus(Qt::TabFocusReason);
    v.Seleccionar(1);
    v.Marcar();
    QTest::keyClick(v->SuperficieMarco(), tecla->TeclaQt, Modificadores(*tecla));
    porTecla = v.Efectos();
    // Two empty lists would be equal too. This makes sure that the item did something before the
    // key is compared with it.
    QVERIFY(!porItem.isEmpty());
    QCOMPARE(porTecla, porItem);
}

// F10 opens "Organizar" as a menu bar opens its first menu; keys then walk
// the bar's buttons in screen order (Organizar, Sumar tiempo, Acerca de)
// and the keyboard comes back to the list when the bar is done.
void TestEntrada::barraDeOrdenesConElTeclado_data()
{
    QTest::addColumn<QList<int>>("teclas");
    QTest::addColumn<QStringList>("efectos");
    QTest::addColumn<bool>("listaConFoco");
    const QStringList menu{QStringLiteral("menu organizar")};
    QTest::newRow("F10 opens Organizar, the bar keeps the keyboard")
        << QList<int>{Qt::Key_F10} << menu << false;
    // Escape would minimise the window from the list. While the bar holds the keyboard it leaves
    // the bar instead, so no minimising appears among the effects.
    QTest::newRow("Escape gives the keyboard back to the list, not minimising")
        << QList<int>{Qt::Key_F10, Qt::Key_Escape} << menu << true;
    QTest::newRow("F10 again leaves the bar")
        << QList<int>{Qt::Key_F10, Qt::Key_F10} << menu << true;
    // The list of effects does not follow the order of the keys: F10 opened the menu first, yet it
    // stands second.
    QTest::newRow("Right, Enter: Sumar tiempo, then back in the list")
        << QList<int>{Qt::Key_F10, Qt::Key_Right, Qt::Key_Return}
        << QStringList{QStringLiteral("editar Sumar tiempo"), QStringLiteral("menu organizar")}
        << true;
    // Going left from the first button wraps round to the last, which Space then presses.
    QTest::newRow("Left from Organizar round to Acerca de, Space")
        << QList<int>{Qt::Key_F10, Qt::Key_Left, Qt::Key_Space}
        << QStringList{QStringLiteral("mensaje Acerca de Lapsor"), QStringLiteral("menu organizar")}
        << true;
    // Two steps right reach Acerca de, Home returns to Organizar and Down opens its menu. It is
    // therefore expected twice, and the bar keeps the keyboard as it does after F10.
    QTest::newRow("Right twice and back: Organizar opens again")
        << QList<int>{Qt::Key_F10, Qt::Key_Right, Qt::Key_Right, Qt::Key_Home, Qt::Key_Down}
        << QStringList{QStringLiteral("menu organizar"), QStringLiteral("menu organizar")} << false;
}

void TestEntrada::barraDeOrdenesConElTeclado()
{
    QFETCH(QList<int>, teclas);
    QFETCH(QStringList, efectos);
    QFETCH(bool, listaConFoco);
    VentanaPrueba v(kTres);
    Mostrar(v);
    v->SuperficieMarco()->setFocus(Qt::TabFocusReason);
    v.Seleccionar(1);
    v.Marcar();
    // The focused widget is asked for again before each key, because F10 moves the focus from the
    // list to the bar and a later key may bring it back.
    for (int tecla : teclas)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla));
    QCOMPARE(v.Efectos(), efectos);
    QCOMPARE(QApplication::focusWidget() == v->SuperficieMarco(), listaConFoco);
    // The bar's own state has to agree with the focus: exactly one of the two, list or bar, has
    // the keyboard.
    QCOMPARE(v->Bar().KeyboardActive(), !listaConFoco);
}

void TestEntrada::pulsarEnLaLista_data()
{
    QTest::addColumn<Qt::MouseButton>("boton");
    QTest::addColumn<int>("columna");
    QTest::addColumn<int>("fila");
    QTest::addColumn<bool>("corriendo");
    QTest::addColumn<QStringList>("efectos");
    // The row being dragged while the button is still down, with -1 for none. Row 1 is selected
    // before each press.
    QTest::addColumn<int>("arrastre");
    QTest::newRow("left on the image of a stopped timer: starts and selects")
        << Qt::LeftButton << 1 << 2 << false
        << QStringList{QStringLiteral("corriendo 2"), QStringLiteral("seleccion 2")} << 2;
    // The empty list after the word means that no timer is running any more: the press stopped the
    // one started beforehand.
    QTest::newRow("left on the image of a running timer: stops")
        << Qt::LeftButton << 1 << 2 << true
        << QStringList{QStringLiteral("corriendo "), QStringLiteral("seleccion 2")} << 2;
    // The middle button works the image like the left one, but it does not begin a drag.
    QTest::newRow("middle on the image: starts, no drag")
        << Qt::MiddleButton << 1 << 0 << false
        << QStringList{QStringLiteral("corriendo 0"), QStringLiteral("seleccion 0")} << -1;
    QTest::newRow("left on the name: selects only")
        << Qt::LeftButton << 2 << 0 << false << QStringList{QStringLiteral("seleccion 0")} << 0;
    // Row 4 does not exist in a list of three, so the point lies below the rows. Nothing is
    // selected anew, and the drag takes hold of row 1, which was selected already.
    QTest::newRow("left below the last row: the selected row is dragged")
        << Qt::LeftButton << 2 << 4 << false << QStringList() << 1;
    QTest::newRow("left on the image below the last row")
        << Qt::LeftButton << 1 << 4 << false << QStringList() << 1;
}

void TestEntrada::pulsarEnLaLista()
{
    QFETCH(Qt::MouseButton, boton);
    QFETCH(int, columna);
    QFETCH(int, fila);
    QFETCH(bool, corriendo);
    QFETCH(QStringList, efectos);
    QFETCH(int, arrastre);
    VentanaPrueba v(kTres);
    Mostrar(v);
    if (corriendo) {
        v.Seleccionar(2);
        v.Pulsar(Accion::IniciarParar);
    }
    v.Seleccionar(1);
    v.Marcar();
    QTest::mousePress(v->SuperficieLista(), boton, {}, EnCelda(v, columna, fila));
    QCOMPARE(v.Efectos(), efectos);
    // Read between press and release, the one moment at which the drag exists.
    QCOMPARE(v->FilaArrastre(), arrastre);
    QTest::mouseRelease(v->SuperficieLista(), boton, {}, EnCelda(v, columna, fila));
    QCOMPARE(v->FilaArrastre(), -1);
    // The effects are compared again after the release: a click acts when the button goes down,
    // and letting go must neither toggle the timer a second time nor open a menu.
    QCOMPARE(v.Efectos(), efectos);
    QVERIFY(v.dialogos.Menus.isEmpty());
}

void TestEntrada::pulsarDuranteUnArrastreNoArrancaNiPara()
{
    VentanaPrueba v(kTres);
    Mostrar(v);
    QTest::mousePress(v->SuperficieLista(), Qt::LeftButton, {}, EnCelda(v, Columna::Nombre, 0));
    QCOMPARE(v->FilaArrastre(), 0);
    // Marked after the first press, so that the selection of row 0 it brought about is not counted
    // among the effects of the second.
    v.Marcar();
    QTest::mousePress(v->SuperficieLista(), Qt::MiddleButton, {}, EnCelda(v, Columna::Estado, 2));
    // The same press on the image would start the timer if no drag were under way. During one it
    // selects row 2 and leaves the timer stopped.
    QVERIFY(v.Corriendo().isEmpty());
    QCOMPARE(v.Efectos(), QStringList{QStringLiteral("seleccion 2")});
    QTest::mouseRelease(v->SuperficieLista(), Qt::MiddleButton, {}, EnCelda(v, Columna::Estado, 2));
    QTest::mouseRelease(v->SuperficieLista(), Qt::LeftButton, {}, EnCelda(v, Columna::Estado, 2));
    QCOMPARE(v->FilaArrastre(), -1);
}

void TestEntrada::arrastrarUnaFila()
{
    VentanaPrueba v(Filas(5));
    Mostrar(v);
    PictureBox* lista = v->SuperficieLista();
    QTest::mousePress(lista, Qt::LeftButton, {}, EnCelda(v, Columna::Nombre, 0));
    QCOMPARE(v->FilaArrastre(), 0);
    // Pressing alone marks a row for dragging but changes nothing yet, so a simple click does not
    // make the document need saving.
    QVERIFY(!v->Documento().Modificado());
    const QStringList r = Filas(5);
    QTest::mouseMove(lista, EnCelda(v, Columna::Nombre, 1));
    // The rows change while the button is held, not on release: the dragged row has already traded
    // places with its neighbour.
    QCOMPARE(v.Filas(), (QStringList{r[1], r[0], r[2], r[3], r[4]}));
    QTest::mouseMove(lista, EnCelda(v, Columna::Nombre, 2));
    QTest::mouseMove(lista, EnCelda(v, Columna::Nombre, 3));
    const QStringList abajo{r[1], r[2], r[3], r[0], r[4]};
    QCOMPARE(v.Filas(), abajo);
    QCOMPARE(v.Seleccion(), 3);
    // The drag has to follow its row to the new place. Left at the old number, the next movement
    // would take hold of a neighbour.
    QCOMPARE(v->FilaArrastre(), 3);
    QVERIFY(v->Documento().Modificado());
    // Slots travel with their rows.
    QCOMPARE(v->Documento().Slot(3), 1);

    // Below the last row the dragged row stays where it is.
    QTest::mouseMove(lista, QPoint(EnCelda(v, Columna::Nombre, 0).x(), lista->height() + 10));
    QCOMPARE(v.Filas(), abajo);
    // Back up two rows at once.
    QTest::mouseMove(lista, EnCelda(v, Columna::Nombre, 1));
    // From row 3 to row 1 in one movement, the row is taken out and put in, and the rows in
    // between keep their order. A mere exchange of rows 3 and 1 would have given r1, r0, r3, r2,
    // r4.
    QCOMPARE(v.Filas(), (QStringList{r[1], r[0], r[2], r[3], r[4]}));
    QCOMPARE(v.Seleccion(), 1);

    QTest::mouseRelease(lista, Qt::LeftButton, {}, EnCelda(v, Columna::Nombre, 1));
    QCOMPARE(v->FilaArrastre(), -1);
    QTest::mouseMove(lista, EnCelda(v, Columna::Nombre, 4));
    // After the release the pointer moves over the list without dragging anything.
    QCOMPARE(v.Filas(), (QStringList{r[1], r[0], r[2], r[3], r[4]}));
    QVERIFY(v.Corriendo().isEmpty());
}

void TestEntrada::arrastrarConElBotonDerechoNoMueve()
{
    VentanaPrueba v(Filas(5));
    Mostrar(v);
    PictureBox* lista = v->SuperficieLista();
    QTest::mousePress(lista, Qt::RightButton, {}, EnCelda(v, Columna::Nombre, 0));
    // The right button is kept for the menu, so it selects without starting a drag, and the
    // movement that follows leaves the rows alone.
    QCOMPARE(v->FilaArrastre(), -1);
    QTest::mouseMove(lista, EnCelda(v, Columna::Nombre, 3));
    QCOMPARE(v.Filas(), Filas(5));
    QVERIFY(!v->Documento().Modificado());
    QTest::mouseRelease(lista, Qt::RightButton, {}, EnCelda(v, Columna::Nombre, 3));
}

void TestEntrada::arrastreTerminaAlAbrirseUnDialogo()
{
    // The button is held on the last row while Delete removes it; the release
    // goes to the message box. Moving on must not drag a row that is gone.
    VentanaPrueba v(kTres);
    Mostrar(v);
    PictureBox* lista = v->SuperficieLista();
    QTest::mousePress(lista, Qt::LeftButton, {}, EnCelda(v, Columna::Nombre, 2));
    QCOMPARE(v->FilaArrastre(), 2);
    v.dialogos.Respuestas = {Respuesta::Si};
    v.Pulsar(Accion::Borrar);
    QCOMPARE(v.Nombres(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Opening the confirmation has ended the drag. Kept at 2, it would point past the end of the
    // two rows that are left.
    QCOMPARE(v->FilaArrastre(), -1);
    QTest::mouseMove(lista, EnCelda(v, Columna::Nombre, 0));
    QCOMPARE(v.Filas(), (QStringList{QStringLiteral("0:00:00 a"), QStringLiteral("0:00:05 b")}));
    // The two remaining timers still have their own slots, so the movement neither reordered nor
    // replaced them.
    QCOMPARE(v->Documento().Slot(0), 1);
    QCOMPARE(v->Documento().Slot(1), 2);
    QTest::mouseRelease(lista, Qt::LeftButton, {}, EnCelda(v, Columna::Nombre, 0));
}

void TestEntrada::clicDerechoSeleccionaYAbreElMenuAlSoltar()
{
    VentanaPrueba v(kTres);
    Mostrar(v);
    PictureBox* lista = v->SuperficieLista();
    // A point off the middle of the cell, so that the position check below can tell the place of
    // the click from one worked out from the row.
    const QPoint punto = EnCelda(v, Columna::Nombre, 2) + QPoint(7, 3);
    QTest::mousePress(lista, Qt::RightButton, {}, punto);
    // The press selects at once but shows no menu. When the button is released, the menu therefore
    // finds the row it is about already selected.
    QCOMPARE(v.Seleccion(), 2);
    QVERIFY(v.dialogos.Menus.isEmpty());

    // Plays the user's choice: when the menu is shown, it picks the entry for deleting, found by
    // the caption in the action table.
    v.dialogos.AlMostrarMenu = [](QMenu* menu) {
        return VentanaPrueba::Item(menu, FilaDe(Accion::Borrar).Contexto.Caption.toString());
    };
    QTest::mouseRelease(lista, Qt::RightButton, {}, punto);
    QCOMPARE(v.dialogos.Menus.size(), 1);
    QCOMPARE(v.dialogos.Menus[0].Menu.data(), v->MenuContexto());
    QCOMPARE(v.dialogos.Menus[0].Posicion, lista->mapToGlobal(punto));
    // The choice runs once the menu has closed, from the queue.
    QVERIFY(v.dialogos.Mensajes.isEmpty());
    // At this point the choice is just a word in the queue. The confirmation appears after the
    // queue is drained, once the menu is out of the way.
    QCOMPARE(v->ColaComandos().at(0), QStringLiteral("Borrar"));
    v.Drenar();
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    QCOMPARE(v.dialogos.Mensajes[0].Msg,
             QStringLiteral("¿Realmente desea borrar el lapsor \"c\"?"));
}

void TestEntrada::dobleClicEnUnaFilaLaEdita()
{
    VentanaPrueba v(kTres);
    Mostrar(v);
    VentanaPrueba::DobleClic(v->SuperficieLista(), Qt::LeftButton, EnCelda(v, Columna::Nombre, 1));
    QCOMPARE(v.dialogos.Ediciones.size(), 1);
    QCOMPARE(v.dialogos.Ediciones[0].Nombre, QStringLiteral("b"));
    // The dialog receives milliseconds: the 0:00:05 of row b is 5000.
    QCOMPARE(v.dialogos.Ediciones[0].Tiempo, 5000);
    QCOMPARE(v.dialogos.Ediciones[0].Caption, QStringLiteral("Editar lapsor"));
    QVERIFY(v.Corriendo().isEmpty());
    // The first press of a double-click also begins a drag. It has to be over by the time the
    // dialog has opened, and the timer must not have been started either.
    QCOMPARE(v->FilaArrastre(), -1);
}

void TestEntrada::dobleClicEnElTiempoGrandeMinimiza()
{
    VentanaPrueba v(kTres);
    Mostrar(v);
    v.Marcar();
    VentanaPrueba::DobleClic(v->EtiquetaTiempo(), Qt::LeftButton, QPoint(20, 20));
    QCOMPARE(v.Efectos(), QStringList{QStringLiteral("minimizada")});
}

void TestEntrada::barraDeDesplazamiento()
{
    VentanaPrueba v(Filas(20));
    Mostrar(v);
    VScrollBar* barra = v->BarraDesplazamiento();
    const cOwnerDrawnList& list = v->Grid().ODL;
    QVERIFY(barra->isVisible());
    // Twenty rows with seven in view leave 20 - 7 = 13 as the last possible top row. A page is one
    // row less than the view, 7 - 1 = 6, so one row stays in sight when paging.
    QCOMPARE(barra->Max(), 13);
    QCOMPARE(barra->LargeChange(), 6);
    QCOMPARE(list.TopIndex(), 0);

    // A click in the track below the thumb pages down.
    QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(barra->width() / 2, barra->height() - 25));
    // One page down from the top row 0 is 0 + 6, and the list has to show the same row as the bar.
    QCOMPARE(barra->Value(), 6);
    QCOMPARE(list.TopIndex(), 6);

    // The list follows the thumb while it is dragged, not only on release.
    barra->setSliderDown(true);
    // The thumb is held down, so the list has to move on the change of position alone. Going to 9
    // and back to 1 checks both directions before the release.
    barra->setSliderPosition(9);
    QCOMPARE(list.TopIndex(), 9);
    barra->setSliderPosition(1);
    QCOMPARE(list.TopIndex(), 1);
    barra->setSliderDown(false);
    QCOMPARE(list.TopIndex(), 1);
    // Scrolling changes the view and nothing else: the selection may move out of sight, but it
    // stays on row 0.
    QCOMPARE(v.Seleccion(), 0);
    QVERIFY(!v->Documento().Modificado());
}

void TestEntrada::ruedaDelRaton()
{
    VentanaPrueba v(Filas(20));
    Mostrar(v);
    PictureBox* lista = v->SuperficieLista();
    const QPointF punto(20, 20);
    // An angle of 120 is one notch of a usual mouse wheel, and a negative one turns towards the
    // user, which scrolls down. The event is built by hand and sent to the list surface.
    QWheelEvent abajo(punto, lista->mapToGlobal(punto), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(lista, &abajo);
    // One notch moves three rows. Two more give 9, still short of the end at 13, and one notch
    // back up gives 6.
    QCOMPARE(v->Grid().ODL.TopIndex(), 3);
    QApplication::sendEvent(lista, &abajo);
    QApplication::sendEvent(lista, &abajo);
    QCOMPARE(v->Grid().ODL.TopIndex(), 9);
    QWheelEvent arriba(punto, lista->mapToGlobal(punto), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(lista, &arriba);
    QCOMPARE(v->Grid().ODL.TopIndex(), 6);
    QCOMPARE(v.Seleccion(), 0);
}

void TestEntrada::imagenDeLaCelda_data()
{
    // The text is what the image cell holds, the number of an image. Empty, not numeric or unknown
    // text has to give no image instead of an error.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("fila");
    QTest::addColumn<bool>("imagen");
    QTest::newRow("running: the triangle") << QStringLiteral("2") << 1 << true;
    QTest::newRow("running on the selected row") << QStringLiteral("2") << 0 << true;
    QTest::newRow("stopped: nothing") << QString() << 1 << false;
    QTest::newRow("not a number") << QStringLiteral("x") << 1 << false;
    QTest::newRow("no such image") << QStringLiteral("7") << 1 << false;
}

void TestEntrada::imagenDeLaCelda()
{
    QFETCH(QString, texto);
    QFETCH(int, fila);
    QFETCH(bool, imagen);
    VentanaPrueba v(kTres);
    // The colour check below depends on row 0 being selected in a new window, since one table row
    // tests the selected colour and another the normal one.
    QCOMPARE(v.Seleccion(), 0);
    const QImage image = v->Grid().GetImage(1, fila, texto);
    // Rows without an image end with this check, as there is no picture whose colour could be
    // compared.
    QCOMPARE(!image.isNull(), imagen);
    if (imagen) {
        // The mark takes the colour of the row's text: highlighted when selected.
        const PictureBox* lista = v->SuperficieLista();
        const QColor color = fila == v.Seleccion()
                                 ? TranslateColor(v->Grid().CellSelection, lista->palette())
                                 : lista->ForeQColor();
        // The expected picture is made for the same pixel ratio and colour, so the comparison
        // covers size, shape and colour at once.
        QCOMPARE(image, frmMain::Imagenes(2, lista->devicePixelRatioF(), color));
    }
}

QTEST_MAIN(TestEntrada)
#include "tst_frmmain_input.moc"
