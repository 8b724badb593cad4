// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>

class QWidget;

// The windows were designed in twips; 15 twips are one pixel at 96 dots per inch.
constexpr int Twips(int twips)
{
    return twips / 15;
}

constexpr QRect TwipsRect(int left, int top, int width, int height)
{
    return {Twips(left), Twips(top), Twips(width), Twips(height)};
}

// A filled rectangle without outline that lies under the controls: the panels
// and separator lines of the dialogs.
QWidget* CrearRelleno(QWidget* parent, const QRect& geometry, const QColor& color);
// Fills a widget's background (a panel, a line or a whole window) with a colour.
void PintarRelleno(QWidget* relleno, const QColor& color);

// The shared windows are made on first use and live until the application
// ends, unless their owner takes them first.
void DestruirAlSalir(QWidget* ventana);
