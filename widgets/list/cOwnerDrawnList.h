// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <vector>

class PictureBox;

// A list of text items, each with a 32-bit item data, shown on a drawing
// surface it does not own. It never draws: it raises PaintRow once per row
// slot and the owner draws the row. Coordinates are the surface's pixels.
class cOwnerDrawnList : public QObject {
    Q_OBJECT
public:
    explicit cOwnerDrawnList(QObject* parent = nullptr);

    // While false, Paint and PaintItem do nothing and added items leave the
    // scroll bar alone (an owner batching changes); turned on again, the
    // scroll bar learns the new extent once.
    bool Updatable() const { return m_updatable; }
    void setUpdatable(bool on);

    void AddItem(const QString& Item, int32_t Pos = -1, int32_t ItemData = 0);
    void AddItem(QString&& Item, int32_t Pos = -1, int32_t ItemData = 0);
    // Room for Count items in all, so an owner adding many at once (a document
    // being loaded) grows the list once instead of every few rows.
    void Reserve(int32_t Count);
    void Clear();
    QString CutText(PictureBox* Output, const QString& Text, double MaxWidth, bool AddDots) const;
    void FixHeight();
    int32_t GetScrollMax() const;
    int32_t GetVisibleItems() const;
    void MakeVisible(int32_t Index = -1);
    void MouseDown(double x, double y);
    PictureBox* Output() const { return m_output; }
    void setOutput(PictureBox* NewValue);
    void Paint();
    void PaintItem(int32_t Index);
    void RemoveItem(int32_t Index);
    // Puts the items in a new order at once: the item at Order[i] becomes item
    // i, its text and item data with it; the selection follows its item. Order
    // must hold every index once. Paints once and raises CountChanged (the
    // whole list is new to an observer); true when any item moved.
    bool Permute(const std::vector<int32_t>& Order);
    void Resize();
    int16_t Columns() const { return m_columns; }
    void setColumns(int16_t NewValue);
    int32_t ItemData(int32_t Index) const;
    void setItemData(int32_t Index, int32_t NewValue);
    double ItemHeight() const { return m_itemHeight; }
    void setItemHeight(double NewValue);
    QString List(int32_t Index) const;
    void setList(int32_t Index, const QString& NewValue);
    int32_t ListCount() const { return m_count; }
    int32_t ListIndex() const { return m_listIndex; }
    void setListIndex(int32_t NewValue);
    int32_t NewIndex() const { return m_newIndex; }
    int32_t TopIndex() const { return m_topIndex; }
    void setTopIndex(int32_t NewValue);
    int32_t Where(double x, double y, bool CheckBoundaries) const;

    // The item's text without a copy, for readers that only look.
    QStringView ListView(int32_t Index) const;
    // Called with an item's index before its text is read (List, ListView, and
    // so every paint of it): an owner whose texts change with time need not
    // rewrite those nobody sees, and brings one up to date here instead.
    using Refresher = std::function<void(int32_t Index)>;
    void setRefresher(Refresher refresher) { m_refresher = std::move(refresher); }
    // Whether the item stands where a paint of the list draws it: on a shown
    // surface, between the first row in view and the last, the one cut by the
    // bottom edge included.
    bool InView(int32_t Index) const;
    // Replaces Length characters of an item from Start by Text, in place when
    // the lengths match, and repaints the row when it changed (unless the
    // owner repaints what changed itself: Repaint false). Raises ItemChanged
    // only when Announce is set: an owner refreshing its own rows needs no
    // word of it. True when the text changed.
    bool ReplaceText(int32_t Index, qsizetype Start, qsizetype Length, QStringView Text,
                     bool Announce, bool Repaint = true);
    // Where PaintItem would draw the item (the PaintRow arguments); false when
    // it would draw nothing (out of view, not painting).
    bool ItemBox(int32_t Index, double& X0, double& XF, double& Y0) const;
    // Counts every change of which item stands where (items added, removed,
    // cleared, item data changed), so an owner that keeps row numbers knows
    // when they are stale.
    uint64_t Generation() const { return m_generation; }
    // Whether ItemRefreshed is raised. Off until an observer asks for it: a
    // wake rewrites thousands of rows, and a signal per row that nobody
    // follows costs as much as the rewrite.
    bool RefreshWatched() const { return m_refreshWatched; }
    void setRefreshWatched(bool on) { m_refreshWatched = on; }

signals:
    void Click();
    void PaintRow(PictureBox* Output, double X0, double XF, double Y0, int32_t Index,
                  bool Selected);
    void UpdateScrollBar(int32_t ScrollMax);
    // For observers of the contents (the accessibility layer): one item's
    // text changed; items were added, removed or put in a new order.
    void ItemChanged(int32_t Index);
    void CountChanged();
    // An item's text was rewritten by its owner's own refresh (an unannounced
    // ReplaceText), for observers that follow every text; raised only while
    // RefreshWatched, and only for the items in view and the selected one
    // (an observer reads the others when they come into view).
    void ItemRefreshed(int32_t Index);
    // Other items may be in view now (scrolled, resized, more columns, taller
    // rows).
    void ViewChanged();

private:
    bool ValidIndex(int32_t Index) const;
    void Insert(QString&& Item, int32_t Pos, int32_t ItemData);
    bool CanPaint() const;
    double InnerWidth() const;
    double InnerHeight() const;
    // Whole rows in one column: rounded inner height over rounded row height.
    int32_t RowsPerColumn() const;
    // Rows of one column in view, the one cut by the bottom edge included;
    // kept until the surface's size or the row height changes.
    int32_t RowsInView() const;

    void Refresh(int32_t Index) const;

    Refresher m_refresher;
    bool m_updatable = true;
    bool m_scrollBarStale = false;
    bool m_refreshWatched = false;
    uint64_t m_generation = 0;
    PictureBox* m_output = nullptr;
    QMetaObject::Connection m_outputResized;
    mutable int32_t m_rowsInView = -1;
    int32_t m_count = 0;
    std::vector<int32_t> m_itemData;
    std::vector<QString> m_texts;
    int32_t m_capacity = 100;
    int16_t m_columns = 1;
    double m_itemHeight = 16;
    int32_t m_listIndex = -1;
    int32_t m_newIndex = -1;
    int32_t m_topIndex = 0;
};
