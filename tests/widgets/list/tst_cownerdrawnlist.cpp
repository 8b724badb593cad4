// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureBox.h"
#include "tests/support/SurfaceLook.h"
#include "widgets/list/cOwnerDrawnList.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

// One PaintRow as the owner sees it.
struct Row {
    // Drives an owner-drawn list against a PictureBox and checks what it stores, what it raises
    // and in which order. A fresh box and list are built before each test run, and the list's
    // signals are hooked so that a call on it leaves a trace in two shared records: the geometry
    // of the painted rows and the sequence of paint, click and scroll range events. The usual path
    // is to load numbered items, which also empties both records, then make one change and compare
    // the records with the expected ones. Unless a test resizes the box, the numbers rest on rows
    // 16 units high and five of them in a box 80 high.
    double X0, XF, Y0;
    // -1 for a slot that is painted but holds no item.
    int Index;
    // As passed at the moment of painting, so it shows whether the list had already moved its
    // selection by then.
    bool Selected;
};

// Qt Test runs the private slots by itself. A slot whose name ends in _data feeds the slot of the
// same name, which then runs once per row with init() and cleanup() around each run, so nothing
// carries over from one row to the next.
class TestOwnerDrawnList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newListDefaults();
    void bindingFitsRowHeightToFont_data();
    void bindingFitsRowHeightToFont();
    void addItemPaintsThenReportsScrollRange();
    void addItemKeepsSelectionIndexAndGrows();
    void badIndicesAreIgnored();
    void removeItemMovesSelection_data();
    void removeItemMovesSelection();
    void removeItemPullsBackFirstRowBeyondRange();
    void clearResetsAndReports();
    void listIndexWrite_data();
    void listIndexWrite();
    void selectionChangeRepaintsOnlyRowsInView();
    void listWriteRepaintsOnlyOnChange();
    void topIndexClampsAndReports_data();
    void topIndexClampsAndReports();
    void paintWalksEverySlotOnce_data();
    void paintWalksEverySlotOnce();
    void paintWaitsWhileHiddenOrBatching();
    void paintItemInColumnsAndCutRow();
    void where_data();
    void where();
    void mouseDownSelectsOnlyItems();
    void makeVisible_data();
    void makeVisible();
    void resizeRevalidatesTop();
    void fixHeight_data();
    void fixHeight();
    void cutText_data();
    void cutText();
    void cutTextKeepsLongestPrefix();
    void columnsAndItemHeightWrites();
    void batchedAddsReportScrollRangeOnce();
    void replaceText_data();
    void replaceText();
    void generationCountsWhatMovesItems_data();
    void generationCountsWhatMovesItems();
    void permute_data();
    void permute();
    void refresherRunsBeforeEveryRead();
    void inViewAndViewChanged();

private:
    // Replaces nothing: the items are appended to those already there. Fill(0) adds none and just
    // empties the two records.
    void Fill(int n);
    void Log(const QString& what) { m_log << what; }

    // Declared before the list, so that it also outlives the list if the members are destroyed
    // without cleanup().
    std::unique_ptr<PictureBox> m_box;
    // Bound to the raw pointer of m_box, which therefore has to stay alive as long as this does.
    std::unique_ptr<cOwnerDrawnList> m_list;
    // Filled by the PaintRow handler in paint order. Tests clear it right before the step they
    // measure.
    QList<Row> m_rows;
    QStringList m_log; // the events in the order they came
};

// Runs once before all tests, ahead of the first font that init() asks SurfaceLook for.
void TestOwnerDrawnList::initTestCase()
{
    SurfaceLook::Pin();
}

// The order matters: font and size are set before the binding, because the list takes its row
// height from the font when it is bound, and the signals are connected last, so the records start
// with what the test itself causes.
void TestOwnerDrawnList::init()
{
    m_box = std::make_unique<PictureBox>();
    // At this size a space is between 12.01 and 12.49 high. With 4 added that rounds to 16, the
    // row height on which the pixel positions in the tests depend.
    m_box->setFont(SurfaceLook::Font(11));
    m_box->resize(200, 80); // five rows of 16
    // A hidden box gets no PaintRow, so without this the paint records would stay empty.
    m_box->show();
    m_list = std::make_unique<cOwnerDrawnList>();
    m_list->setOutput(m_box.get());
    m_rows.clear();
    m_log.clear();
    connect(m_list.get(), &cOwnerDrawnList::PaintRow, this,
            [this](PictureBox* out, double X0, double XF, double Y0, int32_t Index, bool sel) {
                // Inside the lambda a failed compare returns from the lambda alone: the test is
                // marked as failed and the row is left out of the record.
                QCOMPARE(out, m_box.get());
                m_rows.append({X0, XF, Y0, Index, sel});
                Log(QStringLiteral("PaintRow"));
            });
    connect(m_list.get(), &cOwnerDrawnList::Click, this, [this] { Log(QStringLiteral("Click")); });
    // The range is written into the log entry, so one string compare checks both the event and its
    // number.
    connect(m_list.get(), &cOwnerDrawnList::UpdateScrollBar, this,
            [this](int32_t max) { Log(QStringLiteral("UpdateScrollBar %1").arg(max)); });
}

void TestOwnerDrawnList::cleanup()
{
    // The list goes first because it still holds the pointer to the box.
    m_list.reset();
    m_box.reset();
}

// Item i gets the text "item i" and the data 100 + i, so after a move both tell where an item came
// from: data 102 belongs to "item 2".
void TestOwnerDrawnList::Fill(int n)
{
    for (int i = 0; i < n; ++i)
        m_list->AddItem(QStringLiteral("item %1").arg(i), -1, 100 + i);
    // The paints and scroll reports of the adds are dropped here, so a test sees the effects of
    // its own calls.
    m_rows.clear();
    m_log.clear();
}

