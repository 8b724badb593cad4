// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Records what the program tells screen readers: every accessibility event,
// as "<event> <name of the object it is about>", while it lives.

#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QStringList>

// Keeps a running log of accessibility events and hands it to a test on request. While an instance
// lives, its static Record is the installed recorder and turns each event into text at once; Take
// then filters the log and empties it. The log is static, shared by all instances, and the
// destructor removes whichever recorder is installed, so two must not overlap.
class AccessibleEvents {
public:
    AccessibleEvents()
    {
        s_log.clear();
        SetAccessibilityRecorder(&Record);
    }
    ~AccessibleEvents() { SetAccessibilityRecorder(nullptr); }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    // The events of the kinds asked for, oldest first; then forgets them all.
    QStringList Take(const QList<QAccessible::Event>& kinds)
    {
        QStringList out;
        for (const auto& [kind, text] : std::as_const(s_log)) {
            if (kinds.contains(kind))
                out << text;
        }
        s_log.clear();
        return out;
    }

private:
    static QString Kind(QAccessible::Event e)
    {
        switch (e) {
        case QAccessible::Focus:
            return QStringLiteral("focus");
        case QAccessible::Selection:
            return QStringLiteral("selection");
        case QAccessible::NameChanged:
            return QStringLiteral("name");
        case QAccessible::TableModelChanged:
            return QStringLiteral("table");
        case QAccessible::ObjectShow:
            return QStringLiteral("show");
        default:
            return QStringLiteral("event%1").arg(int(e));
        }
    }
    static void Record(QAccessibleEvent* event)
    {
        // An event with no interface is still logged, as the event word, a space and an empty
        // name.
        QAccessibleInterface* iface = event->accessibleInterface();
        QString about = iface ? iface->text(QAccessible::Name) : QString();
        // Table cells get their position before the name. The row counts from 0 and the column
        // from 1: focus on row 2, column 0 named "Tea" is logged as "focus r2c1 Tea".
        if (iface && iface->tableCellInterface())
            about = QStringLiteral("r%1c%2 ")
                        .arg(iface->tableCellInterface()->rowIndex())
                        .arg(iface->tableCellInterface()->columnIndex() + 1) +
                    about;
        s_log.append({event->type(), Kind(event->type()) + u' ' + about});
    }

    static inline QList<std::pair<QAccessible::Event, QString>> s_log;
};
