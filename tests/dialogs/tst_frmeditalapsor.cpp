// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Tiempos.h"
#include "dialogs/Dialogos.h"
#include "dialogs/frmEditaLapsor.h"
#include "dialogs/mHojas.h"
#include "dialogs/mMsgBoxPlus.h"
#include "platform/TranslateColor.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RecordingSound.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the caller's list of timers, held in memory. An index must lie within 0 to
// ListCount() - 1, because at() asserts on anything outside it.
class ListaFalsa final : public IListaLapsors {
public:
    int32_t ListCount() const override { return int32_t(filas.size()); }
    QString List(int32_t i) const override { return filas.at(i).first; }
    int32_t Tiempos(int32_t i) const override { return filas.at(i).second; }
    // Name and time of each timer, the time in milliseconds and negative for a countdown: 300000
    // shows as 0:05:00. It is public so that a test can change the list between two openings of
    // the menu or while one is open.
    QList<QPair<QString, int32_t>> filas;
};

// One captured message box call. The defaulted equality lets a test compare the whole recorded
// list at once, which also catches a second or a missing message.
struct Mensaje {
    QString msg;
    int32_t buttons;
    QString caption;
    bool operator==(const Mensaje&) const = default;
};

// What the caller's three variables hold once Mostrar has returned, so a test can tell values the
// dialog wrote back from values it left alone.
struct Llamada {
    QString Nombre;
    int32_t Tiempo;
    bool Cancelar;
};

using Paso = std::function<void(frmEditaLapsor*)>;

// What the main window passes with every call: itself as the owner and the
// list of its timers. Set by the fixture.
QWidget* g_duena = nullptr;
IListaLapsors* g_lista = nullptr;

// Opens the dialog with the given values, runs the step inside it and closes
// it if the step did not; returns what the caller got back.
Llamada Editar(QString Nombre, int32_t Tiempo, const QString& Caption, bool BloquearNombre,
               bool EditarTiempo, bool SumarRestar, const Paso& paso)
{
    // The step has to be registered before Mostrar is called, because Mostrar returns only after
    // the dialog has closed. Capturing by reference is sound since the step runs while Editar is
    // still on the stack.
    dialogdriver::CuandoAbraDialogo([&](QWidget* w) {
        auto* d = qobject_cast<frmEditaLapsor*>(w);
        // If some other window opens, it is closed and the step is skipped. The variables a test
        // fills then keep their initial values, and its checks fail instead of the run hanging.
        if (!d) {
            w->close();
            return;
        }
        paso(d);
        // A dialog the step left open is closed here without OK, so such a call comes back with
        // Cancelar true. The tests of refused input rely on that.
        if (d->isVisible())
            d->close();
    });
    // Starts false, so a true that comes back was written by the dialog.
    bool Cancelar = false;
    frmEditaLapsor::Instance().Mostrar(Nombre, Tiempo, Cancelar, Caption, BloquearNombre,
                                       EditarTiempo, SumarRestar, g_duena, g_lista);
    // Nombre and Tiempo are Editar's own copies, handed to Mostrar to be changed in place. The
    // test's values stay as they were and can be compared with these.
    return {Nombre, Tiempo, Cancelar};
}

// The call for a new timer: the name can be edited, there is no sign button, and the focus starts
// in the name box.
Llamada EditarNuevo(const Paso& paso)
{
    return Editar(u"Lapsor 4"_s, 0, u"Nuevo lapsor"_s, false, false, false, paso);
}

// The call for adding time: the name is locked, the sign button shows, and the focus starts in the
// time box with its text selected.
Llamada EditarSumar(const Paso& paso)
{
    return Editar(u"Lapsor 1"_s, 0, u"Sumar tiempo"_s, true, true, true, paso);
}

// Asks the dialog for its own focus child, not the application for the focused widget, so the
// answer does not depend on the dialog being the active window. Gives an empty string when no
// child has had the focus.
QString Foco(QWidget* d)
{
    return d->focusWidget() ? d->focusWidget()->objectName() : QString();
}

// An empty box counts as fully selected, since both strings are then empty. The pointer must not
// be null; callers that cast focusWidget() count on a line edit having the focus.
bool TodoSeleccionado(const QLineEdit* caja)
{
    return caja->selectedText() == caja->text();
}

// Separators become a dash, so one list comparison covers the entries, their order and the
// grouping. Ampersands stay in the texts as the menu holds them.
QStringList Textos(const QMenu* menu)
{
    QStringList textos;
    for (const QAction* a : menu->actions())
        textos << (a->isSeparator() ? u"-"_s : a->text());
    return textos;
}

// Clicks the middle of the entry's rectangle, so the choice goes through the menu's own mouse
// handling and not through a direct trigger. The action must belong to this menu and the menu must
// be showing, or there is no rectangle to hit.
void Elegir(QMenu* menu, QAction* item)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

} // namespace

// Lets a std::function travel as a column of a data table, through addColumn and QFETCH. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Paso)

