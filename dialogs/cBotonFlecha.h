// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

// A push button that shows a small downward triangle, the drop-down mark of
// the classic symbol font, drawn so that it needs no such font.
class cBotonFlecha final : public QPushButton {
public:
    explicit cBotonFlecha(QWidget* parent = nullptr);

    // The triangle's corners for a button of the given size: a base of seven
    // pixels over a point four pixels lower, centred; pressed moves it one
    // pixel right and down, as the caption of a pressed button moves.
    static QPolygon Flecha(const QSize& size, bool pressed);
    // Draws that triangle in the colour, one device pixel narrower each side
    // per device row at a whole scale, smooth at a fractional one.
    static void PintarFlecha(QPainter& painter, const QSize& size, bool pressed, qreal dpr,
                             const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
};
