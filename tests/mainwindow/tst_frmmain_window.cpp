// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout, start/stop and display refresh.
#include "tests/mainwindow/VentanaPrueba.h"

#include "core/mCmdLine.h"
#include "platform/PictureBox.h"
#include "platform/VScrollBar.h"
#include "platform/WindowEffects.h"
#include "widgets/list/cOwnerDrawnGrid.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Counts the events of one kind that reach a window or any widget inside it.
class ContadorEventos : public QObject {
public:
    // The window is only observed, not owned. Declare the counter after the window, as the tests
    // here do, so that it is destroyed first and never looks at a dead window.
    ContadorEventos(QWidget* ventana, QEvent::Type tipo) : m_ventana(ventana), m_tipo(tipo)
    {
        // Installed on the application, the filter sees events for every widget, including
        // children created later, without having to be attached to each one.
        qApp->installEventFilter(this);
    }
    ~ContadorEventos() override { qApp->removeEventFilter(this); }

    int Total() const { return m_total; }
    // A widget that has had no such event is not in the table, and value() then gives 0.
    int De(const QObject* o) const { return m_por.value(o); }
    // Starts a new count with the filter still in place, so a test can drop the events of its
    // preparation and measure only what follows.
    void Borrar()
    {
        m_total = 0;
        m_por.clear();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // isWidgetType() comes before the cast because the filter also receives events for objects
        // that are not widgets. The window is compared by itself since isAncestorOf() does not
        // count a widget as its own ancestor.
        if (e->type() == m_tipo && o->isWidgetType() &&
            (o == m_ventana || m_ventana->isAncestorOf(static_cast<QWidget*>(o)))) {
            ++m_total;
            ++m_por[o];
        }
        // Returning true would swallow the event: the widget would not paint, and the count would
        // disturb what it measures.
        return false;
    }

private:
    QWidget* m_ventana;
    QEvent::Type m_tipo;
    int m_total = 0;
    // The pointers serve only as keys and are not followed.
    QHash<const QObject*, int> m_por;
};

// A second of the window's life: ten wakes, the autosave, and whatever the
// event loop has to do after them.
void UnSegundo(VentanaPrueba& v)
{
    for (int i = 0; i < 10; ++i) {
        v.reloj.advance(100);
        v->tmrLapsors_Timer();
        // Run inside the loop so that a repaint asked for by one wake is delivered before the
        // next. Left to the end, several requests could merge into one paint and be counted once.
        QCoreApplication::processEvents();
    }
    v->tmrGuardar_Timer();
    QCoreApplication::processEvents();
}
} // namespace

// Each test builds its own windows and moves time in two steps: reloj.advance() changes the clock,
// and tmrLapsors_Timer() then plays the wake that refreshes the display. Leave out the second and
// the texts stay as they were. What outlives a window is shared by the whole process: the command
// line tables and the window ability source.
class TestVentana : public QObject {
    Q_OBJECT
private slots:
    void disposicion();
    void columnas();
    void lineaBajoLaBarraSoloEnAspectoClasico_data();
    void lineaBajoLaBarraSoloEnAspectoClasico();
    void opcionesDeArranque_data();
    void opcionesDeArranque();
    void laVentanaNoLeeLaLineaDeOrdenes();
    void botonCentralMuestraLaOrdenPorLosDialogos_data();
    void botonCentralMuestraLaOrdenPorLosDialogos();
    void intercambiarFilasMueveLaSeleccionConLaFila();
    void inicioYParada();
    void etiquetaUnaLetraParaTodoTiempo_data();
    void etiquetaUnaLetraParaTodoTiempo();
    void laSeleccionNuevaSeMuestraAlMomento();
    void tituloMinimizado();
    void listaVaciaNoTocaNada();
    void enReposoNadaSeRepinta();
    void tituloMinimizadoCambiaUnaVezPorSegundo();
    void minimizadaDondeElSistemaNoLoDice();
    // Qt Test calls this after every test, also after a failed check, which leaves its function at
    // once. A reset at the end of the test that sets the source would then be skipped and the
    // lambda would stay for the others.
    void cleanup() { SetWindowAbilitySource(nullptr); }
};

