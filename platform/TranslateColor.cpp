// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TranslateColor.h"

#include <QGuiApplication>

// Turns a stored colour word into a QColor: a word with the top bit set takes a palette role
// chosen by its low byte, and other words are unpacked as RGB. The one-argument overload only
// supplies the application's current palette. kNoColor has the top bit set too, so it is excluded
// by name.
bool IsSystemColor(OleColor color)
{
    return (color & 0x80000000u) != 0 && color != kNoColor;
}

QColor TranslateColor(OleColor color)
{
    return TranslateColor(color, QGuiApplication::palette());
}

QColor TranslateColor(OleColor color, const QPalette& palette)
{
    // Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0. kNoColor also lands
    // here and comes out as opaque white.
    if (!IsSystemColor(color))
        return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));

    // Only the low byte counts: 0x8000000D gives 13, the highlight.
    switch (color & 0xFFu) {
    case 5: // window background
        return palette.color(QPalette::Active, QPalette::Base);
    case 8: // window text
        return palette.color(QPalette::Active, QPalette::Text);
    case 13: // highlight
        return palette.color(QPalette::Active, QPalette::Highlight);
    case 14: // highlighted text
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case 15: // button face
        return palette.color(QPalette::Active, QPalette::Button);
    case 16: // button shadow
        return palette.color(QPalette::Active, QPalette::Dark);
    case 17: // grey (disabled) text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::Active, QPalette::ButtonText);
    case 20: // button highlight
        return palette.color(QPalette::Active, QPalette::Light);
    case 21: // 3-D dark shadow
        return palette.color(QPalette::Active, QPalette::Shadow);
    case 22: // 3-D light
        return palette.color(QPalette::Active, QPalette::Midlight);
    case 23: // tooltip text
        return palette.color(QPalette::Active, QPalette::ToolTipText);
    case 24: // tooltip background
        return palette.color(QPalette::Active, QPalette::ToolTipBase);
    default:
        // Numbers without a case, such as 0x80000001, get the window colour.
        return palette.color(QPalette::Active, QPalette::Window);
    }
}