class TestEditaLapsor : public QObject {
    Q_OBJECT
    RecordingSound m_sonido;
    // The owner given to each call. The dialog is placed relative to its frame, and its address is
    // compared with the dialog's parent.
    QWidget m_principal;
    ListaFalsa m_lista;
    // Filled by the hook set in initTestCase and emptied before each test and each data row.
    QList<Mensaje> m_mensajes;

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void callShapes_data();
    void callShapes();
    void accessKeysMoveTheFocus();
    void designAndPlacement();
    void failingChecksKeepTheDialogOpen_data();
    void failingChecksKeepTheDialogOpen();
    void accepted_data();
    void accepted();
    void leavingWithoutOkChangesNothing_data();
    void leavingWithoutOkChangesNothing();
    void dropDownListsTheTimersAsTheyWereWhenItOpened();
    void dropDownFromTheMouseAndDelChoosesCero();
    void dropDownIsRebuiltAtEveryOpening();
    void dropDownOffersTheListOfTheCall();
    void delInTheTimeBoxStillDeletes();
    void signButton_data();
    void signButton();
    void aLongTimeIsShownWholeButTypingStopsAtNine();
    void buttonsWithoutWordsAreNamedForScreenReaders();
    void menuKeysOpenTheMenuOfWhatHasTheKeyboard_data();
    void menuKeysOpenTheMenuOfWhatHasTheKeyboard();
    void whatWasTypedSurvivesTheFocusComingBack_data();
    void whatWasTypedSurvivesTheFocusComingBack();
};

// Prepares what the tests share. The style and its standard palette are fixed so that the colour
// checks do not depend on the desktop theme.
void TestEditaLapsor::initTestCase()
{
    QApplication::setStyle(u"Fusion"_s);
    QApplication::setPalette(QApplication::style()->standardPalette());
    m_principal.setWindowTitle(u"Lapsor"_s);
    m_principal.setGeometry(250, 200, 330, 280);
    m_principal.show();
    g_duena = &m_principal;
    g_lista = &m_lista;
    // Message boxes are recorded and answered with 1 at once, so none waits for a click. The
    // function captures this object, which is why cleanupTestCase has to take it out again.
    SetRespuestaMensaje([this](const QString& msg, int32_t buttons, const QString& caption) {
        m_mensajes << Mensaje{msg, buttons, caption};
        return 1;
    });
}

// Runs before each data row too. The timers are restored here because several tests add, change or
// replace entries.
void TestEditaLapsor::init()
{
    m_mensajes.clear();
    m_lista.filas = {{u"Lapsor 1"_s, 1500}, {u"Pasta"_s, 300000}, {u"Horno"_s, -1200000}};
}

// The hook and both pointers refer to members of this object, so they are cleared before it is
// destroyed.
void TestEditaLapsor::cleanupTestCase()
{
    SetRespuestaMensaje(nullptr);
    g_lista = nullptr;
    g_duena = nullptr;
}

// The orden column gives the Tab order, beginning with the widget that has the focus when the
// dialog opens.
void TestEditaLapsor::callShapes_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("tiempo");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("bloquear");
    QTest::addColumn<bool>("editar");
    QTest::addColumn<bool>("sumar");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QStringList>("orden");

    const QStringList nombrePrimero{u"txtNombre"_s, u"txtTiempo"_s, u"cmdLista"_s, u"cmdCancelar"_s,
                                    u"cmdAceptar"_s};
    // The same ring as above entered at the time box, which puts the name last. The sign button,
    // where it shows, comes between the list button and Cancel.
    const QStringList tiempoPrimero{u"txtTiempo"_s, u"cmdLista"_s, u"cmdCancelar"_s,
                                    u"cmdAceptar"_s, u"txtNombre"_s};
    const QStringList conSigno{u"txtTiempo"_s,   u"cmdLista"_s,   u"cmdMasMenos"_s,
                               u"cmdCancelar"_s, u"cmdAceptar"_s, u"txtNombre"_s};
    // In this order, so each shape is seen right after a different one on the
    // shared dialog.
    QTest::newRow("add time: grey name, sign button")
        << u"Lapsor 1"_s << 0 << u"Sumar tiempo"_s << true << true << true << u"Sumar tiempo"_s
        << conSigno;
    QTest::newRow("new timer: name first") << u"Lapsor 4"_s << 0 << u"Nuevo lapsor"_s << false
                                           << false << false << u"Nuevo lapsor"_s << nombrePrimero;
    QTest::newRow("subtract time") << u"Pasta"_s << 0 << u"Restar tiempo"_s << true << true << true
                                   << u"Restar tiempo"_s << conSigno;
    QTest::newRow("edit: time first") << u"Horno"_s << -1200000 << u"Editar lapsor"_s << false
                                      << true << false << u"Editar lapsor"_s << tiempoPrimero;
    QTest::newRow("empty caption reads Editar lapsor")
        << u"Horno"_s << 61000 << QString() << false << true << false << u"Editar lapsor"_s
        << tiempoPrimero;
}

