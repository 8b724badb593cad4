// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/list/cGridAccessibility.h"

#include "platform/Accessibility.h"
#include "platform/PictureBox.h"
#include "platform/TickCount.h"
#include "widgets/list/cOwnerDrawnGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QMetaObject>

#include <algorithm>

namespace {

// Built on first use. The constructor adds an entry, the destructor removes it, and Factory finds
// a frame's binding here. The key serves as an address only and is not dereferenced, so removal
// works even after the widget is gone.
QHash<const QObject*, cGridAccessibility*>& Bindings()
{
    static QHash<const QObject*, cGridAccessibility*> bindings;
    return bindings;
}

class GridTable;

// One cell, or (row -1) one column header. Reads the grid live, so it never
// shows a stale text; the table drops its cells when rows come or go.
class GridCell final : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface {
public:
    // Rows count from 0 as in the list, columns from 1 as the grid's panels do; the table
    // interface counts both from 0, hence the shifts by one further down.
    GridCell(cGridAccessibility* binding, int32_t row, int32_t col)
        : m_binding(binding), m_row(row), m_col(col)
    {}

    bool isValid() const override
    {
        // A header lives as long as its binding. A data cell also turns invalid once the list has
        // shrunk past its row.
        return Live() && (m_row == -1 || m_row < m_binding->Grid().ODL.ListCount());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QWidget* frame = Live() ? m_binding->Frame() : nullptr;
        return frame && frame->window() ? frame->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        // Qt hands back the frame's existing interface, or has Factory make the table if there is
        // none yet.
        return Live() ? QAccessible::queryAccessibleInterface(m_binding->Frame()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Description && m_row == -1 && m_binding->SortedColumn() == m_col)
            return m_binding->SortedDescending() ? QStringLiteral("orden descendente")
                                                 : QStringLiteral("orden ascendente");
        if (t != QAccessible::Name)
            return {};
        return m_row == -1 ? m_binding->ColumnName(m_col) : m_binding->CellText(m_col, m_row);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const cOwnerDrawnGrid& grid = m_binding->Grid();
        double x = 0;
        // Left edge: the widths and gaps of the columns before this one. With widths 40 and 60 and
        // gaps of 2, column 3 starts at 104.
        for (int32_t c = 1; c < m_col; ++c)
            x += grid.FB.Panel(c).Width + grid.FB.Panel(c).Gap;
        const double w = grid.FB.Panel(m_col).Width;
        PictureBox* surface = m_row == -1 ? grid.FB.Window() : grid.ODL.Output();
        if (!surface)
            return {};
        const double h = m_row == -1 ? surface->height() : grid.ODL.ItemHeight();
        // Counted from the first visible row: with row 10 on top and rows 20 high, row 12 starts
        // at 40 and row 8 at -40. A scrolled-out row thus still gets a rectangle, and state()
        // marks it offscreen.
        const double y = m_row == -1 ? 0 : (m_row - grid.ODL.TopIndex()) * h;
        const QPoint topLeft = surface->mapToGlobal(QPoint(int(x), int(y)));
        return QRect(topLeft, QSize(int(w), int(h)));
    }
    QAccessible::Role role() const override
    {
        return m_row == -1 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // Headers are neither selectable nor focusable; pressing is their one action.
        if (m_row == -1)
            return s;
        const cOwnerDrawnList& list = m_binding->Grid().ODL;
        s.selectable = true;
        s.focusable = true;
        // The list selects whole rows, so each cell of the selected row reports itself selected,
        // and focused too while the frame has the focus. focusChild() names a single cell.
        s.selected = m_row == list.ListIndex();
        s.focused = s.selected && m_binding->Frame()->hasFocus();
        const int32_t visible = list.GetVisibleItems();
        // With row 10 on top and 5 visible items, rows 10 to 14 are on screen and 15 is not.
        s.offscreen = m_row < list.TopIndex() || m_row >= list.TopIndex() + visible;
        s.invisible = s.offscreen;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: each base sits at its own offset in the object, and a plain "this"
        // returned as void* would be read as the wrong one.
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // The cell's place in its table.
    bool isSelected() const override { return state().selected; }
    // Defined after GridTable, whose Cell() it calls.
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_col - 1; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // What a mouse does there: a press on a cell selects its row and acts
    // as a click on it (on the running mark: start or stop); a press on a
    // header sorts by its column.
    QStringList actionNames() const override
    {
        if (m_row == -1)
            return {pressAction()};
        return {pressAction(), setFocusAction()};
    }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        // Copied out because the queued calls run later, when DropCells may already have deleted
        // this cell; they must not capture "this". The binding is also their context object, so Qt
        // discards a pending call if the binding is destroyed first.
        cGridAccessibility* binding = m_binding;
        const int32_t row = m_row, col = m_col;
        // Later, from the event loop: the reader's call must return before
        // the action may open a dialog.
        if (row == -1 && name == pressAction()) {
            QMetaObject::invokeMethod(
                binding, [binding, col] { emit binding->HeaderActivated(col); },
                Qt::QueuedConnection);
        } else if (row != -1 && (name == pressAction() || name == setFocusAction())) {
            // Both actions select the row and move the focus; only a press goes on to emit
            // CellClic.
            const bool click = name == pressAction();
            QMetaObject::invokeMethod(
                binding,
                [binding, row, col, click] {
                    // Checked again at run time: between the request and this call the grid may
                    // have gone or the row been removed.
                    if (!binding->Alive())
                        return;
                    cOwnerDrawnGrid& grid = binding->Grid();
                    if (row >= grid.ODL.ListCount())
                        return;
                    // The selection and focus come before the click, so whoever handles CellClic
                    // already finds this row current.
                    grid.ODL.setListIndex(row);
                    grid.ODL.MakeVisible(row);
                    if (binding->Frame())
                        binding->Frame()->setFocus(Qt::OtherFocusReason);
                    if (click)
                        emit grid.CellClic(col, row);
                },
                Qt::QueuedConnection);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The binding while it and what it shows still live: a window being torn
    // down may be asked about after its grid is gone.
    cGridAccessibility* Live() const
    {
        return m_binding && m_binding->Alive() ? m_binding.data() : nullptr;
    }

    // A cell can outlive the binding; the pointer then reads null and the cell reports itself
    // invalid.
    QPointer<cGridAccessibility> m_binding;
    int32_t m_row;
    int32_t m_col;
};

// The frame as a table. Its children are the column headers, then the cells
// row by row; the surfaces inside the frame are not shown, they are the table.
class GridTable final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    GridTable(QWidget* frame, cGridAccessibility* binding)
        : QAccessibleWidget(frame, QAccessible::Table), m_binding(binding)
    {}
    // The cells are registered with Qt one by one, so they would not go away with the table by
    // themselves.
    ~GridTable() override { DropCells(); }

    bool isValid() const override { return QAccessibleWidget::isValid() && Live(); }

    int Columns() const { return Live() ? m_binding->Columns() : 0; }
    int Rows() const { return Live() ? m_binding->Grid().ODL.ListCount() : 0; }

    // The extra row is the headers: 3 columns and 4 rows make 15 children.
    int childCount() const override { return Columns() * (Rows() + 1); }
    QAccessibleInterface* child(int index) const override
    {
        const int c = Columns();
        if (c == 0 || index < 0 || index >= childCount())
            return nullptr;
        // The reverse of the index Cell() computes. With 3 columns, child 7 is row 7 / 3 - 1 = 1,
        // column 7 % 3 + 1 = 2; children 0 to 2 give row -1, the headers.
        return Cell(index / c - 1, index % c + 1);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        // Searches only the cells handed out so far; the key of the match is its child index. An
        // interface that did not come from Cell() gives -1.
        const auto it = std::find_if(m_cells.cbegin(), m_cells.cend(), [child](QAccessible::Id id) {
            return QAccessible::accessibleInterface(id) == child;
        });
        return it == m_cells.cend() ? -1 : it.key();
    }
    QAccessibleInterface* childAt(int x, int y) const override { return ChildAtPoint(*this, x, y); }
    QAccessibleInterface* focusChild() const override
    {
        if (!Live() || !widget()->hasFocus())
            return nullptr;
        const int32_t row = m_binding->Grid().ODL.ListIndex();
        // One cell speaks for the whole row. OnSelection picks its column by the same rule, so the
        // focus it announces and the focus found here agree.
        return row == -1 ? nullptr : Cell(row, NameColumn());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Set whatever the widget itself reports, since the grid's keys arrive through this frame.
        s.focusable = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= Rows() || column < 0 || column >= Columns())
            return nullptr;
        // The row passes unchanged and the column moves from 0-based to 1-based. Row -1 was
        // refused above, so headers are reached through child() or columnHeaderCells().
        return Cell(row, column + 1);
    }
    int selectedCellCount() const override { return selectedRowCount() * Columns(); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (int row : selectedRows()) {
            for (int c = 1; c <= Columns(); ++c)
                cells << Cell(row, c);
        }
        return cells;
    }
    QString columnDescription(int column) const override
    {
        return Live() ? m_binding->ColumnName(column + 1) : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return Columns(); }
    int rowCount() const override { return Rows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        const int32_t row = Live() ? m_binding->Grid().ODL.ListIndex() : -1;
        // The list has one current row at most, so this holds zero or one entry, and
        // selectedCellCount() is 0 or one row's worth.
        return row == -1 ? QList<int>{} : QList<int>{row};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return row != -1 && selectedRows().contains(row); }
    bool selectRow(int row) override
    {
        if (!Live() || row < 0 || row >= Rows())
            return false;
        // Done at once, not queued as in doAction, because the reader expects the result in the
        // return value. The focus stays where it is.
        m_binding->Grid().ODL.setListIndex(row);
        m_binding->Grid().ODL.MakeVisible(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; } // one timer is always the selected one
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(); }
    // Rows came or went: a cell's place may now be another row's.
    void DropCells()
    {
        // This deletes the GridCell objects, so a pointer got from Cell() earlier must not be used
        // afterwards.
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // Gives the one interface for a place, made on first request. The row (-1 for headers) and
    // column are not checked here, and the binding must be live: without it Columns() is 0 and
    // different rows would share a key.
    QAccessibleInterface* Cell(int32_t row, int32_t col) const
    {
        const int index = (row + 1) * Columns() + (col - 1);
        if (const auto it = m_cells.constFind(index); it != m_cells.cend()) {
            // Looked up by id, not kept as a pointer: if Qt has dropped the interface in the
            // meantime, a new one takes its place under the same key.
            if (QAccessibleInterface* cell = QAccessible::accessibleInterface(*it))
                return cell;
        }
        auto* cell = new GridCell(m_binding, row, col);
        // Registering hands the cell to Qt's cache, which owns it until DropCells deletes it by
        // id.
        m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

private:
    // Column 2, or column 1 in a grid that has no second one.
    int32_t NameColumn() const { return std::min(2, Columns()); }

    // The binding while it and what it shows still live: a window being torn
    // down may be asked about after its grid is gone.
    cGridAccessibility* Live() const
    {
        return m_binding && m_binding->Alive() ? m_binding.data() : nullptr;
    }

    QPointer<cGridAccessibility> m_binding;
    // Child index to interface id. Mutable because const queries fill it on demand.
    mutable QHash<int, QAccessible::Id> m_cells;
};

QList<QAccessibleInterface*> GridCell::columnHeaderCells() const
{
    if (!isValid() || m_row == -1)
        return {};
    auto* table = static_cast<GridTable*>(parent());
    return {table->Cell(-1, m_col)};
}

// Qt may ask this about an object of any kind; nullptr for one without a binding leaves it to Qt's
// other factories. Qt owns the table returned.
QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    cGridAccessibility* binding = cGridAccessibility::For(object);
    return widget && binding ? new GridTable(widget, binding) : nullptr;
}

GridTable* TableOf(QWidget* frame)
{
    // Only a table of ours: an interface made before the binding existed
    // would be a plain widget's.
    return frame ? dynamic_cast<GridTable*>(QAccessible::queryAccessibleInterface(frame)) : nullptr;
}

} // namespace

cGridAccessibility::cGridAccessibility(cOwnerDrawnGrid& grid, QWidget* frame, int32_t columns,
                                       QObject* parent)
    : QObject(parent), m_grid(grid), m_gridAlive(&grid), m_frame(frame), m_key(frame),
      m_columns(columns), m_columnNames(size_t(columns) + 1)
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
    // The owner's own refreshes (a running time, thousands of rows a wake)
    // are followed only while a reader listens.
    grid.ODL.setRefreshWatched(AccessibilityListening());
    WatchAccessibilityListening(this, [this](bool listening) {
        if (!m_gridAlive)
            return;
        m_grid.ODL.setRefreshWatched(listening);
        // What the rows read as now, so the first change a new listener
        // meets is told, not just taken as the starting point.
        if (listening && !m_tracking)
            Track();
        else if (!listening)
            m_tracking = false;
    });
    Bindings().insert(m_key, this);
    // Qt may have described the frame already, before it was a table.
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(frame);
        old && !dynamic_cast<GridTable*>(old))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));

    frame->installEventFilter(this);
    connect(&grid.ODL, &cOwnerDrawnList::Click, this, &cGridAccessibility::OnSelection);
    connect(&grid.ODL, &cOwnerDrawnList::ItemChanged, this, &cGridAccessibility::OnItemChanged);
    connect(&grid.ODL, &cOwnerDrawnList::ItemRefreshed, this, &cGridAccessibility::OnItemRefreshed);
    m_liveTimer = new QTimer(this);
    m_liveTimer->setSingleShot(true);
    connect(m_liveTimer, &QTimer::timeout, this, &cGridAccessibility::TellLive);
    connect(&grid.ODL, &cOwnerDrawnList::CountChanged, this, &cGridAccessibility::OnCountChanged);
    connect(&grid.ODL, &cOwnerDrawnList::UpdateScrollBar, this, &cGridAccessibility::OnViewMoved);
}

