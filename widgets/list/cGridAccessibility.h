// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "widgets/list/cOwnerDrawnGrid.h"

// Shows a grid to screen readers as a table: a column header per column,
// one row per grid row, cells that read as text. Bound to the widget that
// takes the grid's keys (its frame); Qt asks for that widget's accessible
// interface through a factory that finds this binding.
//
// It tells the reader what changes: the selected row (selection and, with
// the focus in the grid, focus), each cell whose text changed in the rows
// in view and the selected one (a row coming into view has its changes told
// then), and rows added or removed. A column can be marked live (a running
// time): its changes alone are told all together at most once a second,
// which is all a listener can follow; ten thousand running rows cost no more
// than the few on screen.
class cGridAccessibility : public QObject {
    Q_OBJECT
public:
    // The text a cell reads as; by default the cell's own text. An owner
    // whose cell shows a picture names here what the picture means.
    using CellTextFn = std::function<QString(int32_t Col, int32_t Row, const QString& Item)>;

    cGridAccessibility(cOwnerDrawnGrid& grid, QWidget* frame, int32_t columns,
                       QObject* parent = nullptr);
    ~cGridAccessibility() override;

    void setCellText(CellTextFn fn) { m_cellText = std::move(fn); }
    // The name of a column whose header shows no caption.
    void setColumnName(int32_t Col, const QString& name);
    void setLiveColumn(int32_t Col) { m_liveColumn = Col; }
    // The column the rows were last sorted by, which its header tells a
    // reader («orden ascendente»); 0 once the rows are no longer so sorted
    // (moved by hand, one added).
    void setSortedColumn(int32_t Col, bool descending);
    int32_t SortedColumn() const { return m_sortedColumn; }
    bool SortedDescending() const { return m_sortedDescending; }
    static constexpr uint32_t kLiveIntervalMs = 1000;

    int32_t Columns() const { return m_columns; }
    QString ColumnName(int32_t Col) const;
    QString CellText(int32_t Col, int32_t Row) const;
    cOwnerDrawnGrid& Grid() const { return m_grid; }
    // The grid and its frame still live (the owner may be tearing them down).
    bool Alive() const { return m_gridAlive && m_frame; }
    QWidget* Frame() const { return m_frame; }

    // The binding of a widget, or nullptr.
    static cGridAccessibility* For(const QObject* frame);

    // Says text to the reader now, on behalf of the focused cell, while the
    // grid has the keyboard (a reader takes a cell's name change as
    // redundant and says nothing). Nothing while the keyboard is elsewhere:
    // coming back, the reader reads the row as it is then.
    void Say(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A reader asked to use a column's header (what a double-click on it does).
    void HeaderActivated(int32_t Col);

private:
    void OnSelection();
    // The selected row's cell as the focused child, once the frame has the
    // keyboard; Qt tells the frame's own focus first.
    void TellFocusedCell();
    void OnItemChanged(int32_t Row);
    void OnItemRefreshed(int32_t Row);
    // Rows come into view: what changed in them while out of it is told.
    void OnViewMoved();
    bool Watched(int32_t Row) const;
    void NoteLive(int32_t Row);
    void TellLive();
    void TellChanged(int32_t Row, bool liveToo);
    void OnCountChanged();
    void Track();

    cOwnerDrawnGrid& m_grid;
    QPointer<cOwnerDrawnGrid> m_gridAlive;
    QPointer<QWidget> m_frame;
    const QObject* m_key; // the widget it was bound to, gone or not
    int32_t m_columns;
    std::vector<QString> m_columnNames;
    CellTextFn m_cellText;
    int32_t m_liveColumn = 0;
    int32_t m_sortedColumn = 0;
    bool m_sortedDescending = false;
    // What each row's cells read as when last told.
    struct RowSeen {
        std::vector<QString> Cells;
    };
    std::vector<RowSeen> m_seen;
    bool m_tracking = false;
    // Rows whose live column changed since it was last told, and when that
    // was (tick count).
    std::vector<int32_t> m_liveWaiting;
    uint32_t m_liveTold = 0;
    bool m_liveToldOnce = false;
    QTimer* m_liveTimer = nullptr;
};