// Uses a list of its own with no output bound, since init() has already bound m_list and that may
// change the row height.
void TestOwnerDrawnList::newListDefaults()
{
    cOwnerDrawnList list;
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(list.NewIndex(), -1);
    QCOMPARE(list.TopIndex(), 0);
    QCOMPARE(list.Columns(), int16_t(1));
    QCOMPARE(list.ItemHeight(), 16.0);
    QCOMPARE(list.ListCount(), 0);
    QVERIFY(list.Updatable());
    QCOMPARE(list.Output(), nullptr);
}

void TestOwnerDrawnList::bindingFitsRowHeightToFont_data()
{
    // The space's height plus 4 pixels, rounded, when above 16. Each row
    // checks the font's measured height first, so a changed font fails there.
    QTest::addColumn<int>("pixelSize");
    // The two bounds form the range in which the item height holds. For 12 pixels, 13.01 to 13.49
    // plus 4 gives 17.01 to 17.49, so any value in it rounds to 17.
    QTest::addColumn<double>("minHeight");
    QTest::addColumn<double>("maxHeight");
    QTest::addColumn<double>("itemHeight");
    QTest::newRow("small font keeps 16") << 10 << 10.5 << 11.9 << 16.0;
    QTest::newRow("above 16 by less than a half rounds back to 16") << 11 << 12.01 << 12.49 << 16.0;
    QTest::newRow("13.4 high gives 17") << 12 << 13.01 << 13.49 << 17.0;
    QTest::newRow("14.5 high rounds up to 19") << 13 << 14.5 << 14.99 << 19.0;
}

void TestOwnerDrawnList::bindingFitsRowHeightToFont()
{
    QFETCH(int, pixelSize);
    QFETCH(double, minHeight);
    QFETCH(double, maxHeight);
    QFETCH(double, itemHeight);
    PictureBox box;
    box.setFont(SurfaceLook::Font(pixelSize));
    // Measured on the box and not on the list, so a failure here points to the font and not to the
    // rounding.
    const double space = box.TextHeight(QStringLiteral(" "));
    QVERIFY2(space >= minHeight && space <= maxHeight, qPrintable(QString::number(space)));
    cOwnerDrawnList list;
    // Connected before the binding, to prove that setting the output reports no scroll range.
    QSignalSpy scroll(&list, &cOwnerDrawnList::UpdateScrollBar);
    list.setOutput(&box);
    QCOMPARE(list.ItemHeight(), itemHeight);
    QCOMPARE(scroll.count(), 0);
    // Binding again, even to a bigger font, leaves the height alone.
    PictureBox big;
    // A 30 pixel font would call for a much taller row if the height were fitted again.
    big.setFont(SurfaceLook::Font(30));
    list.setOutput(&big);
    QCOMPARE(list.ItemHeight(), itemHeight);
}

// The order is part of the contract: the paint comes first and the scroll range last, even when
// nothing can be scrolled and the range is 0.
void TestOwnerDrawnList::addItemPaintsThenReportsScrollRange()
{
    m_list->AddItem(QStringLiteral("uno"), -1, 7);
    QCOMPARE(m_list->ListCount(), 1);
    QCOMPARE(m_list->NewIndex(), 0);
    QCOMPARE(m_list->List(0), QStringLiteral("uno"));
    QCOMPARE(m_list->ItemData(0), 7);
    // A full paint (one item, four empty slots), then the scroll range.
    QCOMPARE(m_log, QStringList({QStringLiteral("PaintRow"), QStringLiteral("PaintRow"),
                                 QStringLiteral("PaintRow"), QStringLiteral("PaintRow"),
                                 QStringLiteral("PaintRow"), QStringLiteral("UpdateScrollBar 0")}));
    Fill(0);
    // Six more items after "uno" make seven. Five fit, so the last report is 7 - 5 = 2.
    for (int i = 1; i < 7; ++i)
        m_list->AddItem(QString::number(i));
    QCOMPARE(m_log.last(), QStringLiteral("UpdateScrollBar 2"));
}

// Inserting does not shift the selection, unlike RemoveItem, which lets it follow its item. The
// number stays 2 while the item below it changes.
void TestOwnerDrawnList::addItemKeepsSelectionIndexAndGrows()
{
    Fill(5);
    m_list->setListIndex(2);
    // Puts "nuevo" at 0 and moves the rest up by one: "item 1" goes from 1 to 2, the selected
    // place.
    m_list->AddItem(QStringLiteral("nuevo"), 0, 1);
    QCOMPARE(m_list->ListIndex(), 2); // same number, another item
    QCOMPARE(m_list->List(2), QStringLiteral("item 1"));
    QCOMPARE(m_list->NewIndex(), 0);
    // Inserted in the middle, so "item 2" moves from 3 to 4 and its data 102 has to move with it.
    m_list->AddItem(QStringLiteral("medio"), 3, 2);
    QCOMPARE(m_list->List(3), QStringLiteral("medio"));
    QCOMPARE(m_list->List(4), QStringLiteral("item 2"));
    QCOMPARE(m_list->ItemData(4), 102);

    // Past the first hundred slots, and again past the next fifty.
    for (int i = 0; i < 200; ++i)
        m_list->AddItem(QStringLiteral("x%1").arg(i), -1, i);
    // 5 filled, 2 inserted and 200 appended. Both ends are checked next, so a growth that lost or
    // shifted items would show.
    QCOMPARE(m_list->ListCount(), 207);
    QCOMPARE(m_list->List(0), QStringLiteral("nuevo"));
    QCOMPARE(m_list->List(206), QStringLiteral("x199"));
    QCOMPARE(m_list->ItemData(206), 199);
    QCOMPARE(m_list->NewIndex(), 206);
}

// Writes out of range return without any event, and reads out of range give an empty string or 0.
void TestOwnerDrawnList::badIndicesAreIgnored()
{
    Fill(3);
    // With three items, 4 would leave a gap at 3.
    m_list->AddItem(QStringLiteral("lejos"), 4, 1);
    // -1 means append, so -2 is the first negative index that has no meaning.
    m_list->AddItem(QStringLiteral("negativo"), -2, 1);
    m_list->RemoveItem(3);
    m_list->RemoveItem(-1);
    m_list->setList(3, QStringLiteral("x"));
    m_list->setItemData(-1, 5);
    QCOMPARE(m_list->ListCount(), 3);
    QVERIFY(m_log.isEmpty());
    QCOMPARE(m_list->List(3), QString());
    QCOMPARE(m_list->List(-1), QString());
    QCOMPARE(m_list->ItemData(3), 0);
    // Still the index of the last item from Fill(): refused adds do not touch it.
    QCOMPARE(m_list->NewIndex(), 2);
}