// Values are gathered while the dialog is open and checked after it has closed. A failing QCOMPARE
// inside the step would return only from the lambda, and the rest of the test would carry on.
void TestEditaLapsor::callShapes()
{
    QFETCH(QString, nombre);
    QFETCH(int, tiempo);
    QFETCH(QString, caption);
    QFETCH(bool, bloquear);
    QFETCH(bool, editar);
    QFETCH(bool, sumar);
    QFETCH(QString, titulo);
    QFETCH(QStringList, orden);

    QString tituloVisto, textoNombre, textoTiempo;
    // Each flag starts as the opposite of what is expected, so a step that never ran cannot pass
    // the checks.
    bool soloLectura = !bloquear, signo = !sumar, seleccion = false, modal = false;
    QColor fondoNombre;
    QWidget* duena = nullptr;
    QStringList recorrido;
    const Llamada r =
        Editar(nombre, tiempo, caption, bloquear, editar, sumar, [&](frmEditaLapsor* d) {
            tituloVisto = d->windowTitle();
            textoNombre = d->txtNombre()->text();
            textoTiempo = d->txtTiempo()->text();
            soloLectura = d->txtNombre()->isReadOnly();
            fondoNombre = d->txtNombre()->palette().color(QPalette::Base);
            signo = d->cmdMasMenos()->isVisible();
            seleccion = TodoSeleccionado(qobject_cast<QLineEdit*>(d->focusWidget()));
            modal = d->isModal();
            duena = d->parentWidget();
            // Goes one stop past the end to prove that the Tab order closes into a ring: with five
            // widgets it records six names, and the sixth must be the first again.
            for (int i = 0; i <= orden.size(); ++i) {
                recorrido << Foco(d);
                QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
            }
            QTest::mouseClick(d->cmdAceptar(), Qt::LeftButton);
        });

    QCOMPARE(tituloVisto, titulo);
    QCOMPARE(textoNombre, nombre);
    QCOMPARE(textoTiempo, TiempoATexto(tiempo));
    QCOMPARE(soloLectura, bloquear);
    // A locked name box takes the button face colour; an editable one keeps the normal base colour
    // of the palette.
    QCOMPARE(fondoNombre, bloquear ? TranslateColor(SysColor::BtnFace)
                                   : QApplication::palette().color(QPalette::Base));
    QCOMPARE(signo, sumar);
    QVERIFY(seleccion);
    QVERIFY(modal);
    QCOMPARE(duena, &m_principal);
    QCOMPARE(recorrido, orden + QStringList{orden.first()});

    QVERIFY(!r.Cancelar);
    QCOMPARE(r.Nombre, nombre);
    // OK reads the time back from the text in the box, so the expected value takes the same way
    // through text instead of being compared with the number passed in.
    QCOMPARE(r.Tiempo, TextoATiempo(TiempoATexto(tiempo)));
    QVERIFY(m_mensajes.isEmpty());
}

void TestEditaLapsor::accessKeysMoveTheFocus()
{
    QString trasT, trasN;
    bool seleccion = false;
    EditarNuevo([&](frmEditaLapsor* d) {
        // Access keys are window shortcuts, which Qt matches only in the active window. T is tried
        // first because this call opens on the name, so both keys have to move the focus.
        d->activateWindow();
        QTest::keyClick(d, Qt::Key_T, Qt::AltModifier);
        trasT = Foco(d);
        seleccion = TodoSeleccionado(d->txtTiempo());
        QTest::keyClick(d, Qt::Key_N, Qt::AltModifier);
        trasN = Foco(d);
    });
    QCOMPARE(trasT, u"txtTiempo"_s);
    QVERIFY(seleccion);
    QCOMPARE(trasN, u"txtNombre"_s);
}

void TestEditaLapsor::designAndPlacement()
{
    QSize cliente;
    QRect marco, lista, signo, tiempo, nombre, cancelar, aceptar, franja, linea;
    QFont fuenteSigno;
    bool predeterminado = false;
    double opacidad = 1;
    EditarSumar([&](frmEditaLapsor* d) {
        cliente = d->size();
        marco = d->frameGeometry();
        opacidad = d->windowOpacity();
        nombre = d->txtNombre()->geometry();
        tiempo = d->txtTiempo()->geometry();
        lista = d->cmdLista()->geometry();
        signo = d->cmdMasMenos()->geometry();
        fuenteSigno = d->cmdMasMenos()->font();
        cancelar = d->cmdCancelar()->geometry();
        aceptar = d->cmdAceptar()->geometry();
        predeterminado = d->cmdAceptar()->isDefault();
        franja = d->Shape1()->geometry();
        linea = d->linePanel()->geometry();
    });
    QCOMPARE(cliente, QSize(297, 105));
    QCOMPARE(nombre, QRect(96, 8, 193, 19));
    QCOMPARE(tiempo, QRect(96, 32, 65, 19));
    // One pixel right of the time box, square; the sign 4 pixels further.
    QCOMPARE(lista, QRect(162, 32, 19, 19));
    QCOMPARE(signo, QRect(185, 32, 19, 19));
    QCOMPARE(fuenteSigno.pointSizeF(), 11.25);
    // The right edges line up: OK ends at 208 + 81 = 289, as the name box does at 96 + 193,
    // leaving 8 pixels to the client width of 297.
    QCOMPARE(cancelar, QRect(120, 72, 81, 25));
    QCOMPARE(aceptar, QRect(208, 72, 81, 25));
    QVERIFY(predeterminado);
    // The strip reaches one pixel past the client area on the right and at the bottom: 298 against
    // 297, and 64 + 42 = 106 against 105.
    QCOMPARE(franja, QRect(0, 64, 298, 42));
    QCOMPARE(linea, QRect(0, 64, 297, 1));

    // The width passed in is that of the whole frame, borders included, because it is the frame's
    // corner that is being placed.
    QCOMPARE(marco.topLeft(), PosicionHoja(m_principal.frameGeometry(), marco.width()));
    // About 0.878, with a tolerance of one step in 255.
    QVERIFY(qAbs(opacidad - 224 / 255.0) < 1.0 / 255);
}

