#include "PictureBox.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

// Coordinates become whole pixels by rounding to nearest, halves to even.
int Px(double v)
{
    return int(std::nearbyint(v));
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

void PictureBox::Cls()
{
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
    int l = Px(x1), t = Px(y1), r = Px(x2), b = Px(y2);
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    const QRectF rect(l, t, r - l + 1, b - t + 1);
    QPainter painter(&m_image);
    painter.fillRect(rect, color);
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
    QPainter painter(&m_image);
    QRectF dirty;
    if (ay == by) {
        // Horizontal: the end column is not drawn.
        dirty = QRectF(ax < bx ? ax : bx + 1, ay, std::abs(bx - ax), 1);
        painter.fillRect(dirty, color);
    } else if (ax == bx) {
        // Vertical: the end row is not drawn.
        dirty = QRectF(ax, ay < by ? ay : by + 1, 1, std::abs(by - ay));
        painter.fillRect(dirty, color);
    } else {
        QPen pen(color, 0);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(ax + 0.5, ay + 0.5), QPointF(bx + 0.5, by + 0.5));
        dirty = QRectF(QPointF(std::min(ax, bx), std::min(ay, by)),
                       QPointF(std::max(ax, bx) + 1, std::max(ay, by) + 1));
    }
    UpdateInner(dirty);
}

void PictureBox::Print(const QString& text)
{
    const QFontMetricsF metrics(font(), &m_image);
    const int x = Px(m_currentX), y = Px(m_currentY);
    QPainter painter(&m_image);
    painter.setFont(font());
    painter.setPen(ForeQColor());
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
    const double w = metrics.horizontalAdvance(text);
    UpdateInner(QRectF(x - 2, y, w + 4, metrics.height()));
    m_currentX += w;
}

double PictureBox::TextWidth(const QString& text) const
{
    return QFontMetricsF(font(), &m_image).horizontalAdvance(text);
}

double PictureBox::TextHeight(const QString& text) const
{
    Q_UNUSED(text);
    return QFontMetricsF(font(), &m_image).height();
}

double PictureBox::PictureWidth(const QImage& picture)
{
    return picture.width() / picture.devicePixelRatio();
}

double PictureBox::PictureHeight(const QImage& picture)
{
    return picture.height() / picture.devicePixelRatio();
}

void PictureBox::PaintPicture(const QImage& picture, double x, double y)
{
    if (picture.isNull())
        return;
    const QRectF target(Px(x), Px(y), PictureWidth(picture), PictureHeight(picture));
    QPainter painter(&m_image);
    painter.drawImage(target, picture);
    UpdateInner(target);
}

void PictureBox::PaintPicture(const QImage& picture, double x, double y, double width)
{
    if (picture.isNull())
        return;
    const int w = Px(width);
    if (w <= 0)
        return;
    const QRectF target(Px(x), Px(y), w, PictureHeight(picture));
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, picture);
    UpdateInner(target);
}

void PictureBox::PaintPicture(const QImage& picture, double x, double y, RasterOp op)
{
    if (picture.isNull())
        return;
    const QRectF target(Px(x), Px(y), PictureWidth(picture), PictureHeight(picture));
    QPainter painter(&m_image);
    switch (op) {
    case SrcAnd:
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        break;
    case SrcPaint:
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        break;
    case CopyPen:
        break;
    }
    painter.drawImage(target, picture.convertToFormat(QImage::Format_RGB32));
    UpdateInner(target);
}

void PictureBox::Refresh()
{
    emit Paint();
}

bool PictureBox::ReallocateImage()
{
    const qreal dpr = devicePixelRatioF();
    const QSize inner{int(ScaleWidth()), int(ScaleHeight())};
    const QSize device(std::max(1, int(std::ceil(inner.width() * dpr))),
                       std::max(1, int(std::ceil(inner.height() * dpr))));
    if (!m_image.isNull() && m_image.size() == device && m_image.devicePixelRatio() == dpr)
        return false;
    m_image = QImage(device, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(dpr);
    m_image.fill(BackQColor());
    return true;
}

void PictureBox::UpdateInner(const QRectF& innerRect)
{
    const int b = BorderWidth();
    update(innerRect.translated(b, b).toAlignedRect());
}

QPointF PictureBox::InnerPoint(const QPointF& widgetPoint) const
{
    const int b = BorderWidth();
    return widgetPoint - QPointF(b, b);
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    if (m_image.devicePixelRatio() != devicePixelRatioF() && ReallocateImage())
        emit Paint();
    QPainter painter(this);
    const int b = BorderWidth();
    if (b > 0) {
        const QPalette& pal = palette();
        const QRect r = rect();
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        painter.setPen(pal.color(QPalette::Shadow));
        painter.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
        painter.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2);
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter.setPen(pal.color(QPalette::Midlight));
        painter.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        painter.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    }
    painter.setClipRegion(event->region());
    painter.drawImage(QPointF(b, b), m_image);
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ReallocateImage()) {
        emit Resize();
        emit Paint();
    }
}

void PictureBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // System colours follow the desktop theme: draw everything again.
        m_image.fill(BackQColor());
        emit Paint();
        update();
    }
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
    emit MouseMove(MouseButtonsCode(event->buttons()), ShiftCode(event->modifiers()), p.x(),
                   p.y());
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
