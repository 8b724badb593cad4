// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace {

// Critical: a finished countdown is what the user waits for, and a critical
// notification stays until the user dismisses it.
constexpr uchar kCriticalUrgency = 2;
// Let the service decide how long the notification stays.
constexpr int kServerChosenTimeout = -1;

QDBusMessage NotificationsCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.freedesktop.Notifications"), method);
}

QDBusMessage NotifyMessage(const QString& message, const QStringList& capabilities)
{
    QString summary = QStringLiteral("Lapsor");
    QString body = message;
    if (!capabilities.contains(QStringLiteral("body"))) {
        // A service that shows only the summary must still show the message.
        summary = message;
        body.clear();
    } else if (capabilities.contains(QStringLiteral("body-markup"))) {
        // The service reads the body as markup; a timer's name is the user's
        // own text and may hold "<" or "&".
        body = message.toHtmlEscaped();
    }

    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kCriticalUrgency));
    // The program plays its own alarm.
    hints.insert(QStringLiteral("suppress-sound"), true);
    hints.insert(QStringLiteral("desktop-entry"), DesktopEntryId());

    QDBusMessage notify = NotificationsCall(QStringLiteral("Notify"));
    notify << QStringLiteral("Lapsor") << 0u << QStringLiteral("lapsor") << summary << body
           << QStringList() << hints << kServerChosenTimeout;
    return notify;
}

void SendNotify(const QDBusConnection& bus, const QString& message, const QStringList& capabilities)
{
    // The notification's id is of no use to the program: no reply is awaited.
    bus.send(NotifyMessage(message, capabilities));
}

} // namespace

QString DesktopEntryId()
{
    return QStringLiteral("org.lapsor.Lapsor");
}

void ShowDesktopNotification(const QString& message)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Asking first also tells whether a service is there at all: without one
    // the bus answers with an error and nothing is sent.
    auto* watcher = new QDBusPendingCallWatcher(
        bus.asyncCall(NotificationsCall(QStringLiteral("GetCapabilities"))));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [bus, message](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         const QDBusPendingReply<QStringList> capabilities = *call;
                         if (!capabilities.isError())
                             SendNotify(bus, message, capabilities.value());
                     });
}

void ShowDesktopNotificationAndWait(const QString& message)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Bounded: a program on its way out must not hang on a silent service.
    constexpr int kReplyTimeoutMs = 2000;
    const QDBusMessage capabilities = bus.call(NotificationsCall(QStringLiteral("GetCapabilities")),
                                               QDBus::Block, kReplyTimeoutMs);
    if (capabilities.type() != QDBusMessage::ReplyMessage || capabilities.arguments().isEmpty())
        return;
    bus.call(NotifyMessage(message, capabilities.arguments().constFirst().toStringList()),
             QDBus::Block, kReplyTimeoutMs);
}
