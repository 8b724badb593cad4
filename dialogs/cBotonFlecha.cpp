#include "cBotonFlecha.h"

#include <QPainter>
#include <QPolygon>

cBotonFlecha::cBotonFlecha(QWidget* parent) : QPushButton(parent) {}

QPolygon cBotonFlecha::Flecha(const QSize& size, bool pressed)
{
    const int d = pressed ? 1 : 0;
    const int left = (size.width() - 7) / 2 + d;
    const int top = (size.height() - 4) / 2 + d;
    return QPolygon({QPoint(left, top), QPoint(left + 7, top), QPoint(left + 3, top + 4)});
}

void cBotonFlecha::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QColor color =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(Flecha(size(), isDown()));
}
