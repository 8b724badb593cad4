// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/TranslateColor.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStaticText>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

// A plain drawing surface. Everything drawn goes into a backing image at the
// screen's device pixel ratio, so drawing persists and stays sharp on high-DPI
// screens; paintEvent only copies the image. Coordinates are device-independent
// pixels relative to the inner (client) area; fractional coordinates are rounded
// to the nearest pixel, halves to even.
//
// Mouse events carry (button, shift, x, y): buttons 1 left, 2 right, 4 middle
// (MouseMove gets the set of buttons held), shift 1 Shift, 2 Ctrl, 4 Alt; x and
// y are the whole pixel under the pointer, also on a high-DPI screen.
// A double-click raises DblClick in place of the second MouseDown.
//
// Paint is raised whenever the image must be drawn again: after a change of size
// or device pixel ratio, a new palette, on Refresh and each time the surface is
// shown (an owner may have skipped drawing while it was hidden).
//
// Each drawing call opens a painter on the image of its own, unless a Batch is
// alive: then they all share one, which saves most of the cost of a call that
// draws little (a cell is a rectangle and a text).
class PictureBox : public QWidget {
    Q_OBJECT
public:
    enum RasterOp { CopyPen, SrcAnd, SrcPaint };

    // A batch of drawing calls on one surface. Batches nest; the shared
    // painter closes when the outermost ends, and earlier whenever the image
    // is replaced, cleared, shown or handed out, so what is seen is complete.
    // The areas a batch draws on are asked to be shown again as it ends,
    // those that touch joined into one. A batch that ends a timer's wake may
    // show them at once, painted and sent before it returns: that spares the
    // event loop a request posted to itself and one more pass to serve it.
    // Where nothing lies over the surface, such an area is copied from the
    // image straight into the window's backing store and sent from there,
    // without a paint event or a walk over the window's widgets.
    class Batch {
    public:
        enum Show { Later, AtOnce };
        explicit Batch(PictureBox& box, Show show = Later) : m_box(box)
        {
            if (m_box.m_batches++ == 0)
                m_box.m_showAtOnce = show == AtOnce;
        }
        ~Batch()
        {
            if (--m_box.m_batches == 0) {
                m_box.EndPainter();
                m_box.ShowPending();
                m_box.m_showAtOnce = false;
                m_box.m_withWindow = false;
            }
        }
        // An AtOnce batch whose owner has asked other widgets of the window
        // to be drawn again meanwhile: its areas are painted with theirs, in
        // one paint sent as one, rather than sent on their own.
        void WithWindow() { m_box.m_withWindow = true; }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PictureBox& m_box;
    };

    explicit PictureBox(QWidget* parent = nullptr);

    // 0 no border, 1 a sunken border two pixels wide.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    int BorderWidth() const { return m_borderStyle == 1 ? 2 : 0; }

    double ScaleWidth() const;
    double ScaleHeight() const;
    bool Visible() const { return !isHidden(); }

    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor color);
    QColor BackQColor() const;
    QColor ForeQColor() const;

    double CurrentX() const { return m_currentX; }
    void setCurrentX(double x) { m_currentX = x; }
    double CurrentY() const { return m_currentY; }
    void setCurrentY(double y) { m_currentY = y; }

    QString ToolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString& text);

    // Drawing. FillRect includes both corners; Line leaves out its end point.
    void Cls();
    void FillRect(double x1, double y1, double x2, double y2, OleColor color);
    void FillRect(double x1, double y1, double x2, double y2, const QColor& color);
    void Line(double x1, double y1, double x2, double y2, OleColor color);
    void Line(double x1, double y1, double x2, double y2, const QColor& color);
    // The keyboard focus mark: a one-pixel frame, both corners included, with
    // every other pixel set, as desktops draw it.
    void FocusRect(double x1, double y1, double x2, double y2, const QColor& color);
    void Print(const QString& text); // at CurrentX/CurrentY (top-left), then CurrentX moves on
    // The same for a text held elsewhere: one drawn from its glyphs costs no
    // copy of it (a running time, redrawn every second).
    void Print(QStringView text);
    // Of the widest line, and of all lines together.
    double TextWidth(const QString& text) const;
    double TextWidth(QStringView text) const;
    // Of two texts written one after the other, as TextWidth(first + second).
    double TextWidth(const QString& first, const QString& second) const;
    double TextWidth(QStringView first, const QString& second) const;
    // Whether Print draws a text from its glyphs, laid side by side, rather
    // than laying it out; both give the same pixels.
    bool DrawnFromGlyphs(QStringView text) const;
    double TextHeight(const QString& text) const;
    // At its natural size (alpha blended), stretched to a width (height kept), or
    // combined with the surface by AND / OR of the colour bits.
    void PaintPicture(const QImage& picture, double x, double y);
    void PaintPicture(const QImage& picture, double x, double y, double width);
    void PaintPicture(const QImage& picture, double x, double y, RasterOp op);

    // Asks the owner to draw everything again.
    void Refresh();

    // The backing image (device pixels); tests read it.
    const QImage& Image() const;

    // A picture's size in device-independent pixels.
    static double PictureWidth(const QImage& picture);
    static double PictureHeight(const QImage& picture);

