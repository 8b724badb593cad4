// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ListGrid.h"
#include "tests/support/SurfaceLook.h"

#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace SurfaceLook;
using namespace Qt::StringLiterals;

namespace {

// Filled edge to edge, so a test can tell from the first and last coloured pixel where a picture
// of this size was drawn.
QImage Square(int size, const QColor& color)
{
    // The format keeps an alpha channel: filled with Qt::transparent the square really is
    // see-through, which imageCellCentred() relies on.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

const QColor kRed(255, 0, 0);

// A grid on a list surface alone: no frame, no header, no scroll bar.
struct BareGrid {
    // The list is sized and shown before the grid gets it, so adding a column or a row paints at
    // once. The three null pointers stand for the parts a bare grid does without.
    BareGrid()
    {
        list.resize(200, 64);
        list.show();
        grid.Init(nullptr, nullptr, &list, nullptr);
    }
    // Declared before the grid, so it is destroyed after it: the grid is given a pointer to this
    // surface.
    PictureBox list;
    cOwnerDrawnGrid grid;
};

} // namespace

// Runs at device pixel ratio 1 and, registered again, at 2.
class TestOwnerDrawnGrid : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase() once, then init() and cleanup() around every test function and
    // every data row, so no test sees rows or a selection left by another.
    void initTestCase();
    void init();
    void cleanup();

    // A slot whose name ends in _data fills the table for the slot of the same name, which then
    // runs once per row of the table.
    void cellRead_data();
    void cellRead();
    void cellWrite_data();
    void cellWrite();
    void cellWriteRepaintsOnlyItsRow();
    void rowsInViewFollowTheSurface();
    void headerHeightFollowsFont_data();
    void headerHeightFollowsFont();
    void layoutPutsCellsUnderCaptions();
    void fixHeightFitsFrameAroundRows();
    void layoutSkipsImpossibleMoves();
    void addColumRepaintsShownList();
    void scrollBarFollowsList();
    void pressSelectsAndReportsCell_data();
    void pressSelectsAndReportsCell();
    void pressInNoColumnReportsZero();
    void selectionChangeRepaintsTwoRows();
    void rowBackgrounds();
    void rowsAddedBeforeShowAreDrawnOnShow();
    void selectedTextInSelectionColour();
    void imageCellCentred_data();
    void imageCellCentred();
    void imageOnlyForNonEmptyCells();
    void textCellsCutAndAligned();
    void longTextDrawnAsItsCutPrefix_data();
    void longTextDrawnAsItsCutPrefix();
    void cellWrittenQuietly();
    void refreshesAreToldForRowsInViewAndTheSelectedOne();
    void cellDrawnAloneAsTheRowWouldDrawIt_data();
    void cellDrawnAloneAsTheRowWouldDrawIt();
    void tooltipOfCutCell_data();
    void tooltipOfCutCell();
    void shortRowsAndCellBorders();
    void ownerDrawnColumns();

private:
    // Top of a row in logical pixels, counted from the surface's top and cut to a whole pixel.
    // With rows 16 high, row 3 starts at 48. It is the row's place only while the list is not
    // scrolled.
    int RowTop(int row) const { return int(row * m_g->grid.ODL.ItemHeight()); }
    // Width of column n in logical pixels. Columns count from 1, rows from 0; a column's left edge
    // is the sum of the widths before it.
    double Col(int n) const { return m_g->grid.FB.Panel(n).Width; }
    void Rows(int n);

    // Made anew by init() and destroyed by cleanup(). Tests that need another font, or a window
    // not yet shown, build their own.
    std::unique_ptr<ListGrid> m_g;
    // Read at the moment a cell asks for its picture, so a test can swap it and the next repaint
    // shows the new one.
    QImage m_image; // what GetImage answers
    // One entry of column, row and cell text per call, including the calls answered with a null
    // image.
    QList<QList<QVariant>> m_imageRequests;
};

void TestOwnerDrawnGrid::initTestCase()
{
    Pin();
}

void TestOwnerDrawnGrid::init()
{
    // With this font the header and each row are 16 high, which the pixel positions in the tests
    // below count on.
    m_g = std::make_unique<ListGrid>(Font(11));
    m_g->window->show();
    m_image = Square(10, kRed);
    m_imageRequests.clear();
    // The request is recorded before it is answered. Only a cell reading "2" gets the picture; the
    // other texts get a null image.
    m_g->grid.setGetImage([this](int32_t col, int32_t row, const QString& item) {
        m_imageRequests.append({col, row, item});
        return item == QStringLiteral("2") ? m_image : QImage();
    });
}

void TestOwnerDrawnGrid::cleanup()
{
    m_g.reset();
}

void TestOwnerDrawnGrid::Rows(int n)
{
    // arg() replaces both %1 marks with the same number: row 2 becomes an empty cell, "Lapsor 2"
    // and "0:00:02". The leading TAB keeps the image cell empty, so these rows ask for no picture.
    for (int i = 0; i < n; ++i)
        m_g->grid.AddRow(QStringLiteral("\tLapsor %1\t0:00:0%1").arg(i), -1, i + 1);
}

void TestOwnerDrawnGrid::cellRead_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("cell");
    QTest::newRow("second cell") << 2 << 0 << QStringLiteral("b");
    QTest::newRow("last cell") << 3 << 0 << QStringLiteral("c");
    QTest::newRow("beyond the last cell") << 4 << 0 << QString();
    // Column 0 is not an error when reading: it gives the same cell as column 1.
    QTest::newRow("column 0 reads the first") << 0 << 0 << QStringLiteral("a");
    QTest::newRow("row -1") << 1 << -1 << QString();
    // The test adds a single row, so row 1 is the first index past the end. Both bad rows read as
    // an empty string.
    QTest::newRow("row ListCount") << 1 << 1 << QString();
}

void TestOwnerDrawnGrid::cellRead()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, cell);
    m_g->grid.AddRow(QStringLiteral("a\tb\tc"));
    QCOMPARE(m_g->grid.Cell(col, row), cell);
}