cGridAccessibility::~cGridAccessibility()
{
    if (m_gridAlive)
        m_grid.ODL.setRefreshWatched(false);
    // By m_key, since m_frame reads null once the widget is gone. An entry left behind would give
    // a later widget at the same address a dead binding. Removed before TableOf, whose query then
    // cannot make a new table for this binding.
    Bindings().remove(m_key);
    if (m_frame) {
        if (QAccessibleInterface* table = TableOf(m_frame))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(table));
    }
}

cGridAccessibility* cGridAccessibility::For(const QObject* frame)
{
    return Bindings().value(frame, nullptr);
}

void cGridAccessibility::setSortedColumn(int32_t Col, bool descending)
{
    m_sortedColumn = Col >= 1 && Col <= m_columns ? Col : 0;
    m_sortedDescending = descending;
}

void cGridAccessibility::setColumnName(int32_t Col, const QString& name)
{
    if (Col >= 1 && Col <= m_columns)
        m_columnNames[size_t(Col)] = name;
}

QString cGridAccessibility::ColumnName(int32_t Col) const
{
    if (!Alive() || Col < 1 || Col > m_columns)
        return {};
    const QString& name = m_columnNames[size_t(Col)];
    // A name set by the owner wins over the caption; setting an empty one brings the caption back.
    return name.isEmpty() ? m_grid.FB.Panel(Col).Caption : name;
}

