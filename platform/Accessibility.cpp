// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleEvent>

namespace {

// The bridge reports its switching on and off to the observers; a bridge
// that was on before the first question is seen through isActive().
class Observer final : public QAccessible::ActivationObserver {
public:
    Observer() { QAccessible::installActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override { m_active = active; }
    bool Active() const { return m_active; }

private:
    bool m_active = false;
};

AccessibilityRecorder s_recorder = nullptr;

} // namespace

bool AccessibilityListening()
{
    static Observer observer;
    return s_recorder || observer.Active() || QAccessible::isActive();
}

void TellAccessibility(QAccessibleEvent& event)
{
    if (s_recorder)
        s_recorder(&event);
    else
        QAccessible::updateAccessibility(&event);
}

void SetAccessibilityRecorder(AccessibilityRecorder recorder)
{
    s_recorder = recorder;
}

QAccessibleInterface* ChildAtPoint(const QAccessibleInterface& parent, int x, int y)
{
    for (int i = 0; i < parent.childCount(); ++i) {
        QAccessibleInterface* c = parent.child(i);
        if (c && c->rect().contains(x, y))
            return c;
    }
    return nullptr;
}
