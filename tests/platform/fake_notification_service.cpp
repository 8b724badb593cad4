// SPDX-License-Identifier: GPL-3.0-or-later
// A notification service for tests: it takes org.freedesktop.Notifications on
// the session bus, as a desktop's notification daemon does, and writes every
// call of Notify as one line of JSON to the file named on its command line.
//
//   lapsor_fake_notifications [--silent] LOG [CAPABILITIES]
//
// CAPABILITIES is the comma-separated answer to GetCapabilities ("body" when
// not given, "" for none); with --silent, GetCapabilities is never answered, as
// by a service that hangs. Once the name is ours, "listo" is printed on
// standard output; the service then runs until it is terminated. Each line of
// LOG is written and flushed as the call arrives; it holds the arguments
// of Notify by their names in the protocol, the process id of the caller, and
// every hint as {"type": D-Bus signature, "value": value}.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include <cstdio>

namespace {

QJsonObject Hint(const QVariant& value)
{
    const char* type = QDBusMetaType::typeToSignature(value.metaType());
    // JSON would take a byte for a one-character text.
    const QJsonValue json = value.metaType() == QMetaType::fromType<uchar>()
                                ? QJsonValue(int(value.value<uchar>()))
                                : QJsonValue::fromVariant(value);
    return QJsonObject{{QStringLiteral("type"), QString::fromLatin1(type ? type : "?")},
                       {QStringLiteral("value"), json}};
}

} // namespace

class FakeNotificationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    FakeNotificationService(const QString& log, QStringList capabilities, bool silent)
        : m_log(log), m_capabilities(std::move(capabilities)), m_silent(silent)
    {}

public slots:
    QStringList GetCapabilities()
    {
        if (m_silent)
            setDelayedReply(true);
        return m_capabilities;
    }

    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expire_timeout)
    {
        QJsonObject loggedHints;
        for (auto it = hints.cbegin(); it != hints.cend(); ++it)
            loggedHints.insert(it.key(), Hint(it.value()));
        const uint pid = connection().interface()->servicePid(message().service()).value();
        const QJsonObject call{{QStringLiteral("app_name"), app_name},
                               {QStringLiteral("replaces_id"), qint64(replaces_id)},
                               {QStringLiteral("app_icon"), app_icon},
                               {QStringLiteral("summary"), summary},
                               {QStringLiteral("body"), body},
                               {QStringLiteral("actions"), QJsonArray::fromStringList(actions)},
                               {QStringLiteral("hints"), loggedHints},
                               {QStringLiteral("expire_timeout"), expire_timeout},
                               {QStringLiteral("pid"), qint64(pid)}};
        QFile file(m_log);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            file.write(QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n');
            file.close();
        }
        return ++m_lastId;
    }

    void CloseNotification(uint id) { emit NotificationClosed(id, 3); }

    QString GetServerInformation(QString& vendor, QString& version, QString& spec_version)
    {
        vendor = QStringLiteral("Lapsor tests");
        version = QStringLiteral("1");
        spec_version = QStringLiteral("1.2");
        return QStringLiteral("lapsor-fake-notifications");
    }

signals:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString& action_key);

private:
    QString m_log;
    QStringList m_capabilities;
    bool m_silent = false;
    uint m_lastId = 0;
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const bool silent = args.removeAll(QStringLiteral("--silent")) > 0;
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: %s [--silent] LOG [CAPABILITIES]\n", argv[0]);
        return 2;
    }
    const QStringList capabilities = args.size() == 3 ? args.at(2).split(u',', Qt::SkipEmptyParts)
                                                      : QStringList{QStringLiteral("body")};

    QDBusConnection bus = QDBusConnection::sessionBus();
    FakeNotificationService service(args.at(1), capabilities, silent);
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "%s: %s\n", argv[0], qPrintable(bus.lastError().message()));
        return 1;
    }
    std::puts("listo");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "fake_notification_service.moc"
