// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>

class QWidget;

// Delivers chosen events of one widget to an object while the widget still
// handles them itself, as a window subclass that passes every message on.
class ISubclass {
public:
    virtual ~ISubclass() = default;
    virtual void WindowProc(QWidget* window, QEvent* event) = 0;
};

// After attaching, every event of that type sent to the widget reaches
// target->WindowProc first. Attaching the same triple twice delivers once.
// Returns false for a null widget or target.
bool AttachMessage(ISubclass* target, QWidget* window, QEvent::Type type);
// Stops that delivery; unknown triples are ignored.
void DetachMessage(ISubclass* target, QWidget* window, QEvent::Type type);
