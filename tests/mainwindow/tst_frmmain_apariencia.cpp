// SPDX-License-Identifier: GPL-3.0-or-later
// The list as the user sees it, read from the surface's pixels at 1x and 2x:
// times never cut, tooltips on cut cells, the running mark readable on a dark
// palette.
#include "tests/mainwindow/VentanaPrueba.h"

#include "platform/PictureBox.h"
#include "tests/support/SurfaceLook.h"
#include "widgets/list/cOwnerDrawnGrid.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

// A dark desktop: light text on a dark base, white on the selection.
const QColor kBaseOscura{0x20, 0x20, 0x20};
const QColor kTextoClaro{0xE0, 0xE0, 0xE0};
const QColor kSeleccion{0x30, 0x50, 0xA0};
const QColor kTextoSeleccion{0xFF, 0xFF, 0xFF};

QPalette PaletaOscura()
{
    QPalette p = SurfaceLook::Palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, kBaseOscura);
        p.setColor(group, QPalette::Window, kBaseOscura);
        p.setColor(group, QPalette::Text, kTextoClaro);
        p.setColor(group, QPalette::WindowText, kTextoClaro);
        p.setColor(group, QPalette::Highlight, kSeleccion);
        p.setColor(group, QPalette::HighlightedText, kTextoSeleccion);
        p.setColor(group, QPalette::Midlight, QColor(0x2A, 0x2A, 0x2A));
    }
    return p;
}

bool Mostrar(frmMain& w)
{
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// Left edge of a column in the list's pixels.
double IzquierdaDe(const CFlexBar& fb, int col)
{
    double x = 0;
    for (int i = 1; i < col; ++i)
        x += fb.Panel(i).Width + fb.Panel(i).Gap;
    return x;
}

QPoint CentroDeCelda(frmMain& w, int col, int fila)
{
    const CFlexBar& fb = w.Grid().FB;
    const double h = w.Grid().ODL.ItemHeight();
    return QPoint(int(IzquierdaDe(fb, col) + fb.Panel(col).Width / 2), int(fila * h + h / 2));
}

} // namespace

class TestApariencia : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void columnaDeTiempoCabe_data();
    void columnaDeTiempoCabe();
    void avisoConLoQueSeCorta_data();
    void avisoConLoQueSeCorta();
    void marcaDeMarchaLegibleEnOscuro_data();
    void marcaDeMarchaLegibleEnOscuro();
};

void TestApariencia::initTestCase()
{
    SurfaceLook::Pin();
}

void TestApariencia::init()
{
    QApplication::setPalette(SurfaceLook::Palette());
}

void TestApariencia::columnaDeTiempoCabe_data()
{
    QTest::addColumn<QString>("tiempo");
    QTest::newRow("three-digit hours") << QStringLiteral("100:00:00");
    QTest::newRow("the largest time") << QStringLiteral("596:31:23");
    QTest::newRow("one second above the most negative") << QStringLiteral("-596:31:23");
    QTest::newRow("the most negative time") << QStringLiteral("-596:31:24");
    QTest::newRow("every digit wide") << QStringLiteral("-588:58:58");
}

void TestApariencia::columnaDeTiempoCabe()
{
    QFETCH(QString, tiempo);
    // The document holds the time as text; a row reads it back unchanged.
    VentanaPrueba v({tiempo + QStringLiteral(" a"), QStringLiteral("0:00:00 b")});
    frmMain& w = *v;
    QVERIFY(Mostrar(w));
    QCOMPARE(w.Grid().Cell(Columna::Tiempo, 0), tiempo);
    v.Seleccionar(1);
    const PictureBox& lista = *w.SuperficieLista();
    const CFlexBar& fb = w.Grid().FB;
    const double izquierda = IzquierdaDe(fb, 3);
    const double ancho = fb.Panel(3).Width;
    QCOMPARE(ancho, std::ceil(ancho));

    // Drawn whole: the ink of the cell is as wide as the text, inside the column.
    const int alto = int(w.Grid().ODL.ItemHeight());
    const SurfaceLook::InkSpan tinta = SurfaceLook::InkColumns(
        lista, int(izquierda), int(izquierda + ancho), 0, alto, SurfaceLook::kBase);
    QVERIFY(!tinta.empty());
    const double texto = lista.TextWidth(tiempo);
    QVERIFY2(
        std::abs((tinta.last - tinta.first + 1) - texto) <= 2,
        qPrintable(
            QStringLiteral("ink %1..%2, text %3").arg(tinta.first).arg(tinta.last).arg(texto)));
    QVERIFY(tinta.first > izquierda);
    QVERIFY(tinta.last < izquierda + ancho);
    QCOMPARE(w.Grid().CutCellText(izquierda + ancho / 2, alto / 2.0), QString());
    // The header's caption is whole too.
    QCOMPARE(fb.CutCaption(fb.Panel(3).Caption,
                           ancho - 4 * w.SuperficieCabecera()->TextWidth(QStringLiteral(" "))),
             QStringLiteral("Tiempo"));
}

