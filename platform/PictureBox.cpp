// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureBox.h"

#include <QBackingStore>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QRawFont>
#include <QTextLayout>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Coordinates become whole pixels by rounding to nearest, halves to even.
int Px(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(std::nearbyint(v), -1e9, 1e9));
}

// The whole pixels a rectangle from one corner to the other covers, both
// corners included, whichever way round they are given.
QRect PixelRect(double x1, double y1, double x2, double y2)
{
    int l = Px(x1), t = Px(y1), r = Px(x2), b = Px(y2);
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return QRect(QPoint(l, t), QPoint(r, b));
}

int MouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int MouseButtonsCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

int LineCount(const QString& text)
{
    return int(text.count(u'\n')) + 1;
}

// What running times, counts and their gaps are written with.
constexpr char16_t kDigits[] = u"0123456789:-+., ";
constexpr int kDigitCount = int(std::size(kDigits)) - 1;

// Each character's place in kDigits; -1 for any other.
constexpr auto kIndice = [] {
    std::array<qint8, u':' + 1> index{};
    index.fill(-1);
    for (int i = 0; i < kDigitCount; ++i)
        index[kDigits[i]] = qint8(i);
    return index;
}();

bool OnlyDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text)
        if (ch.unicode() >= kIndice.size() || kIndice[ch.unicode()] < 0)
            return false;
    return true;
}
} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    ReallocateImage();
}

void PictureBox::setBorderStyle(int style)
{
    style = style == 1 ? 1 : 0;
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    if (ReallocateImage()) {
        emit Resize();
        emit Paint();
    }
    update();
}

double PictureBox::ScaleWidth() const
{
    return std::max(0, width() - 2 * BorderWidth());
}

double PictureBox::ScaleHeight() const
{
    return std::max(0, height() - 2 * BorderWidth());
}

void PictureBox::setBackColor(OleColor color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    Cls();
}

void PictureBox::setForeColor(OleColor color)
{
    m_foreColor = color;
}

QColor PictureBox::BackQColor() const
{
    return TranslateColor(m_backColor, palette());
}

QColor PictureBox::ForeQColor() const
{
    return TranslateColor(m_foreColor, palette());
}

void PictureBox::setToolTipText(const QString& text)
{
    if (text == m_toolTipText)
        return;
    m_toolTipText = text;
    setToolTip(text);
    if (text.isEmpty() && QToolTip::isVisible())
        QToolTip::hideText();
}

const QImage& PictureBox::Image() const
{
    ReallocateImage();
    EndPainter();
    return m_image;
}

QPainter& PictureBox::Painter()
{
    if (!m_painter.isActive())
        m_painter.begin(&m_image);
    return m_painter;
}

void PictureBox::EndPainter() const
{
    if (m_painter.isActive())
        m_painter.end();
}

void PictureBox::Cls()
{
    ReallocateImage();
    EndPainter();
    m_image.fill(BackQColor());
    m_currentX = 0;
    m_currentY = 0;
    update();
}

void PictureBox::FillRect(double x1, double y1, double x2, double y2, OleColor color)
{
    FillRect(x1, y1, x2, y2, TranslateColor(color, palette()));
}

void PictureBox::FillRect(double x1, double y1, double x2, double y2, const QColor& color)
{
    const QRect rect = PixelRect(x1, y1, x2, y2);
    const Batch batch(*this);
    ReallocateImage();
    Painter().fillRect(rect, color);
    UpdateInner(rect);
}

void PictureBox::Line(double x1, double y1, double x2, double y2, OleColor color)
{
    Line(x1, y1, x2, y2, TranslateColor(color, palette()));
}

