// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

// Colour words as the rest of the program stores them: 0x00BBGGRR for an RGB
// colour, 0x80000000 + n for the desktop's system colour n.
using OleColor = uint32_t;

inline constexpr OleColor kNoColor = 0xFFFFFFFFu; // "none" in colour fields

namespace SysColor {
inline constexpr OleColor Highlight = 0x8000000Du;
inline constexpr OleColor HighlightText = 0x8000000Eu;
inline constexpr OleColor Window = 0x80000005u;
inline constexpr OleColor WindowText = 0x80000008u;
inline constexpr OleColor BtnFace = 0x8000000Fu;
inline constexpr OleColor BtnShadow = 0x80000010u;
inline constexpr OleColor GrayText = 0x80000011u;
inline constexpr OleColor BtnText = 0x80000012u;
inline constexpr OleColor BtnHighlight = 0x80000014u;
inline constexpr OleColor DkShadow3D = 0x80000015u;
inline constexpr OleColor Light3D = 0x80000016u;
} // namespace SysColor

constexpr OleColor RGBColor(int r, int g, int b)
{
    return OleColor(r & 0xFF) | (OleColor(g & 0xFF) << 8) | (OleColor(b & 0xFF) << 16);
}

// Maps a colour word to a QColor. System colours are read from the given palette
// (the application palette by default), so the program follows light and dark
// desktop themes.
QColor TranslateColor(OleColor color);
QColor TranslateColor(OleColor color, const QPalette& palette);

bool IsSystemColor(OleColor color);
