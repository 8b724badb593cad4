// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <cstdint>

// The command bar's 16 x 16 icons and the application's stopwatch, drawn with
// transparency at any device pixel ratio.
namespace ResIcons {

// "Organizar" (a folder with a list), "Sumar tiempo" (a clock with a plus),
// the about button (an "i" in a circle).
enum BarIcon : int32_t { kNoIcon = 0, kOrganiseIcon = 1, kAddTimeIcon = 2, kAboutIcon = 3 };

// Any number that is no BarIcon but kNoIcon gives an empty image.
QImage Icon(int n, qreal dpr);

// The stopwatch face, size x size device-independent pixels. The same design
// is kept by hand in resources/lapsor.svg (a 256-unit square).
QImage Stopwatch(int size, qreal dpr);

} // namespace ResIcons