QString cGridAccessibility::CellText(int32_t Col, int32_t Row) const
{
    if (!Alive())
        return {};
    const QString item = m_grid.Cell(Col, Row);
    // The change tracking compares these final texts, so a picture cell is told when its meaning
    // changes, and not when only the raw item does.
    return m_cellText ? m_cellText(Col, Row, item) : item;
}

// Takes every cell's present text as already known, telling nothing, and forgets when the live
// column was last told.
void cGridAccessibility::Track()
{
    const int32_t n = m_grid.ODL.ListCount();
    m_seen.assign(size_t(n), RowSeen{});
    for (int32_t r = 0; r < n; ++r) {
        m_seen[size_t(r)].Cells.resize(size_t(m_columns) + 1);
        for (int32_t c = 1; c <= m_columns; ++c)
            m_seen[size_t(r)].Cells[size_t(c)] = CellText(c, r);
    }
    m_tracking = true;
}

namespace {

// The cell that stands for the selected row: its name.
QAccessibleInterface* SelectedCell(cGridAccessibility& binding)
{
    GridTable* table = TableOf(binding.Frame());
    const int32_t row = binding.Grid().ODL.ListIndex();
    if (!table || row < 0 || row >= binding.Grid().ODL.ListCount())
        return nullptr;
    return table->Cell(row, std::min(2, binding.Columns()));
}

} // namespace