void TestOwnerDrawnList::removeItemMovesSelection_data()
{
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("selection");
    QTest::newRow("before the selection: it follows its item") << 0 << 1;
    QTest::newRow("the selection itself: none") << 2 << -1;
    QTest::newRow("after the selection: unchanged") << 3 << 2;
}

// The selection starts at 2 in each case, and the three removals lie before it, on it and after
// it.
void TestOwnerDrawnList::removeItemMovesSelection()
{
    QFETCH(int, removed);
    QFETCH(int, selection);
    Fill(5);
    m_list->setListIndex(2);
    m_log.clear();
    m_list->RemoveItem(removed);
    QCOMPARE(m_list->ListIndex(), selection);
    QCOMPARE(m_list->ListCount(), 4);
    // Even when the selected item itself goes and the selection drops to -1, no Click is raised.
    // Clear() does raise one.
    QVERIFY(!m_log.contains(QStringLiteral("Click")));
    // Four items and one empty slot: the whole view is repainted so that the freed row at the
    // bottom is drawn as empty.
    QCOMPARE(m_log.count(QStringLiteral("PaintRow")), 5);
    QCOMPARE(m_log.last(), QStringLiteral("UpdateScrollBar 0"));
    // Removing leaves NewIndex at the value of the last add, here 4, although the highest index is
    // now 3.
    QCOMPARE(m_list->NewIndex(), 4);
    // The items after it moved down with their data.
    QCOMPARE(m_list->List(removed), QStringLiteral("item %1").arg(removed + 1));
    // With item 0 removed, place 0 holds "item 1" with data 101.
    QCOMPARE(m_list->ItemData(removed), 100 + removed + 1);
}

// The first row may not exceed the item count minus the visible rows. Seven items allow 2, six
// allow 1 and five allow 0, so the removals drag it back step by step.
void TestOwnerDrawnList::removeItemPullsBackFirstRowBeyondRange()
{
    Fill(7);
    m_list->setTopIndex(2);
    QCOMPARE(m_list->TopIndex(), 2);
    m_list->RemoveItem(6);
    QCOMPARE(m_list->TopIndex(), 1);
    m_list->RemoveItem(0);
    // Cleared just before the last removal, so the first record is the top row of that paint.
    m_rows.clear();
    m_list->RemoveItem(0);
    // Everything fits, so the first item must be the first row shown.
    QCOMPARE(m_list->TopIndex(), 0);
    QCOMPARE(m_rows.first().Index, 0);
    QCOMPARE(m_log.last(), QStringLiteral("UpdateScrollBar 0"));
}

// Selection and scroll position are moved off their defaults first, so the reset can be seen.
void TestOwnerDrawnList::clearResetsAndReports()
{
    Fill(8);
    m_list->setListIndex(6);
    m_list->setTopIndex(3);
    m_log.clear();
    m_rows.clear();
    m_list->Clear();
    QCOMPARE(m_list->ListCount(), 0);
    QCOMPARE(m_list->ListIndex(), -1);
    QCOMPARE(m_list->NewIndex(), -1);
    QCOMPARE(m_list->TopIndex(), 0);
    // Five empty slots, then Click for the lost selection, then the scroll range as the last
    // event.
    QStringList expected(5, QStringLiteral("PaintRow"));
    expected << QStringLiteral("Click") << QStringLiteral("UpdateScrollBar 0");
    QCOMPARE(m_log, expected);
    for (const Row& r : std::as_const(m_rows))
        QCOMPARE(r.Index, -1);
}

// Five items with 2 selected. -1 is a valid value that means no selection, while -2 and the count
// 5 are refused.
void TestOwnerDrawnList::listIndexWrite_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<int>>("painted");
    QTest::addColumn<bool>("clicked");
    QTest::newRow("the current value does nothing") << 2 << QList<int>{} << false;
    QTest::newRow("the count does nothing") << 5 << QList<int>{} << false;
    QTest::newRow("minus two does nothing") << -2 << QList<int>{} << false;
    QTest::newRow("another row: new then old, then Click") << 4 << QList<int>{4, 2} << true;
    QTest::newRow("none: only the old row") << -1 << QList<int>{2} << true;
}

void TestOwnerDrawnList::listIndexWrite()
{
    QFETCH(int, value);
    QFETCH(QList<int>, painted);
    QFETCH(bool, clicked);
    Fill(5);
    m_list->setListIndex(2);
    // The first selection has painted and clicked as well, so both records are emptied before the
    // write under test.
    m_log.clear();
    m_rows.clear();
    m_list->setListIndex(value);
    QList<int> indices;
    for (const Row& r : std::as_const(m_rows)) {
        indices << r.Index;
        // Compared with the final selection: the old row must arrive as not selected, which holds
        // if the list switches its index before it paints.
        QCOMPARE(r.Selected, r.Index == m_list->ListIndex());
        // The list is not scrolled, so item 4 sits at 4 * 16 = 64.
        QCOMPARE(r.Y0, r.Index * 16.0);
    }
    QCOMPARE(indices, painted);
    QCOMPARE(m_log.contains(QStringLiteral("Click")), clicked);
    if (clicked)
        QCOMPARE(m_log.last(), QStringLiteral("Click"));
    // The entry carries its number, and a lookup in the string list needs the exact entry. Joining
    // the log lets the name alone be searched for.
    QVERIFY(!m_log.join(u' ').contains(QStringLiteral("UpdateScrollBar")));
}