void PictureBox::Line(double x1, double y1, double x2, double y2, const QColor& color)
{
    const int ax = Px(x1), ay = Px(y1), bx = Px(x2), by = Px(y2);
    if (ax == bx && ay == by)
        return;
    const Batch batch(*this);
    ReallocateImage();
    QPainter& painter = Painter();
    QRect dirty;
    if (ay == by) {
        // Horizontal: the end column is not drawn.
        dirty = QRect(ax < bx ? ax : bx + 1, ay, std::abs(bx - ax), 1);
        painter.fillRect(dirty, color);
    } else if (ax == bx) {
        // Vertical: the end row is not drawn.
        dirty = QRect(ax, ay < by ? ay : by + 1, 1, std::abs(by - ay));
        painter.fillRect(dirty, color);
    } else {
        // Whole logical pixels along the line, the end point left out, so a
        // diagonal is as sharp at any device pixel ratio as a straight line.
        const int dx = bx - ax, dy = by - ay;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        for (int k = 0; k < steps; ++k) {
            const int x = ax + Px(double(dx) * k / steps);
            const int y = ay + Px(double(dy) * k / steps);
            painter.fillRect(QRect(x, y, 1, 1), color);
        }
        dirty = QRect(QPoint(std::min(ax, bx), std::min(ay, by)),
                      QPoint(std::max(ax, bx), std::max(ay, by)));
    }
    UpdateInner(dirty);
}

void PictureBox::FocusRect(double x1, double y1, double x2, double y2, const QColor& color)
{
    const QRect rect = PixelRect(x1, y1, x2, y2);
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    const Batch batch(*this);
    ReallocateImage();
    QPainter& painter = Painter();
    // Dots on the squares of one colour of a chessboard laid from the
    // top-left corner, so the four sides meet in step.
    const auto dot = [&](int x, int y) {
        if ((x - l + y - t) % 2 == 0)
            painter.fillRect(QRect(x, y, 1, 1), color);
    };
    for (int x = l; x <= r; ++x) {
        dot(x, t);
        if (b != t)
            dot(x, b);
    }
    for (int y = t + 1; y < b; ++y) {
        dot(l, y);
        if (r != l)
            dot(r, y);
    }
    UpdateInner(rect);
}

void PictureBox::Print(const QString& text)
{
    const Batch batch(*this);
    ReallocateImage();
    PrintText(text, FastText(text), &text);
}

void PictureBox::Print(QStringView text)
{
    const Batch batch(*this);
    ReallocateImage();
    if (const Digits* const digits = FastText(text); digits && digits->drawable) {
        PrintText(text, digits, nullptr);
    } else {
        const QString whole = text.toString();
        PrintText(whole, digits, &whole);
    }
}

void PictureBox::PrintText(QStringView text, const Digits* digits, const QString* whole)
{
    const QFontMetricsF& metrics = Metrics();
    const int x = Px(m_currentX), y = Px(m_currentY);
    QPainter& painter = Painter();
    // A pen made for a colour costs an allocation; the last one is kept.
    if (const QColor fore = ForeQColor(); !fore.isValid())
        painter.setPen(QColor(Qt::black));
    else if (m_pen.color() == fore)
        painter.setPen(m_pen);
    else
        painter.setPen(m_pen = QPen(fore));
    if (digits && digits->drawable) {
        DrawDigits(painter, *digits, text, x, y);
    } else {
        painter.setFont(font());
        painter.drawStaticText(QPointF(x, y), StaticText(*whole));
    }
    const double w = digits ? digits->Width(text) : TextWidth(*whole);
    // Glyphs may reach a little beyond their advance on either side.
    UpdateInner(QRectF(x - 2, y, w + 4, metrics.height()));
    m_currentX += w;
}

double PictureBox::TextWidth(const QString& text) const
{
    const QFontMetricsF& metrics = Metrics();
    if (const Digits* digits = FastText(text))
        return digits->Width(text);
    if (!text.contains(u'\n')) {
        // Owners measure the same few texts (spaces, cells, captions) on every
        // repaint; shaping them again each time is most of a row's cost.
        if (const auto hit = m_widths.constFind(text); hit != m_widths.cend())
            return *hit;
        if (m_widths.size() >= kWidthCacheSize)
            m_widths.clear();
        return *m_widths.insert(text, metrics.horizontalAdvance(text));
    }
    double widest = 0;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        QStringView l = line;
        if (l.endsWith(u'\r'))
            l.chop(1);
        widest = std::max(widest, metrics.horizontalAdvance(l.toString()));
    }
    return widest;
}

double PictureBox::TextWidth(QStringView text) const
{
    if (const Digits* digits = FastText(text))
        return digits->Width(text);
    return TextWidth(text.toString());
}