void TestOwnerDrawnGrid::cellWrite_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("after");
    QTest::newRow("middle cell") << QStringLiteral("a\tb\tc") << 2 << QStringLiteral("X")
                                 << QStringLiteral("a\tX\tc");
    QTest::newRow("first cell") << QStringLiteral("a\tb") << 1 << QStringLiteral("X")
                                << QStringLiteral("X\tb");
    QTest::newRow("last cell") << QStringLiteral("a\tb\tc") << 3 << QStringLiteral("X")
                               << QStringLiteral("a\tb\tX");
    // Writing cell 3 of "a" has to create cell 2 as well, hence two TABs in a row before the
    // value.
    QTest::newRow("missing cells are made empty")
        << QStringLiteral("a") << 3 << QStringLiteral("v") << QStringLiteral("a\t\tv");
    // TAB separates the cells. Were "X\tY" stored whole, "c" would move from column 3 to column 4;
    // so "Y" is dropped.
    QTest::newRow("a TAB in the value ends it")
        << QStringLiteral("a\tb\tc") << 2 << QStringLiteral("X\tY") << QStringLiteral("a\tX\tc");
    // The leading TAB must survive, or the name would slide into the image column.
    QTest::newRow("emptied cell keeps its place")
        << QStringLiteral("2\tn\t0:00:00") << 1 << QString() << QStringLiteral("\tn\t0:00:00");
}

void TestOwnerDrawnGrid::cellWrite()
{
    QFETCH(QString, before);
    QFETCH(int, col);
    QFETCH(QString, value);
    QFETCH(QString, after);
    m_g->grid.AddRow(before);
    m_g->grid.setCell(col, 0, value);
    // Compares the whole stored row, not just the cell, so damage to the neighbouring cells shows
    // too.
    QCOMPARE(m_g->grid.ODL.List(0), after);
}

