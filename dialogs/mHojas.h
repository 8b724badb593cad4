// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Dialogs open like sheets hanging from the main window: centred on it
// horizontally, 24 pixels below its top edge, slightly translucent.
inline constexpr int kHojaAlfa = 224;
inline constexpr int kHojaBajada = 24; // 360 twips

// The window sheets hang from; set by the main window as it loads.
void EstablecerVentanaPrincipal(QWidget* ventana);
QWidget* VentanaPrincipal();

// Places and styles a window before it is first shown. Without a main window
// the window is left where the window system puts it.
void ColocarComoHoja(QWidget* ventana);
void ColocarComoHoja(QWidget* ventana, const QWidget* duena);

// The top-left corner of a sheet of the given outer width under an owner whose
// outer frame is ownerFrame. The position is not clamped to the screen.
QPoint PosicionHoja(const QRect& ownerFrame, int sheetWidth);
