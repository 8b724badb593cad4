// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Dialogs open like sheets hanging from the main window: centred on it
// horizontally, 24 pixels below its top edge, slightly translucent.
inline constexpr int kHojaAlfa = 224;
inline constexpr int kHojaBajada = 24; // 360 twips

// The window a sheet hangs from: the top of the chain of windows that own it,
// so that a box asked from the edit dialog hangs from the main window as the
// dialog does. nullptr for a window nobody owns.
QWidget* DuenaDeHoja(const QWidget* ventana);

// Places and styles a window before it is first shown, under its owner
// (DuenaDeHoja) or the one given. Without one, or where the window system
// places windows itself (Wayland), the window is left where it puts it.
void ColocarComoHoja(QWidget* ventana);
void ColocarComoHoja(QWidget* ventana, const QWidget* duena);

// The top-left corner of a sheet of the given outer width under an owner whose
// outer frame is ownerFrame. The position is not clamped to the screen.
QPoint PosicionHoja(const QRect& ownerFrame, int sheetWidth);