void TestOwnerDrawnGrid::cellWriteRepaintsOnlyItsRow()
{
    Rows(4);
    // Created after the rows are added, so the painting done by adding them is not counted.
    QSignalSpy rows(&m_g->grid.ODL, &cOwnerDrawnList::PaintRow);
    m_g->grid.setCell(3, 2, QStringLiteral("1:00:00"));
    QCOMPARE(rows.count(), 1);
    // Argument 4 of PaintRow is the row number.
    QCOMPARE(rows.first().at(4).toInt(), 2);
    // Writing the text a cell already has must not paint. Row 4 is the first one past the end of
    // four rows; writing there, or to row -1, neither paints nor adds a row.
    m_g->grid.setCell(3, 2, QStringLiteral("1:00:00")); // unchanged
    m_g->grid.setCell(2, 4, QStringLiteral("nadie"));   // no such row
    m_g->grid.setCell(2, -1, QStringLiteral("nadie"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(m_g->grid.ODL.ListCount(), 4);
}

// A row's own repaint knows which rows the surface shows, also after the
// surface grows or shrinks under it.
void TestOwnerDrawnGrid::rowsInViewFollowTheSurface()
{
    Rows(40);
    const int32_t shown = m_g->grid.ODL.GetVisibleItems();
    // The limits make the rest meaningful: shown + 5 has to be an existing row out of view, and
    // shown + 10 has to stay within the 40 rows.
    QVERIFY(shown > 1 && shown < 30);
    // The row's time cell is drawn again (1) or not (0).
    const auto repintadas = [&](int32_t row) {
        // The text is switched between two values because an unchanged cell is not drawn again,
        // and the same rows are tried several times.
        const bool nueve = m_g->grid.Cell(3, row) == QStringLiteral("9:00:00");
        // A deep copy, so that drawing the cell afterwards cannot alter the picture it is compared
        // with.
        const QImage antes = m_g->list->Image().copy();
        m_g->grid.UpdateCell(3, row, nueve ? u"8:00:00" : u"9:00:00");
        // Judged by pixels: what counts is whether the surface changed, not which signals were
        // sent.
        return m_g->list->Image() != antes ? 1 : 0;
    };
    QCOMPARE(repintadas(shown - 1), 1);
    QCOMPARE(repintadas(shown + 5), 0);
    const double alto = m_g->grid.ODL.ItemHeight();
    // Rounded up so that ten whole rows are gained even when a row's height is not a whole number.
    // With rows 16 high the list grows by 160.
    m_g->list->resize(m_g->list->width(), m_g->list->height() + int(std::ceil(10 * alto)));
    QCOMPARE(m_g->grid.ODL.GetVisibleItems(), shown + 10);
    // Row shown + 5 was out of view a moment ago and now lies within shown + 10, so a count kept
    // from before the resize would fail here.
    QCOMPARE(repintadas(shown + 5), 1);
    m_g->list->resize(m_g->list->width(), m_g->list->height() - int(std::ceil(10 * alto)));
    // Back at the old height the same row is out of view again; a count that only ever grew would
    // still draw it.
    QCOMPARE(repintadas(shown + 5), 0);
    QCOMPARE(repintadas(0), 1);
}

void TestOwnerDrawnGrid::headerHeightFollowsFont_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<double>("minText");
    QTest::addColumn<double>("maxText");
    QTest::addColumn<int>("height");
    // The minimum and maximum bracket the measured text height. If a font measures otherwise, the
    // test stops at that check instead of blaming the header height.
    QTest::newRow("text 12.3 high: 16") << 11 << 12.0 << 12.5 << 16;
    // Three pixels come on top of the text: 13.4 + 3 = 16.4 gives 16, while 14.5 + 3 = 17.5 in the
    // next row gives 18.
    QTest::newRow("text 13.4 high: 16.4 snaps to 16") << 12 << 13.0 << 13.5 << 16;
    QTest::newRow("text 14.5 high: 17.5 snaps up to 18") << 13 << 14.5 << 14.99 << 18;
}

void TestOwnerDrawnGrid::headerHeightFollowsFont()
{
    QFETCH(int, pixelSize);
    QFETCH(double, minText);
    QFETCH(double, maxText);
    QFETCH(int, height);
    // A grid of its own, because the one from init() already has its font.
    ListGrid g(Font(pixelSize));
    const double text = g.flexBar->TextHeight(QStringLiteral(" "));
    QVERIFY2(text >= minText && text <= maxText, qPrintable(QString::number(text)));
    QCOMPARE(g.flexBar->height(), height);
    QCOMPARE(g.flexBar->BorderStyle(), 0);
    QCOMPARE(g.grid.FB.Panel(1).Width, double(height)); // the square image column
}

void TestOwnerDrawnGrid::layoutPutsCellsUnderCaptions()
{
    const ListGrid& g = *m_g;
    // The frame is 303 wide. The header spans all of it; below, the list takes 286 and the scroll
    // bar the remaining 17.
    QCOMPARE(g.flexBar->geometry(), QRect(0, 0, 303, 16));
    QCOMPARE(g.list->x(), 0);
    QCOMPARE(g.list->y(), 16);
    QCOMPARE(g.list->width(), 303 - 17);
    QCOMPARE(g.scroll->geometry(), QRect(286, 16, 17, g.list->height()));
    // The bar has its place from the start but stays hidden while there is nothing to scroll.
    QVERIFY(!g.scroll->Visible());
    QCOMPARE(g.frame->BackColor(), g.list->BackColor());
    QCOMPARE(g.grid.FB.Panels(), int16_t(4));
    // The width of the widest expected time with two blanks on each side, rounded half up to whole
    // pixels: 61.4 would give 61 and 61.5 would give 62.
    const double time = std::floor(g.list->TextWidth(QStringLiteral("  000:00:00  ")) + 0.5);
    QCOMPARE(Col(3), time);
    // The fourth column is as wide as the scroll bar and sits above it, which carries the header
    // on to 286 + 17 = 303.
    QCOMPARE(Col(4), 17.0);
    // The name column takes what the others leave: 286 - 16 for the image column, less the time
    // column.
    QCOMPARE(Col(1) + Col(2) + Col(3), double(g.list->width())); // names end where the list ends
    QCOMPARE(g.grid.ColType(1), int16_t(2));
    QCOMPARE(g.grid.ColType(2), int16_t(1));
    QCOMPARE(g.grid.ColType(4), int16_t(1));
    // This alignment puts the time against the right edge of its column; textCellsCutAndAligned()
    // checks the pixels.
    QCOMPARE(g.grid.FB.Panel(3).Align, int16_t(1));
    QCOMPARE(g.grid.FB.Panel(2).Border, int16_t(2));
    // One row less than a full page, so a page scroll keeps one row of the previous page in sight.
    QCOMPARE(g.scroll->LargeChange(), g.grid.ODL.GetVisibleItems() - 1);

    // The header's bevels: one-pixel raised edges, face inside.
    QCOMPARE(Pixel(*g.flexBar, 0, 0), kLight);
    // The first column covers x 0 to 15. The light top edge owns the corner pixel, and the dark
    // right edge begins one pixel below it.
    QCOMPARE(Pixel(*g.flexBar, 15, 0), kLight);
    QCOMPARE(Pixel(*g.flexBar, 15, 1), kDark);
    QCOMPARE(Pixel(*g.flexBar, 1, 15), kDark);
    QCOMPARE(Pixel(*g.flexBar, 1, 1), kButton);
    QCOMPARE(Pixel(*g.flexBar, 16, 0), kLight); // the next column starts at once
    QCOMPARE(Pixel(*g.flexBar, 302, 15), kDark);
}

void TestOwnerDrawnGrid::fixHeightFitsFrameAroundRows()
{
    const ListGrid& g = *m_g;
    const double h = g.grid.ODL.ItemHeight();
    // Design list 97 high, 135 - 16 = 119 after layout: rounded to whole rows.
    const double rows = std::floor(119 / h + 0.5);
    // With rows 16 high, 119 / 16 = 7.44 rounds to 7 rows: the list becomes 112 high and the frame
    // 16 + 112 = 128.
    QCOMPARE(g.list->ScaleHeight(), rows * h);
    QCOMPARE(g.frame->height(), 16 + int(rows * h));
    QCOMPARE(g.scroll->height(), g.list->height());
}

void TestOwnerDrawnGrid::layoutSkipsImpossibleMoves()
{
    ListGrid& g = *m_g;
    const QRect list = g.list->geometry();
    // At this width the list would get 10 - 17 = -7, which no surface can have.
    g.frame->resize(10, 16 + 3 * 16); // narrower than the scroll bar
    QCOMPARE(g.flexBar->width(), 10);
    QCOMPARE(g.list->geometry(), list);    // that move is skipped...
    // The bar is placed after the list as it stands, at its old width of 286, not after the width
    // that was refused.
    QCOMPARE(g.scroll->x(), list.width()); // ...and the rest still runs
    QCOMPARE(g.scroll->LargeChange(), g.grid.ODL.GetVisibleItems() - 1);
}

void TestOwnerDrawnGrid::addColumRepaintsShownList()
{
    BareGrid bare;
    QSignalSpy paint(&bare.list, &PictureBox::Paint);
    // The arguments after the caption are alignment, width and column type; ownerDrawnColumns()
    // sees the same values come back in its event.
    bare.grid.AddColum(QStringLiteral("a"), 0, 40, 1, false);
    QCOMPARE(paint.count(), 1);
    bare.list.hide();
    // A hidden list is not painted, yet the column must still be added in full, as the last two
    // checks show.
    bare.grid.AddColum(QStringLiteral("b"), 0, 40, 1, false);
    QCOMPARE(paint.count(), 1);
    QCOMPARE(bare.grid.FB.Panel(2).Width, 40.0);
    QCOMPARE(bare.grid.FB.Panel(2).Border, int16_t(2));
}

void TestOwnerDrawnGrid::scrollBarFollowsList()
{
    ListGrid& g = *m_g;
    g.frame->resize(303, 16 + 5 * 16); // five rows
    QCOMPARE(g.grid.ODL.GetVisibleItems(), 5);
    QCOMPARE(g.scroll->LargeChange(), 4);
    Rows(10);
    QVERIFY(g.scroll->Visible());
    // Ten rows with five in view: the highest row that can stand at the top is 10 - 5 = 5.
    QCOMPARE(g.scroll->Max(), 5);
    QCOMPARE(g.scroll->Value(), 0);

    // Both directions are tried: moving the bar scrolls the list, and scrolling the list moves the
    // bar. The request for row 9 is held to 5, and the bar shows the value reached, not the one
    // asked for.
    g.scroll->setValueBar(3); // the user scrolls
    QCOMPARE(g.grid.ODL.TopIndex(), 3);
    g.grid.ODL.setTopIndex(9); // code scrolls
    QCOMPARE(g.grid.ODL.TopIndex(), 5);
    QCOMPARE(g.scroll->Value(), 5);

    // ListCount() is read again on each pass, as every removal shortens the list. Six rows leave a
    // maximum of 6 - 5 = 1, and the top row is pulled back from 5 to 1 with it.
    while (g.grid.ODL.ListCount() > 6)
        g.grid.ODL.RemoveItem(0);
    QVERIFY(g.scroll->Visible());
    QCOMPARE(g.scroll->Max(), 1);
    QCOMPARE(g.grid.ODL.TopIndex(), 1);
    // Now all five rows fit, so the bar hides and the list must return to row 0, or rows would be
    // out of reach.
    g.grid.ODL.RemoveItem(0);
    QVERIFY(!g.scroll->Visible());
    QCOMPARE(g.grid.ODL.TopIndex(), 0);
}

void TestOwnerDrawnGrid::pressSelectsAndReportsCell_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    // The image column covers x 0 to 15, and the time column ends at 286, so 280 lies inside it.
    QTest::newRow("image column of row 1") << 5 << 1 << 1;
    QTest::newRow("name of row 2") << 100 << 2 << 2;
    QTest::newRow("time of row 0") << 280 << 0 << 3;
}