double PictureBox::TextWidth(const QString& first, const QString& second) const
{
    if (const std::optional<double> w = GlyphsWidth(first, second))
        return *w;
    return TextWidth(first + second);
}

double PictureBox::TextWidth(QStringView first, const QString& second) const
{
    if (const std::optional<double> w = GlyphsWidth(first, second))
        return *w;
    return TextWidth(first.toString() + second);
}

std::optional<double> PictureBox::GlyphsWidth(QStringView first, QStringView second) const
{
    if (const Digits* digits = FastText(first); digits && FastText(second)) {
        const QChar join[2] = {first.back(), second.front()};
        if (digits->Adds(QStringView(join, 2)))
            return digits->Width(first) + digits->Width(second);
    }
    return std::nullopt;
}

bool PictureBox::DrawnFromGlyphs(QStringView text) const
{
    ReallocateImage();
    const Digits* digits = FastText(text);
    return digits && digits->drawable;
}

double PictureBox::TextHeight(const QString& text) const
{
    return Metrics().height() * LineCount(text);
}

const QStaticText& PictureBox::StaticText(const QString& text) const
{
    // A repaint draws the same texts again: keep their layout.
    Metrics();
    if (const auto hit = m_texts.constFind(text); hit != m_texts.cend())
        return *hit;
    if (m_texts.size() >= kWidthCacheSize)
        m_texts.clear();
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    return *m_texts.insert(text, laid);
}

const QFontMetricsF& PictureBox::Metrics() const
{
    if (!m_metrics) {
        m_metrics.emplace(font(), &m_image);
        m_widths.clear();
        m_texts.clear();
        m_digits.reset();
    }
    return *m_metrics;
}

bool PictureBox::Digits::Adds(QStringView text) const
{
    for (qsizetype k = 1; k < text.size(); ++k)
        if (!(adds[size_t(kIndice[text[k - 1].unicode()])] >> kIndice[text[k].unicode()] & 1))
            return false;
    return true;
}

double PictureBox::Digits::Width(QStringView text) const
{
    double w = 0;
    for (const QChar ch : text)
        w += advance[ch.unicode()];
    return w;
}

const PictureBox::Digits* PictureBox::FastText(QStringView text) const
{
    if (!OnlyDigits(text))
        return nullptr;
    Metrics();
    if (!m_digits) {
        // Every surface measures its gaps, once each and then from the cache:
        // the check waits for a text with something in it.
        if (text.count(u' ') == text.size())
            return nullptr;
        ComputeDigits();
    }
    return m_digits->Adds(text) ? &*m_digits : nullptr;
}

void PictureBox::ComputeDigits() const
{
    static_assert(kDigitCount == Digits::kCount);
    Digits& c = m_digits.emplace();
    const QFontMetricsF& metrics = *m_metrics;
    // The shaped advances, so that a sum is what shaping the text gives.
    for (int i = 0; i < kDigitCount; ++i)
        c.advance[kDigits[i]] = metrics.horizontalAdvance(QString(QChar(kDigits[i])));
    QString pair(2, QChar());
    for (int i = 0; i < kDigitCount; ++i) {
        pair[0] = QChar(kDigits[i]);
        for (int j = 0; j < kDigitCount; ++j) {
            pair[1] = QChar(kDigits[j]);
            if (metrics.horizontalAdvance(pair) == c.advance[kDigits[i]] + c.advance[kDigits[j]])
                c.adds[size_t(i)] |= quint16(1u << j);
        }
    }
    c.drawable = GlyphsMatchLayout(c);
}