void TestOwnerDrawnList::selectionChangeRepaintsOnlyRowsInView()
{
    Fill(10);
    m_list->setListIndex(0);
    // Shows rows 3 to 7, which leaves the selected row 0 above the view.
    m_list->setTopIndex(3);
    m_rows.clear();
    m_list->setListIndex(4);
    QCOMPARE(m_rows.size(), 1); // row 0 is out of view
    QCOMPARE(m_rows.first().Index, 4);
    // Positions count from the first visible row: (4 - 3) * 16 = 16.
    QCOMPARE(m_rows.first().Y0, 16.0);
    m_rows.clear();
    m_list->setListIndex(9); // below the view, and 4 still in it
    QCOMPARE(m_rows.size(), 1);
    QCOMPARE(m_rows.first().Index, 4);
    QVERIFY(!m_rows.first().Selected);
}

// The text is compared before it is stored, so writing the same one costs no paint.
void TestOwnerDrawnList::listWriteRepaintsOnlyOnChange()
{
    Fill(3);
    m_list->setList(1, QStringLiteral("item 1"));
    QVERIFY(m_rows.isEmpty());
    m_list->setList(1, QStringLiteral("Item 1")); // case counts
    QCOMPARE(m_rows.size(), 1);
    QCOMPARE(m_rows.first().Index, 1);
    QCOMPARE(m_list->List(1), QStringLiteral("Item 1"));
    m_list->setItemData(1, 55);
    // Still the one paint from the text change: item data is not drawn by the list and its write
    // paints nothing.
    QCOMPARE(m_rows.size(), 1);
    QCOMPARE(m_list->ItemData(1), 55);
}

// Ten items on five rows give a highest first row of 5, so 8 is cut to 5 and -3 is raised to 0.
void TestOwnerDrawnList::topIndexClampsAndReports_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("top");
    QTest::newRow("beyond the last page") << 8 << 5;
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("within range") << 3 << 3;
}

void TestOwnerDrawnList::topIndexClampsAndReports()
{
    QFETCH(int, value);
    QFETCH(int, top);
    Fill(10);
    QCOMPARE(m_list->GetVisibleItems(), 5);
    QCOMPARE(m_list->GetScrollMax(), 5);
    m_list->setTopIndex(value);
    QCOMPARE(m_list->TopIndex(), top);
    // -3 is clamped to 0, which is already the first row. The check for a change has to come after
    // the clamping, or this would repaint for nothing.
    if (top == 0) {
        QVERIFY(m_log.isEmpty()); // no change, nothing raised
        return;
    }
    // Here the scroll range comes before the paint, the reverse of AddItem.
    QCOMPARE(m_log.first(), QStringLiteral("UpdateScrollBar 5"));
    QCOMPARE(m_log.count(QStringLiteral("PaintRow")), 5);
    QCOMPARE(m_rows.first().Index, top);
}

// Slots are walked down one column and then the next. A row cut by the bottom edge counts as a
// slot, and slots past the last item arrive with index -1, so the owner can wipe them.
void TestOwnerDrawnList::paintWalksEverySlotOnce_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<QList<int>>("tops");
    QTest::newRow("five and a half rows: the cut sixth is painted")
        << 88 << 10 << 1 << QList<int>{0, 1, 2, 3, 4, 5} << QList<int>{0, 16, 32, 48, 64, 80};
    QTest::newRow("two items on five rows: then three empty slots")
        << 80 << 2 << 1 << QList<int>{0, 1, -1, -1, -1} << QList<int>{0, 16, 32, 48, 64};
    QTest::newRow("two columns: the second one after the first")
        << 48 << 4 << 2 << QList<int>{0, 1, 2, 3, -1, -1} << QList<int>{0, 16, 32, 0, 16, 32};
    QTest::newRow("items end with a full column: empty slots start the next")
        << 32 << 2 << 2 << QList<int>{0, 1, -1, -1} << QList<int>{0, 16, 0, 16};
}

void TestOwnerDrawnList::paintWalksEverySlotOnce()
{
    QFETCH(int, height);
    QFETCH(int, items);
    QFETCH(int, columns);
    QFETCH(QList<int>, indices);
    QFETCH(QList<int>, tops);
    m_box->resize(200, height);
    m_list->setColumns(int16_t(columns));
    Fill(items);
    // Gives one row a selection to report. Its own paints are dropped by the next line.
    m_list->setListIndex(1);
    m_rows.clear();
    m_list->Paint();
    QList<int> gotIndices, gotTops;
    // Two columns on 200 units are 100 wide each, so their rows run from 0 to 99 and from 100 to
    // 199.
    const double w = 200.0 / columns;
    for (const Row& r : std::as_const(m_rows)) {
        gotIndices << r.Index;
        gotTops << int(r.Y0);
        QCOMPARE(r.Selected, r.Index == 1);
        // Finds the column back from the left edge. The next compare then proves that the edge
        // lies exactly on a column border.
        const int c = int(r.X0 / w);
        QCOMPARE(r.X0, c * w);
        QCOMPARE(r.XF, (c + 1) * w - 1); // the last pixel of the row
    }
    QCOMPARE(gotIndices, indices);
    QCOMPARE(gotTops, tops);
}

// Two separate conditions hold paints back: the Updatable switch and a hidden box. State changes
// still take effect meanwhile.
void TestOwnerDrawnList::paintWaitsWhileHiddenOrBatching()
{
    Fill(3);
    m_list->setUpdatable(false);
    m_list->Paint();
    m_list->setListIndex(1);
    m_list->setList(0, QStringLiteral("cambiado"));
    QVERIFY(m_rows.isEmpty());
    // The selection did move, so its Click is raised even while painting is held back.
    QCOMPARE(m_log, QStringList{QStringLiteral("Click")});
    m_list->setUpdatable(true);
    m_box->hide();
    m_list->Paint();
    m_list->PaintItem(1);
    // Covers the switch back to updatable too: it does not catch up on missed paints, so the
    // caller has to call Paint() afterwards.
    QVERIFY(m_rows.isEmpty());
    m_box->show(); // the surface asks for its rows when it shows again
    QVERIFY(m_box->Visible());
    m_list->Paint();
    // Three items and two empty slots.
    QCOMPARE(m_rows.size(), 5);
}