void TestEditaLapsor::failingChecksKeepTheDialogOpen_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("tiempo");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("foco");

    QTest::newRow("empty name") << QString() << u"1:00"_s
                                << u"Debe introducir el nombre del lapsor."_s << u"txtNombre"_s;
    // With both boxes empty only the message about the name is expected, which fixes the order of
    // the checks.
    QTest::newRow("the name is checked before the time")
        << QString() << QString() << u"Debe introducir el nombre del lapsor."_s << u"txtNombre"_s;
    QTest::newRow("empty time") << u"Té"_s << QString() << u"Debe introducir el tiempo."_s
                                << u"txtTiempo"_s;
    QTest::newRow("seconds out of range")
        << u"Té"_s << u"1:60"_s << u"El tiempo introducido no es correcto."_s << u"txtTiempo"_s;
    QTest::newRow("a field that is no number")
        << u"Té"_s << u"1:a"_s << u"El tiempo introducido no es correcto."_s << u"txtTiempo"_s;
    // Times travel as int32_t milliseconds, at most 2147483647. 596:00:00 would be 2145600000 and
    // still fit, but 596:59:59 would be 2149199000 and not. Up to hour 595 each minute and second
    // fits.
    QTest::newRow("hours beyond 595")
        << u"Té"_s << u"596:00:00"_s << u"El tiempo introducido no es correcto."_s
        << u"txtTiempo"_s;
}

void TestEditaLapsor::failingChecksKeepTheDialogOpen()
{
    QFETCH(QString, nombre);
    QFETCH(QString, tiempo);
    QFETCH(QString, mensaje);
    QFETCH(QString, foco);

    bool abierto = false, seleccion = false;
    QString focoVisto;
    const Llamada r = EditarNuevo([&](frmEditaLapsor* d) {
        d->txtNombre()->setText(nombre);
        d->txtTiempo()->setText(tiempo);
        // The focus is put on OK first, so finding it in a text box afterwards shows that the
        // refusal moved it there.
        d->cmdAceptar()->setFocus();
        QTest::mouseClick(d->cmdAceptar(), Qt::LeftButton);
        abierto = d->isVisible();
        focoVisto = Foco(d);
        seleccion = TodoSeleccionado(qobject_cast<QLineEdit*>(d->focusWidget()));
    });
    QVERIFY(abierto);
    // Comparing the whole list requires exactly one message, and its caption must be the one the
    // dialog was opened with.
    QCOMPARE(m_mensajes, (QList<Mensaje>{{mensaje, 64, u"Nuevo lapsor"_s}}));
    QCOMPARE(focoVisto, foco);
    // This says something only for the rows that leave text in the box, such as 1:60; for an empty
    // box it holds anyway.
    QVERIFY(seleccion);
    QVERIFY(r.Cancelar);
    QCOMPARE(r.Nombre, u"Lapsor 4"_s);
}

void TestEditaLapsor::accepted_data()
{
    QTest::addColumn<bool>("bloquear");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("pegar");
    QTest::addColumn<QString>("tiempo");
    QTest::addColumn<QString>("nombreDevuelto");
    QTest::addColumn<int>("tiempoDevuelto");

    // The name is not trimmed: the blanks at both ends and the double one inside come back. The
    // time is one minute thirty, 90 * 1000 = 90000.
    QTest::newRow("blanks are kept as typed")
        << false << u"  dos  blancos "_s << false << u"1:30"_s << u"  dos  blancos "_s << 90000;
    // Three blanks are a name, as only an empty one is refused. A typed 0 is likewise a time,
    // unlike an empty box.
    QTest::newRow("a name of blanks") << false << u"   "_s << false << u"0"_s << u"   "_s << 0;
    QTest::newRow("countdown") << false << u"Horno"_s << false << u"-5:00"_s << u"Horno"_s
                               << -300000;
    QTest::newRow("dot for colon")
        << false << u"Horno"_s << false << u"1.30"_s << u"Horno"_s << 90000;
    // Each control character becomes one blank, so the carriage return and line feed together
    // leave two between b and c. A lone 5 is read as seconds, giving 5000.
    QTest::newRow("tab and line breaks become blanks")
        << false << u"a\tb\r\nc"_s << false << u"5"_s << u"a b  c"_s << 5000;
    QTest::newRow("pasted tab and line break become blanks")
        << false << u"x\ty\nz"_s << true << u"5"_s << u"x y z"_s << 5000;
    // The check for an empty name does not apply when the user has no way to fill it in.
    QTest::newRow("a locked empty name is no fault")
        << true << QString() << false << u"0:20"_s << QString() << 20000;
}

