// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/commandbar/ResIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace ResIcons {
namespace {

QImage NewIcon(int size, qreal dpr)
{
    QImage image(int(std::lround(size * dpr)), int(std::lround(size * dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

void Begin(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
}

QLinearGradient Vertical(qreal top, qreal bottom, const QColor& a, const QColor& b)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

void PaintFolder(QPainter& p)
{
    const QColor edge(0xA0, 0x6E, 0x18);
    p.setPen(QPen(edge, 1));
    // Back with its tab.
    QPainterPath back;
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 3.5);
    back.lineTo(6.0, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(14.5, 5.0);
    back.lineTo(14.5, 13.5);
    back.closeSubpath();
    p.setBrush(Vertical(3, 14, QColor(0xF2, 0xC9, 0x6B), QColor(0xD9, 0x9E, 0x32)));
    p.drawPath(back);
    // A sheet of list lines sticking out of the folder.
    p.setPen(QPen(QColor(0x8C, 0x96, 0xA3), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 4.5, 9, 7));
    // Lines on pixel rows, ending on pixel edges; the flap starts below both.
    p.setPen(QPen(QColor(0x3D, 0x6F, 0xB6), 1, Qt::SolidLine, Qt::FlatCap));
    for (qreal y : {6.5, 8.5})
        p.drawLine(QPointF(5, y), QPointF(11, y));
    // Front flap.
    p.setPen(QPen(edge, 1));
    p.setBrush(Vertical(9, 14, QColor(0xFC, 0xDD, 0x8A), QColor(0xEB, 0xB4, 0x45)));
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(2.5, 9.5);
    front.lineTo(15.5, 9.5);
    front.lineTo(14.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
}

// Centres of one-pixel strokes sit on pixel centres (x.5), so at 1x the ring
// and the plus are whole pixels rather than two half-tone ones.
constexpr QPointF kClockCentre{7.5, 7.5};
constexpr QPointF kPlusCentre{12.5, 12.5};

void PaintClockWithPlus(QPainter& p)
{
    p.setPen(QPen(QColor(0x3C, 0x5A, 0x82), 1));
    p.setBrush(Vertical(1, 14, QColor(0xFF, 0xFF, 0xFF), QColor(0xDD, 0xE6, 0xF1)));
    p.drawEllipse(kClockCentre, 6, 6);
    p.setPen(QPen(QColor(0x22, 0x33, 0x4A), 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(kClockCentre, QPointF(7.5, 3));
    p.drawLine(kClockCentre, QPointF(10.3, 9));
    // The plus, on a green badge at the lower right: two bars of whole pixels.
    p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 1));
    p.setBrush(Vertical(8, 16, QColor(0x7C, 0xD0, 0x6B), QColor(0x3A, 0x9A, 0x3C)));
    p.drawEllipse(kPlusCentre, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(kPlusCentre.x() - 2.5, kPlusCentre.y() - 0.5, 5, 1));
    p.drawRect(QRectF(kPlusCentre.x() - 0.5, kPlusCentre.y() - 2.5, 1, 5));
}

void PaintInfo(QPainter& p)
{
    QRadialGradient fill(QPointF(6, 5), 10);
    fill.setColorAt(0, QColor(0x6C, 0xA6, 0xEC));
    fill.setColorAt(1, QColor(0x1F, 0x5F, 0xB5));
    // The ring's stroke on the outer pixel centres, the stem on whole pixels.
    p.setPen(QPen(QColor(0x18, 0x4C, 0x93), 1));
    p.setBrush(fill);
    p.drawEllipse(QPointF(8, 8), 7.5, 7.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.5), 1.25, 1.25);
    p.drawRect(QRectF(7, 7, 2, 6));
}

QPointF Polar(QPointF centre, qreal radius, qreal degreesFromTop)
{
    const qreal a = degreesFromTop * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

} // namespace

QImage Icon(int n, qreal dpr)
{
    if (n < kOrganiseIcon || n > kAboutIcon)
        return QImage();
    QImage image = NewIcon(16, dpr);
    QPainter p(&image);
    Begin(p);
    if (n == kOrganiseIcon)
        PaintFolder(p);
    else if (n == kAddTimeIcon)
        PaintClockWithPlus(p);
    else
        PaintInfo(p);
    return image;
}

QImage Stopwatch(int size, qreal dpr)
{
    QImage image = NewIcon(size, dpr);
    QPainter p(&image);
    Begin(p);
    p.scale(size / 256.0, size / 256.0);
    // Small sizes keep only what stays readable, with strokes of at least
    // about one pixel.
    const bool small = size < 32;
    const qreal unit = 256.0 / size;
    const QPointF centre(128, 146);
    const QColor rim(0x1F, 0x4E, 0x8C);

    // Crown and side button, behind the case.
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawRoundedRect(QRectF(112, 22, 32, 30), 4, 4);
    p.drawRoundedRect(QRectF(96, 8, 64, 22), 8, 8);
    p.save();
    p.translate(Polar(centre, 104, 45));
    p.rotate(45);
    p.drawRoundedRect(QRectF(-14, -16, 28, 26), 5, 5);
    p.restore();

    // Case and face.
    p.setBrush(Vertical(40, 250, QColor(0x3C, 0x78, 0xC4), rim));
    p.drawEllipse(centre, 104, 104);
    p.setBrush(Vertical(60, 232, QColor(0xFF, 0xFF, 0xFF), QColor(0xDF, 0xE8, 0xF3)));
    p.drawEllipse(centre, 86, 86);

    // Ticks: twelve, the quarters longer; only the quarters when small.
    const QColor ink(0x22, 0x33, 0x4A);
    for (int i = 0; i < 12; ++i) {
        const bool quarter = i % 3 == 0;
        if (small && !quarter)
            continue;
        p.setPen(QPen(ink, std::max(quarter ? 10.0 : 6.0, 1.2 * unit), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(Polar(centre, quarter ? 60 : 68, i * 30), Polar(centre, 80, i * 30));
    }

    // The hand at two o'clock and its hub.
    p.setPen(
        QPen(QColor(0xD8, 0x3B, 0x2B), std::max(10.0, 1.5 * unit), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, Polar(centre, 66, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(centre, std::max(12.0, unit), std::max(12.0, unit));
    return image;
}

} // namespace ResIcons