bool cGridAccessibility::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame && event->type() == QEvent::FocusIn && AccessibilityListening())
        QMetaObject::invokeMethod(this, &cGridAccessibility::TellFocusedCell, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void cGridAccessibility::TellFocusedCell()
{
    if (!AccessibilityListening() || !Alive() || !m_frame->hasFocus())
        return;
    if (QAccessibleInterface* cell = SelectedCell(*this)) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        TellAccessibility(focus);
    }
}

void cGridAccessibility::OnSelection()
{
    if (!AccessibilityListening() || !Alive())
        return;
    QAccessibleInterface* cell = SelectedCell(*this);
    if (!cell)
        return;
    QAccessibleEvent selection(cell, QAccessible::Selection);
    TellAccessibility(selection);
    if (m_frame->hasFocus()) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        TellAccessibility(focus);
    }
}

void cGridAccessibility::Say(const QString& text)
{
    if (text.isEmpty() || !AccessibilityListening() || !Alive() || !m_frame->hasFocus() ||
        !m_frame->isActiveWindow())
        return;
    SayNow(SelectedCell(*this), text);
}

void cGridAccessibility::OnItemChanged(int32_t Row)
{
    if (!AccessibilityListening() || !m_frame) {
        m_tracking = false;
        return;
    }
    if (!m_tracking || size_t(Row) >= m_seen.size()) {
        Track();
        return;
    }
    TellChanged(Row, false);
}

