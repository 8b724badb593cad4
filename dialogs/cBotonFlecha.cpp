// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/cBotonFlecha.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>

// Paints a drop-down triangle over an ordinary push button. On a paint event QPushButton draws
// itself first, then PintarFlecha takes the position from Flecha and draws the mark for the
// current size, pressed state and pixel ratio.
cBotonFlecha::cBotonFlecha(QWidget* parent) : QPushButton(parent) {}

QPolygon cBotonFlecha::Flecha(const QSize& size, bool pressed)
{
    const int d = pressed ? 1 : 0;
    // Integer division rounds an odd remainder down: a 19 by 19 button gives left 6 and top 7, or
    // 7 and 8 when pressed.
    const int left = (size.width() - 7) / 2 + d;
    const int top = (size.height() - 4) / 2 + d;
    return QPolygon({QPoint(left, top), QPoint(left + 7, top), QPoint(left + 3, top + 4)});
}

void cBotonFlecha::PintarFlecha(QPainter& painter, const QSize& size, bool pressed, qreal dpr,
                                const QColor& color)
{
    const QPoint origin = Flecha(size, pressed).at(0);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const qreal whole = std::round(dpr);
    // The tolerance absorbs rounding in the ratio; 1.25, or anything below 1, takes the smooth
    // branch.
    if (dpr >= 1 && std::abs(dpr - whole) < 0.01) {
        // In device pixels: scaled up 1x rows would be a staircase of 2x2 steps.
        const int s = int(whole);
        // Cancels the device scale, so one unit is one device pixel. At ratio 2 the base is 14 and
        // the rows shrink 14, 12, down to 2.
        painter.scale(1.0 / s, 1.0 / s);
        const int left = origin.x() * s;
        const int top = origin.y() * s;
        const int base = 7 * s;
        for (int r = 0; 2 * r < base; ++r)
            painter.fillRect(left + r, top + r, base - 2 * r, 1, color);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        // The tip sits at 3.5, the exact middle of the base, which the whole-number corners of
        // Flecha cannot express.
        const QPointF corners[3] = {QPointF(origin), QPointF(origin) + QPointF(7, 0),
                                    QPointF(origin) + QPointF(3.5, 4)};
        painter.drawPolygon(corners, 3);
    }
    painter.restore();
}

void cBotonFlecha::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // The caption's colour, so the mark reads on light and dark themes alike.
    const QColor color =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    PintarFlecha(painter, size(), isDown(), devicePixelRatioF(), color);
}
