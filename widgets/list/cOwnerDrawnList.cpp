// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/list/cOwnerDrawnList.h"

#include "platform/PictureBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// "Rounded": to nearest, halves to even.
int32_t Rounded(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

// One pixel in the surface's units; every surface here measures in pixels.
constexpr double kPixel = 1;

} // namespace

cOwnerDrawnList::cOwnerDrawnList(QObject* parent) : QObject(parent)
{
    m_itemData.resize(size_t(m_capacity) + 1);
    m_texts.resize(size_t(m_capacity) + 1);
}

bool cOwnerDrawnList::ValidIndex(int32_t Index) const
{
    return Index >= 0 && Index < m_count;
}

double cOwnerDrawnList::InnerWidth() const
{
    return m_output ? m_output->ScaleWidth() : 0;
}

double cOwnerDrawnList::InnerHeight() const
{
    return m_output ? m_output->ScaleHeight() : 0;
}

bool cOwnerDrawnList::CanPaint() const
{
    return m_output && m_output->Visible() && m_updatable;
}

void cOwnerDrawnList::AddItem(const QString& Item, int32_t Pos, int32_t ItemData)
{
    Insert(QString(Item), Pos, ItemData);
}

void cOwnerDrawnList::AddItem(QString&& Item, int32_t Pos, int32_t ItemData)
{
    Insert(std::move(Item), Pos, ItemData);
}

void cOwnerDrawnList::Reserve(int32_t Count)
{
    if (Count <= m_capacity)
        return;
    m_capacity = Count;
    m_itemData.resize(size_t(m_capacity) + 1);
    m_texts.resize(size_t(m_capacity) + 1);
}

void cOwnerDrawnList::Insert(QString&& Item, int32_t Pos, int32_t ItemData)
{
    if (Pos == -1)
        Pos = m_count;
    if (Pos < 0 || Pos > m_count)
        return;
    if (m_count == m_capacity) {
        m_capacity += 50;
        m_itemData.resize(size_t(m_capacity) + 1);
        m_texts.resize(size_t(m_capacity) + 1);
    }
    for (int32_t i = m_count; i > Pos; --i) {
        m_texts[size_t(i)] = std::move(m_texts[size_t(i) - 1]);
        m_itemData[size_t(i)] = m_itemData[size_t(i) - 1];
    }
    m_texts[size_t(Pos)] = std::move(Item);
    m_itemData[size_t(Pos)] = ItemData;
    m_newIndex = Pos;
    ++m_count;
    ++m_generation;
    // Loading a large document adds its rows with updates off: a scroll-bar
    // update per row would cost more than the rows themselves.
    if (!m_updatable) {
        m_scrollBarStale = true;
        return;
    }
    Paint();
    emit UpdateScrollBar(GetScrollMax());
    emit CountChanged();
}

void cOwnerDrawnList::setUpdatable(bool on)
{
    m_updatable = on;
    if (on && std::exchange(m_scrollBarStale, false)) {
        emit UpdateScrollBar(GetScrollMax());
        emit CountChanged();
    }
}

void cOwnerDrawnList::Clear()
{
    // The texts go with the items: a cleared list of a million rows would
    // otherwise keep them all until rows are added over them.
    for (int32_t i = 0; i < m_count; ++i)
        m_texts[size_t(i)] = QString();
    m_count = 0;
    m_listIndex = -1;
    m_newIndex = -1;
    m_topIndex = 0;
    ++m_generation;
    m_scrollBarStale = false;
    Paint();
    emit Click();
    emit UpdateScrollBar(0);
    emit CountChanged();
}

void cOwnerDrawnList::RemoveItem(int32_t Index)
{
    if (!ValidIndex(Index))
        return;
    if (Index == m_listIndex)
        m_listIndex = -1;
    else if (Index < m_listIndex)
        --m_listIndex;
    for (int32_t i = Index; i < m_count - 1; ++i) {
        m_texts[size_t(i)] = std::move(m_texts[size_t(i) + 1]);
        m_itemData[size_t(i)] = m_itemData[size_t(i) + 1];
    }
    --m_count;
    ++m_generation;
    m_texts[size_t(m_count)].clear();
    // A first row left beyond the last useful one would hide rows above it
    // with no scroll bar to reach them once everything fits.
    m_topIndex = std::min(m_topIndex, GetScrollMax());
    Paint();
    emit UpdateScrollBar(GetScrollMax());
    emit CountChanged();
}

