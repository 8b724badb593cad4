// SPDX-License-Identifier: GPL-3.0-or-later
// The grid as screen readers see it, through Qt's accessibility interfaces
// of the real widgets, and what it tells them when rows change.
#include "tests/support/AccessibleEvents.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ListGrid.h"
#include "widgets/list/cGridAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Each expected event string below begins with name, selection, focus or table, one word for each
// event kind in this list.
const QList<QAccessible::Event> kTold{QAccessible::NameChanged, QAccessible::Selection,
                                      QAccessible::Focus, QAccessible::TableModelChanged};

// A ListGrid with three rows and the accessibility binding attached to it. Tests change the grid
// through g and read the result back through Table(), Tab() and Row(), as a screen reader would.
struct AccessibleGrid {
    // The 3 is the number of columns offered to readers. ListGrid's header has a fourth panel as
    // well, which stays out of the accessible table.
    AccessibleGrid() : g(QFont(u"Liberation Sans"_s)), binding(g.grid, g.frame, 3)
    {
        g.frame->setFocusPolicy(Qt::StrongFocus);
        g.frame->setAccessibleName(u"Lapsors"_s);
        // The binding counts columns from 1 and Qt's table interface from 0, so this name comes
        // back as columnDescription(0).
        binding.setColumnName(1, u"Estado"_s);
        // Turns the mark in column 1 into words: "2" in row 0 reads "en marcha", while the empty
        // marks of rows 1 and 2 stay empty. Other columns pass through unchanged.
        binding.setCellText([](int32_t col, int32_t, const QString& item) {
            return col == 1 && !item.isEmpty() ? u"en marcha"_s : item;
        });
        binding.setLiveColumn(3);
        // TABs separate the cells, so a row that starts with a TAB has an empty first cell and no
        // running mark.
        g.grid.AddRow(u"2\tPasta\t0:05:00"_s);
        g.grid.AddRow(u"\tHorno\t-0:20:00"_s);
        g.grid.AddRow(u"\tTé\t0:00:00"_s);
        g.window->show();
    }
    QAccessibleInterface* Table() const { return QAccessible::queryAccessibleInterface(g.frame); }
    // Needs Table() to be non-null, since the pointer is used at once; tableShape verifies it
    // before its first call here.
    QAccessibleTableInterface* Tab() const { return Table()->tableInterface(); }
    // Reads one row cell by cell through the interface, so row 0 starts out as "en marcha",
    // "Pasta", "0:05:00". The row must exist, because cellAt gives null past the end and the
    // result is dereferenced.
    QStringList Row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < Tab()->columnCount(); ++c)
            cells << Tab()->cellAt(r, c)->text(QAccessible::Name);
        return cells;
    }

    // Must stay declared before binding, which is constructed from g.grid and g.frame and is
    // therefore also destroyed before them.
    ListGrid g;
    cGridAccessibility binding;
};

} // namespace

class TestGridAccessibility : public QObject {
    Q_OBJECT
private slots:
    void tableShape();
    void selectionAndFocus();
    void cellChangesAreTold_data();
    void cellChangesAreTold();
    void rowsAddedOrRemoved();
    void sayingIsForTheRowWithTheKeyboard();
    void ownRefreshesFollowedWhileListening();
    void liveTimesOfRowsInViewOnceASecondInAll();
    void actions();
};