void TestVentana::disposicion()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    frmMain& w = *v;
    const int hb = w.SuperficieBarra()->height();
    QCOMPARE(hb, 32);
    const QRect marco = w.MarcoLista();
    // 32 + 8 + 3 = 43 pixels from the top of the window.
    QCOMPARE(marco.top(), hb + 8 + 3);
    QCOMPARE(marco.left(), 8);
    QCOMPARE(marco.width(), 305);
    // The list frame sits exactly inside the one-pixel outline.
    QCOMPARE(w.SuperficieMarco()->geometry(), marco.adjusted(1, 1, -1, -1));
    // The frame fits header and a whole number of rows.
    const PictureBox* lista = w.SuperficieLista();
    const double alto = w.Grid().ODL.ItemHeight();
    // No remainder means that the last visible row is not cut off.
    QCOMPARE(std::fmod(lista->ScaleHeight(), alto), 0.0);
    QCOMPARE(w.SuperficieMarco()->height(), w.SuperficieCabecera()->height() + lista->height());
    // The client area ends 8 pixels below the lower panel.
    const PictureBox* panel = w.SuperficiePanel();
    // QRect::bottom() is top + height - 1, so one more is the first pixel below the frame: the
    // panel touches it without a gap.
    QCOMPARE(panel->y(), marco.bottom() + 1);
    QCOMPARE(w.height(), panel->y() + panel->height() + 8);
    // The frame's 305 pixels with the left margin of 8 and the same on the right: 8 + 305 + 8 =
    // 321.
    QCOMPARE(w.width(), 321);
    // The design's size is the smallest; the window may grow.
    QCOMPARE(w.minimumSize(), w.size());
    QCOMPARE(w.TamanoInicial(), w.size());
    QVERIFY(w.maximumWidth() > w.width() && w.maximumHeight() > w.height());
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(w.windowTitle(), QStringLiteral("Lapsor"));
    QVERIFY(!w.windowIcon().isNull());
}

void TestVentana::columnas()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    const CFlexBar& fb = v->Grid().FB;
    // The columns are numbered from 1, so Panel(4) is the last one.
    QCOMPARE(fb.Panels(), int16_t(4));
    // As wide as the header is high, which makes the first column square.
    QCOMPARE(fb.Panel(1).Width, double(v->SuperficieCabecera()->height()));
    QCOMPARE(fb.Panel(2).Caption, QStringLiteral("Lapsor"));
    QCOMPARE(fb.Panel(3).Caption, QStringLiteral("Tiempo"));
    // At least the design's width (the widest times need more, see the look tests).
    const double ancho = v->SuperficieLista()->TextWidth(QStringLiteral("  000:00:00  "));
    QVERIFY(fb.Panel(3).Width >= std::floor(ancho + 0.5));
    // Equal to its own ceiling, so the width is a whole number of pixels.
    QCOMPARE(fb.Panel(3).Width, std::ceil(fb.Panel(3).Width));
    QCOMPARE(fb.Panel(4).Width, double(v->BarraDesplazamiento()->width()));
    // The name takes all the rest of the header.
    const double total =
        fb.Panel(1).Width + fb.Panel(2).Width + fb.Panel(3).Width + fb.Panel(4).Width;
    // The widths must fill the header exactly. Since the other three are fixed by the checks
    // above, a gap or an overlap here points to the name column.
    QCOMPARE(total, v->SuperficieCabecera()->ScaleWidth());
    QCOMPARE(v->Grid().AlternateColor, SysColor::Light3D);
}

void TestVentana::lineaBajoLaBarraSoloEnAspectoClasico_data()
{
    QTest::addColumn<bool>("vista");
    QTest::addColumn<bool>("linea");
    QTest::newRow("classic by default") << false << true;
    QTest::newRow("vista switch") << true << false;
}

void TestVentana::lineaBajoLaBarraSoloEnAspectoClasico()
{
    QFETCH(bool, vista);
    QFETCH(bool, linea);
    VentanaPrueba v({QStringLiteral("0:00:00 a")}, {.Vista = vista});
    // isHidden() tells whether the line itself was hidden. isVisible() would be false in both
    // cases, because this window is not shown.
    QCOMPARE(!v->LineaBarra()->isHidden(), linea);
    QCOMPARE(v->Bar().ImgBar(), linea ? 18 : 1);
    // The line's place does not depend on the look: it lies directly under the 32-pixel bar,
    // across the full width, whether hidden or not.
    QCOMPARE(v->LineaBarra()->geometry(), QRect(0, 32, 321, 1));
}

