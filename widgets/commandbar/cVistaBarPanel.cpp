// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/commandbar/cVistaBarPanel.h"

#include "platform/PictureBox.h"
#include "widgets/commandbar/cVistaBar.h"
#include "widgets/commandbar/frmRes.h"

#include <QWidget>

#include <cmath>

namespace {

constexpr double kMargin = 6;     // before the icon, caption and arrow
constexpr double kTextTrail = 8;  // after a button's caption
constexpr double kArrowSpace = 13; // 6 before the arrow, 7 for it
constexpr double kGapWidth = 8;

} // namespace

void cVistaBarPanel::Init(cVistaBar* pBar)
{
    // The panel works on copies of the bar's surface, picture numbers and text colour. Later
    // changes on the bar reach it when Init runs again, as InitImages does for the whole bar. With
    // a null bar the earlier copies stay.
    Bar = pBar;
    if (!pBar)
        return;
    m_out = pBar->Out();
    m_imgBar = pBar->ImgBar();
    for (int i = 0; i < 4; ++i)
        m_imgButton[i] = pBar->ImgButton(i);
    m_imgArrow = pBar->ImgArrow();
    TextColor = pBar->TextColor();
}

QImage cVistaBarPanel::Picture(int32_t n) const
{
    return frmRes::Instance().picRes(n, m_out ? m_out->Image().devicePixelRatio() : 1.0);
}

QImage cVistaBarPanel::IconPicture() const
{
    return frmRes::Instance().picIconos(Icon, m_out ? m_out->Image().devicePixelRatio() : 1.0);
}

double cVistaBarPanel::CaptionWidth() const
{
    // Whole pixels, as the window system measures text, so panels and their
    // pictures stay on the pixel grid.
    return m_out ? std::ceil(m_out->TextWidth(Caption)) : 0;
}

void cVistaBarPanel::CalculateWidth()
{
    // Must agree with what Paint and PaintButton draw, as the layout reserves exactly this width.
    // A label with a caption 40 wide takes 6 + 40 + 6 = 52; a hosted panel without a control takes
    // 12.
    switch (PanelType) {
    case kGap:
        Width = kGapWidth;
        return;
    case kLabel:
        Width = kMargin + CaptionWidth() + kMargin;
        return;
    case kHosted:
        Width = kMargin + (Control ? Control->width() : 0) + kMargin;
        return;
    default:
        break;
    }
    // An icon of 16, a caption of 40 and an arrow give 6 + 16 + 6 + 40 + 8 + 13 = 89; the caption
    // alone gives 54, the icon alone 28.
    double w = kMargin;
    if (Icon != 0) {
        w += PictureBox::PictureWidth(IconPicture()) + kMargin;
        if (!Caption.isEmpty())
            w += CaptionWidth() + kTextTrail;
    } else {
        w += CaptionWidth() + kTextTrail;
    }
    if (Arrow)
        w += kArrowSpace;
    Width = w;
}

void cVistaBarPanel::Paint()
{
    // A panel the layout left off the bar has no place to draw at.
    if (!Visible || !OnScreen || !m_out)
        return;
    switch (PanelType) {
    case kGap:
        m_out->PaintPicture(Picture(m_imgBar + 1), Left, 0, Width);
        break;
    case kButton:
        PaintButton();
        break;
    case kLabel: {
        // The background goes first, because it would cover the caption if painted after it.
        m_out->PaintPicture(Picture(m_imgBar + 1), Left, 0, Width);
        m_out->setForeColor(Enabled ? TextColor : SysColor::GrayText);
        m_out->setCurrentX(Left + kMargin);
        m_out->setCurrentY((m_out->ScaleHeight() - m_out->TextHeight(Caption)) / 2);
        m_out->Print(Caption);
        break;
    }
    case kHosted:
        if (Control) {
            const double y = (m_out->ScaleHeight() - Control->height()) / 2;
            QPoint at(int(std::nearbyint(Left + kMargin)), int(std::nearbyint(y)));
            // A control that is not the surface's child is placed over it all the same.
            if (QWidget* parent = Control->parentWidget(); parent != m_out) {
                // The position is turned into screen coordinates and then into those of the
                // control's own parent. Without a parent it stays on the screen, which is what
                // moving a top-level window expects.
                at = m_out->mapToGlobal(at);
                if (parent)
                    at = parent->mapFromGlobal(at);
            }
            Control->move(at);
        }
        m_out->PaintPicture(Picture(m_imgBar + 1), Left, 0, Width);
        break;
    default:
        break;
    }
}

