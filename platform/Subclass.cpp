// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Subclass.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

// Q_OBJECT gives the filter its own meta-object, so findChild below finds the
// filter and never some other child object of the widget.
class SubclassFilter final : public QObject {
    Q_OBJECT
public:
    explicit SubclassFilter(QWidget* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    void Add(ISubclass* target, QEvent::Type type)
    {
        QList<ISubclass*>& targets = m_targets[type];
        if (!targets.contains(target))
            targets.append(target);
    }

    void Remove(ISubclass* target, QEvent::Type type)
    {
        auto it = m_targets.find(type);
        if (it == m_targets.end())
            return;
        it->removeAll(target);
        if (it->isEmpty())
            m_targets.erase(it);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            const auto it = m_targets.constFind(event->type());
            if (it != m_targets.constEnd()) {
                // A target may detach itself while handling: iterate a copy.
                const QList<ISubclass*> targets = *it;
                for (ISubclass* target : targets) {
                    if (m_targets.value(event->type()).contains(target))
                        target->WindowProc(m_window, event);
                }
            }
        }
        return false; // the widget handles the event as well
    }

private:
    QWidget* m_window;
    QHash<int, QList<ISubclass*>> m_targets;
};

SubclassFilter* FilterOf(QWidget* window, bool create)
{
    auto* filter = window->findChild<SubclassFilter*>(QString(), Qt::FindDirectChildrenOnly);
    if (!filter && create)
        filter = new SubclassFilter(window);
    return filter;
}

} // namespace

bool AttachMessage(ISubclass* target, QWidget* window, QEvent::Type type)
{
    if (!target || !window)
        return false;
    FilterOf(window, true)->Add(target, type);
    return true;
}

void DetachMessage(ISubclass* target, QWidget* window, QEvent::Type type)
{
    if (!target || !window)
        return;
    if (SubclassFilter* filter = FilterOf(window, false))
        filter->Remove(target, type);
}

#include "Subclass.moc"
