// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/list/cOwnerDrawnGrid.h"

#include "core/CeldaFila.h"
#include "platform/PictureBox.h"
#include "platform/VScrollBar.h"

#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr QChar kTab = u'\t';

// One pixel in the surfaces' units; every surface here measures in pixels.
constexpr double kPx = 1;
constexpr double kPy = 1;

// Moves and sizes a widget unless the size is impossible (a frame narrower
// than the scroll bar, say): that step is skipped and the layout goes on.
void MoveIfPossible(QWidget* w, double left, double top, double width, double height)
{
    if (!w || !(width >= 0) || !(height >= 0))
        return;
    w->setGeometry(int(std::lround(left)), int(std::lround(top)), int(std::lround(width)),
                   int(std::lround(height)));
}

} // namespace

cOwnerDrawnGrid::cOwnerDrawnGrid(QObject* parent) : QObject(parent)
{
    connect(&ODL, &cOwnerDrawnList::PaintRow, this, &cOwnerDrawnGrid::ODL_PaintRow);
    connect(&ODL, &cOwnerDrawnList::UpdateScrollBar, this, &cOwnerDrawnGrid::ODL_UpdateScrollBar);
}

double cOwnerDrawnGrid::SnapToPixels(double v) const
{
    return std::floor(v / kPx + 0.5) * kPx;
}

void cOwnerDrawnGrid::Init(PictureBox* picFrame, PictureBox* picFlexBar, PictureBox* picList,
                           VScrollBar* scScroll)
{
    m_picFrame = picFrame;
    m_picFlexBar = picFlexBar;
    m_picList = picList;
    m_scScroll = scScroll;
    // The strip kept free for a hidden scroll bar then looks like the list.
    if (m_picFrame && m_picList)
        m_picFrame->setBackColor(m_picList->BackColor());
    if (m_picFlexBar) {
        m_picFlexBar->setBorderStyle(0);
        const double t = m_picFlexBar->TextHeight(QStringLiteral(" ")) + 3 * kPy;
        const double height = t > 16 * kPy ? SnapToPixels(t) : 16 * kPy;
        m_picFlexBar->resize(m_picFlexBar->width(), int(std::lround(height)));
        FB.Init(m_picFlexBar);
    }
    if (m_picList) {
        m_picList->setBorderStyle(0);
        m_picList->installEventFilter(this);
    }
    if (m_scScroll)
        m_scScroll->setVisibleBar(false);
    ODL.setOutput(m_picList);
    ResizeFrame();
}

void cOwnerDrawnGrid::AddColum(const QString& Caption, int16_t Align, double Width, int16_t ColType,
                               bool Autosize)
{
    if (FB.Panels() >= kMaxColumns)
        return;
    if (Autosize)
        FB.AddPanel(Caption, Width, 2, Align, 0, true);
    else
        FB.AddPanel(Caption, SnapToPixels(Width), 2, Align, 0, false);
    if (m_picFlexBar)
        FB.Resize(0);
    else if (m_picList)
        FB.Resize(m_picList->ScaleWidth());
    m_colTypes[size_t(FB.Panels())] = ColType;
    if (m_picList && m_picList->Visible())
        m_picList->Refresh();
}

void cOwnerDrawnGrid::AddLastColum()
{
    AddColum(QString(), 0, m_scScroll ? m_scScroll->width() : 0, 1, false);
}

void cOwnerDrawnGrid::AddRow(const QString& Item, int32_t Pos, int32_t ItemData)
{
    ODL.AddItem(Item, Pos, ItemData);
}

void cOwnerDrawnGrid::AddRow(QString&& Item, int32_t Pos, int32_t ItemData)
{
    ODL.AddItem(std::move(Item), Pos, ItemData);
}

QString cOwnerDrawnGrid::Cell(int32_t Col, int32_t Row) const
{
    if (Row < 0 || Row > ODL.ListCount() - 1)
        return QString();
    return CellView(Col, Row).toString();
}

namespace {

// A cell's new text stops at its first TAB: the text is one cell.
QStringView OneCell(QStringView value)
{
    for (qsizetype k = 0; k < value.size(); ++k) {
        if (value[k] == kTab)
            return value.first(k);
    }
    return value;
}

} // namespace

void cOwnerDrawnGrid::setCell(int32_t Col, int32_t Row, const QString& NewValue)
{
    const QStringView value = OneCell(NewValue);
    if (Row < 0 || Row > ODL.ListCount() - 1)
        return;
    Col = std::max(Col, 1); // column 0 is the first, as reading has it
    const QStringView row = ODL.ListView(Row);
    const TramoCelda cell = m_findCell(row, Col);
    if (!cell.Existe) {
        // Missing cells are created empty.
        const int32_t have = int32_t(row.count(kTab)) + 1;
        QString text;
        text.reserve(row.size() + (Col - have) + value.size());
        text.append(row).append(QString(Col - have, kTab)).append(value);
        ODL.setList(Row, text);
        return;
    }
    ODL.ReplaceText(Row, cell.Inicio, cell.Largo, value, true);
}