void TestOwnerDrawnList::paintItemInColumnsAndCutRow()
{
    m_box->resize(200, 40); // two and a half rows: three counted per column
    m_list->setColumns(2);
    Fill(8);
    // With three slots per column, item 4 is in column 4 / 3 = 1 and row 4 % 3 = 1, which gives X0
    // = 100 and Y0 = 16.
    m_list->PaintItem(4);
    QCOMPARE(m_rows.size(), 1);
    QCOMPARE(m_rows.first().X0, 100.0);
    QCOMPARE(m_rows.first().XF, 199.0);
    QCOMPARE(m_rows.first().Y0, 16.0);
    m_rows.clear();
    m_list->PaintItem(2); // the cut row of the first column
    QCOMPARE(m_rows.size(), 1);
    QCOMPARE(m_rows.first().Y0, 32.0);
    m_rows.clear();
    // 6 / 3 = 2 would be a third column, and two are set. The item exists, yet it has no place in
    // the view.
    m_list->PaintItem(6); // a third column is not shown
    m_list->PaintItem(-1);
    m_list->PaintItem(8);
    QVERIFY(m_rows.isEmpty());
}

// With check on, a point outside the box gives -1. With it off, the row is worked out beyond the
// edges too, and -1 is left for places that hold no item.
void TestOwnerDrawnList::where_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("top");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("check");
    QTest::addColumn<int>("expected");
    QTest::newRow("first row") << 80 << 0 << 10.0 << 0.0 << true << 0;
    QTest::newRow("last pixel row of row 0") << 80 << 0 << 10.0 << 15.0 << true << 0;
    QTest::newRow("a half pixel above row 1 rounds into it")
        << 80 << 0 << 10.0 << 15.5 << true << 1;
    // 20 falls in the second visible row, so the result is 4 + 1 = 5.
    QTest::newRow("scrolled") << 80 << 4 << 10.0 << 20.0 << true << 5;
    QTest::newRow("cut sixth row") << 88 << 0 << 10.0 << 85.0 << true << 5;
    // -1 lies in the row just above the view, so the result is 4 - 1 = 3. This needs rounding
    // down, since cutting toward zero would give row 0 and so item 4.
    QTest::newRow("just above, unchecked: the item above") << 80 << 4 << 10.0 << -1.0 << false << 3;
    QTest::newRow("just above, checked: none") << 80 << 4 << 10.0 << -1.0 << true << -1;
    QTest::newRow("right edge is inside") << 80 << 0 << 200.0 << 20.0 << true << 1;
    QTest::newRow("past the right edge, checked") << 80 << 0 << 200.5 << 20.0 << true << -1;
    QTest::newRow("past the right edge, unchecked: same column")
        << 80 << 0 << 260.0 << 20.0 << false << 1;
    // 180 / 16 is row 11, and the items end at 9.
    QTest::newRow("below the last item") << 200 << 0 << 10.0 << 180.0 << true << -1;
    // -40 lies three rows above item 0, which gives -3. No such item exists, so the answer is -1
    // even without the check.
    QTest::newRow("far above, unchecked: no item") << 80 << 0 << 10.0 << -40.0 << false << -1;
}

void TestOwnerDrawnList::where()
{
    QFETCH(int, height);
    QFETCH(int, top);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, check);
    QFETCH(int, expected);
    m_box->resize(200, height);
    Fill(10);
    m_list->setTopIndex(top);
    // setTopIndex() clamps, so this makes sure the scroll position the case relies on was really
    // taken.
    QCOMPARE(m_list->TopIndex(), top);
    QCOMPARE(m_list->Where(x, y, check), expected);
}

// A click on a row goes through the same selection change as setListIndex(), with its Click. Where
// no item is hit the selection stays as it was and is not cleared.
void TestOwnerDrawnList::mouseDownSelectsOnlyItems()
{
    Fill(2);
    // 20 lies in row 1, from 16 to 32.
    m_list->MouseDown(50, 20);
    QCOMPARE(m_list->ListIndex(), 1);
    QCOMPARE(m_log.last(), QStringLiteral("Click"));
    m_log.clear();
    m_list->MouseDown(50, 50); // an empty slot
    m_list->MouseDown(-5, 5);  // outside
    m_list->MouseDown(50, 20); // the selected row again
    QCOMPARE(m_list->ListIndex(), 1);
    QVERIFY(m_log.isEmpty());
}

// -1 as the index means the selected item. The list scrolls by the least that brings the item into
// view: with rows 3 to 7 shown, item 9 needs two more, so the first row becomes 5 and the view 5
// to 9.
void TestOwnerDrawnList::makeVisible_data()
{
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("top");
    QTest::newRow("no selection: nothing") << -1 << -1 << 3;
    QTest::newRow("two below the last visible row: scrolls by two") << 9 << -1 << 5;
    QTest::newRow("above the first: it becomes the first") << 1 << -1 << 1;
    QTest::newRow("in view: nothing") << 5 << -1 << 3;
    QTest::newRow("an explicit index overrides the selection") << 5 << 0 << 0;
}

void TestOwnerDrawnList::makeVisible()
{
    QFETCH(int, selection);
    QFETCH(int, index);
    QFETCH(int, top);
    Fill(12);
    m_list->setTopIndex(3); // rows 3..7 visible
    m_list->setListIndex(selection);
    m_log.clear();
    m_list->MakeVisible(index);
    QCOMPARE(m_list->TopIndex(), top);
    // When the first row stays at 3, not even a repaint may happen.
    QCOMPARE(m_log.isEmpty(), top == 3);
}

// After the box changes size, Resize() checks the first row against the new range and reports that
// range.
void TestOwnerDrawnList::resizeRevalidatesTop()
{
    Fill(7);
    m_list->setTopIndex(2);
    m_box->resize(200, 160); // now everything fits
    // Cleared after the box was resized, so the log holds what the call to Resize() causes.
    m_log.clear();
    m_list->Resize();
    // 160 / 16 = 10 rows for seven items: nothing is left to scroll, so the first row goes from 2
    // to 0.
    QCOMPARE(m_list->TopIndex(), 0);
    QCOMPARE(m_log.last(), QStringLiteral("UpdateScrollBar 0"));
    m_box->resize(200, 48);
    m_log.clear();
    m_list->Resize();
    // 48 / 16 = 3 rows, so 7 - 3 = 4. The first row 0 is still valid, and the range is all there
    // is to tell.
    QCOMPARE(m_log, QStringList{QStringLiteral("UpdateScrollBar 4")}); // no repaint of its own
}

