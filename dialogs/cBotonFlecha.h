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

protected:
    void paintEvent(QPaintEvent* event) override;
};