void TestApariencia::avisoConLoQueSeCorta_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("columna");
    QTest::addColumn<bool>("aviso");
    const QString largo =
        QStringLiteral("Un nombre tan largo que no cabe de ningún modo en la columna");
    QTest::newRow("a cut name") << largo << 2 << true;
    QTest::newRow("a cut word without blanks") << QString(60, u'M') << 2 << true;
    QTest::newRow("a name that fits") << QStringLiteral("Pasta") << 2 << false;
    QTest::newRow("the time beside a cut name") << largo << 3 << false;
    QTest::newRow("the running mark") << largo << 1 << false;
}

void TestApariencia::avisoConLoQueSeCorta()
{
    QFETCH(QString, nombre);
    QFETCH(int, columna);
    QFETCH(bool, aviso);
    VentanaPrueba v({QStringLiteral("0:00:05 ") + nombre});
    frmMain& w = *v;
    QVERIFY(Mostrar(w));
    Pulsar(w, Accion::IniciarParar); // running, so the mark cell holds something
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());

    PictureBox* lista = w.SuperficieLista();
    const QPoint en = CentroDeCelda(w, columna, 0);
    QHelpEvent evento(QEvent::ToolTip, en, lista->mapToGlobal(en));
    QApplication::sendEvent(lista, &evento);
    if (aviso) {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), nombre);
    } else {
        // The event was handled (no tooltip of the surface's own either).
        QVERIFY(evento.isAccepted() || !QToolTip::isVisible());
        QVERIFY(!QToolTip::isVisible());
    }
    // Off every row: nothing.
    const QPoint abajo(en.x(), lista->height() - 2);
    QHelpEvent fuera(QEvent::ToolTip, abajo, lista->mapToGlobal(abajo));
    QApplication::sendEvent(lista, &fuera);
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestApariencia::marcaDeMarchaLegibleEnOscuro_data()
{
    QTest::addColumn<int>("fila");
    QTest::addColumn<QColor>("color");
    QTest::newRow("on the selected row: the highlighted text") << 0 << kTextoSeleccion;
    QTest::newRow("on another row: the text") << 1 << kTextoClaro;
}

void TestApariencia::marcaDeMarchaLegibleEnOscuro()
{
    QFETCH(int, fila);
    QFETCH(QColor, color);
    QApplication::setPalette(PaletaOscura());
    VentanaPrueba v(
        {QStringLiteral("0:00:01 a"), QStringLiteral("0:00:02 b"), QStringLiteral("0:00:03 c")});
    frmMain& w = *v;
    QVERIFY(Mostrar(w));
    v.Seleccionar(1);
    Pulsar(w, Accion::IniciarParar);
    v.Seleccionar(0);
    Pulsar(w, Accion::IniciarParar);
    QCOMPARE(v.Corriendo(), QList<int>({0, 1}));
    QCOMPARE(v.Seleccion(), 0);

    // The triangle sits centred in the square first column; its middle,
    // a few pixels right of its upright left edge, is solid colour.
    const PictureBox& lista = *w.SuperficieLista();
    const double lado = w.Grid().FB.Panel(1).Width;
    const double h = w.Grid().ODL.ItemHeight();
    const int x0 = int((lado - 16) / 2);
    const int y0 = int(fila * h + (h - 16) / 2);
    QCOMPARE(SurfaceLook::Pixel(lista, x0 + 7, y0 + 8), color);
    QCOMPARE(SurfaceLook::Pixel(lista, x0 + 6, y0 + 7), color);
    // Outside it, the row's own background.
    const QColor fondo = fila == 0 ? kSeleccion : QColor(0x2A, 0x2A, 0x2A);
    QCOMPARE(SurfaceLook::Pixel(lista, x0 + 2, y0 + 8), fondo);
}

QTEST_MAIN(TestApariencia)
#include "tst_frmmain_apariencia.moc"
