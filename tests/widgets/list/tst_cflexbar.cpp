// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureBox.h"
#include "tests/support/SurfaceLook.h"
#include "widgets/list/CFlexBar.h"

#include <QTest>
#include <memory>

using namespace SurfaceLook;

// Pixel checks run at device pixel ratio 1 and, registered again, at 2.
class TestFlexBar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // init and cleanup surround every data row as well as every plain test, so no panel or colour
    // carries over from one to the next.
    void init();
    void cleanup();

    void initPreparesSurface();
    void resizeSharesRoomByWeight_data();
    void resizeSharesRoomByWeight();
    void resizeWithoutSurfaceOrWeights();
    void where_data();
    void where();
    void removePanelShiftsTheRest();
    void panelsBeyondCountAreBlank();
    void setBevelWidthChoosesColours();
    void bevelEdges_data();
    void bevelEdges();
    void emptyBarAndZeroWidthPanels();
    void captionIsCutWithDots();
    void captionPlacement_data();
    void captionPlacement();

private:
    // The bar refers to this surface after Init. Members are destroyed in reverse order, so with
    // the box declared first the bar goes before it.
    std::unique_ptr<PictureBox> m_box;
    CFlexBar m_bar;
};

void TestFlexBar::initTestCase()
{
    Pin();
}

void TestFlexBar::init()
{
    m_box = std::make_unique<PictureBox>();
    m_box->setFont(Font(11));
    // Set to a border on purpose, so that initPreparesSurface can see Init take it away.
    m_box->setBorderStyle(1);
    // With the border gone the inner width is 304, the figure behind the resize row that passes 0.
    // The height of 20 sets the bottom row at 19 in the bevel test.
    m_box->resize(304, 20);
    m_box->show();
    m_bar = CFlexBar();
    // Has to follow the border setting, which Init overrides.
    m_bar.Init(m_box.get());
}

void TestFlexBar::cleanup()
{
    // The bar is replaced first, so it never refers to a box that is already gone.
    m_bar = CFlexBar();
    m_box.reset();
}

void TestFlexBar::initPreparesSurface()
{
    QCOMPARE(m_box->BorderStyle(), 0);
    QCOMPARE(m_box->BackColor(), SysColor::BtnFace);
    QCOMPARE(m_bar.Window(), m_box.get());
    // A new bar starts with the colours of the two-pixel bevel, without a call to SetBevelWidth.
    QCOMPARE(m_bar.Bright1, SysColor::BtnHighlight);
    QCOMPARE(m_bar.Bright2, SysColor::Light3D);
    QCOMPARE(m_bar.Shadow1, SysColor::DkShadow3D);
    QCOMPARE(m_bar.Shadow2, SysColor::BtnShadow);
}

void TestFlexBar::resizeSharesRoomByWeight_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("gap");
    QTest::addColumn<double>("second");
    QTest::addColumn<double>("third");
    // The fixed panel takes 100 of 500, and the remaining 400 is split 50 to 150, giving 100 and
    // 300.
    QTest::newRow("room shared 1:3") << 500.0 << 0.0 << 100.0 << 300.0;
    // 80 less the fixed 100 is negative, so the stretching panels stop at 0 and do not get a
    // negative width.
    QTest::newRow("no room left: stretching panels get 0") << 80.0 << 0.0 << 0.0 << 0.0;
    // Both gaps of 10 come off first: 520 - 100 - 20 leaves 400, as in the first row.
    QTest::newRow("gaps of stretching panels are fixed room") << 520.0 << 10.0 << 100.0 << 300.0;
    // 304 less the fixed 100 leaves 204, split into 51 and 153.
    QTest::newRow("0 means the surface's inner width") << 0.0 << 0.0 << 51.0 << 153.0;
}

void TestFlexBar::resizeSharesRoomByWeight()
{
    QFETCH(double, width);
    QFETCH(double, gap);
    QFETCH(double, second);
    QFETCH(double, third);
    m_bar.AddPanel(QStringLiteral("fijo"), 100, 2, 0, 0, false);
    m_bar.AddPanel(QStringLiteral("a"), 50, 2, 0, gap, true);
    m_bar.AddPanel(QStringLiteral("b"), 150, 2, 0, gap, true);
    m_bar.Resize(width);
    QCOMPARE(m_bar.Panel(1).Width, 100.0);
    QCOMPARE(m_bar.Panel(2).Width, second);
    QCOMPARE(m_bar.Panel(3).Width, third);
    // The sharing works from OriginalWidth. If Resize overwrote it, one pass at a narrow width
    // would set the weights to 0 and the panels could not grow back.
    QCOMPARE(m_bar.Panel(2).OriginalWidth, 50.0); // the weight stays
}