void cOwnerDrawnGrid::UpdateCell(int32_t Col, int32_t Row, QStringView NewValue)
{
    if (Row < 0 || Row > ODL.ListCount() - 1)
        return;
    const TramoCelda cell = m_findCell(ODL.ListView(Row), Col);
    if (!cell.Existe)
        return;
    // A wake changes a time and nothing else of the row: only that cell is
    // drawn again, and only its rectangle goes to the screen.
    const QStringView value = OneCell(NewValue);
    if (ODL.ReplaceText(Row, cell.Inicio, cell.Largo, value, false, false))
        PaintOneCell(Col, Row, value);
}

void cOwnerDrawnGrid::PaintOneCell(int32_t Col, int32_t Row, QStringView text)
{
    double X0 = 0, XF = 0, Y0 = 0;
    if (Col > FB.Panels() || !ODL.ItemBox(Row, X0, XF, Y0) || !ODL.Output())
        return;
    PictureBox* const Output = ODL.Output();
    const PictureBox::Batch lote(*Output);
    // The cells before it, laid out as the row's own drawing lays them out.
    double x = X0;
    for (int32_t n = 1; n < Col; ++n) {
        x += FB.Panel(n).Width;
        if (x >= XF)
            return; // the row's drawing stops before it
    }
    const bool Selected = Row == ODL.ListIndex();
    const double h = ODL.ItemHeight();
    const double w = FB.Panel(Col).Width;
    // The row's edges stay as they are: the cell borders and the focus mark
    // lie there, and a row is taller than its text by two pixels each way.
    const double right = std::min(x + w - 2 * kPx, XF - kPx);
    const double bottom = Y0 + h - kPy;
    Output->FillRect(x, Y0 + kPy, right, bottom - kPy, RowBackground(Row, Selected, Output));
    if (!text.isEmpty())
        DrawCell({Output, Col, Row, x, Y0, w, h, Selected}, text);
}

OleColor cOwnerDrawnGrid::RowBackground(int32_t Row, bool Selected, const PictureBox* Output) const
{
    if (Selected)
        return CellSelectionBackground;
    if (Row % 2 == 1 && AlternateColor != kNoColor)
        return AlternateColor;
    return Output->BackColor();
}

void cOwnerDrawnGrid::DrawCell(const CellBox& box, QStringView cell)
{
    const int16_t type = m_colTypes[size_t(box.Col)];
    if (type == 1)
        PaintTextCell(box, cell);
    else if (type == 2)
        PaintImageCell(box, cell.toString());
    else
        PaintOwnerCell(box, cell.toString());
}

void cOwnerDrawnGrid::Clear()
{
    ODL.Clear();
}

void cOwnerDrawnGrid::FixHeight()
{
    ODL.FixHeight();
    if (!m_picFrame)
        return;
    const double frameBorder = m_picFrame->height() - m_picFrame->ScaleHeight();
    const double header = m_picFlexBar ? m_picFlexBar->height() : 0;
    const double list = m_picList ? m_picList->ScaleHeight() : 0;
    m_picFrame->resize(m_picFrame->width(), int(std::lround(frameBorder + header + list)));
}

void cOwnerDrawnGrid::MouseDownList(double x, double y)
{
    ODL.MouseDown(x, y);
    const int32_t Row = ODL.Where(x, y, true);
    if (Row == -1)
        return;
    const int32_t Col = FB.Where(x);
    emit CellClic(Col, Row);
}

void cOwnerDrawnGrid::PaintFlexBar()
{
    FB.Paint();
}

void cOwnerDrawnGrid::PaintList()
{
    ODL.Paint();
}

void cOwnerDrawnGrid::ResizeFrame()
{
    if (m_picFrame) {
        const double innerWidth = m_picFrame->ScaleWidth();
        const double innerHeight = m_picFrame->ScaleHeight();
        if (m_picFlexBar) {
            MoveIfPossible(m_picFlexBar, 0, 0, innerWidth, m_picFlexBar->height());
            FB.Resize(0);
        }
        const double header = m_picFlexBar ? m_picFlexBar->height() : 0;
        const double bar = m_scScroll ? m_scScroll->width() : 0;
        MoveIfPossible(m_picList, 0, header, innerWidth - bar, innerHeight - header);
        if (m_scScroll && m_picList)
            MoveIfPossible(m_scScroll, m_picList->width(), m_picList->y(), m_scScroll->width(),
                           m_picList->height());
    }
    if (m_scScroll)
        m_scScroll->setLargeChange(ODL.GetVisibleItems() - 1);
    // A taller list shows more rows: the first one may have to come up so
    // none is left empty below the last, and the bar may have nothing left
    // to scroll.
    if (m_picList) {
        ODL.setTopIndex(ODL.TopIndex());
        ODL.Resize();
    }
}