bool cOwnerDrawnList::Permute(const std::vector<int32_t>& Order)
{
    if (Order.size() != size_t(m_count))
        return false;
    bool moved = false;
    for (int32_t i = 0; i < m_count && !moved; ++i)
        moved = Order[size_t(i)] != i;
    if (!moved)
        return false;
    std::vector<QString> texts(static_cast<size_t>(m_count));
    std::vector<int32_t> data(static_cast<size_t>(m_count));
    int32_t selected = -1;
    for (int32_t i = 0; i < m_count; ++i) {
        const int32_t from = Order[size_t(i)];
        texts[size_t(i)] = std::move(m_texts[size_t(from)]);
        data[size_t(i)] = m_itemData[size_t(from)];
        if (from == m_listIndex)
            selected = i;
    }
    std::move(texts.begin(), texts.end(), m_texts.begin());
    std::copy(data.begin(), data.end(), m_itemData.begin());
    m_listIndex = selected;
    ++m_generation;
    Paint();
    emit CountChanged();
    return true;
}

QString cOwnerDrawnList::CutText(PictureBox* Output, const QString& Text, double MaxWidth,
                                 bool AddDots) const
{
    if (!Output)
        Output = m_output;
    if (!Output || Output->TextWidth(Text) <= MaxWidth)
        return Text;
    static const QString dots = QStringLiteral("...");
    const double d = AddDots ? Output->TextWidth(dots) : 0;
    int32_t lo = 0;
    int32_t hi = int32_t(Text.size());
    do {
        const int32_t mid = Rounded((lo + hi) / 2.0);
        if (Output->TextWidth(Text.left(mid)) + d > MaxWidth)
            hi = mid;
        else
            lo = mid;
    } while (lo < hi - 1);
    if (AddDots)
        return Text.left(lo) + dots;
    // Cut before the last space of the kept part, so no word is split; a
    // text without one is cut hard.
    int32_t i = lo;
    while (i >= 1 && Text.at(i) != u' ')
        --i;
    if (i == 0)
        i = lo;
    return Text.left(i);
}

void cOwnerDrawnList::FixHeight()
{
    if (!m_output)
        return;
    const double n = std::floor(InnerHeight() / m_itemHeight + 0.5);
    const double border = m_output->height() - InnerHeight();
    m_output->resize(m_output->width(), Rounded(n * m_itemHeight + border));
}

int32_t cOwnerDrawnList::RowsPerColumn() const
{
    return Rounded(InnerHeight()) / std::max(1, Rounded(m_itemHeight));
}

int32_t cOwnerDrawnList::GetVisibleItems() const
{
    return RowsPerColumn();
}

int32_t cOwnerDrawnList::GetScrollMax() const
{
    return std::max(0, m_count - GetVisibleItems());
}

void cOwnerDrawnList::MakeVisible(int32_t Index)
{
    if (Index == -1)
        Index = m_listIndex;
    if (!m_output || Index == -1)
        return;
    const int32_t visible = GetVisibleItems();
    int32_t top = m_topIndex;
    if (Index < m_topIndex)
        top = Index;
    else if (Index > m_topIndex + visible - 1)
        top = Index - visible + 1;
    setTopIndex(top);
}

void cOwnerDrawnList::MouseDown(double x, double y)
{
    const int32_t i = Where(x, y, true);
    if (i != -1)
        setListIndex(i);
}

void cOwnerDrawnList::setOutput(PictureBox* NewValue)
{
    if (!m_output && NewValue) {
        const double t = NewValue->TextHeight(QStringLiteral(" ")) + 4 * kPixel;
        if (t > m_itemHeight)
            m_itemHeight = std::floor(t + 0.5);
    }
    if (m_output != NewValue) {
        QObject::disconnect(m_outputResized);
        if (NewValue)
            m_outputResized = connect(NewValue, &PictureBox::Resize, this, [this] {
                m_rowsInView = -1;
                emit ViewChanged();
            });
    }
    m_output = NewValue;
    m_rowsInView = -1;
}

