// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's room: growing with the user's window, the size kept
// between runs, and the caption of a window that does not save.
#include "tests/mainwindow/VentanaPrueba.h"

#include "platform/PictureBox.h"
#include "platform/VScrollBar.h"
#include "widgets/list/cOwnerDrawnGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

namespace {

// Opens the settings anew at each call. QSettings cannot be copied, so it is returned directly
// from the expression that makes it.
QSettings Ajustes()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("lapsor"),
                     QStringLiteral("lapsor"));
}

// Replaces whatever the group held. An invalid QVariant leaves its key out, so Guardar({}, {})
// clears the group, as on a first run.
void Guardar(const QVariant& tamano, const QVariant& pantalla)
{
    QSettings a = Ajustes();
    a.remove(frmMain::GrupoAjustes());
    a.beginGroup(frmMain::GrupoAjustes());
    if (tamano.isValid())
        a.setValue(QStringLiteral("tamano"), tamano);
    if (pantalla.isValid())
        a.setValue(QStringLiteral("pantalla"), pantalla);
    a.endGroup();
    // Writes the values out now, before a test builds the window that reads them.
    a.sync();
}

QStringList Filas(int n)
{
    return FilasNumeradas(n, QStringLiteral("fila "));
}

// False when the window is not exposed within the wait, so callers wrap it in QVERIFY and stop
// there.
bool Mostrar(frmMain& w)
{
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

} // namespace

// The tests share the stored settings: a window reads its size from them when made and writes it
// when closed. init() empties them, so no test depends on the one before.
class TestTamano : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void creceConLaVentana_data();
    void creceConLaVentana();
    void masFilasAlCrecerYMenosAlEncoger();
    void tamanoRestaurado_data();
    void tamanoRestaurado();
    void alCerrarGuardaTamanoYPantalla();
    void segundaVentanaDiceSoloLectura();
};

// On Linux QSettings keeps user settings under XDG_CONFIG_HOME. When initTestCase fails, Qt Test
// runs none of the test functions, so init() does not get to clear settings elsewhere.
void TestTamano::initTestCase()
{
    // Never the developer's own settings.
    QVERIFY(qEnvironmentVariable("XDG_CONFIG_HOME").contains(QStringLiteral("tests/config")));
}

// Qt Test calls this before each test function and each of its data rows.
void TestTamano::init()
{
    Guardar({}, {});
}

// pedido is what the test asks for and the first two columns what the window must grow by; they
// differ only in the last row, where the minimum size holds.
void TestTamano::creceConLaVentana_data()
{
    QTest::addColumn<int>("masAncho");
    QTest::addColumn<int>("masAlto");
    QTest::addColumn<QSize>("pedido"); // extra over the design size; negative: smaller
    QTest::newRow("the design size") << 0 << 0 << QSize(0, 0);
    QTest::newRow("wider") << 200 << 0 << QSize(200, 0);
    QTest::newRow("taller by whole rows") << 0 << 90 << QSize(0, 90);
    QTest::newRow("taller by part of a row") << 0 << 25 << QSize(0, 25);
    QTest::newRow("both") << 137 << 203 << QSize(137, 203);
    QTest::newRow("smaller than the design: stays at it") << 0 << 0 << QSize(-100, -60);
}