bool PictureBox::GlyphsMatchLayout(Digits& c) const
{
    const QFont f = font();
    // A decoration is drawn along the laid-out text, not from its glyphs.
    if (f.underline() || f.overline() || f.strikeOut() || f.capitalization() != QFont::MixedCase)
        return false;
    // A fractional ratio scales a sum and its parts to positions that may
    // round apart.
    const qreal dpr = m_image.devicePixelRatio();
    if (dpr != std::round(dpr))
        return false;
    // The font a painter on this image draws with once given ours.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(m_image.dotsPerMeterX());
    probe.setDotsPerMeterY(m_image.dotsPerMeterY());
    QFont drawn;
    {
        QPainter painter(&probe);
        painter.setFont(f);
        drawn = painter.font();
    }
    if (drawn != QFont(f, &m_image))
        return false; // the advances are not of the font drawn with
    c.rawFont = QRawFont::fromFont(drawn);
    if (!c.rawFont.isValid())
        return false;
    const QList<quint32> glyphs =
        c.rawFont.glyphIndexesForString(QString::fromUtf16(kDigits, kDigitCount));
    if (glyphs.size() != kDigitCount)
        return false;
    for (int i = 0; i < kDigitCount; ++i) {
        if (glyphs[i] == 0)
            return false; // missing: another font would stand in for it
        c.glyph[kDigits[i]] = glyphs[i];
    }

    // Every pair, laid out in a line as a painter lays out a text: each glyph
    // must be the character's own, from this font, on one baseline, and where
    // a pair adds up the second must follow the first by the first's advance.
    QString pairs;
    pairs.reserve(2 * kDigitCount * kDigitCount);
    for (int i = 0; i < kDigitCount; ++i)
        for (int j = 0; j < kDigitCount; ++j)
            pairs.append(QChar(kDigits[i])).append(QChar(kDigits[j]));
    QTextLayout layout(pairs, drawn);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    std::vector<std::pair<QPointF, quint32>> laid;
    laid.reserve(size_t(pairs.size()));
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (run.rawFont() != c.rawFont || run.overline() || run.underline() || run.strikeOut())
            return false;
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype k = 0; k < indexes.size(); ++k)
            laid.emplace_back(positions[k], indexes[k]);
    }
    if (laid.size() != size_t(pairs.size()))
        return false;
    std::sort(laid.begin(), laid.end(),
              [](const auto& a, const auto& b) { return a.first.x() < b.first.x(); });
    const double baseline = laid.front().first.y();
    if (laid.front().first.x() != 0)
        return false;
    for (size_t k = 0; k < laid.size(); ++k) {
        const QStringView here = QStringView(pairs).sliced(qsizetype(k), 1);
        if (laid[k].first.y() != baseline || laid[k].second != c.glyph[here[0].unicode()])
            return false;
        if (k + 1 < laid.size() && c.Adds(QStringView(pairs).sliced(qsizetype(k), 2)) &&
            laid[k + 1].first.x() - laid[k].first.x() != c.advance[here[0].unicode()])
            return false;
    }
    c.baseline = baseline;
    return true;
}

void PictureBox::DrawDigits(QPainter& painter, const Digits& digits, QStringView text, int x, int y)
{
    const size_t n = size_t(text.size());
    if (m_glyphBuffer.size() < n) {
        m_glyphBuffer.resize(n);
        m_positionBuffer.resize(n);
    }
    double at = 0;
    for (size_t k = 0; k < n; ++k) {
        const char16_t ch = text[qsizetype(k)].unicode();
        m_glyphBuffer[k] = digits.glyph[ch];
        m_positionBuffer[k] = QPointF(at, digits.baseline);
        at += digits.advance[ch];
    }
    if (m_glyphRun.rawFont() != digits.rawFont)
        m_glyphRun.setRawFont(digits.rawFont);
    m_glyphRun.setRawData(m_glyphBuffer.data(), m_positionBuffer.data(), int(n));
    painter.drawGlyphRun(QPointF(x, y), m_glyphRun);
}

double PictureBox::PictureWidth(const QImage& picture)
{
    return picture.width() / picture.devicePixelRatio();
}

double PictureBox::PictureHeight(const QImage& picture)
{
    return picture.height() / picture.devicePixelRatio();
}

