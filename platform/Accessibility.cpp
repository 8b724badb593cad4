// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QApplication>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {

// The bridge reports its switching on and off to the observers; a bridge
// that was on before the first question is seen through isActive().
class Observer final : public QAccessible::ActivationObserver {
public:
    // TheObserver() builds this on first use, and from then on Qt reports each switch of the
    // bridge to accessibilityActiveChanged().
    Observer() { QAccessible::installActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override
    {
        // Stored before Notify(), which works out its answer through AccessibilityListening() and
        // so reads this flag back.
        m_active = active;
        Notify();
    }
    void Watch(QObject* context, std::function<void(bool)> fn)
    {
        // The context is held as a QPointer, which turns null when the object is destroyed;
        // Notify() then drops the entry. Registering does not call fn, so a watcher that needs the
        // present state has to ask for it.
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
    static Observer observer;
    return observer;
}

// The words being said: a notification on its own, child of no one in the
// tree, whose parent is the object it speaks for.
class Announcement final : public QAccessibleInterface {
public:
    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QAccessibleInterface* p = parent();
        return p ? p->window() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        // The object spoken for is kept by id, not by pointer: once its interface is gone the
        // lookup gives nullptr, and window() copes with that.
        return m_about ? QAccessible::accessibleInterface(m_about) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_text : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

    QAccessible::Id m_about = 0;
    QString m_text;
};

Announcement* TheAnnouncement()
{
    // One interface serves every announcement. Registering it gives it the id by which events
    // refer to it and leaves its ownership with Qt, so it is not deleted here.
    static Announcement* announcement = [] {
        auto* a = new Announcement;
        QAccessible::registerAccessibleInterface(a);
        return a;
    }();
    return announcement;
}

} // namespace

void SayNow(QAccessibleInterface* about, const QString& text)
{
    if (!about || text.isEmpty() || !AccessibilityListening())
        return;
    Announcement* a = TheAnnouncement();
    // Parent and name are set before the event goes out, because a listener may read them back
    // while it handles the event. The next call overwrites both.
    a->m_about = QAccessible::uniqueId(about);
    a->m_text = text;
    QAccessibleEvent shown(a, QAccessible::ObjectShow);
    TellAccessibility(shown);
}

bool AccessibilityListening()
{
    // isActive() covers a bridge that was on before the observer was installed, for which no
    // change is reported.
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
        // Tested again although null contexts were just removed: a watcher called earlier in this
        // loop may have destroyed this one's context.
        if (context)
            fn(listening);
    }
}

void TellAccessibility(QAccessibleEvent& event)
{
    // The recorder gets a pointer to the caller's event, which SayNow() and TellLitItem() keep on
    // their stack, so it must not hold on to it after returning.
    if (s_recorder)
        s_recorder(&event);
    else
        QAccessible::updateAccessibility(&event);
}

void SetAccessibilityRecorder(AccessibilityRecorder recorder)
{
    s_recorder = recorder;
    // Told after the change, so that watchers hear the new state. Replacing one recorder with
    // another tells them true again.
    TheObserver().Notify();
}

QAccessibleInterface* ChildAtPoint(const QAccessibleInterface& parent, int x, int y)
{
    // Looks at direct children only; where rectangles overlap, the lowest index wins.
    for (int i = 0; i < parent.childCount(); ++i) {
        QAccessibleInterface* c = parent.child(i);
        if (c && c->rect().contains(x, y))
            return c;
    }
    return nullptr;
}

namespace {

void TellLitItem(QMenu* menu)
{
    QAction* lit = menu ? menu->activeAction() : nullptr;
    // The call arrives queued, so the menu may have closed or lost its lit item in the meantime.
    if (!lit || !menu->isVisible() || !AccessibilityListening())
        return;
    QAccessibleEvent focus(menu, QAccessible::Focus);
    // The index counts every action, separators included: with the third action lit, the child is
    // 2.
    focus.setChild(int(menu->actions().indexOf(lit)));
    TellAccessibility(focus);
}

} // namespace

void InstallMenuAnnouncements()
{
    // The static's initialiser runs once, so repeated calls do not add a second connection, which
    // would tell the item twice. The application object must exist by the first call.
    static const bool installed = [] {
        // The popup's window taking the focus is told as the main window's
        // activation, after the lit item.
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                QMetaObject::invokeMethod(
                    menu, [menu] { TellLitItem(menu); }, Qt::QueuedConnection);
        });
        return true;
    }();
    Q_UNUSED(installed);
}

void LightFirstItemWhenShown(QMenu* menu)
{
    // From within the menu's own loop, once it shows.
    QTimer::singleShot(0, menu, [menu] {
        if (!menu->isVisible() || menu->activeAction())
            return;
        for (QAction* a : menu->actions()) {
            // With a separator, a disabled action and an enabled one, the third is lit; if none
            // qualifies, the menu stays unlit.
            if (a->isEnabled() && a->isVisible() && !a->isSeparator()) {
                menu->setActiveAction(a);
                return;
            }
        }
    });
}
