// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QList>
#include <QPointer>

#include <utility>

namespace {

// The bridge reports its switching on and off to the observers; a bridge
// that was on before the first question is seen through isActive().
class Observer final : public QAccessible::ActivationObserver {
public:
    Observer() { QAccessible::installActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override
    {
        m_active = active;
        // Set before the call: Notify() passes on AccessibilityListening(), not this flag, so
        // watchers still hear true when the bridge goes off while a recorder is set.
        Notify();
    }
    void Watch(QObject* context, std::function<void(bool)> fn)
    {
        // The QPointer turns null when context is destroyed, so a watcher needs no unregistering;
        // its entry goes at the next Notify().
        m_watchers.append({context, std::move(fn)});
    }
    void Notify();
    bool Active() const { return m_active; }

private:
    bool m_active = false;
    QList<std::pair<QPointer<QObject>, std::function<void(bool)>>> m_watchers;
};

AccessibilityRecorder s_recorder = nullptr;

Observer& TheObserver()
{
    // Built on first use, which is also when the activation observer gets installed with Qt.
    static Observer observer;
    return observer;
}

} // namespace

bool AccessibilityListening()
{
    return s_recorder || TheObserver().Active() || QAccessible::isActive();
}

void WatchAccessibilityListening(QObject* context, std::function<void(bool listening)> fn)
{
    TheObserver().Watch(context, std::move(fn));
}

void Observer::Notify()
{
    m_watchers.removeIf([](const auto& w) { return w.first.isNull(); });
    const bool listening = AccessibilityListening();
    // A copy: a watcher may add another while it is told.
    const auto watchers = m_watchers;
    for (const auto& [context, fn] : watchers) {
        // Checked again for each entry: a watcher told earlier in this round may have destroyed
        // the context of a later one.
        if (context)
            fn(listening);
    }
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
    // Stored before notifying, since the value the watchers get is worked out from it.
    s_recorder = recorder;
    TheObserver().Notify();
}

QAccessibleInterface* ChildAtPoint(const QAccessibleInterface& parent, int x, int y)
{
    // Direct children only, in index order: where two overlap, the lower index wins. Null children
    // are skipped.
    for (int i = 0; i < parent.childCount(); ++i) {
        QAccessibleInterface* c = parent.child(i);
        if (c && c->rect().contains(x, y))
            return c;
    }
    return nullptr;
}