void TestOwnerDrawnGrid::pressSelectsAndReportsCell()
{
    QFETCH(int, x);
    QFETCH(int, row);
    QFETCH(int, col);
    Rows(3);
    QSignalSpy clic(&m_g->grid, &cOwnerDrawnGrid::CellClic);
    // Only a press is sent, no release: selecting and reporting must both happen on the press.
    QTest::mousePress(m_g->list, Qt::LeftButton, {}, QPoint(x, RowTop(row) + 3));
    QCOMPARE(m_g->grid.ODL.ListIndex(), row);
    QCOMPARE(clic.count(), 1);
    QCOMPARE(clic.first().at(0).toInt(), col);
    QCOMPARE(clic.first().at(1).toInt(), row);
    int32_t whereRow = 0, whereCol = 0;
    // Where() hands back row and column through its last two arguments, and must agree with what
    // the press reported.
    m_g->grid.Where(x, RowTop(row) + 3, whereRow, whereCol);
    QCOMPARE(whereRow, row);
    QCOMPARE(whereCol, col);

    // Below the last row: nothing changes, nothing is reported.
    QTest::mousePress(m_g->list, Qt::RightButton, {}, QPoint(x, RowTop(3) + 3));
    // The press lands in the empty slot after three rows. The earlier selection stays; it is not
    // cleared.
    QCOMPARE(m_g->grid.ODL.ListIndex(), row);
    QCOMPARE(clic.count(), 1);
}

void TestOwnerDrawnGrid::pressInNoColumnReportsZero()
{
    // One column 50 wide on a surface 200 wide leaves room to press beside every column.
    BareGrid bare;
    cOwnerDrawnGrid& grid = bare.grid;
    grid.AddColum(QStringLiteral("solo"), 0, 50, 1, false);
    grid.AddRow(QStringLiteral("a"));
    QSignalSpy clic(&grid, &cOwnerDrawnGrid::CellClic);
    // x 120 is past the only column, but y 5 is in row 0: the row is selected and the click
    // reported, with column 0 for none.
    grid.MouseDownList(120, 5);
    QCOMPARE(clic.count(), 1);
    QCOMPARE(clic.first().at(0).toInt(), 0);
    QCOMPARE(grid.ODL.ListIndex(), 0);
}

void TestOwnerDrawnGrid::selectionChangeRepaintsTwoRows()
{
    Rows(5);
    m_g->grid.ODL.setListIndex(1);
    QSignalSpy rows(&m_g->grid.ODL, &cOwnerDrawnList::PaintRow);
    QSignalSpy flex(m_g->flexBar, &PictureBox::Paint);
    QTest::mousePress(m_g->list, Qt::LeftButton, {}, QPoint(100, RowTop(3) + 1));
    // Exactly two rows are drawn: first the newly selected row 3, then row 1, which lost the
    // selection. Argument 5 of PaintRow tells whether the row is drawn as selected.
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.at(0).at(4).toInt(), 3);
    QCOMPARE(rows.at(0).at(5).toBool(), true);
    QCOMPARE(rows.at(1).at(4).toInt(), 1);
    QCOMPARE(rows.at(1).at(5).toBool(), false);
    // The header does not depend on the selection, so it must not be painted again.
    QCOMPARE(flex.count(), 0);
    QCOMPARE(Pixel(*m_g->list, 50, RowTop(1) + 1), kMidlight); // old row back to its colour
    QCOMPARE(Pixel(*m_g->list, 50, RowTop(3)), kHighlight);
}

