// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Tells when the machine has woken from a suspend, as the login manager
// announces it on the system bus. Qt's timers count on a clock that stops
// while the machine sleeps, so a timer armed before a suspend fires late by
// whatever was left of its interval; this lets the owner act at once. Where
// there is no system bus or no login manager it never fires.
class ResumeNotice : public QObject {
    Q_OBJECT
public:
    explicit ResumeNotice(QObject* parent = nullptr);

    // Whether the system bus could be asked at all.
    bool Listening() const { return m_listening; }

signals:
    void Resumed();

private slots:
    void PrepareForSleep(bool sleeping);

private:
    bool m_listening = false;
};