void TestEditaLapsor::accepted()
{
    QFETCH(bool, bloquear);
    QFETCH(QString, nombre);
    QFETCH(bool, pegar);
    QFETCH(QString, tiempo);
    QFETCH(QString, nombreDevuelto);
    QFETCH(int, tiempoDevuelto);

    bool abierto = true;
    // A locked name cannot be typed, so it has to arrive with the call itself.
    const QString inicial = bloquear ? nombre : u"Lapsor 4"_s;
    const Llamada r =
        Editar(inicial, 0, u"Prueba"_s, bloquear, true, bloquear, [&](frmEditaLapsor* d) {
            if (!bloquear) {
                d->txtNombre()->clear();
                // Pasting is tested apart from setText because it enters the line edit by another
                // route, where line breaks and tabs must be turned into blanks as well.
                if (pegar) {
                    QApplication::clipboard()->setText(nombre);
                    QTest::keyClick(d->txtNombre(), Qt::Key_V, Qt::ControlModifier);
                } else {
                    d->txtNombre()->setText(nombre);
                }
            }
            d->txtTiempo()->setFocus();
            // The time already shown is selected so that the typed keys replace it and are not
            // added to it.
            d->txtTiempo()->selectAll();
            QTest::keyClicks(d->txtTiempo(), tiempo);
            // Return has to reach OK from inside the text box. The dialog is hidden by the time
            // keyClick returns, so its state can be read on the next line.
            QTest::keyClick(d->txtTiempo(), Qt::Key_Return);
            abierto = d->isVisible();
        });
    QVERIFY(!abierto);
    QVERIFY(m_mensajes.isEmpty());
    QVERIFY(!r.Cancelar);
    QCOMPARE(r.Nombre, nombreDevuelto);
    QCOMPARE(r.Tiempo, tiempoDevuelto);
}

void TestEditaLapsor::leavingWithoutOkChangesNothing_data()
{
    QTest::addColumn<Paso>("salida");
    QTest::newRow("cancel button")
        << Paso([](frmEditaLapsor* d) { QTest::mouseClick(d->cmdCancelar(), Qt::LeftButton); });
    QTest::newRow("escape key") << Paso(
        [](frmEditaLapsor* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); });
    QTest::newRow("close box") << Paso([](frmEditaLapsor* d) { d->close(); });
}

// Both boxes are changed before leaving, so getting the old values back proves that nothing is
// written to the caller's variables before OK.
void TestEditaLapsor::leavingWithoutOkChangesNothing()
{
    QFETCH(Paso, salida);
    bool cerrado = false;
    const Llamada r = Editar(u"Horno"_s, -1200000, u"Editar lapsor"_s, false, true, false,
                             [&](frmEditaLapsor* d) {
                                 d->txtNombre()->setText(u"Otro"_s);
                                 d->txtTiempo()->setText(u"1:00"_s);
                                 salida(d);
                                 cerrado = !d->isVisible();
                             });
    QVERIFY(cerrado);
    QVERIFY(r.Cancelar);
    QCOMPARE(r.Nombre, u"Horno"_s);
    QCOMPARE(r.Tiempo, -1200000);
}

void TestEditaLapsor::dropDownListsTheTimersAsTheyWereWhenItOpened()
{
    // An ampersand in a timer's name has to be doubled in the menu, or it would vanish and make
    // the next character an access key.
    m_lista.filas << qMakePair(u"Té & café"_s, 61000);
    QStringList textos;
    QString posicion, atajo, texto, foco;
    bool seleccion = false;
    EditarSumar([&](frmEditaLapsor* d) {
        const QPoint bajoLaCaja = d->txtTiempo()->mapToGlobal(QPoint(0, d->txtTiempo()->height()));
        // Registered before the key press, because the menu runs its own event loop and keyClick
        // returns only after it has closed.
        dialogdriver::CuandoAbraMenu([&](QMenu* menu) {
            textos = Textos(menu);
            atajo = d->cmdBorrar()->shortcut().toString();
            posicion = menu->pos() == bajoLaCaja ? u"under the box"_s : u"elsewhere"_s;
            m_lista.filas[1].second = 999000; // the timers run on while it is open
            // The index counts timers from zero, not menu rows: 1 is Pasta, which stands fourth in
            // the menu after Cero, the separator and Lapsor 1.
            Elegir(menu, d->cmdLapsors(1));
        });
        QTest::keyClick(d->txtTiempo(), Qt::Key_Down);
        texto = d->txtTiempo()->text();
        foco = Foco(d);
        seleccion = TodoSeleccionado(d->txtTiempo());
    });
    QCOMPARE(textos, (QStringList{u"&Cero"_s, u"-"_s, u"Lapsor 1"_s, u"Pasta"_s, u"Horno"_s,
                                  u"Té && café"_s}));
    QCOMPARE(atajo, u"Del"_s);
    QCOMPARE(posicion, u"under the box"_s);
    // Pasta's 300000 ms from the moment of opening. Had the choice read the list again, 999000 ms
    // would have given 0:16:39.
    QCOMPARE(texto, u"0:05:00"_s);
    QCOMPARE(foco, u"txtTiempo"_s);
    QVERIFY(seleccion);
}