// The inner height goes to the nearest whole number of rows: 100 / 16 = 6.25 gives 6 rows or 96,
// and 110 / 16 = 6.875 gives 7 rows or 112.
void TestOwnerDrawnList::fixHeight_data()
{
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("fixed");
    QTest::newRow("100 becomes 96") << 0 << 100 << 96;
    QTest::newRow("110 becomes 112") << 0 << 110 << 112;
    QTest::newRow("exactly half a row rounds up") << 0 << 104 << 112;
    QTest::newRow("the border is kept") << 1 << 100 << 96;
}

void TestOwnerDrawnList::fixHeight()
{
    QFETCH(int, border);
    QFETCH(int, inner);
    QFETCH(int, fixed);
    m_box->setBorderStyle(border);
    // The border takes its width at the top and at the bottom. The row fit concerns the inner
    // height, so the edge is added to the outer size here and expected again afterwards.
    const int edge = m_box->BorderWidth() * 2;
    m_box->resize(200, inner + edge);
    m_list->FixHeight();
    QCOMPARE(m_box->ScaleHeight(), double(fixed));
    QCOMPARE(m_box->height(), fixed + edge);
}

// The dots flag picks the way of cutting: on, the text ends in three dots that count toward the
// width; off, it ends at the last space that fits, or in mid-word if there is none.
void TestOwnerDrawnList::cutText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("measure"); // MaxWidth is the width of this text
    QTest::addColumn<double>("extra");
    QTest::addColumn<bool>("dots");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits: unchanged") << QStringLiteral("Lapsor 1") << QStringLiteral("Lapsor 1")
                                     << 0.0 << true << QStringLiteral("Lapsor 1");
    QTest::newRow("narrower than the dots: the dots alone")
        << QStringLiteral("Lapsor") << QStringLiteral("..") << 0.0 << true << QStringLiteral("...");
    QTest::newRow("cut with dots")
        << QStringLiteral("Cronometro largo") << QStringLiteral("Crono...") << 0.0 << true
        << QStringLiteral("Crono...");
    QTest::newRow("word cut inside the second word: the first word")
        << QStringLiteral("Hola mundo") << QStringLiteral("Hola mu") << 0.5 << false
        << QStringLiteral("Hola");
    QTest::newRow("word cut without a space: cut hard")
        << QStringLiteral("Supercalifragilistico") << QStringLiteral("Supercal") << 0.5 << false
        << QStringLiteral("Supercal");
}

void TestOwnerDrawnList::cutText()
{
    QFETCH(QString, text);
    QFETCH(QString, measure);
    QFETCH(double, extra);
    QFETCH(bool, dots);
    QFETCH(QString, expected);
    // The limit comes from measuring a text with the same font, so the cases hold without fixed
    // pixel numbers. The extra half unit keeps the measured prefix clearly within the limit.
    const double max = m_box->TextWidth(measure) + extra;
    QCOMPARE(m_list->CutText(m_box.get(), text, max, dots), expected);
}

// Checks the cut from both sides, which a few fixed examples cannot do: a result that is too short
// fails just like one that is too long.
void TestOwnerDrawnList::cutTextKeepsLongestPrefix()
{
    // Every width from nothing to the whole text: the result fits, and one
    // more character would not.
    const QString text = QStringLiteral("Lapsor con un nombre bastante largo");
    const double dots = m_box->TextWidth(QStringLiteral("..."));
    // Stops below the full width, where the text would come back uncut and without dots.
    for (double max = 0; max < m_box->TextWidth(text); max += 3) {
        const QString cut = m_list->CutText(m_box.get(), text, max, true);
        QVERIFY(cut.endsWith(QStringLiteral("...")));
        const qsizetype kept = cut.size() - 3;
        // With nothing kept the dots stand alone, and they are returned even when they are wider
        // than the limit.
        if (kept > 0)
            QVERIFY(m_box->TextWidth(text.left(kept)) + dots <= max);
        QVERIFY(m_box->TextWidth(text.left(kept + 1)) + dots > max);
    }
}

// Both properties clamp to at least 1 and compare the clamped value with the current one before
// they repaint.
void TestOwnerDrawnList::columnsAndItemHeightWrites()
{
    Fill(3);
    m_list->setColumns(0);
    QCOMPARE(m_list->Columns(), int16_t(1));
    QVERIFY(m_log.isEmpty()); // 0 became 1, which it was
    m_list->setColumns(2);
    // Two columns of five rows: ten slots, three of them with items.
    QCOMPARE(m_log.count(QStringLiteral("PaintRow")), 10);
    QVERIFY(!m_log.join(u' ').contains(QStringLiteral("UpdateScrollBar")));
    m_list->setColumns(1);
    m_log.clear();

    m_list->setItemHeight(16);
    QVERIFY(m_log.isEmpty());
    m_list->setItemHeight(40); // two rows
    // 80 / 40 = 2 rows for three items leaves a range of 1, reported after the paint.
    QCOMPARE(m_log, QStringList({QStringLiteral("PaintRow"), QStringLiteral("PaintRow"),
                                 QStringLiteral("UpdateScrollBar 1")}));
    m_list->setItemHeight(0); // would divide by zero: one unit at least
    QCOMPARE(m_list->ItemHeight(), 1.0);
    QCOMPARE(m_list->GetVisibleItems(), 80);
}

