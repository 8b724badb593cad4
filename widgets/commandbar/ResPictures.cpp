// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/commandbar/ResPictures.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace ResPictures {
namespace {

constexpr int kPieceWidth = 4;
constexpr int kHeight = 32;
// The button's outline runs on rows 3 and 28, inside the rows the bar's hit
// test leaves dead at the top and bottom.
constexpr qreal kButtonTop = 3.5;
constexpr qreal kButtonBottom = 28.5;
constexpr qreal kCornerRadius = 3.0;

QColor Mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

struct Colours {
    QColor barTop, barBottom, barTopLine, barBottomLine; // invalid bottom line: none
    QColor outline, innerLine;                           // invalid inner line: none
    QColor hotTop, hotBottom, pressedTop, pressedBottom;
    QColor arrow;
};

Colours ColoursOf(Look look)
{
    Colours c;
    if (look == Look::Newer) {
        c.barTop = QColor(0xF6, 0xFA, 0xFE);
        c.barBottom = QColor(0xDA, 0xE6, 0xF4);
        c.barTopLine = QColor(0xC3, 0xD3, 0xE7);
        c.barBottomLine = QColor(0xA0, 0xB3, 0xCB);
        c.outline = QColor(0x7D, 0xA2, 0xCE);
        c.innerLine = QColor(255, 255, 255, 170);
        c.hotTop = QColor(0xFD, 0xFE, 0xFF);
        c.hotBottom = QColor(0xE8, 0xF2, 0xFC);
        c.pressedTop = QColor(0xC8, 0xDB, 0xF0);
        c.pressedBottom = QColor(0xB3, 0xCB, 0xE7);
        c.arrow = QColor(0x1E, 0x39, 0x5B);
        return c;
    }
    // The classic look takes the desktop's button colours, so it suits both
    // light and dark themes.
    const QPalette pal = QGuiApplication::palette();
    const QColor face = pal.color(QPalette::Active, QPalette::Button);
    const QColor dark = pal.color(QPalette::Active, QPalette::Dark);
    const QColor light = pal.color(QPalette::Active, QPalette::Light);
    c.barTop = face;
    c.barBottom = face;
    c.barTopLine = Mix(face, dark, 0.6);
    c.outline = Mix(face, dark, 0.9);
    c.hotTop = Mix(face, light, 0.85);
    c.hotBottom = Mix(face, light, 0.45);
    c.pressedTop = Mix(face, dark, 0.35);
    c.pressedBottom = Mix(face, dark, 0.2);
    // The mark stands on the button like its caption: the button text colour.
    c.arrow = pal.color(QPalette::Active, QPalette::ButtonText);
    return c;
}

QImage NewImage(int width, int height, qreal dpr, QImage::Format format)
{
    QImage image(std::max(1, int(std::lround(width * dpr))),
                 std::max(1, int(std::lround(height * dpr))), format);
    image.setDevicePixelRatio(dpr);
    return image;
}

void PaintBar(QPainter& p, const Colours& c)
{
    QLinearGradient fill(0, 0, 0, kHeight);
    fill.setColorAt(0, c.barTop);
    fill.setColorAt(1, c.barBottom);
    p.fillRect(QRectF(0, 0, kPieceWidth, kHeight), fill);
    p.fillRect(QRectF(0, 0, kPieceWidth, 1), c.barTopLine);
    if (c.barBottomLine.isValid())
        p.fillRect(QRectF(0, kHeight - 1, kPieceWidth, 1), c.barBottomLine);
}

// The piece is a window onto one wide rounded button: the left piece shows its
// left corners, the right piece its right ones, the middle only its edges.
QRectF ButtonRect(Piece piece)
{
    constexpr qreal wide = 40;
    switch (piece) {
    case Piece::Left:
        return QRectF(QPointF(0.5, kButtonTop), QPointF(wide, kButtonBottom));
    case Piece::Right:
        return QRectF(QPointF(kPieceWidth - wide, kButtonTop),
                      QPointF(kPieceWidth - 0.5, kButtonBottom));
    case Piece::Middle:
        break;
    }
    return QRectF(QPointF(-wide, kButtonTop), QPointF(wide, kButtonBottom));
}

void PaintButton(QPainter& p, const Colours& c, int status, Piece piece)
{
    const QRectF r = ButtonRect(piece);
    p.setRenderHint(QPainter::Antialiasing);
    if (status == 1 || status == 2) {
        QLinearGradient fill(0, r.top(), 0, r.bottom());
        fill.setColorAt(0, status == 1 ? c.hotTop : c.pressedTop);
        fill.setColorAt(1, status == 1 ? c.hotBottom : c.pressedBottom);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, kCornerRadius, kCornerRadius);
    }
    if (c.innerLine.isValid() && status != 2) {
        p.setPen(QPen(c.innerLine, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), kCornerRadius - 1, kCornerRadius - 1);
    }
    p.setPen(QPen(c.outline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, kCornerRadius, kCornerRadius);
}

// A downward triangle, one row narrower by a device pixel each side per device
// row, so its edges are as fine as the screen allows at every whole scale
// (at 2x it has twice the rows, not the 1x steps doubled). At a fractional
// scale no row pattern fits the grid: a smooth polygon is drawn instead.
void PaintTriangle(QImage& image, qreal width, int top, const QColor& colour, qreal dpr)
{
    const qreal whole = std::round(dpr);
    if (std::abs(dpr - whole) < 0.01) {
        const int scale = std::max(1, int(whole));
        const int deviceWidth = int(std::lround(width)) * scale;
        const int deviceTop = top * scale;
        const QRgb rgb = colour.rgba();
        for (int r = 0; 2 * r < deviceWidth; ++r) {
            const int y = deviceTop + r;
            if (y >= image.height())
                break;
            for (int x = r; x < deviceWidth - r && x < image.width(); ++x)
                image.setPixel(x, y, rgb);
        }
        return;
    }
    const int rows = (int(std::lround(width)) + 1) / 2;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF points[] = {{0, qreal(top)}, {width, qreal(top)}, {width / 2, qreal(top + rows)}};
    p.drawPolygon(points, 3);
}

} // namespace

QImage Strip(Look look, int status, Piece piece, qreal dpr)
{
    QImage image = NewImage(kPieceWidth, kHeight, dpr, QImage::Format_RGB32);
    QPainter p(&image);
    const Colours c = ColoursOf(look);
    PaintBar(p, c);
    if (status >= 1 && status <= 3)
        PaintButton(p, c, status, piece);
    return image;
}

QImage Arrow(Look look, bool mask, qreal dpr)
{
    // The newer arrow leaves its top row empty so it sits on the text's middle.
    const int width = look == Look::Newer ? 9 : 7;
    const int height = look == Look::Newer ? 6 : 4;
    const int top = look == Look::Newer ? 1 : 0;
    QImage image = NewImage(width, height, dpr, QImage::Format_RGB32);
    image.fill(mask ? Qt::white : Qt::black);
    PaintTriangle(image, width, top, mask ? QColor(Qt::black) : ColoursOf(look).arrow, dpr);
    return image;
}

} // namespace ResPictures