void TestEditaLapsor::dropDownFromTheMouseAndDelChoosesCero()
{
    QString texto, foco, trasEscape;
    // Set to the wrong values at first, so both readings must really have been taken.
    bool pulsadoAbierto = false, pulsadoDespues = true;
    EditarNuevo([&](frmEditaLapsor* d) {
        d->txtTiempo()->setText(u"1:00"_s);
        dialogdriver::CuandoAbraMenu([&](QMenu* menu) {
            pulsadoAbierto = d->cmdLista()->isDown();
            QTest::keyClick(menu, Qt::Key_Delete);
            // Should Del not have closed the menu, it is closed here, as its event loop would
            // otherwise hold up the test.
            if (menu->isVisible())
                menu->close();
        });
        // A press alone opens the list, and the call returns once the menu is gone. No release is
        // sent, yet the button must not stay down.
        QTest::mousePress(d->cmdLista(), Qt::LeftButton);
        pulsadoDespues = d->cmdLista()->isDown();
        texto = d->txtTiempo()->text();
        foco = Foco(d);

        // Dismissed without a choice, the focus still goes back to the box.
        d->txtNombre()->setFocus();
        dialogdriver::CuandoAbraMenu([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
        QTest::mousePress(d->cmdLista(), Qt::LeftButton);
        trasEscape = Foco(d);
    });
    QVERIFY(pulsadoAbierto);
    QVERIFY(!pulsadoDespues);
    QCOMPARE(texto, u"0:00:00"_s);
    QCOMPARE(foco, u"txtTiempo"_s);
    QCOMPARE(trasEscape, u"txtTiempo"_s);
}

void TestEditaLapsor::dropDownIsRebuiltAtEveryOpening()
{
    QStringList primera, segunda;
    EditarNuevo([&](frmEditaLapsor* d) {
        dialogdriver::CuandoAbraMenu([&](QMenu* menu) {
            primera = Textos(menu);
            menu->close();
        });
        QTest::keyClick(d->txtTiempo(), Qt::Key_Down);
        // The list changes while the dialog stays open, so the second menu can be right only if it
        // is built anew. Shift+Down must open it as plain Down does.
        m_lista.filas = {{u"Solo"_s, 0}};
        dialogdriver::CuandoAbraMenu([&](QMenu* menu) {
            segunda = Textos(menu);
            menu->close();
        });
        QTest::keyClick(d->txtTiempo(), Qt::Key_Down, Qt::ShiftModifier);
    });
    // Cero and the separator, then the three timers.
    QCOMPARE(primera.size(), 2 + 3);
    QCOMPARE(segunda, (QStringList{u"&Cero"_s, u"-"_s, u"Solo"_s}));
}

// Each call brings the timers it offers; nothing stays from an earlier call.
void TestEditaLapsor::dropDownOffersTheListOfTheCall()
{
    ListaFalsa otra;
    otra.filas = {{u"Otra"_s, 5000}};
    QList<QStringList> vistos;
    // The last call brings no list at all; the menu must still open, offering just Cero and the
    // separator.
    const QList<IListaLapsors*> listas{&m_lista, &otra, nullptr};
    for (IListaLapsors* lista : listas) {
        g_lista = lista;
        EditarNuevo([&](frmEditaLapsor* d) {
            dialogdriver::CuandoAbraMenu([&](QMenu* menu) {
                vistos << Textos(menu);
                menu->close();
            });
            QTest::keyClick(d->txtTiempo(), Qt::Key_Down);
        });
    }
    // The loop ends with a null list, and the tests that follow need the shared one.
    g_lista = &m_lista;
    // Checked first because a failing QCOMPARE leaves the test, which keeps the indexing below
    // within range.
    QCOMPARE(vistos.size(), 3);
    QCOMPARE(vistos[0], (QStringList{u"&Cero"_s, u"-"_s, u"Lapsor 1"_s, u"Pasta"_s, u"Horno"_s}));
    QCOMPARE(vistos[1], (QStringList{u"&Cero"_s, u"-"_s, u"Otra"_s}));
    QCOMPARE(vistos[2], (QStringList{u"&Cero"_s, u"-"_s}));
}

// Del is also the shortcut of Cero in the drop-down list. With that menu closed, the key must
// delete one character, turning 0:05:00 into :05:00, and not set the time to zero.
void TestEditaLapsor::delInTheTimeBoxStillDeletes()
{
    QString texto;
    EditarNuevo([&](frmEditaLapsor* d) {
        d->txtTiempo()->setText(u"0:05:00"_s);
        d->txtTiempo()->setFocus();
        d->txtTiempo()->setCursorPosition(0);
        QTest::keyClick(d->txtTiempo(), Qt::Key_Delete);
        texto = d->txtTiempo()->text();
    });
    QCOMPARE(texto, u":05:00"_s);
}

// The columns hold the text after the first click and the selection after each. The text after the
// second click needs no column, as it must equal the initial one.
void TestEditaLapsor::signButton_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("tras1");
    QTest::addColumn<QString>("seleccion1");
    QTest::addColumn<QString>("seleccion2");

    // Gaining the sign selects all but it; losing it selects everything.
    QTest::newRow("a time gains the sign and loses it again")
        << u"0:05:00"_s << u"-0:05:00"_s << u"0:05:00"_s << u"0:05:00"_s;
    // The first click leaves 1:00 selected whole. The second gives -1:00 with only 1:00 selected,
    // so typing over it replaces the digits and keeps the sign.
    QTest::newRow("a countdown loses the sign and gains it again")
        << u"-1:00"_s << u"1:00"_s << u"1:00"_s << u"1:00"_s;
    // The first click leaves a lone minus with nothing selected, ready for digits after it; the
    // second empties the box again.
    QTest::newRow("an empty box") << QString() << u"-"_s << QString() << QString();
}

void TestEditaLapsor::signButton()
{
    QFETCH(QString, inicial);
    QFETCH(QString, tras1);
    QFETCH(QString, seleccion1);
    QFETCH(QString, seleccion2);

    QString texto1, sel1, texto2, sel2, foco1, foco2;
    EditarSumar([&](frmEditaLapsor* d) {
        d->txtTiempo()->setText(inicial);
        QTest::mouseClick(d->cmdMasMenos(), Qt::LeftButton);
        texto1 = d->txtTiempo()->text();
        sel1 = d->txtTiempo()->selectedText();
        foco1 = Foco(d);
        QTest::mouseClick(d->cmdMasMenos(), Qt::LeftButton);
        texto2 = d->txtTiempo()->text();
        sel2 = d->txtTiempo()->selectedText();
        foco2 = Foco(d);
    });
    QCOMPARE(texto1, tras1);
    QCOMPARE(sel1, seleccion1);
    QCOMPARE(foco1, u"txtTiempo"_s);
    QCOMPARE(texto2, inicial);
    QCOMPARE(sel2, seleccion2);
    QCOMPARE(foco2, u"txtTiempo"_s);
}

void TestEditaLapsor::aLongTimeIsShownWholeButTypingStopsAtNine()
{
    QString mostrado;
    const Llamada r = Editar(u"Horno"_s, -360000000, u"Editar lapsor"_s, false, true, false,
                             [&](frmEditaLapsor* d) {
                                 mostrado = d->txtTiempo()->text();
                                 QTest::mouseClick(d->cmdAceptar(), Qt::LeftButton);
                             });
    // Minus one hundred hours: 100 * 3600000 = 360000000 ms. The text has ten characters, one more
    // than can be typed, and must be neither cut when shown nor changed when accepted.
    QCOMPARE(mostrado, u"-100:00:00"_s);
    QVERIFY(!r.Cancelar);
    QCOMPARE(r.Tiempo, -360000000);

    QString tecleado, conSigno;
    EditarSumar([&](frmEditaLapsor* d) {
        d->txtTiempo()->setFocus();
        d->txtTiempo()->selectAll();
        // Ten digits are typed and the tenth is dropped.
        QTest::keyClicks(d->txtTiempo(), u"1234567890"_s);
        tecleado = d->txtTiempo()->text();
        d->txtTiempo()->selectAll();
        QTest::keyClicks(d->txtTiempo(), u"100:00:00"_s);
        // 100:00:00 already fills the nine characters. The button must still put the minus in
        // front without losing the last digit.
        QTest::mouseClick(d->cmdMasMenos(), Qt::LeftButton);
        conSigno = d->txtTiempo()->text();
    });
    QCOMPARE(tecleado, u"123456789"_s);
    QCOMPARE(conSigno, u"-100:00:00"_s);
}

void TestEditaLapsor::buttonsWithoutWordsAreNamedForScreenReaders()
{
    QStringList leido;
    EditarSumar([&](frmEditaLapsor* d) {
        for (QWidget* b :
             {static_cast<QWidget*>(d->cmdLista()), static_cast<QWidget*>(d->cmdMasMenos())}) {
            // Qt owns the returned interface, so it is not deleted here.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
            leido << a->text(QAccessible::Name) << a->text(QAccessible::Description);
        }
    });
    QCOMPARE(
        leido,
        (QStringList{u"Tiempos de los lapsores"_s,
                     u"Pone el tiempo de otro lapsor, o cero. También Flecha abajo en el tiempo."_s,
                     u"Cambiar signo"_s,
                     u"Pone o quita el signo menos: un tiempo negativo cuenta atrás."_s}));
}

// Shift+F10 in a text box opens its edit menu (Qt's own, in Spanish); on the
// list button, Shift+F10, the Menu key and Space open the timers' list.
void TestEditaLapsor::menuKeysOpenTheMenuOfWhatHasTheKeyboard_data()
{
    QTest::addColumn<QString>("donde");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("mayusculas");
    QTest::addColumn<bool>("lista");
    QTest::newRow("Shift+F10 in Nombre") << u"txtNombre"_s << int(Qt::Key_F10) << true << false;
    QTest::newRow("Shift+F10 in Tiempo") << u"txtTiempo"_s << int(Qt::Key_F10) << true << false;
    QTest::newRow("Shift+F10 on the list button")
        << u"cmdLista"_s << int(Qt::Key_F10) << true << true;
    QTest::newRow("Menu on the list button") << u"cmdLista"_s << int(Qt::Key_Menu) << false << true;
    QTest::newRow("Space on the list button")
        << u"cmdLista"_s << int(Qt::Key_Space) << false << true;
}

void TestEditaLapsor::menuKeysOpenTheMenuOfWhatHasTheKeyboard()
{
    QFETCH(QString, donde);
    QFETCH(int, tecla);
    QFETCH(bool, mayusculas);
    QFETCH(bool, lista);
    QStringList abierto;
    QString foco;
    EditarNuevo([&](frmEditaLapsor* d) {
        auto* w = d->findChild<QWidget*>(donde);
        w->setFocus();
        // The timers' list runs an event loop of its own, so it can be read and closed only from
        // this hook, while keyClick is still waiting.
        dialogdriver::CuandoAbraMenu([&](QMenu* menu) {
            abierto = Textos(menu);
            menu->close();
        });
        QTest::keyClick(w, Qt::Key(tecla), mayusculas ? Qt::ShiftModifier : Qt::NoModifier);
        // A text box's menu pops up without a loop of its own.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            abierto = Textos(menu);
            menu->close();
        }
        foco = Foco(d);
    });
    if (lista) {
        // The first entry is enough to tell the timers' list from an edit menu.
        QCOMPARE(abierto.value(0), u"&Cero"_s);
    } else {
        // Undo … Select all, whatever language Qt's texts are in here.
        const auto tiene = [&abierto](const QString& atajo) {
            // Qt's edit menu writes the shortcut after a tab at the end of each text, so matching
            // the ending works in any language.
            return std::any_of(abierto.cbegin(), abierto.cend(),
                               [&atajo](const QString& t) { return t.endsWith(atajo); });
        };
        QVERIFY2(tiene(u"\tCtrl+Z"_s) && tiene(u"\tCtrl+V"_s) && tiene(u"\tCtrl+A"_s),
                 qPrintable(abierto.join(u" | ")));
        QCOMPARE(foco, donde);
    }
}

