#include "WindowEffects.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

const char* const kFlashedProperty = "_lapsor_flashed";

// Each toggle into the flashed state asks for attention for about one flash
// period; the window system clears the urgency again by itself.
constexpr int kFlashMs = 500;

} // namespace

void SetWindowAlpha(QWidget* window, int alpha)
{
    if (window)
        window->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
}

void FlashWindow(QWidget* window)
{
    if (!window)
        return;
    const bool flashed = !window->property(kFlashedProperty).toBool();
    window->setProperty(kFlashedProperty, flashed);
    if (flashed && window->isVisible())
        QApplication::alert(window, kFlashMs);
}

bool IsWindowFlashed(const QWidget* window)
{
    return window && window->property(kFlashedProperty).toBool();
}

void SetTopmost(QWidget* window)
{
    if (!window)
        return;
    if (window->windowFlags() & Qt::WindowStaysOnTopHint)
        return;
    // Changing a window flag hides the window; bring it back where it was.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visible)
        window->show();
}

QSize OuterSize(const QWidget* window, const QWidget* frameLike)
{
    if (!window)
        return {};
    const QSize outer = window->frameGeometry().size();
    const bool frameKnown = outer != window->size();
    if (frameKnown || !frameLike || (window->windowFlags() & Qt::FramelessWindowHint))
        return outer;
    return window->size() + (frameLike->frameGeometry().size() - frameLike->size());
}

QRect WorkArea(const QWidget* near)
{
    QScreen* screen = near ? near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QIcon SystemIcon(int resource)
{
    QStyle::StandardPixmap which;
    switch (resource) {
    case 32513:
        which = QStyle::SP_MessageBoxCritical;
        break;
    case 32514:
        which = QStyle::SP_MessageBoxQuestion;
        break;
    case 32515:
        which = QStyle::SP_MessageBoxWarning;
        break;
    case 32516:
        which = QStyle::SP_MessageBoxInformation;
        break;
    default:
        return {};
    }
    return QApplication::style()->standardIcon(which);
}