void TestOwnerDrawnGrid::rowBackgrounds()
{
    Rows(3);
    m_g->grid.ODL.setListIndex(2);
    const PictureBox& list = *m_g->list;
    const int last = m_g->list->width() - 1; // rows reach the scroll bar
    const int h = int(m_g->grid.ODL.ItemHeight());
    // One sample in each of the image, name and time columns, so a background that stops short of
    // either edge is noticed.
    for (const int x : {0, 40, last}) {
        QCOMPARE(Pixel(list, x, RowTop(0)), kBase);
        QCOMPARE(Pixel(list, x, RowTop(1)), kMidlight); // odd rows alternate
        QCOMPARE(Pixel(list, x, RowTop(1) + h - 1), kMidlight);
        QCOMPARE(Pixel(list, x, RowTop(2)), kHighlight); // selected, odd or even
        QCOMPARE(Pixel(list, x, RowTop(2) + h - 1), kHighlight);
        // Slot 3 has an odd number but no row, so it gets the plain background and not the
        // alternate colour.
        QCOMPARE(Pixel(list, x, RowTop(3)), kBase); // an empty slot
    }
    m_g->grid.ODL.setListIndex(1);
    QCOMPARE(Pixel(list, 40, RowTop(1)), kHighlight);
    QCOMPARE(Pixel(list, 40, RowTop(2)), kBase);
    m_g->grid.AlternateColor = kNoColor;
    // Clearing the selection draws row 1 again, and with no alternate colour set it now looks like
    // an even row.
    m_g->grid.ODL.setListIndex(-1);
    QCOMPARE(Pixel(list, 40, RowTop(1)), kBase);
}

void TestOwnerDrawnGrid::rowsAddedBeforeShowAreDrawnOnShow()
{
    // As the main window loads: everything set up and filled, then shown.
    ListGrid g(Font(11));
    // Added while the window is still hidden, unlike the rows of the grid from init(), so the
    // first show has to bring up rows, selection and header together.
    g.grid.AddRow(QStringLiteral("\tuno\t0:00:00"));
    g.grid.AddRow(QStringLiteral("\tdos\t0:00:00"));
    g.grid.ODL.setListIndex(0);
    g.window->show();
    QCOMPARE(Pixel(*g.list, 40, 1), kHighlight);
    QCOMPARE(Pixel(*g.list, 40, RowTop(1) + 1), kMidlight);
    QCOMPARE(Pixel(*g.flexBar, 0, 0), kLight);
}

void TestOwnerDrawnGrid::selectedTextInSelectionColour()
{
    m_g->grid.AddRow(QStringLiteral("\tMMMM\t1:00:00"));
    m_g->grid.AddRow(QStringLiteral("\tMMMM\t1:00:00"));
    m_g->grid.ODL.setListIndex(1);
    // The row changes the surface's text colour while it is drawn; without putting it back,
    // whatever is drawn next would inherit it.
    QCOMPARE(m_g->list->ForeColor(), SysColor::WindowText); // restored after the row
    const int x0 = int(Col(1)), x1 = int(Col(1) + Col(2));
    const int h = int(m_g->grid.ODL.ItemHeight());
    // Nearly yellow ink only on the selected row, black only on the other one.
    const auto hasInk = [&](int row, const QColor& colour) {
        const QImage& image = m_g->list->Image();
        const qreal dpr = image.devicePixelRatio();
        // Smoothed letters rarely hit a colour exactly, so the three channel differences are added
        // and must stay below 90: off by 20 in each gives 60 and counts, off by 30 in each gives
        // 90 and does not.
        for (int y = int(RowTop(row) * dpr); y < int((RowTop(row) + h) * dpr); ++y)
            for (int x = int(x0 * dpr); x < int(x1 * dpr); ++x)
                if (const QColor c = image.pixelColor(x, y);
                    std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                        std::abs(c.blue() - colour.blue()) <
                    90)
                    return true;
        return false;
    };
    QVERIFY(hasInk(1, kHighlightedText));
    QVERIFY(!hasInk(1, kText));
    QVERIFY(hasInk(0, kText));
    QVERIFY(!hasInk(0, kHighlightedText));
}

void TestOwnerDrawnGrid::imageCellCentred_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("offset");
    QTest::newRow("10 in 16: 3 each side") << 10 << 3;
    // The free space is halved and a half goes to the even number: (16 - 9) / 2 = 3.5 gives 4, and
    // (16 - 7) / 2 = 4.5 gives 4 as well.
    QTest::newRow("9 in 16: 3.5 rounds to 4") << 9 << 4;
    QTest::newRow("7 in 16: 4.5 rounds to 4") << 7 << 4;
}

void TestOwnerDrawnGrid::imageCellCentred()
{
    QFETCH(int, size);
    QFETCH(int, offset);
    // The expected offsets hold only for a cell 16 by 16, so that is checked first.
    QCOMPARE(m_g->grid.ODL.ItemHeight(), 16.0);
    QCOMPARE(Col(1), 16.0);
    // Set before the rows are added, because adding a row to the shown list already draws it and
    // asks for the picture.
    m_image = Square(size, kRed);
    m_g->grid.AddRow(QStringLiteral("\tparado\t0:00:00"));
    m_g->grid.AddRow(QStringLiteral("2\tcorriendo\t0:00:01"));
    const int top = RowTop(1) + offset;
    const PictureBox& list = *m_g->list;
    // Two opposite corners must be red and the pixels just outside must not be, which pins down
    // both position and size. For size 9 the picture runs from 4 to 12.
    QCOMPARE(Pixel(list, offset, top), kRed);
    QCOMPARE(Pixel(list, offset + size - 1, top + size - 1), kRed);
    QCOMPARE(Pixel(list, offset - 1, top), kMidlight);
    QCOMPARE(Pixel(list, offset + size, top), kMidlight);
    QCOMPARE(Pixel(list, offset, top - 1), kMidlight);
    QCOMPARE(Pixel(list, offset, top + size), kMidlight);
    QCOMPARE(Pixel(list, offset, RowTop(0) + offset), kBase); // no image on the stopped row

    // Transparent parts of the picture leave the row background.
    QImage ring = Square(10, Qt::transparent);
    // Only the corner is opaque. With offset 3 it lands on (3, 3), while (5, 5) falls on a
    // transparent part.
    ring.setPixelColor(0, 0, kRed);
    m_image = ring;
    // Selecting the row draws it again with the new picture, this time over the selection colour.
    m_g->grid.ODL.setListIndex(1);
    QCOMPARE(Pixel(list, 3, RowTop(1) + 3), kRed);
    QCOMPARE(Pixel(list, 5, RowTop(1) + 5), kHighlight);
}