void TestTamano::creceConLaVentana()
{
    QFETCH(int, masAncho);
    QFETCH(int, masAlto);
    QFETCH(QSize, pedido);
    VentanaPrueba v(Filas(3));
    frmMain& w = *v;
    QVERIFY(Mostrar(w));
    // With the settings cleared the window opens at its design size, and the geometry read here is
    // the base for every comparison below.
    const QSize inicial = w.TamanoInicial();
    const QRect marcoInicial = w.MarcoLista();
    const QRect panelInicial = w.SuperficiePanel()->geometry();
    const QRect botonInicial = w.BotonInicioParada()->geometry();
    const QRect etiquetaInicial = w.EtiquetaTiempo()->geometry();
    const double nombreInicial = w.Grid().FB.Panel(2).Width;

    w.resize(inicial + pedido);
    // The window system may apply a new size later, so the test waits for it instead of reading it
    // at once.
    QTRY_COMPARE(w.size(), inicial + QSize(masAncho, masAlto));
    QCOMPARE(w.minimumSize(), inicial);

    // The list frame takes all the room; the outline keeps the frame inside it.
    const QRect marco = w.MarcoLista();
    QCOMPARE(marco.topLeft(), marcoInicial.topLeft());
    QCOMPARE(marco.size(), marcoInicial.size() + QSize(masAncho, masAlto));
    // One pixel less on each side, which leaves the outline visible around the surface.
    QCOMPARE(w.SuperficieMarco()->geometry(), marco.adjusted(1, 1, -1, -1));
    // QRect::right() is the last pixel inside, left + width - 1, so one more is taken off to get
    // the 8 pixel margin. The panel's bottom margin is worked out the same way.
    QCOMPARE(w.width() - marco.right() - 1, 8);
    // Rows visible: the whole rows of the list's height.
    const PictureBox* lista = w.SuperficieLista();
    const double alto = w.Grid().ODL.ItemHeight();
    // A row that fits only in part is not counted, hence the rounding down.
    QCOMPARE(w.Grid().ODL.GetVisibleItems(), int(std::floor(lista->ScaleHeight() / alto)));
    QCOMPARE(lista->height() + w.SuperficieCabecera()->height(), w.SuperficieMarco()->height());
    // The name column takes the width; the others keep theirs.
    const CFlexBar& fb = w.Grid().FB;
    QCOMPARE(fb.Panel(2).Width, nombreInicial + masAncho);
    // The four panels, filler included, must fill the header exactly; a width not passed on to the
    // name column would leave a gap or an overlap.
    QCOMPARE(fb.Panel(1).Width + fb.Panel(2).Width + fb.Panel(3).Width + fb.Panel(4).Width,
             w.SuperficieCabecera()->ScaleWidth());
    QCOMPARE(w.BarraDesplazamiento()->geometry().right(), w.SuperficieMarco()->width() - 1);
    // The command bar spans the window; the panel stays under the list, its
    // button at the right, the big time centred over the rest.
    QCOMPARE(w.SuperficieBarra()->width(), w.width());
    QCOMPARE(w.LineaBarra()->width(), w.width());
    const QRect panel = w.SuperficiePanel()->geometry();
    QCOMPARE(panel.top(), marco.bottom() + 1);
    QCOMPARE(panel.left(), panelInicial.left());
    QCOMPARE(panel.width(), panelInicial.width() + masAncho);
    QCOMPARE(panel.height(), panelInicial.height());
    QCOMPARE(w.height() - panel.bottom() - 1, 8);
    QCOMPARE(w.BotonInicioParada()->geometry(), botonInicial.translated(masAncho, 0));
    // Only the right edge moves: the label takes the extra width and its text can stay centred in
    // it.
    QCOMPARE(w.EtiquetaTiempo()->geometry(), etiquetaInicial.adjusted(0, 0, masAncho, 0));
}

void TestTamano::masFilasAlCrecerYMenosAlEncoger()
{
    VentanaPrueba v(Filas(20));
    frmMain& w = *v;
    QVERIFY(Mostrar(w));
    cOwnerDrawnList& list = w.Grid().ODL;
    const int alto = int(list.ItemHeight());
    const int visibles = list.GetVisibleItems();
    QCOMPARE(visibles, 7);
    // Scrolled to the end: growing brings earlier rows down into view.
    v.Seleccionar(19);
    list.MakeVisible(-1);
    // 20 rows with 7 in view: the highest top row is 13, which puts row 19 at the bottom.
    QCOMPARE(list.TopIndex(), 20 - visibles);
    QVERIFY(w.BarraDesplazamiento()->Visible());

    w.resize(w.width(), w.height() + 5 * alto);
    QTRY_COMPARE(list.GetVisibleItems(), visibles + 5);
    // With 12 rows in view the top row can be 8 at most. Left at 13, the list would end in five
    // empty places.
    QCOMPARE(list.TopIndex(), 20 - visibles - 5);
    QCOMPARE(w.BarraDesplazamiento()->Max(), 20 - visibles - 5);

    // Room for every row: nothing left to scroll.
    w.resize(w.width(), w.height() + 20 * alto);
    QTRY_VERIFY(list.GetVisibleItems() >= 20);
    QCOMPARE(list.TopIndex(), 0);
    QVERIFY(!w.BarraDesplazamiento()->Visible());

    // Back at the design size 7 rows fit again, so the scroll bar returns with its first maximum,
    // 13.
    w.resize(w.TamanoInicial());
    QTRY_COMPARE(list.GetVisibleItems(), visibles);
    QVERIFY(w.BarraDesplazamiento()->Visible());
    QCOMPARE(w.BarraDesplazamiento()->Max(), 20 - visibles);
}

