// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the command bar tests share: the pinned palette and font, a shown
// window whose top surface carries a bar wired as the main window wires it,
// and pixel checks that read the surface's image.

#include "platform/PictureBox.h"
#include "tests/widgets/commandbar/MainPanels.h"
#include "widgets/commandbar/cVistaBar.h"
#include "widgets/commandbar/frmRes.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <cmath>

namespace bartest {

inline constexpr OleColor kNewerText = 0x5B391E;
inline const QColor kGreyText(0x6D, 0x6D, 0x6D);

inline QPalette PinnedPalette()
{
    QPalette pal;
    const auto set = [&pal](QPalette::ColorRole role, QRgb rgb) {
        pal.setColor(QPalette::All, role, QColor(rgb));
    };
    set(QPalette::Window, 0xF0F0F0);
    set(QPalette::Button, 0xF0F0F0);
    set(QPalette::Base, 0xFFFFFF);
    set(QPalette::Text, 0x000000);
    set(QPalette::WindowText, 0x000000);
    set(QPalette::ButtonText, 0x000000);
    set(QPalette::Light, 0xFFFFFF);
    set(QPalette::Midlight, 0xE3E3E3);
    set(QPalette::Mid, 0xB8B8B8);
    set(QPalette::Dark, 0xA0A0A0);
    set(QPalette::Shadow, 0x696969);
    pal.setColor(QPalette::Disabled, QPalette::Text, kGreyText);
    return pal;
}

inline void PinLook()
{
    QApplication::setPalette(PinnedPalette());
}

inline QFont PinnedFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    return font;
}

// The width the bar gives a caption: its advance in whole pixels.
inline int CaptionWidth(const QString& text)
{
    QImage device(1, 1, QImage::Format_RGB32);
    return int(std::ceil(QFontMetricsF(PinnedFont(), &device).horizontalAdvance(text)));
}

inline int CaptionTop()
{
    QImage device(1, 1, QImage::Format_RGB32);
    return int(std::floor((32 - QFontMetricsF(PinnedFont(), &device).height()) / 2));
}

struct BarWindow {
    explicit BarWindow(int width = 321, int set = frmRes::kClassicSet, OleColor text = 0)
    {
        window.setGeometry(100, 100, width, 200);
        pic = new PictureBox(&window);
        pic->setFont(PinnedFont());
        pic->setGeometry(0, 0, width, 40); // the image set makes it 32 high
        QObject::connect(pic, &PictureBox::MouseDown, &bar, &cVistaBar::MouseDown);
        QObject::connect(pic, &PictureBox::MouseMove, &bar, &cVistaBar::MouseMove);
        QObject::connect(pic, &PictureBox::MouseUp, &bar, &cVistaBar::MouseUp);
        QObject::connect(pic, &PictureBox::Paint, &bar, &cVistaBar::Paint);
        QObject::connect(pic, &PictureBox::Resize, &bar, &cVistaBar::Resize);
        QObject::connect(pic, &PictureBox::DblClick, &bar, &cVistaBar::DblClick);
        menu = new QMenu(&window);
        menu->addAction(QStringLiteral("&Nuevo lapsor"));
        menu->addAction(QStringLiteral("&Editar lapsor"));
        bar.Create(pic, set, text);
        // The surface sizes its image when it is shown.
        window.show();
    }

    void AddMainPanels()
    {
        ::AddMainPanels(bar, menu);
        bar.Paint();
    }

    bool Exposed() { return QTest::qWaitForWindowExposed(&window); }

    // A point on panel i, halfway down the bar.
    QPoint On(int i) const
    {
        const cVistaBarPanel* p = bar.Panels(i);
        return QPoint(int(p->Left + p->Width / 2), 16);
    }

    QWidget window;
    PictureBox* pic = nullptr;
    QMenu* menu = nullptr;
    cVistaBar bar;
};

// The status (0..3) whose button middle picture fills column x of the bar in
// the image set, or -1 when it is none of them. Status 0 is the bar itself.
inline int LookAt(const QImage& surface, double x, int set)
{
    const qreal dpr = surface.devicePixelRatio();
    const int column = int(std::lround(x * dpr));
    for (int s = 0; s < 4; ++s) {
        const QImage middle = frmRes::Instance().picRes(set + 4 + 3 * s, dpr);
        bool same = true;
        for (int y = 0; y < middle.height() && same; ++y)
            same = surface.pixel(column, y) == middle.pixel(0, y);
        if (same)
            return s;
    }
    return -1;
}

// Every opaque pixel of the icon stands on the surface with the icon's
// top-left corner at (x, y).
inline bool IconAt(const QImage& surface, int x, int y, int icon)
{
    const qreal dpr = surface.devicePixelRatio();
    const QImage picture = frmRes::Instance().picIconos(icon, dpr);
    int opaque = 0;
    for (int py = 0; py < picture.height(); ++py) {
        for (int px = 0; px < picture.width(); ++px) {
            const QRgb rgb = picture.pixel(px, py);
            if (qAlpha(rgb) != 255)
                continue;
            ++opaque;
            if (surface.pixel(int(x * dpr) + px, int(y * dpr) + py) != rgb)
                return false;
        }
    }
    return opaque > 20;
}

// The caption stands on the surface with its left at x and its top at y, over
// the background found in column bgColumn. The expected pixels come from the
// same font drawn at that place on that background.
inline bool CaptionAt(const QImage& surface, int x, int y, const QString& text, const QColor& colour,
                      int bgColumn)
{
    const QFontMetricsF metrics(PinnedFont(), &surface);
    const int w = CaptionWidth(text);
    QImage expected(w + 4, surface.height(), surface.format());
    for (int row = 0; row < expected.height(); ++row) {
        const QRgb bg = surface.pixel(bgColumn, row);
        for (int col = 0; col < expected.width(); ++col)
            expected.setPixel(col, row, bg);
    }
    QPainter p(&expected);
    p.setFont(PinnedFont());
    p.setPen(colour);
    p.drawText(QPointF(2, y + metrics.ascent()), text);
    p.end();
    return expected.copy(2, 0, w, expected.height()) == surface.copy(x, 0, w, surface.height());
}

// The arrow of the image set stands on the surface at (x, y): its colour where
// its mask is black, the background of column bgColumn elsewhere.
inline bool ArrowAt(const QImage& surface, int x, int y, int set, int bgColumn)
{
    const QImage arrow = frmRes::Instance().picRes(set + 15);
    const QImage mask = frmRes::Instance().picRes(set + 16);
    int shape = 0;
    for (int py = 0; py < arrow.height(); ++py) {
        for (int px = 0; px < arrow.width(); ++px) {
            const bool inShape = mask.pixel(px, py) == qRgb(0, 0, 0);
            shape += inShape ? 1 : 0;
            const QRgb want = inShape ? arrow.pixel(px, py) : surface.pixel(bgColumn, y + py);
            if (surface.pixel(x + px, y + py) != want)
                return false;
        }
    }
    return shape > 0;
}

} // namespace bartest
