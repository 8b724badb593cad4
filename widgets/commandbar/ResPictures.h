// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The pictures of the command bar's two looks, drawn at a device pixel ratio.
// Every strip piece is 4 x 32 pixels; stretched pieces are uniform across.
namespace ResPictures {

enum class Look { Newer, Classic };
enum class Piece { Left, Middle, Right };

// status 0 normal (the bar itself), 1 hot, 2 pressed, 3 open.
QImage Strip(Look look, int status, Piece piece, qreal dpr);
QImage Arrow(Look look, bool mask, qreal dpr);

} // namespace ResPictures