signals:
    void Paint();
    void Resize();
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void DblClick();
    // An area (widget coordinates) the surface sent to the screen itself,
    // with no paint event.
    void Sent(const QRegion& region);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Texts of digits and a few separators, in a font that lays them side by
    // side untouched, are measured by adding up their characters and drawn
    // from their glyphs: a running time is a new text every second, and
    // shaping it each time was most of the cost of drawing its cell.
    struct Digits {
        static constexpr char16_t kLast = u':';
        static constexpr int kCount = 16;
        // Drawn from glyphs too, at this surface's ratio.
        bool drawable = false;
        std::array<double, kLast + 1> advance{};
        std::array<quint32, kLast + 1> glyph{};
        // Bit j of adds[i]: the i-th and j-th characters shaped together take
        // just the sum of their advances. A text with a pair that does not
        // (kerned, say) is laid out as any other.
        std::array<quint16, kCount> adds{};
        double baseline = 0;
        QRawFont rawFont;
        bool Adds(QStringView text) const;
        double Width(QStringView text) const;
    };
    // The characters of a text laid side by side, or null when it must be
    // laid out.
    const Digits* FastText(QStringView text) const;
    void ComputeDigits() const;
    bool GlyphsMatchLayout(Digits& digits) const;
    void DrawDigits(QPainter& painter, const Digits& digits, QStringView text, int x, int y);
    // Of two texts laid side by side from their glyphs; none when either
    // must be laid out.
    std::optional<double> GlyphsWidth(QStringView first, QStringView second) const;
    // Print of a text drawn from its glyphs (digits), or laid out (whole).
    void PrintText(QStringView text, const Digits* digits, const QString* whole);

    // The painter of the drawing call under way: the batch's, opened on first
    // use, or one of the call's own when no batch is alive.
    QPainter& Painter();
    void EndPainter() const;
    void ShowPending();
    // The area sent to the screen from the image at once, or false (nothing
    // done) when the window's own painting must do it.
    bool SendNow(const QRect& rect);
    // The part of an area (widget coordinates) the window shows, in the
    // window's coordinates; none when something may be drawn over it.
    std::optional<QRect> ShownInWindow(const QRect& rect) const;
    bool ReallocateImage() const;
    void UpdateInner(const QRectF& innerRect);
    QPointF InnerPoint(const QPointF& widgetPoint) const;
    const QFontMetricsF& Metrics() const;
    const QStaticText& StaticText(const QString& text) const;
    void DrawPicture(const QImage& picture, const QRect& target, QPainter::CompositionMode mode);
    void PaintBorder(QPainter& painter) const;

    // The image follows the widget's size lazily: a hidden widget gets its
    // resize event only when shown, yet may be drawn on before that.
    mutable QImage m_image;
    // Declared after the image, so it is gone before the image is.
    mutable QPainter m_painter;
    QPen m_pen;
    int m_batches = 0;
    bool m_showAtOnce = false;
    bool m_withWindow = false;
    // Drawn on by the batch under way and not yet asked to be shown (widget
    // coordinates).
    QRect m_pending;
    mutable std::optional<QFontMetricsF> m_metrics;
    static constexpr qsizetype kWidthCacheSize = 512;
    mutable QHash<QString, double> m_widths; // of m_metrics' font
    mutable QHash<QString, QStaticText> m_texts;
    mutable std::optional<Digits> m_digits; // of m_metrics' font
    // Reused by every draw from glyphs, so drawing one allocates nothing.
    std::vector<quint32> m_glyphBuffer;
    std::vector<QPointF> m_positionBuffer;
    QGlyphRun m_glyphRun;
    QSize m_reportedSize;
    OleColor m_backColor = SysColor::BtnFace;
    OleColor m_foreColor = SysColor::BtnText;
    int m_borderStyle = 0;
    double m_currentX = 0;
    double m_currentY = 0;
    QString m_toolTipText;
};