void TestEditaLapsor::whatWasTypedSurvivesTheFocusComingBack_data()
{
    // The expected text tells two cases apart: 1:25 means the caret stayed where it was, 5 means
    // the old text was selected and typed over.
    QTest::addColumn<QString>("vuelta"); // how the focus comes back to the time box
    QTest::addColumn<QString>("tras5");
    // The window itself comes back: the caret is where it was.
    QTest::newRow("another window, then the dialog again (a notice, Alt+Tab)")
        << u"ventana"_s << u"1:25"_s;
    // The user moves into the box to type over it.
    QTest::newRow("Shift+Tab from the button beside it") << u"backtab"_s << u"5"_s;
    QTest::newRow("its access key, Alt+T") << u"alt+t"_s << u"5"_s;
}

// Typing «1:2» in «Sumar tiempo», going away and back, typing «5».
void TestEditaLapsor::whatWasTypedSurvivesTheFocusComingBack()
{
    QFETCH(QString, vuelta);
    QFETCH(QString, tras5);
    QString texto;
    EditarSumar([&](frmEditaLapsor* d) {
        d->activateWindow();
        // A failure here leaves only the step. Editar then closes the dialog, and the text
        // compared at the end stays empty.
        QVERIFY(QTest::qWaitForWindowActive(d));
        QTest::keyClicks(d->txtTiempo(), u"1:2"_s);
        QCOMPARE(d->txtTiempo()->text(), u"1:2"_s);
        if (vuelta == u"ventana") {
            // Lives only within this branch, so it must stay until the dialog is active again.
            QWidget otra;
            otra.setGeometry(20, 20, 100, 80);
            otra.show();
            otra.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&otra));
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
        } else if (vuelta == u"backtab") {
            d->cmdLista()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d->cmdLista(), Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            // The focus has to leave the time box first, or Alt+T would find it already there and
            // bring nothing back.
            d->cmdAceptar()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d, Qt::Key_T, Qt::AltModifier);
        }
        QCOMPARE(Foco(d), u"txtTiempo"_s);
        QTest::keyClicks(d->txtTiempo(), u"5"_s);
        texto = d->txtTiempo()->text();
    });
    QCOMPARE(texto, tras5);
}

// Creates the QApplication and runs the private slots in the order of their declaration. The moc
// output is included below because the class with Q_OBJECT is declared in a source file and not in
// a header.
QTEST_MAIN(TestEditaLapsor)
#include "tst_frmeditalapsor.moc"
