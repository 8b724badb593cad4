// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pins the look that pixel tests depend on (palette, font) and reads the
// surface's backing image in device-independent pixels.

#include "platform/PictureBox.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <cmath>

namespace SurfaceLook {

// Every role a surface reads gets a colour of its own, so a pixel names its role.
inline const QColor kBase{0xFF, 0xFF, 0xFF};
inline const QColor kText{0x00, 0x00, 0x00};
inline const QColor kHighlight{0x20, 0x40, 0xC0};
inline const QColor kHighlightedText{0xFF, 0xFF, 0x00};
inline const QColor kButton{0xD4, 0xD0, 0xC8};
inline const QColor kButtonText{0x10, 0x10, 0x10};
inline const QColor kDark{0x80, 0x80, 0x80};
inline const QColor kLight{0xF4, 0xF8, 0xFC};
inline const QColor kShadow{0x40, 0x40, 0x40};
inline const QColor kMidlight{0xE0, 0xF0, 0xD0};
inline const QColor kWindow{0xC0, 0xC0, 0xC0};

inline QPalette Palette()
{
    QPalette p;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, kBase);
        p.setColor(group, QPalette::Text, kText);
        p.setColor(group, QPalette::Highlight, kHighlight);
        p.setColor(group, QPalette::HighlightedText, kHighlightedText);
        p.setColor(group, QPalette::Button, kButton);
        p.setColor(group, QPalette::ButtonText, kButtonText);
        p.setColor(group, QPalette::Dark, kDark);
        p.setColor(group, QPalette::Light, kLight);
        p.setColor(group, QPalette::Shadow, kShadow);
        p.setColor(group, QPalette::Midlight, kMidlight);
        p.setColor(group, QPalette::Window, kWindow);
    }
    return p;
}

inline QFont Font(int pixelSize = 11)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixelSize);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

inline void Pin()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(Palette());
    QApplication::setFont(Font());
}

// The colour of logical pixel (x, y) when every device pixel it covers has the
// same colour; an invalid colour when they differ (a blurred edge).
inline QColor Pixel(const PictureBox& surface, int x, int y)
{
    const QImage& image = surface.Image();
    const int dpr = int(std::lround(image.devicePixelRatio()));
    const QRgb first = image.pixel(x * dpr, y * dpr);
    for (int dy = 0; dy < dpr; ++dy)
        for (int dx = 0; dx < dpr; ++dx)
            if (image.pixel(x * dpr + dx, y * dpr + dy) != first)
                return QColor();
    return QColor(first);
}

// True where a device pixel of logical pixel (x, y) is dark enough to be ink.
inline bool Ink(const PictureBox& surface, int x, int y, const QColor& background)
{
    const QImage& image = surface.Image();
    const int dpr = int(std::lround(image.devicePixelRatio()));
    for (int dy = 0; dy < dpr; ++dy)
        for (int dx = 0; dx < dpr; ++dx) {
            const QColor c = image.pixelColor(x * dpr + dx, y * dpr + dy);
            const int d = std::abs(c.red() - background.red()) +
                          std::abs(c.green() - background.green()) +
                          std::abs(c.blue() - background.blue());
            if (d > 120)
                return true;
        }
    return false;
}

// The logical columns [x0, x1) of rows [y0, y1) that hold ink, as first and last.
struct InkSpan {
    int first = -1;
    int last = -1;
    bool empty() const { return first < 0; }
};

// Scans the rectangle [x0, x1) x [y0, y1) along x (columns) or along y (rows).
inline InkSpan InkAlong(bool columns, const PictureBox& surface, int x0, int x1, int y0, int y1,
                        const QColor& background)
{
    InkSpan span;
    const int outerEnd = columns ? x1 : y1, innerEnd = columns ? y1 : x1;
    for (int a = columns ? x0 : y0; a < outerEnd; ++a)
        for (int b = columns ? y0 : x0; b < innerEnd; ++b)
            if (columns ? Ink(surface, a, b, background) : Ink(surface, b, a, background)) {
                if (span.first < 0)
                    span.first = a;
                span.last = a;
                break;
            }
    return span;
}

inline InkSpan InkColumns(const PictureBox& surface, int x0, int x1, int y0, int y1,
                          const QColor& background)
{
    return InkAlong(true, surface, x0, x1, y0, y1, background);
}

inline InkSpan InkRows(const PictureBox& surface, int x0, int x1, int y0, int y1,
                       const QColor& background)
{
    return InkAlong(false, surface, x0, x1, y0, y1, background);
}

} // namespace SurfaceLook