void cOwnerDrawnList::Paint()
{
    if (!CanPaint())
        return;
    // Every change of the surface's size is followed by a whole paint: the
    // rows a single item's paint takes as in view are counted again here.
    m_rowsInView = -1;
    const PictureBox::Batch lote(*m_output);
    const double w = InnerWidth() / m_columns;
    int32_t i = m_topIndex;
    int32_t c = 0;
    double y = 0;
    const auto next = [&] {
        y += m_itemHeight;
        if (y >= InnerHeight()) {
            y = 0;
            ++c;
        }
    };
    while (i < m_count && c < m_columns) {
        emit PaintRow(m_output, c * w, (c + 1) * w - kPixel, y, i, i == m_listIndex);
        ++i;
        next();
    }
    while (c < m_columns) {
        emit PaintRow(m_output, c * w, (c + 1) * w - kPixel, y, -1, false);
        next();
    }
}

int32_t cOwnerDrawnList::RowsInView() const
{
    if (m_rowsInView < 0) {
        const double inner = InnerHeight();
        int32_t rows = RowsPerColumn();
        if (rows * m_itemHeight != inner)
            ++rows; // the last row, cut by the bottom edge, is in view too
        m_rowsInView = rows;
    }
    return m_rowsInView;
}

void cOwnerDrawnList::PaintItem(int32_t Index)
{
    double X0 = 0, XF = 0, Y0 = 0;
    if (ItemBox(Index, X0, XF, Y0))
        emit PaintRow(m_output, X0, XF, Y0, Index, Index == m_listIndex);
}

bool cOwnerDrawnList::ItemBox(int32_t Index, double& X0, double& XF, double& Y0) const
{
    // Rows above the view or past the end are refused before any geometry is
    // asked for, and the geometry is counted once per size of the surface: a
    // wake writes thousands of rows out of view.
    if (Index < m_topIndex || Index >= m_count || !CanPaint())
        return false;
    const int32_t rows = RowsInView();
    if (rows <= 0)
        return false;
    const int32_t k = Index - m_topIndex;
    const int32_t c = k / rows;
    const int32_t r = k - c * rows;
    if (c >= m_columns)
        return false;
    const double w = InnerWidth() / m_columns;
    X0 = c * w;
    XF = (c + 1) * w - kPixel;
    Y0 = r * m_itemHeight;
    return true;
}

void cOwnerDrawnList::Resize()
{
    if (GetScrollMax() == 0)
        setTopIndex(0);
    emit UpdateScrollBar(GetScrollMax());
}

void cOwnerDrawnList::setColumns(int16_t NewValue)
{
    NewValue = std::max<int16_t>(NewValue, 1);
    if (NewValue == m_columns)
        return;
    m_columns = NewValue;
    Paint();
    emit ViewChanged();
}

int32_t cOwnerDrawnList::ItemData(int32_t Index) const
{
    return ValidIndex(Index) ? m_itemData[size_t(Index)] : 0;
}

void cOwnerDrawnList::setItemData(int32_t Index, int32_t NewValue)
{
    if (ValidIndex(Index) && m_itemData[size_t(Index)] != NewValue) {
        m_itemData[size_t(Index)] = NewValue;
        ++m_generation;
    }
}

void cOwnerDrawnList::setItemHeight(double NewValue)
{
    // Below one unit the row arithmetic would divide by zero.
    if (!(NewValue >= 1))
        NewValue = 1;
    if (NewValue == m_itemHeight)
        return;
    m_itemHeight = NewValue;
    m_rowsInView = -1;
    Paint();
    emit UpdateScrollBar(GetScrollMax());
    emit ViewChanged();
}

void cOwnerDrawnList::Refresh(int32_t Index) const
{
    if (m_refresher && ValidIndex(Index))
        m_refresher(Index);
}

