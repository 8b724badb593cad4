#pragma once

#include <QIcon>
#include <QRect>

class QWidget;

// Window-system effects the dialogs and the notification use.

// Per-window opacity, alpha of 255. Without a compositor it has no effect.
void SetWindowAlpha(QWidget* window, int alpha);

// Toggles the attention state of a window's caption and taskbar entry, as the
// Windows FlashWindow(TRUE) does; the state is remembered per window.
void FlashWindow(QWidget* window);
bool IsWindowFlashed(const QWidget* window);

// Keeps the window above all others.
void SetTopmost(QWidget* window);

// A window's outer size, frame included. Until a window has been shown its frame
// is unknown; it is taken to be as thick as the frame of `frameLike`, a window of
// the same desktop that is already on screen.
QSize OuterSize(const QWidget* window, const QWidget* frameLike = nullptr);

// The desktop's work area (the screen less its panels), in pixels, of the screen
// that holds the given widget, or of the primary screen.
QRect WorkArea(const QWidget* near = nullptr);

// The system's standard icons by their resource number: 32513 error, 32514
// question, 32515 warning, 32516 information. Others give a null icon.
QIcon SystemIcon(int resource);