// While updating is off, adds raise nothing. The list remembers that a report is due and gives the
// final range once when updating is turned on again.
void TestOwnerDrawnList::batchedAddsReportScrollRangeOnce()
{
    m_list->setUpdatable(false);
    for (int i = 0; i < 1000; ++i)
        m_list->AddItem(QString::number(i));
    QVERIFY2(m_log.isEmpty(), qPrintable(m_log.join(u' ')));
    m_list->setUpdatable(true);
    // 1000 - 5 = 995. The exact match also shows that turning updates on paints nothing.
    QCOMPARE(m_log, QStringList{QStringLiteral("UpdateScrollBar 995")});
    // Nothing added while off: nothing to report when turned on.
    m_log.clear();
    m_list->setUpdatable(false);
    m_list->setUpdatable(true);
    QVERIFY(m_log.isEmpty());
    // Cleared while off: the clear reported the empty range itself.
    m_list->setUpdatable(false);
    m_list->AddItem(QStringLiteral("x"));
    m_list->Clear();
    m_log.clear();
    m_list->setUpdatable(true);
    QVERIFY(m_log.isEmpty());
}

// The start text has 13 characters: a tab, "name" at 1 to 4, a tab, and the time at 6 to 12. So 6
// with length 7 reaches exactly the end, and length 8 goes one past it and is refused.
void TestOwnerDrawnList::replaceText_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("announce");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("repaints");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("same length, quiet") << 6 << 7 << QStringLiteral("0:00:02") << false
                                        << QStringLiteral("\tname\t0:00:02") << 1 << true;
    QTest::newRow("same length, announced") << 6 << 7 << QStringLiteral("0:00:02") << true
                                            << QStringLiteral("\tname\t0:00:02") << 1 << true;
    QTest::newRow("unchanged text") << 6 << 7 << QStringLiteral("0:00:01") << true
                                    << QStringLiteral("\tname\t0:00:01") << 0 << true;
    QTest::newRow("longer") << 6 << 7 << QStringLiteral("10:00:00") << true
                            << QStringLiteral("\tname\t10:00:00") << 1 << false;
    QTest::newRow("shorter, in the middle")
        << 1 << 4 << QStringLiteral("n") << false << QStringLiteral("\tn\t0:00:01") << 1 << false;
    QTest::newRow("past the end is refused")
        << 6 << 8 << QStringLiteral("x") << true << QStringLiteral("\tname\t0:00:01") << 0 << true;
    QTest::newRow("negative start is refused")
        << -1 << 1 << QStringLiteral("x") << true << QStringLiteral("\tname\t0:00:01") << 0 << true;
}

void TestOwnerDrawnList::replaceText()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, text);
    QFETCH(bool, announce);
    QFETCH(QString, after);
    QFETCH(int, repaints);
    QFETCH(bool, inPlace);
    m_list->AddItem(QStringLiteral("otro"));
    // A text of its own, as every row the program builds (a literal would be
    // copied at its first write).
    m_list->AddItem(QStringView(u"\tname\t0:00:01").toString());
    // Adds nothing and empties the records, so the repaints counted later come from ReplaceText().
    Fill(0);
    QSignalSpy changed(m_list.get(), &cOwnerDrawnList::ItemChanged);
    // A view takes no share in the string. A QString copy kept alive over the write would make Qt
    // move the text to a new buffer, and the address compare at the end would fail.
    const QChar* before = m_list->ListView(1).data();
    m_list->ReplaceText(1, start, length, text, announce);
    QCOMPARE(m_list->List(1), after);
    QCOMPARE(m_list->List(0), QStringLiteral("otro"));
    QCOMPARE(int(m_rows.size()), repaints);
    if (repaints != 0)
        QCOMPARE(m_rows.first().Index, 1);
    // The announce flag governs this signal alone: a quiet change is still repainted, and an
    // unchanged or refused text is not announced even when asked for.
    QCOMPARE(changed.count(), announce && repaints != 0 ? 1 : 0);
    // Cases with another length may move to a new buffer, so their address is left unchecked.
    if (inPlace)
        QCOMPARE(m_list->ListView(1).data(), before);
}

// The generation moves when items or their data change, while a text change goes out as
// ItemChanged instead. An observer that keeps data per item has to watch both.
void TestOwnerDrawnList::generationCountsWhatMovesItems_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("counts");
    QTest::addColumn<int>("itemChanged");
    QTest::newRow("item added") << 0 << true << 0;
    QTest::newRow("item removed") << 1 << true << 0;
    QTest::newRow("cleared") << 2 << true << 0;
    QTest::newRow("item data changed") << 3 << true << 0;
    QTest::newRow("item data written unchanged") << 4 << false << 0;
    QTest::newRow("text changed") << 5 << false << 1;
    QTest::newRow("text written unchanged") << 6 << false << 0;
    QTest::newRow("selection moved") << 7 << false << 0;
}

void TestOwnerDrawnList::generationCountsWhatMovesItems()
{
    QFETCH(int, step);
    QFETCH(bool, counts);
    QFETCH(int, itemChanged);
    Fill(3);
    QSignalSpy changed(m_list.get(), &cOwnerDrawnList::ItemChanged);
    const uint64_t before = m_list->Generation();
    switch (step) {
    case 0:
        m_list->AddItem(QStringLiteral("nuevo"), 1);
        break;
    case 1:
        m_list->RemoveItem(0);
        break;
    case 2:
        m_list->Clear();
        break;
    case 3:
        m_list->setItemData(1, 7);
        break;
    case 4:
        // 101 is what Fill(3) gave item 1, so this write changes nothing.
        m_list->setItemData(1, 101);
        break;
    case 5:
        m_list->setList(2, QStringLiteral("otro"));
        break;
    case 6:
        m_list->setList(2, QStringLiteral("item 2"));
        break;
    case 7:
        m_list->setListIndex(2);
        break;
    }
    // Tests for a difference and not for a step of one, so how far the number moves is left open.
    QCOMPARE(m_list->Generation() != before, counts);
    QCOMPARE(changed.count(), itemChanged);
    // The first argument of the signal is the index of the item whose text changed.
    if (itemChanged != 0)
        QCOMPARE(changed.first().at(0).toInt(), 2);
}