bool cOwnerDrawnList::InView(int32_t Index) const
{
    if (Index < m_topIndex || Index >= m_count || !m_output || !m_output->Visible())
        return false;
    return int64_t(Index) - m_topIndex < int64_t(RowsInView()) * m_columns;
}

QString cOwnerDrawnList::List(int32_t Index) const
{
    Refresh(Index);
    return ValidIndex(Index) ? m_texts[size_t(Index)] : QString();
}

void cOwnerDrawnList::setList(int32_t Index, const QString& NewValue)
{
    if (!ValidIndex(Index) || m_texts[size_t(Index)] == NewValue)
        return;
    m_texts[size_t(Index)] = NewValue;
    PaintItem(Index);
    emit ItemChanged(Index);
}

QStringView cOwnerDrawnList::ListView(int32_t Index) const
{
    Refresh(Index);
    return ValidIndex(Index) ? QStringView(m_texts[size_t(Index)]) : QStringView();
}

bool cOwnerDrawnList::ReplaceText(int32_t Index, qsizetype Start, qsizetype Length,
                                  QStringView Text, bool Announce, bool Repaint)
{
    if (!ValidIndex(Index))
        return false;
    QString& item = m_texts[size_t(Index)];
    if (Start < 0 || Length < 0 || Start + Length > item.size())
        return false;
    if (Length == Text.size()) {
        // A running time keeps its length for hours: written over the old
        // characters, the row costs no allocation. Only the characters that
        // differ are stored (one or two a second); a library copy or compare
        // of a dozen characters in each of thousands of rows costs more than
        // the rest of the row's refresh on processors that mask short vector
        // stores.
        const QChar* old = item.constData() + Start;
        qsizetype k = 0;
        while (k < Length && old[k] == Text[k])
            ++k;
        if (k == Length)
            return false;
        QChar* out = item.data() + Start;
        for (; k < Length; ++k) {
            if (out[k] != Text[k])
                out[k] = Text[k];
        }
    } else {
        if (QStringView(item).sliced(Start, Length) == Text)
            return false;
        item.replace(Start, Length, Text.data(), Text.size());
    }
    if (Repaint)
        PaintItem(Index);
    if (Announce)
        emit ItemChanged(Index);
    else if (m_refreshWatched &&
             (Index == m_listIndex ||
              (Index >= m_topIndex && Index < m_topIndex + GetVisibleItems())))
        emit ItemRefreshed(Index);
    return true;
}

void cOwnerDrawnList::setListIndex(int32_t NewValue)
{
    if (NewValue == m_listIndex || NewValue < -1 || NewValue > m_count - 1)
        return;
    const int32_t old = m_listIndex;
    m_listIndex = NewValue;
    PaintItem(NewValue);
    PaintItem(old);
    emit Click();
}

void cOwnerDrawnList::setTopIndex(int32_t NewValue)
{
    const int32_t rows = RowsPerColumn();
    if (NewValue > m_count - rows)
        NewValue = m_count - rows;
    if (NewValue < 0)
        NewValue = 0;
    if (NewValue == m_topIndex)
        return;
    m_topIndex = NewValue;
    emit UpdateScrollBar(GetScrollMax());
    Paint();
    emit ViewChanged();
}

int32_t cOwnerDrawnList::Where(double x, double y, bool CheckBoundaries) const
{
    const double W = InnerWidth(), H = InnerHeight();
    if (CheckBoundaries && (x < 0 || x > W || y < 0 || y > H))
        return -1;
    const int32_t h = std::max(1, Rounded(m_itemHeight));
    const int32_t rows = Rounded(H - kPixel) / h + 1;
    const int32_t cw = Rounded(W / m_columns);
    // A point right of the last column (the right edge itself, or a drag past
    // it) belongs to the last column, not to one that is not shown.
    const int32_t c = cw > 0 ? std::clamp(Rounded(x) / cw, 0, m_columns - 1) : 0;
    int32_t i = c * rows + Rounded(y) / h + m_topIndex;
    if (y < 0)
        --i;
    return ValidIndex(i) ? i : -1;
}
