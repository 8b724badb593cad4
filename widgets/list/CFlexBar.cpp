// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/list/CFlexBar.h"

#include "platform/PictureBox.h"

#include <cmath>

// Lays out, hit-tests and paints a row of header panels. Panels sit in slots 1 to m_count, and
// their positions are not stored: Paint and Where each add up widths and gaps from the left, so
// both must advance the same way. Resize turns the weights of stretching panels into widths, then
// repaints. Without a surface from Init the layout still works, but nothing is drawn.
CFlexBar::CFlexBar() = default;

// A panel beyond the hundredth is dropped silently. A stretching panel keeps the given width until
// the next Resize.
void CFlexBar::AddPanel(const QString& Caption, double Width, int16_t Border, int16_t Align,
                        double Gap, bool Autosize)
{
    if (m_count >= kMaxPanels)
        return;
    ++m_count;
    CFlexBarPanel& p = m_panels[size_t(m_count)];
    p.Caption = Caption;
    p.Width = Width;
    p.OriginalWidth = Width;
    p.Border = Border;
    p.Align = Align;
    p.Gap = Gap;
    p.Autosize = Autosize;
    if (m_window)
        Paint();
}

void CFlexBar::Init(PictureBox* Window)
{
    m_window = Window;
    if (!m_window)
        return;
    m_window->setBorderStyle(0);
    m_window->setBackColor(SysColor::BtnFace);
}

CFlexBarPanel& CFlexBar::Panel(int32_t Index)
{
    if (Index < 0 || Index > kMaxPanels) {
        // Reset at each such call, so a value written through an earlier bad index is not read
        // back.
        m_outside = CFlexBarPanel{};
        return m_outside;
    }
    return m_panels[size_t(Index)];
}

const CFlexBarPanel& CFlexBar::Panel(int32_t Index) const
{
    static const CFlexBarPanel blank{};
    if (Index < 0 || Index > kMaxPanels)
        return blank;
    return m_panels[size_t(Index)];
}

void CFlexBar::RemovePanel(int32_t Index)
{
    if (Index < 1 || Index > m_count)
        return;
    for (int32_t i = Index; i < m_count; ++i)
        m_panels[size_t(i)] = std::move(m_panels[size_t(i) + 1]);
    // Blanks the vacated last slot, since Panel() may still be asked for numbers beyond the count.
    m_panels[size_t(m_count)] = CFlexBarPanel{};
    --m_count;
}

// A width of 0 means the surface's own. With 500 to fill, a fixed panel of 90 plus a gap of 10
// leaves 400; weights 50 and 150 then get 100 and 300. The weights come from OriginalWidth, so
// repeated resizing does not drift.
void CFlexBar::Resize(double Width)
{
    if (Width == 0) {
        if (!m_window)
            return;
        Width = m_window->ScaleWidth();
    }
    double fixed = 0;
    double weights = 0;
    for (int32_t i = 1; i <= m_count; ++i) {
        const CFlexBarPanel& p = m_panels[size_t(i)];
        if (p.Autosize) {
            fixed += p.Gap;
            weights += p.OriginalWidth;
        } else {
            fixed += p.Width + p.Gap;
        }
    }
    // Keeps the room left at zero or more, so stretching panels shrink to 0 and not to a negative
    // width.
    if (Width < fixed)
        fixed = Width;
    for (int32_t i = 1; i <= m_count; ++i) {
        CFlexBarPanel& p = m_panels[size_t(i)];
        // Weights summing to 0 have no share to give; such panels get no room
        // rather than a width that is not a number.
        if (p.Autosize)
            p.Width = weights != 0 ? p.OriginalWidth / weights * (Width - fixed) : 0;
    }
    if (m_window)
        Paint();
}

// Width 1 gives the inner lines the face colour, leaving one visible edge. Other values than 1 and
// 2 change nothing, and the new colours show at the next Paint.
void CFlexBar::SetBevelWidth(int16_t Width)
{
    if (Width == 1) {
        Bright1 = SysColor::BtnHighlight;
        Bright2 = SysColor::BtnFace;
        Shadow1 = SysColor::BtnShadow;
        Shadow2 = SysColor::BtnFace;
    } else if (Width == 2) {
        Bright1 = SysColor::BtnHighlight;
        Bright2 = SysColor::Light3D;
        Shadow1 = SysColor::DkShadow3D;
        Shadow2 = SysColor::BtnShadow;
    }
}