void PictureBox::DrawPicture(const QImage& picture, const QRect& target,
                             QPainter::CompositionMode mode)
{
    if (picture.isNull() || target.isEmpty())
        return;
    const Batch batch(*this);
    ReallocateImage();
    // Scaled to device pixels here, nearest neighbour, and then copied one to
    // one: a raster operation on a scaled draw is not exact, and a smoothed
    // picture would look blurred on a high-DPI screen.
    const qreal dpr = m_image.devicePixelRatio();
    const QSize device(int(std::lround(target.width() * dpr)),
                       int(std::lround(target.height() * dpr)));
    QImage source = picture.size() == device
                        ? picture
                        : picture.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (mode != QPainter::CompositionMode_SourceOver)
        source = source.convertToFormat(QImage::Format_RGB32);
    source.setDevicePixelRatio(dpr);
    QPainter& painter = Painter();
    painter.setCompositionMode(mode);
    painter.drawImage(target.topLeft(), source);
    // The rest of a batch fills and writes over what is there.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    UpdateInner(target);
}

void PictureBox::PaintPicture(const QImage& picture, double x, double y)
{
    DrawPicture(picture, QRect(Px(x), Px(y), Px(PictureWidth(picture)), Px(PictureHeight(picture))),
                QPainter::CompositionMode_SourceOver);
}

void PictureBox::PaintPicture(const QImage& picture, double x, double y, double width)
{
    DrawPicture(picture, QRect(Px(x), Px(y), Px(width), Px(PictureHeight(picture))),
                QPainter::CompositionMode_SourceOver);
}

void PictureBox::PaintPicture(const QImage& picture, double x, double y, RasterOp op)
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    if (op == SrcAnd)
        mode = QPainter::RasterOp_SourceAndDestination;
    else if (op == SrcPaint)
        mode = QPainter::RasterOp_SourceOrDestination;
    DrawPicture(picture, QRect(Px(x), Px(y), Px(PictureWidth(picture)), Px(PictureHeight(picture))),
                mode);
}

void PictureBox::Refresh()
{
    emit Paint();
}

bool PictureBox::ReallocateImage() const
{
    const qreal dpr = devicePixelRatioF();
    const QSize inner{int(ScaleWidth()), int(ScaleHeight())};
    const QSize device(std::max(1, int(std::ceil(inner.width() * dpr))),
                       std::max(1, int(std::ceil(inner.height() * dpr))));
    if (!m_image.isNull() && m_image.size() == device && m_image.devicePixelRatio() == dpr)
        return false;
    EndPainter();
    const bool dprChanged = m_image.isNull() || m_image.devicePixelRatio() != dpr;
    m_image = QImage(device, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(dpr);
    m_image.fill(BackQColor());
    if (dprChanged)
        m_metrics.reset();
    return true;
}

void PictureBox::UpdateInner(const QRectF& innerRect)
{
    // Within a batch, a cell's background and its text overlap: one request
    // to show them, not one each (each costs a walk over the window's
    // widgets); areas apart, such as two rows, stay apart, so what is sent to
    // the screen does not grow.
    const int b = BorderWidth();
    const QRect rect = innerRect.translated(b, b).toAlignedRect();
    if (m_batches == 0) {
        update(rect);
        return;
    }
    if (m_pending.isEmpty() || m_pending.adjusted(-1, -1, 1, 1).intersects(rect)) {
        m_pending |= rect;
        return;
    }
    ShowPending();
    m_pending = rect;
}

void PictureBox::ShowPending()
{
    if (m_pending.isEmpty())
        return;
    const QRect rect = std::exchange(m_pending, QRect());
    if (m_showAtOnce && m_batches == 0 && isVisible()) {
        if (m_withWindow || !SendNow(rect))
            repaint(rect);
    } else {
        update(rect);
    }
}

bool PictureBox::SendNow(const QRect& rect)
{
    QWidget* const top = window();
    QWindow* const handle = top->windowHandle();
    QBackingStore* const store = top->backingStore();
    // A window resized since its last paint has its backing store resized,
    // and painted whole, by that paint.
    if (!handle || !handle->isExposed() || !store || store->size() != top->size() ||
        m_image.devicePixelRatio() != devicePixelRatioF())
        return false;
    const int b = BorderWidth();
    const std::optional<QRect> shown =
        ShownInWindow(rect & QRect(b, b, int(ScaleWidth()), int(ScaleHeight())));
    if (!shown)
        return false;
    if (shown->isEmpty())
        return true;
    const QPoint offset = mapTo(top, QPoint(0, 0));
    store->beginPaint(*shown);
    if (QPaintDevice* const device = store->paintDevice()) {
        QPainter painter(device);
        painter.setClipRect(*shown);
        painter.drawImage(QPointF(offset.x() + b, offset.y() + b), m_image);
    }
    store->endPaint();
    store->flush(*shown, handle);
    emit Sent(shown->translated(-offset));
    return true;
}

std::optional<QRect> PictureBox::ShownInWindow(const QRect& rect) const
{
    // Anything drawn over the area, a child of the surface or a widget
    // stacked above it or above one of its parents, is left to the window's
    // own painting, and so is a surface inside a native child window or under
    // an effect.
    for (const QObject* child : children())
        if (const QWidget* w = qobject_cast<const QWidget*>(child);
            w && w->isVisible() && w->geometry().intersects(rect))
            return std::nullopt;
    QRect area = rect & this->rect();
    for (const QWidget* w = this; !w->isWindow(); w = w->parentWidget()) {
        if (w->graphicsEffect() || w->internalWinId())
            return std::nullopt;
        // What a parent cuts off is not shown.
        area = area.translated(w->pos()) & w->parentWidget()->rect();
        const QObjectList& siblings = w->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i)
            if (const QWidget* s = qobject_cast<const QWidget*>(siblings[i]);
                s && !s->isWindow() && s->isVisible() && s->geometry().intersects(area))
                return std::nullopt;
    }
    return area;
}