void TestVentana::opcionesDeArranque_data()
{
    QTest::addColumn<bool>("noAutoSave");
    QTest::addColumn<bool>("vista");
    QTest::addColumn<bool>("depuracion");
    QTest::newRow("none asked") << false << false << false;
    // Setting one option at a time shows that each reaches its own target and no other; a mix-up
    // between two of them would pass unnoticed with only the first and last rows.
    QTest::newRow("noautosave alone") << true << false << false;
    QTest::newRow("vista alone") << false << true << false;
    QTest::newRow("debug alone") << false << false << true;
    QTest::newRow("all of them") << true << true << true;
}

void TestVentana::opcionesDeArranque()
{
    QFETCH(bool, noAutoSave);
    QFETCH(bool, vista);
    QFETCH(bool, depuracion);
    VentanaPrueba v({QStringLiteral("0:00:00 a")},
                    {.NoAutoSave = noAutoSave, .Vista = vista, .ModoDepuracion = depuracion});
    QCOMPARE(v->RutaDocumento(), v.ruta);
    QCOMPARE(v.Filas(), QStringList{QStringLiteral("0:00:00 a")});
    QCOMPARE(v->NoAutoSave(), noAutoSave);
    QCOMPARE(v->Bar().ImgBar(), vista ? 1 : 18);
    QCOMPARE(v->Bar().DebugMode(), depuracion);
}

void TestVentana::laVentanaNoLeeLaLineaDeOrdenes()
{
    // A command line asking for everything, left in the tables by someone
    // else, does not reach a window started without options.
    VentanaPrueba otro;
    // otro supplies the path of a real document, so that the command line would have something to
    // open if the window did read it.
    ParseCmdLine(QStringLiteral("-noautosave -vista -debug -personal \"") + otro.ruta + u'"');
    auto v = VentanaPrueba::SinDocumento();
    QCOMPARE((*v)->RutaDocumento(), QString());
    // A window without a document starts with one timer at zero, not with an empty list.
    QCOMPARE(v->Filas(), QStringList{QStringLiteral("0:00:00 Lapsor 1")});
    QVERIFY(!(*v)->NoAutoSave());
    QCOMPARE((*v)->Bar().ImgBar(), 18);
    QVERIFY(!(*v)->Bar().DebugMode());
}

void TestVentana::botonCentralMuestraLaOrdenPorLosDialogos_data()
{
    QTest::addColumn<bool>("depuracion");
    QTest::addColumn<Qt::MouseButton>("boton");
    QTest::addColumn<QStringList>("mostrados");
    QTest::addColumn<int>("ediciones");
    // The first two rows differ only in the debug option and the first and third only in the
    // button, so together they show that the box needs both.
    QTest::newRow("debug, middle button: the command, nothing run")
        << true << Qt::MiddleButton << QStringList{QStringLiteral("Sumar")} << 0;
    QTest::newRow("no debug, middle button: nothing")
        << false << Qt::MiddleButton << QStringList{} << 0;
    QTest::newRow("debug, left button: the command runs, no box")
        << true << Qt::LeftButton << QStringList{} << 1;
}

void TestVentana::botonCentralMuestraLaOrdenPorLosDialogos()
{
    QFETCH(bool, depuracion);
    QFETCH(Qt::MouseButton, boton);
    QFETCH(QStringList, mostrados);
    QFETCH(int, ediciones);
    VentanaPrueba v({QStringLiteral("0:00:00 a")}, {.ModoDepuracion = depuracion});
    v->show();
    // The click goes to the middle of a drawn button, so the window has to be on screen with its
    // final geometry first.
    QVERIFY(QTest::qWaitForWindowExposed(&*v));
    // The middle of the "Sumar tiempo" button, the bar's third.
    const cVistaBarPanel* sumar = v->Bar().Panels(2);
    QVERIFY(sumar);
    const QPoint centro(int(sumar->Left + sumar->Width / 2), v->SuperficieBarra()->height() / 2);
    // Asks the bar itself which button lies under the point. If the layout moves, the test stops
    // here and not at a click that went elsewhere.
    QCOMPARE(v->Bar().Where(centro.x(), centro.y()), 2);
    v.Marcar();
    QTest::mouseClick(v->SuperficieBarra(), boton, {}, centro);
    QCOMPARE(v.dialogos.MensajesSencillos, mostrados);
    QCOMPARE(v.dialogos.Ediciones.size(), ediciones);
    QVERIFY(v.dialogos.Mensajes.isEmpty());
}