void TestOwnerDrawnGrid::imageOnlyForNonEmptyCells()
{
    m_g->grid.AddRow(QStringLiteral("\tparado\t0:00:00"));
    m_g->grid.AddRow(QStringLiteral("2\tcorriendo\t0:00:01"));
    // Adding the rows has already asked for pictures, so the record is emptied before the one full
    // paint that is counted.
    m_imageRequests.clear();
    m_g->grid.PaintList();
    QCOMPARE(m_imageRequests.size(), 1);
    // Column 1 of row 1 is the only non-empty image cell. The parentheses around the list keep the
    // macro from splitting it at its commas.
    QCOMPARE(m_imageRequests.first(), (QList<QVariant>{1, 1, QStringLiteral("2")}));
}

void TestOwnerDrawnGrid::textCellsCutAndAligned()
{
    const QString name = QStringLiteral("Un lapsor con un nombre muy, muy largo de verdad");
    m_g->grid.AddRow(QStringLiteral("\t") + name + QStringLiteral("\t12:34:56"));
    const PictureBox& list = *m_g->list;
    // Text keeps two blanks free at each side of its column, hence four blanks less when the name
    // is cut.
    const double s2 = list.TextWidth(QStringLiteral("  "));
    const double s4 = list.TextWidth(QStringLiteral("    "));
    const QString cut = m_g->grid.ODL.CutText(m_g->list, name, Col(2) - s4, true);
    QVERIFY(cut.endsWith(QStringLiteral("...")));
    // Three characters are the dots, so more than six means at least four letters of the name are
    // left.
    QVERIFY(cut.size() > 6);

    const int h = int(m_g->grid.ODL.ItemHeight());
    const double x2 = Col(1), x3 = Col(1) + Col(2);
    const InkSpan nameInk = InkColumns(list, int(x2), int(x3), 0, h, kBase);
    QVERIFY(!nameInk.empty());
    // The text starts on a whole pixel after two blanks. One more pixel is allowed, since a letter
    // may begin with a little empty space.
    QVERIFY(nameInk.first >= std::nearbyint(x2 + s2));
    QVERIFY(nameInk.first <= std::nearbyint(x2 + s2) + 1);
    QVERIFY(nameInk.last < std::nearbyint(x2 + s2) + list.TextWidth(cut));
    QVERIFY(nameInk.last < x3 - s2);

    // The time ends two spaces before its column's right edge.
    const double end = x3 + Col(3) - s2;
    const InkSpan timeInk = InkColumns(list, int(x3), int(x3 + Col(3)), 0, h, kBase);
    QVERIFY(!timeInk.empty());
    // Two pixels of slack for the space a digit may leave at its right; more would mean the time
    // is not against the edge.
    QVERIFY2(timeInk.last < end && timeInk.last >= end - 2,
             qPrintable(QString::number(timeInk.last)));

    // Vertically centred on the row: the text box starts at (h - text height) / 2.
    const double textHeight = list.TextHeight(QStringLiteral(" "));
    const double top = std::nearbyint((h - textHeight) / 2);
    const InkSpan rows = InkRows(list, int(x2), int(x3 + Col(3)), 0, h, kBase);
    QVERIFY(rows.first >= top);
    QVERIFY(rows.last < top + textHeight);
}

void TestOwnerDrawnGrid::longTextDrawnAsItsCutPrefix_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("words") << QStringLiteral("Lapsor largo ");
    QTest::newRow("one word, no blank") << QStringLiteral("W");
    QTest::newRow("narrow letters") << QStringLiteral("il.");
}

void TestOwnerDrawnGrid::longTextDrawnAsItsCutPrefix()
{
    // Rows 0 and 2 share a background: one holds a name a little longer than
    // its column, the other the same name a million characters long. Only the
    // part the column can show is ever measured, and both show the same.
    QFETCH(QString, word);
    // Whole repeats only: 13 letters go 30 times into 400, which gives 390 characters, and 76923
    // times into a million.
    const QString corto = word.repeated(int(400 / word.size()));
    const QString largo = word.repeated(int(1000000 / word.size()));
    m_g->grid.AddRow(QStringLiteral("\t") + corto + QStringLiteral("\t1:00:00"));
    // A filler in the odd slot. Without it the long name would land on the alternate colour and
    // the two pictures could never match.
    m_g->grid.AddRow(QStringLiteral("\tx\t1:00:00"));
    m_g->grid.AddRow(QStringLiteral("\t") + largo + QStringLiteral("\t1:00:00"));
    const QImage img = m_g->list->Image();
    const qreal dpr = img.devicePixelRatio();
    const int h = int(m_g->grid.ODL.ItemHeight() * dpr);
    const int w = int((Col(1) + Col(2) + Col(3)) * dpr);
    // Two blank cells would also be equal, so the first row must show some ink in its name column.
    QVERIFY(!InkColumns(*m_g->list, int(Col(1)), int(Col(1) + Col(2)), 0, h, kBase).empty());
    // copy() counts in device pixels, which is why height and width were scaled above.
    QCOMPARE(img.copy(0, 2 * h, w, h), img.copy(0, 0, w, h));
}

void TestOwnerDrawnGrid::tooltipOfCutCell_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cut");
    QTest::newRow("a name that fits: none") << QStringLiteral("Pasta") << false;
    QTest::newRow("a cut name: the whole name")
        << QStringLiteral("Un nombre tan largo que no cabe de ningún modo en la columna") << true;
    QTest::newRow("a name past any screen: as much as a screen shows, then dots")
        << QString(1000000, u'M') << true;
}