void TestTamano::tamanoRestaurado_data()
{
    QTest::addColumn<QVariant>("tamano");
    QTest::addColumn<QVariant>("pantalla");
    // (-2, -2) also has a meaning of its own: the saved size itself is expected.
    QTest::addColumn<QSize>("extra"); // over the design size; (-1, -1): the screen's size
    QTest::newRow("nothing saved") << QVariant() << QVariant() << QSize(0, 0);
    QTest::newRow("a larger size")
        << QVariant(QSize(500, 400)) << QVariant(QStringLiteral("*")) << QSize(-2, -2);
    // The size is kept even though the named screen does not exist.
    QTest::newRow("a size on a screen gone since")
        << QVariant(QSize(500, 400)) << QVariant(QStringLiteral("no such screen")) << QSize(-2, -2);
    QTest::newRow("smaller than the design")
        << QVariant(QSize(100, 50)) << QVariant() << QSize(0, 0);
    // Cut to the screen's available area, which leaves out panels and docks.
    QTest::newRow("larger than the screen")
        << QVariant(QSize(100000, 100000)) << QVariant() << QSize(-1, -1);
    QTest::newRow("not a size") << QVariant(QStringLiteral("ancho")) << QVariant() << QSize(0, 0);
}

void TestTamano::tamanoRestaurado()
{
    QFETCH(QVariant, tamano);
    QFETCH(QVariant, pantalla);
    QFETCH(QSize, extra);
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    // "*" in the data means the primary screen, whose name is known only when the test runs.
    if (pantalla == QVariant(QStringLiteral("*")))
        pantalla = screen->name();
    Guardar(tamano, pantalla);
    VentanaPrueba v(Filas(3));
    QSize esperado = v->TamanoInicial() + extra;
    if (extra == QSize(-2, -2))
        esperado = tamano.toSize();
    else if (extra == QSize(-1, -1))
        esperado = screen->availableGeometry().size();
    // The size is already right before the window is shown, and is checked again once it is on
    // screen.
    QCOMPARE(v->size(), esperado);
    QVERIFY(Mostrar(*v));
    QTRY_COMPARE(v->size(), esperado);
    // The layout follows the restored size before the first paint.
    QCOMPARE(v->SuperficiePanel()->geometry().bottom() + 1 + 8, esperado.height());
    QCOMPARE(v->MarcoLista().right() + 1 + 8, esperado.width());
}

void TestTamano::alCerrarGuardaTamanoYPantalla()
{
    {
        // The inner block destroys this window before its settings are read and before the next
        // one is made.
        VentanaPrueba v(Filas(3));
        QVERIFY(Mostrar(*v));
        v->resize(v->TamanoInicial() + QSize(80, 120));
        QTRY_COMPARE(v->size(), v->TamanoInicial() + QSize(80, 120));
        QVERIFY(v->close());
        QCOMPARE(v.cierres, 1);
    }
    QSettings a = Ajustes();
    a.beginGroup(frmMain::GrupoAjustes());
    QCOMPARE(a.value(QStringLiteral("pantalla")).toString(),
             QGuiApplication::primaryScreen()->name());
    const QSize guardado = a.value(QStringLiteral("tamano")).toSize();
    a.endGroup();

    // The next window opens at it.
    VentanaPrueba otra(Filas(1));
    QCOMPARE(otra->size(), guardado);
    // The saved size is the whole size of the window, not the extra over the design size.
    QCOMPARE(guardado, otra->TamanoInicial() + QSize(80, 120));
}

void TestTamano::segundaVentanaDiceSoloLectura()
{
    VentanaPrueba primera(Filas(1));
    VentanaPrueba segunda;
    // The path must be set before Abrir(), so that the second window opens the document the first
    // still holds; that makes it read-only.
    segunda.ruta = primera.ruta;
    segunda.Abrir();
    QVERIFY(segunda->SoloLectura());
    QVERIFY(!primera->SoloLectura());
    QCOMPARE(primera->windowTitle(), QStringLiteral("Lapsor"));
    QCOMPARE(segunda->windowTitle(), QStringLiteral("Lapsor (solo lectura)"));
    // It stays after the first message and every refresh.
    QVERIFY(Mostrar(*segunda));
    // The message comes after the window is shown, so it is waited for, and there must be only
    // one.
    QTRY_COMPARE(segunda.dialogos.Mensajes.size(), 1);
    segunda->tmrLapsors_Timer();
    QCOMPARE(segunda->windowTitle(), QStringLiteral("Lapsor (solo lectura)"));
    // Minimised with a running timer the caption reads the time, and comes back.
    Pulsar(*segunda, Accion::IniciarParar);
    segunda->showMinimized();
    QTRY_VERIFY(segunda->isMinimized());
    segunda->tmrLapsors_Timer();
    // The clock has not moved since the start, so the time is still zero.
    QCOMPARE(segunda->windowTitle(), QStringLiteral("0:00:00 - fila 0"));
    segunda->showNormal();
    QTRY_VERIFY(!segunda->isMinimized());
    // The caption is checked after a wake as well, which must put back the read-only one and not
    // the plain "Lapsor".
    segunda->tmrLapsors_Timer();
    QCOMPARE(segunda->windowTitle(), QStringLiteral("Lapsor (solo lectura)"));
}

QTEST_MAIN(TestTamano)
#include "tst_frmmain_tamano.moc"