void TestVentana::intercambiarFilasMueveLaSeleccionConLaFila()
{
    VentanaPrueba v(
        {QStringLiteral("0:00:01 a"), QStringLiteral("0:00:02 b"), QStringLiteral("0:00:03 c")});
    cOwnerDrawnList& list = v->Grid().ODL;
    // Dragging stands in for the private swap: press on row 0, move to row 2.
    const double h = list.ItemHeight();
    // The middle of row 0. The move that follows ends at 2h + h/2, the middle of row 2, so
    // rounding cannot put either point in a neighbouring row.
    QTest::mousePress(v->SuperficieLista(), Qt::LeftButton, {}, QPoint(60, int(h / 2)));
    QTest::mouseMove(v->SuperficieLista(), QPoint(60, int(2 * h + h / 2)));
    // With a at row 2 and b on top the order is b, c, a: the dragged row moves and the others
    // close up. A plain exchange of rows 0 and 2 would have put c here.
    QCOMPARE(v->List(0), QStringLiteral("b"));
    QCOMPARE(v->List(2), QStringLiteral("a"));
    QCOMPARE(list.ListIndex(), 2);
    QVERIFY(v->Documento().Modificado());
    // Item data travels with the row.
    QCOMPARE(v->Tiempos(2), 1000);
    QTest::mouseRelease(v->SuperficieLista(), Qt::LeftButton, {}, QPoint(60, int(2 * h + h / 2)));
    // -1 means that no row is being dragged. Without this, later mouse moves could still carry the
    // row along.
    QCOMPARE(v->FilaArrastre(), -1);
}

void TestVentana::inicioYParada()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    QCOMPARE(v->TextoBoton(), QStringLiteral("Inicio"));
    v.Pulsar(Accion::IniciarParar);
    // The state cell holds "2" while the timer runs and is empty when it is stopped, as checked
    // again after the click below.
    QCOMPARE(v->Grid().Cell(Columna::Estado, 0), QStringLiteral("2"));
    QCOMPARE(v->TextoBoton(), QStringLiteral("Parada"));
    QVERIFY2(!v->Documento().Modificado(), "starting alone does not mark the document");
    v.reloj.advance(2500);
    v->tmrLapsors_Timer();
    // Times above zero are cut down to the second, so 2500 reads 0:00:02.
    QCOMPARE(v->TextoTiempo(), QStringLiteral("0:00:02"));

    // Started through the action and stopped through the real button, so that both ways in are
    // covered.
    QTest::mouseClick(v->BotonInicioParada(), Qt::LeftButton);
    QVERIFY(v->Grid().Cell(Columna::Estado, 0).isEmpty());
    QCOMPARE(v->TextoBoton(), QStringLiteral("Inicio"));
    QVERIFY(v->Documento().Modificado());
    // Stopping keeps the exact 2500 milliseconds, not the two seconds on display.
    QCOMPARE(v->Tiempos(0), 2500);
}

void TestVentana::etiquetaUnaLetraParaTodoTiempo_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("texto");
    QTest::newRow("zero, 7 characters") << QStringLiteral("0:00:00 a") << QStringLiteral("0:00:00");
    QTest::newRow("8 characters") << QStringLiteral("-0:05:00 a") << QStringLiteral("-0:05:00");
    QTest::newRow("negative with two-digit hours")
        << QStringLiteral("-10:00:00 a") << QStringLiteral("-10:00:00");
    QTest::newRow("three-digit hours")
        << QStringLiteral("125:00:00 a") << QStringLiteral("125:00:00");
    // Ten characters, the longest text in the table and so the hardest one for the width check.
    QTest::newRow("the most negative time")
        << QStringLiteral("-596:31:23 a") << QStringLiteral("-596:31:23");
    QTest::newRow("the largest time")
        << QStringLiteral("596:31:23 a") << QStringLiteral("596:31:23");
}