void TestFlexBar::resizeWithoutSurfaceOrWeights()
{
    CFlexBar bar; // no surface
    bar.AddPanel(QStringLiteral("a"), 10, 0, 0, 0, true);
    bar.AddPanel(QStringLiteral("b"), 30, 0, 0, 0, true);
    // 0 asks for the surface's own width, and without a surface the panels keep the widths they
    // were added with.
    bar.Resize(0);
    QCOMPARE(bar.Panel(1).Width, 10.0); // nothing to stretch to
    // A width given outright needs no surface: weights 10 and 30 of a total of 40 turn 200 into 50
    // and 150.
    bar.Resize(200);
    QCOMPARE(bar.Panel(1).Width, 50.0);
    QCOMPARE(bar.Panel(2).Width, 150.0);

    CFlexBar weightless;
    weightless.AddPanel(QStringLiteral("a"), 0, 0, 0, 0, true);
    // The weights add up to 0, so the share cannot be found by dividing by the total.
    weightless.Resize(100);
    QCOMPARE(weightless.Panel(1).Width, 0.0); // not a NaN
}

void TestFlexBar::where_data()
{
    // Panel a covers 0 up to 100, its gap runs to 110, and b covers 110 up to 310. The left end
    // belongs to a panel and the right end does not. Panels count from 1, which leaves 0 to mean
    // none.
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("panel");
    QTest::newRow("left edge") << 0.0 << 1;
    QTest::newRow("last fraction of the first") << 99.9 << 1;
    QTest::newRow("in the gap") << 100.0 << 0;
    QTest::newRow("start of the second") << 110.0 << 2;
    QTest::newRow("past the last") << 310.0 << 0;
    QTest::newRow("left of everything") << -1.0 << 0;
}

void TestFlexBar::where()
{
    QFETCH(double, x);
    QFETCH(int, panel);
    m_bar.AddPanel(QStringLiteral("a"), 100, 0, 0, 10, false);
    m_bar.AddPanel(QStringLiteral("b"), 200, 0, 0, 0, false);
    QCOMPARE(m_bar.Where(x), panel);
}

void TestFlexBar::removePanelShiftsTheRest()
{
    m_bar.AddPanel(QStringLiteral("a"), 10, 0, 0, 0, false);
    m_bar.AddPanel(QStringLiteral("b"), 20, 1, 1, 0, false);
    m_bar.AddPanel(QStringLiteral("c"), 30, 2, 2, 4, true);
    // Numbers 0 and 4 fall just outside the three panels and must change nothing.
    m_bar.RemovePanel(0);
    m_bar.RemovePanel(4);
    QCOMPARE(m_bar.Panels(), int16_t(3));
    m_bar.RemovePanel(2);
    QCOMPARE(m_bar.Panels(), int16_t(2));
    // The three panels were given different values, so a field left behind when c moves down from
    // slot 3 would show up here.
    const CFlexBarPanel& p = m_bar.Panel(2);
    QCOMPARE(p.Caption, QStringLiteral("c"));
    QCOMPARE(p.Width, 30.0);
    QCOMPARE(p.Border, int16_t(2));
    QCOMPARE(p.Align, int16_t(2));
    QCOMPARE(p.Gap, 4.0);
    QVERIFY(p.Autosize);
    QCOMPARE(m_bar.Panel(3).Caption, QString()); // the old last slot is blank again
    QCOMPARE(m_bar.Panel(3).Width, 0.0);
}

void TestFlexBar::panelsBeyondCountAreBlank()
{
    // Fills the bar to its limit; the panel added after that is dropped, and the count stays where
    // it is.
    for (int i = 0; i < CFlexBar::kMaxPanels; ++i)
        m_bar.AddPanel(QStringLiteral("p"), 1, 0, 0, 0, false);
    m_bar.AddPanel(QStringLiteral("uno de más"), 1, 0, 0, 0, false);
    QCOMPARE(m_bar.Panels(), int16_t(CFlexBar::kMaxPanels));
    QCOMPARE(m_bar.Panel(101).Width, 0.0); // the grid reads one past the last
    QCOMPARE(m_bar.Panel(-1).Caption, QString());
    // Panel returns something that can be written to even for a number out of range, so a write
    // there must not be seen by the next read.
    m_bar.Panel(500).Width = 9; // an outside slot holds nothing
    QCOMPARE(m_bar.Panel(500).Width, 0.0);
}