void TestGridAccessibility::tableShape()
{
    AccessibleGrid a;
    QAccessibleInterface* table = a.Table();
    QVERIFY(table && table->isValid());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), u"Lapsors"_s);
    QCOMPARE(a.Tab()->rowCount(), 3);
    QCOMPARE(a.Tab()->columnCount(), 3);
    QCOMPARE((QStringList{a.Tab()->columnDescription(0), a.Tab()->columnDescription(1),
                          a.Tab()->columnDescription(2)}),
             (QStringList{u"Estado"_s, u"Lapsor"_s, u"Tiempo"_s}));
    // Headers first, then the cells row by row; the surfaces inside are not children.
    QCOMPARE(table->childCount(), 12);
    QStringList children;
    // Three headers and three rows of three cells make 12. The cell at row r and column c is child
    // 3 + 3 * r + c, so the -0:20:00 of row 1 is child 8.
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* c = table->child(i);
        QCOMPARE(table->indexOfChild(c), i);
        QCOMPARE(c->parent(), table);
        // The "h:" prefix puts the role into the string, so the one comparison below checks roles,
        // names and order together.
        children << (c->role() == QAccessible::ColumnHeader ? u"h:"_s : QString()) +
                        c->text(QAccessible::Name);
    }
    QCOMPARE(children, (QStringList{u"h:Estado"_s, u"h:Lapsor"_s, u"h:Tiempo"_s, u"en marcha"_s,
                                    u"Pasta"_s, u"0:05:00"_s, QString(), u"Horno"_s, u"-0:20:00"_s,
                                    QString(), u"Té"_s, u"0:00:00"_s}));
    QAccessibleTableCellInterface* cell = a.Tab()->cellAt(1, 2)->tableCellInterface();
    QVERIFY(cell);
    QCOMPARE(cell->rowIndex(), 1);
    QCOMPARE(cell->columnIndex(), 2);
    QCOMPARE(cell->columnHeaderCells().value(0)->text(QAccessible::Name), u"Tiempo"_s);
    QCOMPARE(cell->table(), table);
    // Where the cell is drawn: the name cell of row 1 on the list surface.
    const QRect r = a.Tab()->cellAt(1, 1)->rect();
    const double h = a.g.grid.ODL.ItemHeight();
    // Accessible rectangles are in screen coordinates, hence the mapping. Row 1 starts one item
    // height down, and its name cell starts where the first column's width ends.
    QCOMPARE(r.top(), a.g.list->mapToGlobal(QPoint(0, int(h))).y());
    QCOMPARE(r.left(), a.g.list->mapToGlobal(QPoint(int(a.g.grid.FB.Panel(1).Width), 0)).x());
    QVERIFY(!a.Tab()->cellAt(3, 0));
    QVERIFY(!a.Tab()->cellAt(0, 3));
}

void TestGridAccessibility::selectionAndFocus()
{
    AccessibleGrid a;
    auto* other = new QWidget(a.g.window.get());
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    a.g.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(a.g.window.get()));
    other->setFocus();
    AccessibleEvents events;
    QCOMPARE(a.Tab()->selectedRowCount(), 0);
    a.g.grid.ODL.setListIndex(1);
    QCOMPARE(a.Tab()->selectedRows(), QList<int>{1});
    QVERIFY(a.Tab()->isRowSelected(1));
    QCOMPARE(a.Tab()->selectedCellCount(), 3);
    QVERIFY(a.Tab()->cellAt(1, 0)->state().selected);
    QVERIFY(!a.Tab()->cellAt(0, 1)->state().selected);
    QVERIFY(!a.Tab()->cellAt(1, 1)->state().focused); // the focus is elsewhere
    QCOMPARE(events.Take(kTold), QStringList{u"selection r1c2 Horno"_s});

    a.g.frame->setFocus();
    QVERIFY(a.Tab()->cellAt(1, 1)->state().focused);
    QCOMPARE(a.Table()->focusChild(), a.Tab()->cellAt(1, 1));
    // Taking the keyboard, the frame tells its selected cell as the focused
    // child, after Qt has told the frame itself: the reader reads the row.
    QCOMPARE(events.Take(kTold), QStringList());
    QCoreApplication::processEvents();
    QCOMPARE(events.Take(kTold), QStringList{u"focus r1c2 Horno"_s});
    other->setFocus();
    a.g.frame->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QCOMPARE(events.Take(kTold), QStringList{u"focus r1c2 Horno"_s});
    a.g.grid.ODL.setListIndex(2);
    QCOMPARE(events.Take(kTold), (QStringList{u"selection r2c2 Té"_s, u"focus r2c2 Té"_s}));
    a.g.grid.ODL.setListIndex(2); // no change, nothing told
    QCOMPARE(events.Take(kTold), QStringList());

    // A reader selecting a row selects it in the list.
    QVERIFY(a.Tab()->selectRow(0));
    QCOMPARE(a.g.grid.ODL.ListIndex(), 0);
    QVERIFY(!a.Tab()->selectRow(3));
    QVERIFY(!a.Tab()->unselectRow(0));
    QCOMPARE(a.g.grid.ODL.ListIndex(), 0);
}

