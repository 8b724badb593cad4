// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QMargins>
#include <QRect>

#include <functional>

class QObject;
class QWidget;

// Window-system effects the dialogs and the notification use.

// What the window system lets a program do with its own windows. X11 lets it
// do all of these; under Wayland the compositor alone places, stacks and
// focuses windows and tells a client nothing of its minimised state, so a
// request for any of them is ignored there (some with a warning).
enum class WindowAbility {
    Place,                 // put a window at a point of the desktop
    ShowWithoutActivating, // map a window that leaves the keyboard where it is
    KeepOnTop,             // keep a window above the others
    Opacity,               // make a window translucent
    ReportMinimized,       // tell the program that its window was minimised
};
bool WindowSystemCan(WindowAbility ability);
// Tests put their own window system's answers in; nullptr restores the real one.
void SetWindowAbilitySource(bool (*source)(WindowAbility));

// Where the window system reports no minimised state, watches the window for
// requests to minimise it (MinimizeWindow, or the title bar Qt draws itself
// there) and remembers each until the window is activated or exposed again;
// `whenChanged` runs at both ends, as a state change would. Elsewhere nothing.
void TrackMinimized(QWidget* window, std::function<void()> whenChanged = {});
// While the window is minimised and the window system has taken it off the
// screen (an X window manager unmaps it), its property changes are not
// reported back to the program: the caption of a minimised window changes
// every second, and each change (the two names the toolkit writes, the two the
// window manager writes back) would wake the program twice. Reported again
// once the window is back on the screen, its state read anew. Elsewhere, or
// for a window kept on the screen while minimised, nothing changes.
void MutePropertyEchoWhileIconic(QWidget* window);
// Asks the window system to minimise the window.
void MinimizeWindow(QWidget* window);
// Whether the window is minimised: as the window system says, or where it says
// nothing, as last asked (TrackMinimized).
bool IsWindowMinimized(const QWidget* window);

// Per-window opacity, alpha of 255. Without a compositor it has no effect;
// where the window system takes no opacity, it is not asked.
void SetWindowAlpha(QWidget* window, int alpha);

// Toggles the attention state of a window's caption and taskbar entry, as the
// Windows FlashWindow(TRUE) does; the state is remembered per window.
void FlashWindow(QWidget* window);
bool IsWindowFlashed(const QWidget* window);

// Asks the window system to draw the user's eye to the window (the urgency of
// its taskbar entry and caption) until it is turned off again. Unlike a flash
// it does not end by itself, and it is asked for whichever window of the
// program is active. Remembered per window.
void SetDemandsAttention(QWidget* window, bool on);
bool DemandsAttention(const QWidget* window);

// Whether the program is the one the user is working in (one of its windows
// has the keyboard). Tests put their own answer in; nullptr restores Qt's.
bool IsApplicationActive();
void SetApplicationActiveSource(bool (*source)());

// Keeps the window above all others, where the window system lets it.
void SetTopmost(QWidget* window);

// A window's outer size, frame included. Until a window has been shown its frame
// is unknown; it is taken to be as thick as the frame of `frameLike`, a window of
// the same desktop that is already on screen.
QSize OuterSize(const QWidget* window, const QWidget* frameLike = nullptr);

// The thickness of a window's frame on each side, borrowed from `frameLike`
// until the window has been on screen (see OuterSize).
QMargins FrameMargins(const QWidget* window, const QWidget* frameLike = nullptr);

// Puts the outer top-left corner of a window, frame included, at a point of
// the desktop, before it is first shown as well as after. Qt takes a position
// given before the frame is known for the inner corner on some window systems
// (the window then hangs a title bar too high or too low), so the inner corner
// is set, from the frame the window will get. Where the window system places
// windows itself, nothing is asked.
void MoveFrameTo(QWidget* window, const QPoint& frameTopLeft, const QWidget* frameLike = nullptr);

// Runs `then` once the window system has put a just-shown window in its
// place: before that, Qt knows neither where the window is nor its frame, and
// a sheet placed against it lands in the screen's corner. Where the program
// cannot learn it (a window system without frames, or none at all) `then`
// runs from the event loop at once; a window manager that never tells is
// waited for two seconds at most. Nothing runs if `context` goes first.
void WhenPlaced(QWidget* window, QObject* context, std::function<void()> then);

// The desktop's work area (the screen less its panels), in pixels, of the screen
// that holds the given widget, or of the primary screen.
QRect WorkArea(const QWidget* near = nullptr);

// The system's standard icons by their resource number: 32513 error, 32514
// question, 32515 warning, 32516 information. Others give a null icon.
QIcon SystemIcon(int resource);