void TestOwnerDrawnGrid::tooltipOfCutCell()
{
    QFETCH(QString, name);
    QFETCH(bool, cut);
    m_g->grid.AddRow(u'\t' + name + QStringLiteral("\t0:00:01"));
    // The point is the middle of the name column, two pixels below the top of row 0.
    const QString tip = m_g->grid.CutCellText(Col(1) + Col(2) / 2, RowTop(0) + 2);
    if (!cut) {
        QCOMPARE(tip, QString());
        return;
    }
    // The width of all screens together, so the outcome depends on the machine. A cut name no
    // wider than this must come back whole; only a wider one may be shortened.
    const double screen = m_g->list->screen()->virtualGeometry().width();
    if (m_g->list->TextWidth(name) <= screen) {
        QCOMPARE(tip, name);
        return;
    }
    // Cut, but never short of what the widest screen could show.
    QVERIFY(tip.size() < name.size());
    QVERIFY(tip.endsWith(QStringLiteral("...")));
    // Without its three dots the tip has to be an unchanged beginning of the name.
    QVERIFY(name.startsWith(tip.chopped(3)));
    // The part before the dots is already wider than the screens, so the cut can never hide
    // something that would have fitted.
    QVERIFY(m_g->list->TextWidth(tip.chopped(3)) > screen);
}

void TestOwnerDrawnGrid::cellWrittenQuietly()
{
    Rows(3);
    QSignalSpy rows(&m_g->grid.ODL, &cOwnerDrawnList::PaintRow);
    QSignalSpy changed(&m_g->grid.ODL, &cOwnerDrawnList::ItemChanged);
    m_g->grid.ODL.setRefreshWatched(true);
    QSignalSpy refreshed(&m_g->grid.ODL, &cOwnerDrawnList::ItemRefreshed);
    // UpdateCell() stores the text, draws that cell and reports a refresh, but sends neither
    // PaintRow nor ItemChanged, unlike setCell().
    m_g->grid.UpdateCell(3, 1, u"9:59:59");
    QCOMPARE(m_g->grid.ODL.List(1), QStringLiteral("\tLapsor 1\t9:59:59"));
    QCOMPARE(refreshed.count(), 1);
    m_g->grid.UpdateCell(3, 1, u"9:59:59");
    // Row 3 is the first past the end. None of these four calls may store or report anything; cell
    // 4 in particular is not created, whereas setCell() would fill up the row.
    m_g->grid.UpdateCell(3, 3, u"1");
    m_g->grid.UpdateCell(3, -1, u"1");
    m_g->grid.UpdateCell(4, 1, u"1"); // a cell the row does not have
    QCOMPARE(m_g->grid.ODL.List(1), QStringLiteral("\tLapsor 1\t9:59:59"));
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(rows.count(), 0); // the cell is drawn, not the row
    // As in setCell(), a TAB ends the value, so "more" does not become a fourth cell.
    m_g->grid.UpdateCell(3, 2, u"10:00:00\tmore");
    QCOMPARE(m_g->grid.ODL.List(2), QStringLiteral("\tLapsor 2\t10:00:00"));
    // A cell before the last: the cells after it stay.
    m_g->grid.UpdateCell(2, 2, u"Pasta");
    QCOMPARE(m_g->grid.ODL.List(2), QStringLiteral("\tPasta\t10:00:00"));
    QCOMPARE(changed.count(), 0);
    // setCell tells the owner.
    m_g->grid.setCell(3, 0, QStringLiteral("0:00:09"));
    QCOMPARE(changed.count(), 1);
}

// A wake rewrites every running row; an observer hears of those it can show.
void TestOwnerDrawnGrid::refreshesAreToldForRowsInViewAndTheSelectedOne()
{
    Rows(60);
    cOwnerDrawnList& list = m_g->grid.ODL;
    const int32_t visible = list.GetVisibleItems();
    QVERIFY(visible > 0 && visible < 50);
    list.setListIndex(55);
    // Done after selecting row 55, so that the view starts at row 0 whatever the selection did to
    // it.
    list.setTopIndex(0);
    list.setRefreshWatched(true);
    QSignalSpy refreshed(&list, &cOwnerDrawnList::ItemRefreshed);
    // No row holds "1:00:00" yet, so every call is a real change and only the position of the row
    // decides whether it is told.
    for (int32_t r = 0; r < 60; ++r)
        m_g->grid.UpdateCell(3, r, u"1:00:00");
    QList<int> told;
    for (const QList<QVariant>& args : refreshed)
        told << args.at(0).toInt();
    QList<int> expected;
    for (int r = 0; r < visible; ++r)
        expected << r;
    // Fewer than 50 rows are in view, so row 55 is out of sight and is told only because it is
    // selected. With 7 rows in view the list would be 0 to 6, then 55.
    expected << 55;
    QCOMPARE(told, expected);
}

void TestOwnerDrawnGrid::cellDrawnAloneAsTheRowWouldDrawIt_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("borders");
    QTest::newRow("same length, plain row") << 3 << 0 << u"0:00:09"_s << false << false;
    // The rows start with seven-character times such as "0:00:01". A longer text must not spill
    // out of its cell, and a shorter one, as in the next row, must leave nothing of the old text
    // behind.
    QTest::newRow("longer, alternate row") << 3 << 1 << u"-10:00:00"_s << false << false;
    QTest::newRow("shorter, selected row") << 3 << 2 << u"1"_s << true << false;
    QTest::newRow("cell borders kept") << 3 << 1 << u"0:00:08"_s << false << true;
    QTest::newRow("cell borders, selected") << 3 << 0 << u"-0:00:01"_s << true << true;
    QTest::newRow("a middle cell") << 2 << 1 << u"Pasta"_s << false << false;
    QTest::newRow("a middle cell, selected, borders") << 2 << 0 << u"Té"_s << true << true;
}