void TestVentana::etiquetaUnaLetraParaTodoTiempo()
{
    QFETCH(QString, linea);
    QFETCH(QString, texto);
    // A second window with a short time supplies the font to compare with. If the label shrank its
    // font to fit a long text, the two would differ.
    VentanaPrueba referencia({QStringLiteral("0:00:00 a")});
    VentanaPrueba v({linea});
    v->tmrLapsors_Timer();
    QCOMPARE(v->TextoTiempo(), texto);
    QVERIFY(v->TiempoEnNegrita());
    QCOMPARE(v->EtiquetaTiempo()->font(), referencia->EtiquetaTiempo()->font());
    // Whole inside the label at its design width.
    const QFontMetricsF fm(v->EtiquetaTiempo()->font());
    QVERIFY2(fm.horizontalAdvance(texto) <= v->EtiquetaTiempo()->width(),
             qPrintable(QString::number(fm.horizontalAdvance(texto))));
}

void TestVentana::laSeleccionNuevaSeMuestraAlMomento()
{
    VentanaPrueba v({QStringLiteral("0:00:01 a"), QStringLiteral("0:05:00 b")});
    v->tmrLapsors_Timer();
    QCOMPARE(v->TextoTiempo(), QStringLiteral("0:00:01"));
    // No wake is played after this: the label has to follow the selection by itself.
    v.Pulsar(Accion::FilaSiguiente);
    QCOMPARE(v->Grid().ODL.ListIndex(), 1);
    QCOMPARE(v->TextoTiempo(), QStringLiteral("0:05:00"));
    // With no timer running there is nothing to wake for, so the label cannot be counting on a
    // later refresh.
    QCOMPARE(v->ProximoDespertar(), std::nullopt);
}

void TestVentana::tituloMinimizado()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:01:00 b")});
    v->show();
    // Another timer runs, the selected one does not: the title stays.
    v.Pulsar(Accion::FilaSiguiente);
    v.Pulsar(Accion::IniciarParar);
    // Leaves b running and a selected. The minimised title follows the selected timer, and a is
    // stopped, so the wake below must not change it.
    v.Pulsar(Accion::FilaAnterior);
    v->showMinimized();
    v.reloj.advance(1000);
    v->tmrLapsors_Timer();
    QCOMPARE(v->windowTitle(), QStringLiteral("Lapsor"));

    v.Pulsar(Accion::FilaSiguiente);
    v->tmrLapsors_Timer();
    // b started at 0:01:00 and ran for the 1000 milliseconds advanced while a was selected.
    QCOMPARE(v->windowTitle(), QStringLiteral("0:01:01 - b"));
    v.reloj.advance(1000);
    v->tmrLapsors_Timer();
    QCOMPARE(v->windowTitle(), QStringLiteral("0:01:02 - b"));

    v->showNormal();
    // The normal title returns with the window, without waiting for a wake.
    QCOMPARE(v->windowTitle(), QStringLiteral("Lapsor"));
}

// Under Wayland the window system never says that a window is minimised, and
// Qt takes the state back at once: the window's own request is what counts,
// for the caption and for the finish, until the user brings the window back.
void TestVentana::minimizadaDondeElSistemaNoLoDice()
{
    // Every ability is granted except reporting the minimised state, which makes the window rely
    // on its own request on whatever platform the test runs.
    SetWindowAbilitySource([](WindowAbility a) { return a != WindowAbility::ReportMinimized; });
    VentanaPrueba v({QStringLiteral("-0:00:03 a")});
    v->show();
    v.Pulsar(Accion::IniciarParar);
    v.Pulsar(Accion::Minimizar);
    // Plays the system taking the state back. From here windowState() says nothing of being
    // minimised, and Minimizada() must still hold.
    v->setWindowState(Qt::WindowNoState);
    QVERIFY(v->Minimizada());
    // The caption appears with the request itself, before any wake.
    QCOMPARE(v->windowTitle(), QStringLiteral("-0:00:03 - a"));
    v.reloj.advance(1000);
    v->tmrLapsors_Timer();
    QCOMPARE(v->windowTitle(), QStringLiteral("-0:00:02 - a"));

    // Brought back (activated): the title again, and a finish under the window.
    QEvent activa(QEvent::WindowActivate);
    // sendEvent() delivers at once and does not take ownership, so an event on the stack is fine
    // here; postEvent() would need one on the heap.
    QApplication::sendEvent(v.w.get(), &activa);
    QVERIFY(!v->Minimizada());
    QCOMPARE(v->windowTitle(), QStringLiteral("Lapsor"));

    // Away again, the finish takes the minimised path: no owner, and the
    // desktop is told.
    v.Pulsar(Accion::Minimizar);
    v->setWindowState(Qt::WindowNoState);
    QCOMPARE(v->windowTitle(), QStringLiteral("-0:00:02 - a"));
    // 1000 + 2000 milliseconds bring the three-second countdown exactly to zero, which is already
    // enough for the finish.
    v.reloj.advance(2000);
    v->tmrLapsors_Timer();
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QVERIFY(v.dialogos.Notificaciones.first().Parent.isNull());
    QCOMPARE(v.dialogos.NotificacionesEscritorio, QStringList{MensajeFinal(QStringLiteral("a"))});
}