// Words said go to the reader as a notification about the selected row's
// cell, only while the list has the keyboard in the active window.
void TestGridAccessibility::sayingIsForTheRowWithTheKeyboard()
{
    AccessibleGrid a;
    auto* other = new QWidget(a.g.window.get());
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    a.g.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(a.g.window.get()));
    a.g.grid.ODL.setListIndex(1);
    a.g.frame->setFocus();
    QCoreApplication::processEvents();
    AccessibleEvents events;
    a.binding.Say(u"Horno, en marcha"_s);
    QCOMPARE(events.Take({QAccessible::ObjectShow}), QStringList{u"show Horno, en marcha"_s});
    a.binding.Say(QString());
    QCOMPARE(events.Take({QAccessible::ObjectShow}), QStringList());
    other->setFocus();
    a.binding.Say(u"Horno, parado"_s);
    QCOMPARE(events.Take({QAccessible::ObjectShow}), QStringList());
}

// Each step rewrites one row's cells at a time on the fake clock; what the
// reader is told afterwards. A running time alone is told at most once a
// second per row; a name or the running mark at once.
void TestGridAccessibility::cellChangesAreTold_data()
{
    QTest::addColumn<QList<int>>("steps"); // ms since the start, per step
    QTest::addColumn<QStringList>("rows"); // the row 0 text written at that step
    QTest::addColumn<QStringList>("told");
    // The gaps are exactly 1000 ms, which is already enough for the next time to be told.
    QTest::newRow("a running time each second: each told")
        << QList<int>{1000, 2000, 3000}
        << QStringList{u"2\tPasta\t0:05:01"_s, u"2\tPasta\t0:05:02"_s, u"2\tPasta\t0:05:03"_s}
        << QStringList{u"name r0c3 0:05:01"_s, u"name r0c3 0:05:02"_s, u"name r0c3 0:05:03"_s};
    // 1500 comes 500 ms after the told change and is held back. 2100 comes 1100 ms after it and is
    // told with its own text, so 0:05:02 is never heard.
    QTest::newRow("a time twice within a second: the second waits for the next")
        << QList<int>{1000, 1500, 2100}
        << QStringList{u"2\tPasta\t0:05:01"_s, u"2\tPasta\t0:05:02"_s, u"2\tPasta\t0:05:03"_s}
        << QStringList{u"name r0c3 0:05:01"_s, u"name r0c3 0:05:03"_s};
    QTest::newRow("a rename right after a time change is told at once")
        << QList<int>{1000, 1100} << QStringList{u"2\tPasta\t0:05:01"_s, u"2\tArroz\t0:05:01"_s}
        << QStringList{u"name r0c3 0:05:01"_s, u"name r0c2 Arroz"_s};
    // The mark's new text is empty, so its event string ends in the blank after r0c1. The time
    // goes along although only 200 ms have passed.
    QTest::newRow("stopping: the mark is told at once, with the time beside it")
        << QList<int>{1000, 1200} << QStringList{u"2\tPasta\t0:05:01"_s, u"\tPasta\t0:05:02"_s}
        << QStringList{u"name r0c3 0:05:01"_s, u"name r0c1 "_s, u"name r0c3 0:05:02"_s};
    QTest::newRow("the same text again: nothing")
        << QList<int>{1000} << QStringList{u"2\tPasta\t0:05:00"_s} << QStringList();
}

