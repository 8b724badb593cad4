#include "Diseno.h"

#include <QPalette>
#include <QWidget>

QWidget* CrearRelleno(QWidget* parent, const QRect& geometry, const QColor& color)
{
    auto* relleno = new QWidget(parent);
    relleno->setAttribute(Qt::WA_TransparentForMouseEvents);
    relleno->setAutoFillBackground(true);
    relleno->setGeometry(geometry);
    PintarRelleno(relleno, color);
    relleno->lower();
    return relleno;
}

void PintarRelleno(QWidget* relleno, const QColor& color)
{
    QPalette palette = relleno->palette();
    palette.setColor(QPalette::Window, color);
    relleno->setPalette(palette);
}