void TestFlexBar::setBevelWidthChoosesColours()
{
    // With a width of 1 the inner pair takes the face colour, so the inner edge is still there but
    // cannot be seen.
    m_bar.SetBevelWidth(1);
    QCOMPARE(m_bar.Bright1, SysColor::BtnHighlight);
    QCOMPARE(m_bar.Bright2, SysColor::BtnFace);
    QCOMPARE(m_bar.Shadow1, SysColor::BtnShadow);
    QCOMPARE(m_bar.Shadow2, SysColor::BtnFace);
    // A width of 3 gives the outer shadow of width 1, so the two-tone colours belong to 2. Going
    // back to 2 afterwards shows that they are set anew each time.
    m_bar.SetBevelWidth(3);
    QCOMPARE(m_bar.Shadow1, SysColor::BtnShadow);
    m_bar.SetBevelWidth(2);
    QCOMPARE(m_bar.Bright2, SysColor::Light3D);
    QCOMPARE(m_bar.Shadow1, SysColor::DkShadow3D);
    QCOMPARE(m_bar.Shadow2, SysColor::BtnShadow);
}

void TestFlexBar::bevelEdges_data()
{
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("bevelWidth");
    QTest::addColumn<QColor>("c1"); // outer top and left
    QTest::addColumn<QColor>("c2"); // inner top and left
    QTest::addColumn<QColor>("c3"); // outer bottom and right
    QTest::addColumn<QColor>("c4"); // inner bottom and right
    // Raised puts the bright pair at the top and left and the shadow pair at the bottom and right.
    QTest::newRow("raised, two pixels") << 2 << 2 << kLight << kMidlight << kShadow << kDark;
    // Sunken is not just the raised row with its sides exchanged: the darkest shade moves to the
    // inner edge, and the bright pair keeps its order.
    QTest::newRow("sunken, two pixels") << 1 << 2 << kDark << kShadow << kLight << kMidlight;
    QTest::newRow("raised, one pixel: inner edges in the face")
        << 2 << 1 << kLight << kButton << kDark << kButton;
    QTest::newRow("flat") << 0 << 2 << kButton << kButton << kButton << kButton;
}

void TestFlexBar::bevelEdges()
{
    QFETCH(int, border);
    QFETCH(int, bevelWidth);
    QFETCH(QColor, c1);
    QFETCH(QColor, c2);
    QFETCH(QColor, c3);
    QFETCH(QColor, c4);
    // The colours are chosen before the panels are added, because AddPanel paints and the pixels
    // are read with no further call to Paint.
    m_bar.SetBevelWidth(int16_t(bevelWidth));
    m_bar.AddPanel(QString(), 5, 0, 0, 3, false); // L of the next panel is 8
    m_bar.AddPanel(QString(), 40, int16_t(border), 0, 0, false);
    // The panel starts at 5 + 3 = 8 and is 40 wide, so its last column is 8 + 40 - 1 = 47.
    const int L = 8, R = 47, T = 0, B = 19;
    // Where two edges meet, the top and left ones own the upper right and lower left corners, and
    // the bottom and right ones own the lower right. The checks pin down that overlap pixel by
    // pixel.
    QCOMPARE(Pixel(*m_box, L, T), c1);
    QCOMPARE(Pixel(*m_box, R, T), c1);     // the top edge reaches the last column
    QCOMPARE(Pixel(*m_box, L, B), c1);     // the left edge reaches the last row
    QCOMPARE(Pixel(*m_box, R, T + 1), c3); // the right edge starts one down
    QCOMPARE(Pixel(*m_box, L + 1, B), c3);
    QCOMPARE(Pixel(*m_box, R, B), c3);
    QCOMPARE(Pixel(*m_box, L + 1, T + 1), c2);
    QCOMPARE(Pixel(*m_box, R - 1, T + 1), c2);
    QCOMPARE(Pixel(*m_box, L + 1, B - 1), c2);
    // The inner bottom edge starts two columns in, because the inner left edge owns the corner at
    // L + 1.
    QCOMPARE(Pixel(*m_box, L + 2, B - 1), c4);
    QCOMPARE(Pixel(*m_box, R - 1, T + 2), c4);
    QCOMPARE(Pixel(*m_box, R - 1, B - 1), c4);
    QCOMPARE(Pixel(*m_box, L + 2, T + 2), kButton); // the face
    QCOMPARE(Pixel(*m_box, R + 1, T), kButton);     // after the panel
    QCOMPARE(Pixel(*m_box, L - 1, T), kButton);     // the gap before it
}

void TestFlexBar::emptyBarAndZeroWidthPanels()
{
    // Red covers more than the whole box, so a spot that Paint leaves out would still be red.
    m_box->FillRect(0, 0, 400, 40, QColor(255, 0, 0));
    m_bar.Paint();
    // The left end, the middle and the last column of a surface 304 wide.
    for (const int x : {0, 150, 303})
        QCOMPARE(Pixel(*m_box, x, 10), kButton);
    QCOMPARE(m_bar.Where(0), 0);

    m_box->FillRect(0, 0, 400, 40, QColor(255, 0, 0));
    m_bar.AddPanel(QString(), 0, 2, 0, 0, false); // takes no room
    m_bar.AddPanel(QString(), 0, 2, 0, 5, false); // five units of background, no bevel
    m_bar.AddPanel(QString(), 10, 2, 0, 0, false);
    QCOMPARE(Pixel(*m_box, 0, 0), kButton);
    QCOMPARE(Pixel(*m_box, 4, 0), kButton);
    QCOMPARE(Pixel(*m_box, 5, 0), kLight); // the third panel's bevel starts at 5
    // A panel without width holds no point, so the first two are passed over and x = 5 belongs to
    // the third.
    QCOMPARE(m_bar.Where(5), 3);
    // The background to the right of the last panel is repainted too when a panel is added.
    QCOMPARE(Pixel(*m_box, 200, 10), kButton);
}

