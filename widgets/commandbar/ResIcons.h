// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The command bar's 16 x 16 icons and the application's stopwatch, drawn with
// transparency at any device pixel ratio.
namespace ResIcons {

// 1 "Organizar" (a folder with a list), 2 "Sumar tiempo" (a clock with a
// plus), 3 the about button (an "i" in a circle); any other number is empty.
QImage Icon(int n, qreal dpr);

// The stopwatch face, size x size device-independent pixels. The same design
// is kept by hand in resources/lapsor.svg (a 256-unit square).
QImage Stopwatch(int size, qreal dpr);

} // namespace ResIcons
