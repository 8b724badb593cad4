// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QAccessibleEvent;
class QAccessibleInterface;
class QMenu;
class QObject;
class QString;

// Whether anything listens to what the program tells screen readers: a
// reader through the platform's bridge, or a test's recorder. Widgets skip
// the work of telling while nothing does. The first call starts watching; a
// widget that tells makes it when built.
bool AccessibilityListening();
// Calls fn with AccessibilityListening() each time that may have changed (a
// reader switching on or off, a recorder set or removed), for as long as
// context lives: a widget that tells only while someone listens does no work
// per change in between.
void WatchAccessibilityListening(QObject* context, std::function<void(bool listening)> fn);

// Tells the screen reader of a change (through Qt, or to the recorder).
void TellAccessibility(QAccessibleEvent& event);

// The child of an interface whose screen rectangle holds the point (screen
// coordinates), or nullptr.
QAccessibleInterface* ChildAtPoint(const QAccessibleInterface& parent, int x, int y);

// Tests: every event goes to the recorder instead of Qt (nullptr puts Qt
// back). Qt hands events to its own update handler only where the platform
// has an accessibility bridge, which the headless test platform has not.
using AccessibilityRecorder = void (*)(QAccessibleEvent* event);
void SetAccessibilityRecorder(AccessibilityRecorder recorder);

// Every line edit made from now on tells screen readers its characters,
// words, sentences, lines and paragraphs through our own answer, at any
// offset; the rest of what it tells is Qt's. Qt 6.4's own answer spins
// forever for a word at the end of the text (which a reader asks for at
// each Ctrl+Left or Ctrl+Right). Call before the first line edit exists;
// later calls do nothing.
void InstallLineEditAccessibility();

// Says text to the screen reader at once, on behalf of the object about which
// it is (its window's): as a notification that shows. Qt 6.4 has no event for
// an announcement, and a name or description change on the focused object
// does not reach Orca 43 as words.
void SayNow(QAccessibleInterface* about, const QString& text);

// A menu that takes the focus has its lit item told to the reader once more:
// Qt tells the popup's window taking the focus as the main window's
// activation, after the item, which leaves the reader on the window.
// Installed once for the whole program.
void InstallMenuAnnouncements();

// Lights the first item a menu can use once it shows: a menu opened from the
// keyboard is then read and used from its first item, as a menu bar's is.
void LightFirstItemWhenShown(QMenu* menu);