void cOwnerDrawnGrid::ScrollChange()
{
    if (m_scScroll)
        ODL.setTopIndex(m_scScroll->Value());
}

void cOwnerDrawnGrid::Where(double x, double y, int32_t& Row, int32_t& Col) const
{
    Row = ODL.Where(x, y, true);
    Col = FB.Where(x);
}

int16_t cOwnerDrawnGrid::ColType(int32_t Col) const
{
    return Col >= 0 && Col <= kMaxColumns ? m_colTypes[size_t(Col)] : 0;
}

void cOwnerDrawnGrid::ODL_UpdateScrollBar(int32_t ScrollMax)
{
    if (!m_scScroll)
        return;
    if (ScrollMax != 0) {
        m_scScroll->setVisibleBar(true);
        m_scScroll->setMax(ScrollMax);
        m_scScroll->setValueBar(ODL.TopIndex());
    } else {
        m_scScroll->setVisibleBar(false);
    }
}

void cOwnerDrawnGrid::ODL_PaintRow(PictureBox* Output, double X0, double XF, double Y0,
                                   int32_t Index, bool Selected)
{
    if (!Output)
        return;
    const PictureBox::Batch lote(*Output);
    const double h = ODL.ItemHeight();
    // XF is the row's own last column: the list leaves it to the row, so
    // stopping a pixel short would leave a stripe of old background beside the
    // scroll bar in every highlighted or alternate row.
    const double right = XF;
    const double bottom = Y0 + h - kPy;
    if (Index < 0) {
        Output->FillRect(X0, Y0, right, bottom, Output->BackColor());
        return;
    }
    Output->FillRect(X0, Y0, right, bottom, RowBackground(Index, Selected, Output));

    const QString row = ODL.List(Index);
    QStringView text(row);
    int32_t n = 1;
    double x = X0;
    double w = FB.Panel(1).Width;
    while (!text.isEmpty() && x < XF && n <= FB.Panels()) {
        QStringView cell;
        if (const qsizetype tab = text.indexOf(kTab); tab < 0) {
            cell = text;
            text = QStringView();
        } else {
            cell = text.left(tab);
            text = text.mid(tab + 1);
        }
        const CellBox box{Output, n, Index, x, Y0, w, h, Selected};
        if (!cell.isEmpty())
            DrawCell(box, cell);
        if (CellBorder != kNoColor) {
            Output->Line(x, bottom, x + w, bottom, CellBorder);
            Output->Line(x + w - kPx, Y0, x + w - kPx, Y0 + h, CellBorder);
        }
        x += w;
        ++n;
        w = FB.Panel(n).Width;
    }
}

double cOwnerDrawnGrid::TextRoom(double w) const
{
    return w - (m_picList ? m_picList->TextWidth(QStringLiteral("    ")) : 0);
}

QString cOwnerDrawnGrid::CutCellText(double x, double y) const
{
    if (!m_picList)
        return QString();
    int32_t row = -1;
    int32_t col = 0;
    Where(x, y, row, col);
    if (row < 0 || col < 1 || m_colTypes[size_t(col)] != 1)
        return QString();
    const QStringView text = CellView(col, row);
    if (text.isEmpty())
        return QString();
    // Decided as the cell is drawn: a text beyond the paint's reach is shown
    // cut without being measured whole.
    const double width = FB.Panel(col).Width;
    if (text.size() <= PaintReach(width) &&
        m_picList->TextWidth(text.toString()) <= TextRoom(width))
        return QString();
    // A tooltip is one line on one screen: past what the widest screen can
    // show, by the same rule, the rest would only cost its layout.
    const QScreen* screen = m_picList->screen();
    const qsizetype reach = PaintReach(screen ? screen->virtualGeometry().width() : 8192);
    if (text.size() > reach)
        return text.first(reach).toString() + QStringLiteral("...");
    return text.toString();
}

qsizetype cOwnerDrawnGrid::PaintReach(double width)
{
    // A glyph is at least a pixel wide, so a prefix of twice as many
    // characters as pixels is already cut. Zero-width marks aside, what shows
    // is what the whole text would show.
    return qsizetype(std::max(0.0, width)) * 2 + 16;
}

QStringView cOwnerDrawnGrid::CellView(int32_t Col, int32_t Row) const
{
    const QStringView row = ODL.ListView(Row);
    const TramoCelda cell = m_findCell(row, std::max(Col, 1));
    return row.sliced(cell.Inicio, cell.Largo);
}

