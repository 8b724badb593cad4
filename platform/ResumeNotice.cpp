// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ResumeNotice.h"

#include <QDBusConnection>

ResumeNotice::ResumeNotice(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    // Qt's bus connections take a slot by its signature only.
    m_listening = bus.connect(QStringLiteral("org.freedesktop.login1"),
                              QStringLiteral("/org/freedesktop/login1"),
                              QStringLiteral("org.freedesktop.login1.Manager"),
                              QStringLiteral("PrepareForSleep"), this, SLOT(PrepareForSleep(bool)));
}

void ResumeNotice::PrepareForSleep(bool sleeping)
{
    // Sent with true before the suspend and with false after the resume.
    if (!sleeping)
        emit Resumed();
}