// The owner's own refresh rewrites a running time: a row nobody can see
// costs nothing, not even a look at its text.
void cGridAccessibility::OnItemRefreshed(int32_t Row)
{
    if (m_tracking && size_t(Row) < m_seen.size() && !Watched(Row))
        return;
    OnItemChanged(Row);
}

bool cGridAccessibility::Watched(int32_t Row) const
{
    const cOwnerDrawnList& list = m_grid.ODL;
    const int32_t top = list.TopIndex();
    return Row == list.ListIndex() || (Row >= top && Row < top + list.GetVisibleItems());
}

// Tells each cell of the row whose text changed. A change of the live column
// alone waits for the next telling of live changes (liveToo: it is that).
void cGridAccessibility::TellChanged(int32_t Row, bool liveToo)
{
    // A row out of view is told when it comes into view (OnViewMoved): ten
    // thousand timers started at once are not ten thousand events.
    if (!Watched(Row))
        return;
    GridTable* table = TableOf(m_frame);
    RowSeen& seen = m_seen[size_t(Row)];
    QList<int32_t> changed;
    for (int32_t c = 1; c <= m_columns; ++c) {
        if (CellText(c, Row) != seen.Cells[size_t(c)])
            changed << c;
    }
    if (changed.isEmpty() || !table)
        return;
    if (!liveToo && changed == QList<int32_t>{m_liveColumn}) {
        NoteLive(Row);
        return;
    }
    for (int32_t c : changed) {
        seen.Cells[size_t(c)] = CellText(c, Row);
        QAccessibleEvent event(table->Cell(Row, c), QAccessible::NameChanged);
        TellAccessibility(event);
    }
}

void cGridAccessibility::OnViewMoved()
{
    // Rows added or removed are told as such, once the count is told.
    if (!AccessibilityListening() || !m_frame || !m_tracking ||
        m_seen.size() != size_t(m_grid.ODL.ListCount()))
        return;
    const cOwnerDrawnList& list = m_grid.ODL;
    const int32_t end = std::min(list.TopIndex() + list.GetVisibleItems(), list.ListCount());
    for (int32_t row = std::max(0, list.TopIndex()); row < end; ++row) {
        if (size_t(row) < m_seen.size())
            TellChanged(row, true);
    }
}

void cGridAccessibility::NoteLive(int32_t Row)
{
    if (std::find(m_liveWaiting.cbegin(), m_liveWaiting.cend(), Row) == m_liveWaiting.cend())
        m_liveWaiting.push_back(Row);
    // Told together once the wake that changed them is over: a second after
    // the last telling, or at once when that was longer ago.
    const uint32_t since = uint32_t(GetTickCount() - m_liveTold);
    const int wait = !m_liveToldOnce || since >= kLiveIntervalMs ? 0 : int(kLiveIntervalMs - since);
    if (!m_liveTimer->isActive() || m_liveTimer->remainingTime() > wait)
        m_liveTimer->start(wait);
}

void cGridAccessibility::TellLive()
{
    m_liveTold = GetTickCount();
    m_liveToldOnce = true;
    std::vector<int32_t> rows;
    rows.swap(m_liveWaiting);
    if (!AccessibilityListening() || !m_frame || !m_tracking)
        return;
    for (int32_t row : rows) {
        if (size_t(row) < m_seen.size() && Watched(row))
            TellChanged(row, true);
    }
}

void cGridAccessibility::OnCountChanged()
{
    m_sortedColumn = 0; // a row added stands at the end, sorted or not
    if (!AccessibilityListening() || !m_frame) {
        m_tracking = false;
        return;
    }
    Track();
    m_liveWaiting.clear(); // the rows are numbered anew
    if (GridTable* table = TableOf(m_frame)) {
        table->DropCells();
        QAccessibleTableModelChangeEvent event(table, QAccessibleTableModelChangeEvent::ModelReset);
        TellAccessibility(event);
    }
}