QPointF PictureBox::InnerPoint(const QPointF& widgetPoint) const
{
    // Callers hit-test in whole pixels; a high-DPI pointer reports half pixels,
    // which rounding would push into the next row at every row's last line.
    const int b = BorderWidth();
    return QPointF(std::floor(widgetPoint.x()) - b, std::floor(widgetPoint.y()) - b);
}

void PictureBox::PaintBorder(QPainter& painter) const
{
    // A sunken edge two pixels wide, drawn as filled pixel rows so that it stays
    // on whole pixels at any device pixel ratio.
    const QPalette& pal = palette();
    const int w = width(), h = height();
    painter.fillRect(QRect(0, 0, w - 1, 1), pal.color(QPalette::Dark));
    painter.fillRect(QRect(0, 0, 1, h - 1), pal.color(QPalette::Dark));
    painter.fillRect(QRect(1, 1, w - 3, 1), pal.color(QPalette::Shadow));
    painter.fillRect(QRect(1, 1, 1, h - 3), pal.color(QPalette::Shadow));
    painter.fillRect(QRect(0, h - 1, w, 1), pal.color(QPalette::Light));
    painter.fillRect(QRect(w - 1, 0, 1, h), pal.color(QPalette::Light));
    painter.fillRect(QRect(1, h - 2, w - 2, 1), pal.color(QPalette::Midlight));
    painter.fillRect(QRect(w - 2, 1, 1, h - 3), pal.color(QPalette::Midlight));
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    EndPainter();
    if (m_image.devicePixelRatio() != devicePixelRatioF() && ReallocateImage())
        emit Paint();
    QPainter painter(this);
    const int b = BorderWidth();
    if (b > 0)
        PaintBorder(painter);
    painter.setClipRegion(event->region());
    painter.drawImage(QPointF(b, b), m_image);
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool reallocated = ReallocateImage();
    const bool resized = size() != m_reportedSize;
    m_reportedSize = size();
    if (resized)
        emit Resize();
    if (reallocated || resized)
        emit Paint();
}

void PictureBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_metrics.reset();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // System colours follow the desktop theme: draw everything again.
        ReallocateImage();
        EndPainter();
        m_image.fill(BackQColor());
        emit Paint();
        update();
    }
}

void PictureBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ReallocateImage();
    emit Paint();
}

bool PictureBox::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_toolTipText.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = InnerPoint(event->position());
    emit MouseDown(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), p.x(), p.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = InnerPoint(event->position());
    emit MouseMove(MouseButtonsCode(event->buttons()), ShiftCode(event->modifiers()), p.x(), p.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = InnerPoint(event->position());
    emit MouseUp(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), p.x(), p.y());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    emit DblClick();
}