void TestGridAccessibility::cellChangesAreTold()
{
    QFETCH(QList<int>, steps);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, told);
    FakeClock clock(50000);
    AccessibleGrid a;
    AccessibleEvents events;
    // Heard from the first change on.
    a.g.grid.ODL.setList(1, u"\tHorno\t-0:20:01"_s);
    QCoreApplication::processEvents();
    QCOMPARE(events.Take(kTold), QStringList{u"name r1c3 -0:20:01"_s});
    for (int i = 0; i < steps.size(); ++i) {
        clock.set(50000 + uint32_t(steps[i]));
        a.g.grid.ODL.setList(0, rows[i]);
        QCoreApplication::processEvents(); // the wake is over
        QCOMPARE(a.Row(0), a.binding.CellText(1, 0).isEmpty()
                               ? (QStringList{QString(), rows[i].section(u'\t', 1, 1),
                                              rows[i].section(u'\t', 2, 2)})
                               : (QStringList{u"en marcha"_s, rows[i].section(u'\t', 1, 1),
                                              rows[i].section(u'\t', 2, 2)}));
    }
    QCOMPARE(events.Take(kTold), told);
}

void TestGridAccessibility::rowsAddedOrRemoved()
{
    AccessibleGrid a;
    AccessibleEvents events;
    QAccessibleInterface* old = a.Tab()->cellAt(2, 1);
    // The id is kept because the interface behind the old pointer goes away when a row is added;
    // afterwards only the id may be used.
    const QAccessible::Id oldId = QAccessible::uniqueId(old);
    a.g.grid.AddRow(u"\tNuevo\t0:00:00"_s);
    QCOMPARE(events.Take(kTold), QStringList{u"table Lapsors"_s});
    QCOMPARE(a.Tab()->rowCount(), 4);
    QCOMPARE(a.Row(3), (QStringList{QString(), u"Nuevo"_s, u"0:00:00"_s}));
    QVERIFY(!QAccessible::accessibleInterface(oldId)); // the old cells were dropped
    a.g.grid.ODL.RemoveItem(0);
    QCOMPARE(events.Take(kTold), QStringList{u"table Lapsors"_s});
    QCOMPARE(a.Tab()->rowCount(), 3);
    QCOMPARE(a.Row(0), (QStringList{QString(), u"Horno"_s, u"-0:20:00"_s}));
    a.g.grid.Clear();
    QCOMPARE(a.Tab()->rowCount(), 0);
    QCOMPARE(a.Table()->childCount(), 3); // the headers stay
}

// The wake rewrites thousands of running times: with nobody listening not
// even a signal is raised per row, and a reader switching on hears the very
// next change.
void TestGridAccessibility::ownRefreshesFollowedWhileListening()
{
    FakeClock clock(50000);
    AccessibleGrid a;
    QVERIFY(!AccessibilityListening());
    QSignalSpy refreshed(&a.g.grid.ODL, &cOwnerDrawnList::ItemRefreshed);
    a.g.grid.UpdateCell(3, 0, u"0:05:01");
    QCOMPARE(a.g.grid.Cell(3, 0), u"0:05:01"_s);
    QCOMPARE(refreshed.count(), 0);
    {
        AccessibleEvents events;
        a.g.grid.UpdateCell(3, 0, u"0:05:02");
        QCoreApplication::processEvents();
        QCOMPARE(events.Take(kTold), QStringList{u"name r0c3 0:05:02"_s});
        clock.set(51000);
        a.g.grid.UpdateCell(3, 1, u"-0:19:59");
        QCoreApplication::processEvents();
        QCOMPARE(events.Take(kTold), QStringList{u"name r1c3 -0:19:59"_s});
        QCOMPARE(refreshed.count(), 2);
    }
    a.g.grid.UpdateCell(3, 0, u"0:05:03");
    QCOMPARE(a.g.grid.Cell(3, 0), u"0:05:03"_s);
    QCOMPARE(refreshed.count(), 2);
}