int32_t CFlexBar::Where(double x) const
{
    double left = 0;
    for (int32_t i = 1; i <= m_count; ++i) {
        const CFlexBarPanel& p = m_panels[size_t(i)];
        if (left <= x && x < left + p.Width)
            return i;
        // The point fell in the gap before this panel. With a width of 50 and a gap of 10, x = 55
        // misses panel 1 and lies left of panel 2 at 60.
        if (x < left)
            return 0;
        left += p.Width + p.Gap;
    }
    return 0;
}

QString CFlexBar::CutCaption(const QString& text, double max) const
{
    if (!m_window || m_window->TextWidth(text) <= max)
        return text;
    static const QString dots = QStringLiteral("...");
    if (m_window->TextWidth(dots) > max)
        return QString();
    int32_t lo = 0;
    int32_t hi = int32_t(text.size());
    // Halving search: lo characters plus dots fit, hi do not. If 6 of 10 fit, mid runs 5, 8, 6, 7
    // and lo ends at 6.
    do {
        const int32_t mid = int32_t(std::nearbyint((lo + hi) / 2.0));
        // The joined text is measured in one piece: kerning across the join
        // counts.
        if (m_window->TextWidth(text.left(mid) + dots) > max)
            hi = mid;
        else
            lo = mid;
    } while (lo < hi - 1);
    return text.left(lo) + dots;
}

void CFlexBar::Paint()
{
    if (!m_window)
        return;
    PictureBox& w = *m_window;
    const PictureBox::Batch lote(w);
    const OleColor back = w.BackColor();
    const double s = w.TextWidth(QStringLiteral(" "));
    const double H = w.ScaleHeight();
    const double textTop = (H - w.TextHeight(QStringLiteral(" "))) / 2 - m_py;
    double x = 0;
    for (int32_t i = 1; i <= m_count; ++i) {
        const CFlexBarPanel& p = m_panels[size_t(i)];
        if (p.Width + p.Gap > 0)
            w.FillRect(x, 0, x + p.Width + p.Gap - m_px, H, back);
        if (p.Width != 0) {
            const double R = x + p.Width - m_px;
            if (p.Border == 1)
                PaintBevel(x, 0, R, H - m_py, Shadow2, Shadow1, Bright1, Bright2);
            else if (p.Border == 2)
                PaintBevel(x, 0, R, H - m_py, Bright1, Bright2, Shadow1, Shadow2);
            // Two spaces are kept free on each side. In a panel narrower than that the limit is
            // negative and the caption comes back empty.
            const QString caption = CutCaption(p.Caption, p.Width - 4 * s);
            if (p.Align == 0)
                w.setCurrentX(x + 2 * s);
            else if (p.Align == 1)
                w.setCurrentX(R - w.TextWidth(caption) - 2 * s);
            else if (p.Align == 2)
                w.setCurrentX(x + (p.Width - w.TextWidth(caption)) / 2);
            w.setCurrentY(textTop);
            w.Print(caption);
        }
        x += p.Width + p.Gap;
    }
    if (x < w.ScaleWidth())
        w.FillRect(x, 0, w.ScaleWidth(), H, back);
}

// Draws two nested rings: c1 and c2 are the outer and inner top-left edges, c3 and c4 the outer
// and inner bottom-right ones. Paint swaps bright and shadow to sink or raise the panel. Needs a
// surface, which Paint has checked.
void CFlexBar::PaintBevel(double L, double T, double R, double B, OleColor c1, OleColor c2,
                          OleColor c3, OleColor c4)
{
    PictureBox& w = *m_window;
    const double px = m_px, py = m_py;
    w.Line(L, T, R + px, T, c1);
    w.Line(L, T, L, B + py, c1);
    w.Line(L + px, T + py, R, T + py, c2);
    w.Line(L + px, T + py, L + px, B, c2);
    w.Line(L + px, B, R + px, B, c3);
    w.Line(R, T + py, R, B + py, c3);
    w.Line(L + 2 * px, B - py, R, B - py, c4);
    w.Line(R - px, T + 2 * py, R - px, B, c4);
}