// order[i] is the old index of the item that ends up at i. In the reversed case order[5] is 1, so
// the selected item 1 lands at 5.
void TestOwnerDrawnList::permute_data()
{
    QTest::addColumn<QList<int32_t>>("order");
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<bool>("moved");
    QTest::newRow("reversed, the selection follows its item")
        << QList<int32_t>{6, 5, 4, 3, 2, 1, 0} << 1 << 5 << true;
    QTest::newRow("a cycle, nothing selected")
        << QList<int32_t>{1, 2, 0, 3, 4, 5, 6} << -1 << -1 << true;
    QTest::newRow("as they stand") << QList<int32_t>{0, 1, 2, 3, 4, 5, 6} << 3 << 3 << false;
    QTest::newRow("an order of other items is refused") << QList<int32_t>{1, 0} << 0 << 0 << false;
}

// Permute() returns whether anything moved. An order that changes nothing and one of the wrong
// length both give false and leave items, generation and observers alone.
void TestOwnerDrawnList::permute()
{
    QFETCH(QList<int32_t>, order);
    QFETCH(int, selectedBefore);
    QFETCH(int, selectedAfter);
    QFETCH(bool, moved);
    Fill(7);
    m_list->setListIndex(selectedBefore);
    m_rows.clear();
    m_log.clear();
    QSignalSpy counted(m_list.get(), &cOwnerDrawnList::CountChanged);
    QSignalSpy changed(m_list.get(), &cOwnerDrawnList::ItemChanged);
    const uint64_t before = m_list->Generation();

    QCOMPARE(m_list->Permute(std::vector<int32_t>(order.begin(), order.end())), moved);
    QCOMPARE(m_list->ListIndex(), selectedAfter);
    QCOMPARE(m_list->Generation() != before, moved);
    // Observers hear of a new list once; no item is announced one by one.
    QCOMPARE(counted.count(), moved ? 1 : 0);
    QCOMPARE(changed.count(), 0);
    for (int i = 0; i < 7; ++i) {
        // When nothing moved, the order is not applied, and with the short one order[i] would run
        // past its end.
        const int from = moved ? order[i] : i;
        QCOMPARE(m_list->List(i), QStringLiteral("item %1").arg(from));
        QCOMPARE(m_list->ItemData(i), 100 + from);
    }
    // One paint of the rows in view (five), the selection drawn where it went.
    QCOMPARE(m_rows.size(), moved ? 5 : 0);
    // The reversed case puts the selection at 5, just below rows 0 to 4, so there no painted row
    // may be marked.
    for (const Row& r : m_rows)
        QCOMPARE(r.Selected, r.Index == selectedAfter);
    // The same item is still selected, so the new number is not a selection change for the owner.
    QVERIFY(!m_log.contains(QStringLiteral("Click")));
}

// The refresher is called with an index when that item's text is read, so an owner can put off
// updating rows until someone looks at them.
void TestOwnerDrawnList::refresherRunsBeforeEveryRead()
{
    Fill(8);
    QList<int32_t> refreshed;
    m_list->setRefresher([&](int32_t i) {
        refreshed << i;
        // The owner rewrites the text it is asked about.
        m_list->ReplaceText(i, 0, 4, u"ITEM", false, false);
    });
    // A paint of the rows in view: the owner reading a row to draw it gets it
    // brought up to date first.
    QStringList drawn;
    connect(m_list.get(), &cOwnerDrawnList::PaintRow, this,
            [&](PictureBox*, double, double, double, int32_t i, bool) {
                // Empty slots come with -1 and have no text to read.
                if (i >= 0)
                    drawn << m_list->ListView(i).toString();
            });
    m_list->setTopIndex(2);
    QCOMPARE(drawn, (QStringList{QStringLiteral("ITEM 2"), QStringLiteral("ITEM 3"),
                                 QStringLiteral("ITEM 4"), QStringLiteral("ITEM 5"),
                                 QStringLiteral("ITEM 6")}));
    // Rows 2 to 6 are in view. Items 0, 1 and 7 stay untouched until they are read.
    QCOMPARE(refreshed, (QList<int32_t>{2, 3, 4, 5, 6}));
    refreshed.clear();
    QCOMPARE(m_list->List(7), QStringLiteral("ITEM 7"));
    QCOMPARE(m_list->ListView(0).toString(), QStringLiteral("ITEM 0"));
    QCOMPARE(m_list->List(8), QString());
    // One entry each for 7 and 0, and none for 8: an index out of range does not reach the
    // refresher.
    QCOMPARE(refreshed, (QList<int32_t>{7, 0}));
}

void TestOwnerDrawnList::inViewAndViewChanged()
{
    Fill(12);
    QSignalSpy changed(m_list.get(), &cOwnerDrawnList::ViewChanged);
    const auto inView = [this] {
        QList<int32_t> rows;
        // Probes one index beyond each end, so -1 and the count 12 must be answered with false.
        for (int32_t i = -1; i <= 12; ++i)
            if (m_list->InView(i))
                rows << i;
        return rows;
    };
    QCOMPARE(inView(), (QList<int32_t>{0, 1, 2, 3, 4}));
    m_list->setTopIndex(5);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(inView(), (QList<int32_t>{5, 6, 7, 8, 9}));
    m_list->setTopIndex(5); // where it is
    QCOMPARE(changed.count(), 1);
    m_box->resize(200, 90); // a row cut by the bottom edge is in view too
    // The box alone was resized and Resize() was not called, so the list follows the box by itself
    // for this signal.
    QCOMPARE(changed.count(), 2);
    // 90 / 16 is a little over five and a half, which makes six rows.
    QCOMPARE(inView(), (QList<int32_t>{5, 6, 7, 8, 9, 10}));
    m_list->setColumns(2);
    QCOMPARE(changed.count(), 3);
    // Two columns of six give 12 slots from item 5 on, but the items end at 11.
    QCOMPARE(inView(), (QList<int32_t>{5, 6, 7, 8, 9, 10, 11}));
    m_box->hide();
    // With the box hidden no row is in view, whatever the scroll position.
    QCOMPARE(inView(), QList<int32_t>{});
}

QTEST_MAIN(TestOwnerDrawnList)
#include "tst_cownerdrawnlist.moc"