void TestVentana::listaVaciaNoTocaNada()
{
    VentanaPrueba v({QStringLiteral("0:01:00 a")});
    // Puts 0:01:00 on the label first, so that the 0:00:00 checked later has to come from the
    // empty list and is not just the initial text.
    v->tmrLapsors_Timer();
    v.Escribir("0\r\n");
    v.Abrir();
    QCOMPARE(v->ListCount(), 0);
    v->tmrLapsors_Timer();
    QCOMPARE(v->TextoTiempo(), QStringLiteral("0:00:00"));
    QCOMPARE(v->TextoBoton(), QStringLiteral("Inicio"));
    QCOMPARE(v->windowTitle(), QStringLiteral("Lapsor"));
    // Nothing is selected and no action has a row to work on.
    v.Pulsar(Accion::IniciarParar);
    v.Pulsar(Accion::Borrar);
    QVERIFY(v.dialogos.Mensajes.isEmpty());
}

void TestVentana::enReposoNadaSeRepinta()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:05:00 b")});
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    // One second outside the count lets the first painting of the new window settle.
    UnSegundo(v);
    ContadorEventos pintados(v.w.get(), QEvent::Paint);
    for (int s = 0; s < 3; ++s)
        UnSegundo(v);
    // Thirty wakes and three autosaves without a single paint, although the clock moved on and the
    // window stayed on screen.
    QCOMPARE(pintados.Total(), 0);

    // The count does see repaints: once the selected timer runs, the big time
    // and the row change every second.
    v.Pulsar(Accion::IniciarParar);
    // Delivers the repaints caused by the start itself, which Borrar() then drops. What is counted
    // afterwards comes from the running second alone.
    QCoreApplication::processEvents();
    pintados.Borrar();
    UnSegundo(v);
    QCOMPARE(v->TextoTiempo(), QStringLiteral("0:00:01"));
    QVERIFY(pintados.De(v->EtiquetaTiempo()) > 0);
    QVERIFY(pintados.De(v->SuperficieLista()) > 0);
}

void TestVentana::tituloMinimizadoCambiaUnaVezPorSegundo()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    v->show();
    v.Pulsar(Accion::IniciarParar);
    v->showMinimized();
    v->tmrLapsors_Timer();
    // The first caption is set before the counter exists, so it is not among the changes counted
    // below.
    QCOMPARE(v->windowTitle(), QStringLiteral("0:00:00 - a"));
    ContadorEventos titulos(v.w.get(), QEvent::WindowTitleChange);
    // Nine steps reach 900 milliseconds, still 0:00:00. The tenth, after the check, makes the full
    // second and the one change allowed.
    for (int i = 0; i < 9; ++i) {
        v.reloj.advance(100);
        v->tmrLapsors_Timer();
    }
    QCOMPARE(titulos.Total(), 0);
    v.reloj.advance(100);
    v->tmrLapsors_Timer();
    QCOMPARE(v->windowTitle(), QStringLiteral("0:00:01 - a"));
    QCOMPARE(titulos.Total(), 1);
}

QTEST_MAIN(TestVentana)
#include "tst_frmmain_window.moc"