void TestFlexBar::captionIsCutWithDots()
{
    // Margins are measured in spaces: two at each side, which leaves a caption the panel's width
    // less 4 * s.
    const double s = m_box->TextWidth(QStringLiteral(" "));
    const QString caption = QStringLiteral("Un título demasiado largo");
    const double width = 90;
    const QString cut = m_bar.CutCaption(caption, width - 4 * s);
    QVERIFY(cut.endsWith(QStringLiteral("...")));
    QVERIFY(m_box->TextWidth(cut) <= width - 4 * s);
    // The characters kept, plus one more, and then the dots. If that no longer fits, the cut was
    // the longest possible.
    const QString oneMore = caption.left(cut.size() - 3 + 1) + QStringLiteral("...");
    QVERIFY(m_box->TextWidth(oneMore) > width - 4 * s);
    QCOMPARE(m_bar.CutCaption(QStringLiteral("Tiempo"), 200), QStringLiteral("Tiempo"));
    // When even the dots do not fit, the result is empty and not a shortened row of dots.
    QCOMPARE(m_bar.CutCaption(caption, m_box->TextWidth(QStringLiteral("...")) - 0.5), QString());

    // Drawn: the ink stays inside the panel less its two-space margins.
    m_bar.AddPanel(caption, width, 2, 0, 0, false);
    // The search area leaves out the two-pixel bevel on each side, which would otherwise count as
    // ink.
    const InkSpan ink = InkColumns(*m_box, 2, 88, 2, 18, kButton);
    QVERIFY(!ink.empty());
    QVERIFY(ink.last < width - 2 * s);
    // A panel narrower than the dots and four spaces shows no text at all.
    m_bar.AddPanel(caption, m_box->TextWidth(QStringLiteral("...")) + 4 * s - 1, 2, 0, 0, false);
    // The second panel starts at 90, so the search runs from 92 to two pixels before its end at 90
    // + width.
    QVERIFY(InkColumns(*m_box, 92, int(m_bar.Panel(2).Width) + 88, 2, 18, kButton).empty());
}

void TestFlexBar::captionPlacement_data()
{
    QTest::addColumn<int>("align");
    QTest::newRow("left: two spaces in") << 0;
    QTest::newRow("right: two spaces before the last column") << 1;
    QTest::newRow("centred") << 2;
}

void TestFlexBar::captionPlacement()
{
    QFETCH(int, align);
    const QString caption = QStringLiteral("Tiempo");
    const double s = m_box->TextWidth(QStringLiteral(" "));
    const double tw = m_box->TextWidth(caption);
    // The empty first panel is 20 wide and pushes the tested one away from 0, so a caption placed
    // from the surface's edge would be caught. R is its last column, 139.
    const double x = 20, w = 120, R = x + w - 1;
    m_bar.AddPanel(QString(), x, 0, 0, 0, false);
    m_bar.AddPanel(caption, w, 2, int16_t(align), 0, false);
    double start = x + 2 * s;
    if (align == 1)
        start = R - tw - 2 * s;
    else if (align == 2)
        start = x + (w - tw) / 2;
    // Text starts on a whole pixel, so the expected position is rounded in the same way before
    // comparing.
    start = std::nearbyint(start);
    // Ink lies within the advance, give or take a side bearing.
    const InkSpan cols = InkColumns(*m_box, int(x) + 2, int(R) - 1, 2, 18, kButton);
    QVERIFY(!cols.empty());
    // The first glyph may begin a little after its origin, hence the two pixels of tolerance to
    // the right and none to the left.
    QVERIFY2(cols.first >= start && cols.first <= start + 2, qPrintable(QString::number(cols.first)));
    QVERIFY(cols.last <= start + tw);
    // Vertically: from (H - text height) / 2 - 1, within the text box.
    const double top = std::nearbyint((20 - m_box->TextHeight(QStringLiteral(" "))) / 2 - 1);
    const InkSpan rows = InkRows(*m_box, int(x) + 2, int(R) - 1, 2, 18, kButton);
    QVERIFY(rows.first >= top);
    QVERIFY(rows.last < top + m_box->TextHeight(QStringLiteral(" ")));
}

QTEST_MAIN(TestFlexBar)
#include "tst_cflexbar.moc"
