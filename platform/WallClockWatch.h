// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Tells when the wall clock is set (by hand, by the network time service, at
// a time zone's change of the system clock), as Linux reports it through a
// timer descriptor armed to be cancelled on such a change. It costs nothing
// while the clock runs on: the descriptor becomes readable only then. Where
// the system cannot report it, it never fires.
class WallClockWatch : public QObject {
    Q_OBJECT
public:
    explicit WallClockWatch(QObject* parent = nullptr);
    ~WallClockWatch() override;

    // Whether the system reports changes at all.
    bool Watching() const { return m_fd >= 0; }

    // Reports a change to every watch that exists, as the system would: for
    // tests, which never set the machine's real clock.
    static void FireForTest();

signals:
    void Set();

private:
    bool Arm();
    void Readable();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