void cVistaBarPanel::PaintButton()
{
    // Reached only through Paint, which has already checked that there is a surface.
    const double h = m_out->ScaleHeight();
    // Any other status would name pictures of another set: draw it normal.
    const int s = (Status >= 0 && Status <= 3) ? Status : 0;
    const int32_t b = m_imgButton[s];
    const QImage left = Picture(b);
    const QImage right = Picture(b + 2);
    const double leftWidth = PictureBox::PictureWidth(left);
    const double rightWidth = PictureBox::PictureWidth(right);
    m_out->PaintPicture(left, Left, 0);
    m_out->PaintPicture(right, Left + Width - rightWidth, 0);
    // The middle piece is stretched between the ends: a width of 89 with ends of 5 leaves 79.
    m_out->PaintPicture(Picture(b + 1), Left + leftWidth, 0, Width - leftWidth - rightWidth);

    const int offset = s == 2 ? 1 : 0; // pressed content moves right and down
    double x = Left + offset;
    if (Icon != 0) {
        const QImage icon = IconPicture();
        x += kMargin;
        // Rounding down keeps the icon on whole pixels: on a height of 30, an icon 16 high starts
        // at row 7, or 8 when pressed.
        m_out->PaintPicture(icon, x, std::floor((h - PictureBox::PictureHeight(icon)) / 2) + offset);
        x += PictureBox::PictureWidth(icon);
        if (!Caption.isEmpty())
            x = PrintCaption(x + kMargin, offset);
    } else {
        x = PrintCaption(x + kMargin, offset);
    }
    if (Arrow) {
        // With the widths of the 89 example the arrow starts 74 from the left edge; being 7 wide,
        // it leaves 8 free behind it.
        x += kMargin;
        const QImage arrow = Picture(m_imgArrow);
        const double y = std::floor((h - PictureBox::PictureHeight(arrow)) / 2) + offset;
        // The AND picture must go down before the arrow is ORed over it; in the other order the
        // AND would change the arrow's own pixels.
        m_out->PaintPicture(Picture(m_imgArrow + 1), x, y, PictureBox::SrcAnd);
        m_out->PaintPicture(arrow, x, y, PictureBox::SrcPaint);
    }
}

double cVistaBarPanel::PrintCaption(double x, int offset)
{
    m_out->setForeColor(Enabled ? TextColor : SysColor::GrayText);
    m_out->setCurrentX(x);
    m_out->setCurrentY(std::floor((m_out->ScaleHeight() - m_out->TextHeight(Caption)) / 2) + offset);
    m_out->Print(Caption);
    // Uses the same rounded width as CalculateWidth, so the arrow lands where space was reserved
    // for it.
    return x + CaptionWidth();
}

void cVistaBarPanel::Update()
{
    // The bar calls this after placing the panel, so a control whose panel no longer fits
    // disappears with it.
    if (Control)
        Control->setVisible(Visible && OnScreen);
}

void cVistaBarPanel::setDefaultStatus(int32_t NewValue)
{
    if (NewValue == m_defaultStatus || NewValue < 0 || NewValue > 3)
        return;
    // A button showing its default follows the change at once. One that is lit or pressed keeps
    // its look and takes the new default at a later UpdateStatus: with default 0 and status 1,
    // setting 3 changes only the default.
    if (Status == m_defaultStatus) {
        Status = NewValue;
        Paint();
    }
    m_defaultStatus = NewValue;
}