void TestOwnerDrawnGrid::cellDrawnAloneAsTheRowWouldDrawIt()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(bool, selected);
    QFETCH(bool, borders);
    // Set before the rows are added, so the picture taken as "before" already has the borders and
    // they do not count as a change.
    if (borders)
        m_g->grid.CellBorder = RGBColor(255, 0, 0);
    Rows(3);
    if (selected)
        m_g->grid.ODL.setListIndex(row);
    QSignalSpy rows(&m_g->grid.ODL, &cOwnerDrawnList::PaintRow);
    const QImage before = m_g->list->Image();

    m_g->grid.UpdateCell(col, row, text);
    const QImage after = m_g->list->Image();
    QCOMPARE(rows.count(), 0);
    // Rules out a call that draws nothing, which would pass the check outside the cell without
    // proving anything.
    QVERIFY(after != before);
    // Outside that cell of that row not a pixel changed.
    const qreal dpr = after.devicePixelRatio();
    double left = 0;
    for (int c = 1; c < col; ++c)
        left += Col(c);
    // Grown outward to whole pixels, so a cell with a fractional edge is covered entirely.
    const QRect cell =
        QRectF(left, RowTop(row), Col(col), m_g->grid.ODL.ItemHeight()).toAlignedRect();
    const QRect device(cell.topLeft() * dpr, cell.size() * dpr);
    const auto withoutCell = [&device](const QImage& image) {
        QImage out = image.copy();
        // With the ratio set to 1, fillRect() counts in device pixels like the rectangle above;
        // otherwise at ratio 2 it would black out the wrong area.
        out.setDevicePixelRatio(1);
        // The painter is a temporary and ends with this statement, so the image is finished before
        // it is returned.
        QPainter(&out).fillRect(device, Qt::black);
        return out;
    };
    QCOMPARE(withoutCell(after), withoutCell(before));
    // And the cell shows what drawing the whole row shows.
    m_g->grid.ODL.PaintItem(row);
    // The whole row is drawn over the single cell. Equal pictures mean both ways give the same
    // text, background and borders.
    QCOMPARE(after, m_g->list->Image());
}

void TestOwnerDrawnGrid::shortRowsAndCellBorders()
{
    m_g->grid.CellBorder = RGBColor(255, 0, 0);
    m_g->grid.AddRow(QStringLiteral("\tsin imagen\t1:00:00"));
    m_g->grid.AddRow(QStringLiteral("\tdos celdas")); // columns 3 and 4: background only
    const PictureBox& list = *m_g->list;
    const int h = int(m_g->grid.ODL.ItemHeight());
    // Right edges of the first two columns. The border line takes a cell's last pixel, so with a
    // first column 16 wide it is at x 15.
    const int c1 = int(Col(1)), c2 = int(Col(1) + Col(2));
    // Row 0: lines under and right of every cell, the empty first one too.
    QCOMPARE(Pixel(list, c1 - 1, 2), kRed);
    QCOMPARE(Pixel(list, 3, h - 1), kRed);
    QCOMPARE(Pixel(list, c2 - 1, 2), kRed);
    QCOMPARE(Pixel(list, c2 + 3, h - 1), kRed);
    QCOMPARE(Pixel(list, c1, 2), kBase); // the line is the cell's last column
    QCOMPARE(Pixel(list, 3, h - 2), kBase);
    // Row 1 stops after its second cell.
    QCOMPARE(Pixel(list, c2 - 1, h + 2), kRed);
    QCOMPARE(Pixel(list, c2 + 3, 2 * h - 1), kMidlight);
    QCOMPARE(Pixel(list, m_g->list->width() - 1, h + 2), kMidlight);
    // Both rows have an empty first cell: it gets its borders but asks for no picture.
    QVERIFY(m_imageRequests.isEmpty());
}

void TestOwnerDrawnGrid::ownerDrawnColumns()
{
    BareGrid bare;
    cOwnerDrawnGrid& grid = bare.grid;
    const PictureBox& list = bare.list;
    grid.AddColum(QStringLiteral("a"), 0, 50, 1, false);
    // Column type 7 is one the grid leaves to PaintCell; the plain column before it has type 1.
    grid.AddColum(QStringLiteral("b"), 2, 60, 7, false);
    OleColor foreInEvent = 0;
    QList<QVariant> args;
    connect(&grid, &cOwnerDrawnGrid::PaintCell, this,
            [&](PictureBox* out, int32_t col, int32_t row, const QString& item, double X0,
                double Y0, double XF, double YF, int16_t type, int16_t align) {
                // When this comparison fails, the macro returns from the lambda only: the failure
                // is recorded, the values below stay unset and the test goes on.
                QCOMPARE(out, &list);
                // Read during the event, because the colour is put back once the cell is drawn.
                foreInEvent = out->ForeColor();
                // Overwritten by each event, so it holds the last cell drawn.
                args = {col, row, item, X0, Y0, XF, YF, type, align};
            });
    grid.AddRow(QStringLiteral("x\tdibujo"));
    grid.AddRow(QStringLiteral("x\tdibujo"));
    const double h = grid.ODL.ItemHeight();
    // The second row was drawn last: x runs from 50 to 50 + 60 = 110 and y from h to 2 * h, so the
    // third and fourth coordinates are the far edges, not a width and height. The last value is
    // the alignment 2 given to AddColum().
    QCOMPARE(args, (QList<QVariant>{2, 1, QStringLiteral("dibujo"), 50.0, h, 110.0, 2 * h,
                                    int16_t(7), int16_t(2)}));
    QCOMPARE(foreInEvent, list.ForeColor());
    grid.ODL.setListIndex(1);
    // For a selected row the surface already has the selection's text colour when the event
    // arrives, so the handler can draw without asking about the selection.
    QCOMPARE(foreInEvent, SysColor::HighlightText);
    QCOMPARE(list.ForeColor(), SysColor::BtnText); // restored after the event
}

// Supplies main(). The class with Q_OBJECT is defined in this source file and not in a header, so
// the generated moc code is included after it, where the class is known.
QTEST_MAIN(TestOwnerDrawnGrid)
#include "tst_cownerdrawngrid.moc"
