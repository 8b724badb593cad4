// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Settles how the program talks to the display server, before the
// application object connects to it.
void PrepareDisplayConnection();

// Whether a display server answers where Qt will look for one: asked before
// the application object exists, since Qt aborts when none does. Qt's choice is
// mirrored, not made: the platforms a -platform argument or QT_QPA_PLATFORM
// names, in their order, else Wayland where the session says it is one, and
// X11. Only Wayland (its socket is connected to) and X11 (its display is
// opened) are tried; for any other platform named, Qt answers.
struct DisplayCheck {
    bool Answered = true;
    // What was tried, for the user: "WAYLAND_DISPLAY=wayland-1, DISPLAY=:0";
    // empty when no display was set at all.
    QString Tried;
};
DisplayCheck CheckDisplay(int argc, char* argv[]);