double cOwnerDrawnGrid::TextColumnWidth(const QString& caption, const QStringList& texts) const
{
    double w = 0;
    if (m_picList) {
        const double margin = m_picList->TextWidth(QStringLiteral("    "));
        for (const QString& t : texts)
            w = std::max(w, m_picList->TextWidth(t) + margin);
    }
    if (m_picFlexBar && !caption.isEmpty())
        w = std::max(w, m_picFlexBar->TextWidth(caption) +
                            4 * m_picFlexBar->TextWidth(QStringLiteral(" ")));
    // Rounded up: a width rounded to nearest may be a fraction short of the text.
    return std::ceil(w / kPx - 1e-9) * kPx;
}

bool cOwnerDrawnGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picList && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = CutCellText(help->pos().x(), help->pos().y());
        if (text.isEmpty()) {
            QToolTip::hideText();
            return true;
        }
        // Shown while the pointer stays on the cell, so the next cell's own
        // text (or none) follows at once.
        int32_t row = -1;
        int32_t col = 0;
        Where(help->pos().x(), help->pos().y(), row, col);
        double left = 0;
        for (int32_t i = 1; i < col; ++i)
            left += FB.Panel(i).Width + FB.Panel(i).Gap;
        const double h = ODL.ItemHeight();
        const QRect cell(int(std::floor(left)), int(std::floor((row - ODL.TopIndex()) * h)),
                         int(std::ceil(FB.Panel(col).Width)), int(std::ceil(h)));
        QToolTip::showText(help->globalPos(), text, m_picList, cell);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void cOwnerDrawnGrid::PaintTextCell(const CellBox& box, QStringView cell)
{
    PictureBox& out = *box.Output;
    const double s2 = out.TextWidth(QStringLiteral("  "));
    const double s4 = out.TextWidth(QStringLiteral("    "));
    // A text far longer than the column could ever show is measured only as
    // far as the column reaches. One drawn from its glyphs that fits (a time)
    // is drawn from the row's own text, without a copy.
    const qsizetype reach = PaintReach(box.w);
    const auto draw = [&](const auto& t) {
        const int16_t align = FB.Panel(box.Col).Align;
        if (align == 0)
            out.setCurrentX(box.x + s2);
        else if (align == 1)
            out.setCurrentX(box.x + box.w - out.TextWidth(t, QStringLiteral("  ")));
        else if (align == 2)
            out.setCurrentX(box.x + (box.w - out.TextWidth(t)) / 2);
        out.setCurrentY(box.y + (box.h - out.TextHeight(QStringLiteral(" "))) / 2);
        if (box.Selected) {
            const OleColor fore = out.ForeColor();
            out.setForeColor(CellSelection);
            out.Print(t);
            out.setForeColor(fore);
        } else {
            out.Print(t);
        }
    };
    if (out.DrawnFromGlyphs(cell) && out.TextWidth(cell) <= box.w - s4) {
        draw(cell);
    } else if (cell.size() > reach) {
        QString t = ODL.CutText(&out, cell.left(reach).toString(), box.w - s4, true);
        if (!t.endsWith(QStringLiteral("...")))
            t += QStringLiteral("...");
        draw(t);
    } else {
        draw(ODL.CutText(&out, cell.toString(), box.w - s4, true));
    }
}

void cOwnerDrawnGrid::PaintImageCell(const CellBox& box, const QString& cell)
{
    const QImage image = GetImage(box.Col, box.Row, cell);
    if (image.isNull())
        return;
    PictureBox& out = *box.Output;
    const double s2 = out.TextWidth(QStringLiteral("  "));
    const double iw = PictureBox::PictureWidth(image);
    const double ih = PictureBox::PictureHeight(image);
    double left = 0;
    switch (FB.Panel(box.Col).Align) {
    case 0:
        left = box.x + s2;
        break;
    case 1:
        left = box.x + box.w - iw - s2;
        break;
    case 2:
        left = box.x + (box.w - iw) / 2;
        break;
    default:
        return;
    }
    out.PaintPicture(image, left, box.y + (box.h - ih) / 2);
}

void cOwnerDrawnGrid::PaintOwnerCell(const CellBox& box, const QString& cell)
{
    PictureBox& out = *box.Output;
    const OleColor fore = out.ForeColor();
    if (box.Selected)
        out.setForeColor(CellSelection);
    emit PaintCell(&out, box.Col, box.Row, cell, box.x, box.y, box.x + box.w, box.y + box.h,
                   m_colTypes[size_t(box.Col)], FB.Panel(box.Col).Align);
    if (box.Selected)
        out.setForeColor(fore);
}