// Many rows running: only the rows in view and the selected one have their
// time told, all in one telling a second, whenever within the second each
// row's time changes; a row scrolled into view is told at its next change.
void TestGridAccessibility::liveTimesOfRowsInViewOnceASecondInAll()
{
    FakeClock clock(50000);
    AccessibleGrid a;
    for (int i = 3; i < 40; ++i)
        a.g.grid.AddRow(u"2\tT%1\t0:00:00"_s.arg(i));
    const int visible = a.g.grid.ODL.GetVisibleItems();
    QVERIFY(visible > 2 && visible < 30);
    a.g.grid.ODL.setListIndex(35); // off screen
    a.g.grid.ODL.setTopIndex(0);
    AccessibleEvents events;
    const QList<QAccessible::Event> kNames{QAccessible::NameChanged};
    const auto tick = [&a](const QString& time) {
        for (int r = 0; r < 40; ++r)
            a.g.grid.UpdateCell(3, r, time);
    };
    tick(u"0:00:01"_s);
    QCOMPARE(events.Take(kNames), QStringList()); // told when the wake is over
    QCoreApplication::processEvents();
    QStringList expected;
    for (int r = 0; r < visible; ++r)
        expected << u"name r%1c3 0:00:01"_s.arg(r);
    expected << u"name r35c3 0:00:01"_s;
    QCOMPARE(events.Take(kNames), expected);
    // Within the second a change waits, whenever in the second it comes;
    // the next telling has the rows as they are then.
    clock.set(50400);
    a.g.grid.UpdateCell(3, 1, u"0:00:02");
    QCoreApplication::processEvents();
    QCOMPARE(events.Take(kNames), QStringList());
    a.g.grid.UpdateCell(3, 0, u"0:00:02");
    QCoreApplication::processEvents();
    QCOMPARE(events.Take(kNames), QStringList());
    clock.set(51000);
    a.g.grid.UpdateCell(3, 2, u"0:00:03");
    QCoreApplication::processEvents();
    QCOMPARE(events.Take(kNames),
             (QStringList{u"name r1c3 0:00:02"_s, u"name r0c3 0:00:02"_s, u"name r2c3 0:00:03"_s}));
    // A row out of view is not told even when it stops; it is when it comes
    // into view, as it is then.
    a.g.grid.ODL.setList(32, u"\tT32\t0:00:04"_s);
    QCoreApplication::processEvents();
    QCOMPARE(events.Take(kNames), QStringList());
    a.g.grid.ODL.setTopIndex(30);
    expected.clear();
    for (int r = 30; r < 30 + visible && r < 40; ++r) {
        if (r == 32)
            expected << u"name r32c1 "_s << u"name r32c3 0:00:04"_s;
        else if (r != 35) // the selected row, told all along
            expected << u"name r%1c3 0:00:01"_s.arg(r);
    }
    QCOMPARE(events.Take(kNames), expected);
    clock.set(53000);
    a.g.grid.UpdateCell(3, 31, u"0:00:09");
    a.g.grid.UpdateCell(3, 0, u"0:00:09"); // out of view now
    QCoreApplication::processEvents();
    QCOMPARE(events.Take(kNames), QStringList{u"name r31c3 0:00:09"_s});
}

void TestGridAccessibility::actions()
{
    AccessibleGrid a;
    QSignalSpy clicks(&a.g.grid, &cOwnerDrawnGrid::CellClic);
    QSignalSpy headers(&a.binding, &cGridAccessibility::HeaderActivated);
    QAccessibleActionInterface* mark = a.Tab()->cellAt(2, 0)->actionInterface();
    QVERIFY(mark);
    QCOMPARE(mark->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                               QAccessibleActionInterface::setFocusAction()}));
    mark->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.count(), 0); // not inside the reader's call
    QTRY_COMPARE(clicks.count(), 1);
    // CellClic carries the column counted from 1 and the row counted from 0, so cellAt(2, 0)
    // arrives as 1, 2.
    QCOMPARE(clicks.at(0), (QList<QVariant>{1, 2}));
    QCOMPARE(a.g.grid.ODL.ListIndex(), 2);

    a.Tab()->cellAt(0, 1)->actionInterface()->doAction(
        QAccessibleActionInterface::setFocusAction());
    QTRY_COMPARE(a.g.grid.ODL.ListIndex(), 0);
    QCOMPARE(clicks.count(), 1); // focusing is no click

    QAccessibleInterface* header = a.Table()->child(2);
    QCOMPARE(header->role(), QAccessible::ColumnHeader);
    header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(headers.count(), 1);
    // Child 2 is the third header, and the signal names it by its number counted from 1.
    QCOMPARE(headers.at(0).at(0).toInt(), 3);
}

QTEST_MAIN(TestGridAccessibility)
#include "tst_cgridaccessibility.moc"
