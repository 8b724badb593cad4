// SPDX-License-Identifier: GPL-3.0-or-later
// A notification service for tests: it takes org.freedesktop.Notifications on
// the session bus, as a desktop's notification daemon does, and writes every
// call of Notify as one line of JSON to the file named on its command line.
//
//   lapsor_notificaciones_falsas [--mudo] REGISTRO [CAPACIDADES]
//
// CAPACIDADES is the comma-separated answer to GetCapabilities ("body" when
// not given, "" for none); with --mudo, GetCapabilities is never answered, as
// by a service that hangs. Once the name is ours, "listo" is printed on
// standard output; the service then runs until it is terminated. Each line of
// REGISTRO is written and flushed as the call arrives; it holds the arguments
// of Notify by their names in the protocol, the process id of the caller, and
// every hint as {"tipo": D-Bus signature, "valor": value}.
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

QJsonObject Pista(const QVariant& valor)
{
    const char* tipo = QDBusMetaType::typeToSignature(valor.metaType());
    // JSON would take a byte for a one-character text.
    const QJsonValue json = valor.metaType() == QMetaType::fromType<uchar>()
                                ? QJsonValue(int(valor.value<uchar>()))
                                : QJsonValue::fromVariant(valor);
    return QJsonObject{{QStringLiteral("tipo"), QString::fromLatin1(tipo ? tipo : "?")},
                       {QStringLiteral("valor"), json}};
}

} // namespace

class ServicioNotificaciones : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    ServicioNotificaciones(const QString& registro, QStringList capacidades, bool mudo)
        : m_registro(registro), m_capacidades(std::move(capacidades)), m_mudo(mudo)
    {}

public slots:
    QStringList GetCapabilities()
    {
        if (m_mudo)
            setDelayedReply(true);
        return m_capacidades;
    }

    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expire_timeout)
    {
        QJsonObject pistas;
        for (auto it = hints.cbegin(); it != hints.cend(); ++it)
            pistas.insert(it.key(), Pista(it.value()));
        const uint pid = connection().interface()->servicePid(message().service()).value();
        const QJsonObject llamada{{QStringLiteral("app_name"), app_name},
                                  {QStringLiteral("replaces_id"), qint64(replaces_id)},
                                  {QStringLiteral("app_icon"), app_icon},
                                  {QStringLiteral("summary"), summary},
                                  {QStringLiteral("body"), body},
                                  {QStringLiteral("actions"), QJsonArray::fromStringList(actions)},
                                  {QStringLiteral("hints"), pistas},
                                  {QStringLiteral("expire_timeout"), expire_timeout},
                                  {QStringLiteral("pid"), qint64(pid)}};
        QFile archivo(m_registro);
        if (archivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
            archivo.write(QJsonDocument(llamada).toJson(QJsonDocument::Compact) + '\n');
            archivo.close();
        }
        return ++m_ultimoId;
    }

    void CloseNotification(uint id) { emit NotificationClosed(id, 3); }

    QString GetServerInformation(QString& vendor, QString& version, QString& spec_version)
    {
        vendor = QStringLiteral("Lapsor tests");
        version = QStringLiteral("1");
        spec_version = QStringLiteral("1.2");
        return QStringLiteral("lapsor-notificaciones-falsas");
    }

signals:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString& action_key);

private:
    QString m_registro;
    QStringList m_capacidades;
    bool m_mudo = false;
    uint m_ultimoId = 0;
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const bool mudo = args.removeAll(QStringLiteral("--mudo")) > 0;
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "uso: %s [--mudo] REGISTRO [CAPACIDADES]\n", argv[0]);
        return 2;
    }
    const QStringList capacidades = args.size() == 3 ? args.at(2).split(u',', Qt::SkipEmptyParts)
                                                     : QStringList{QStringLiteral("body")};

    QDBusConnection bus = QDBusConnection::sessionBus();
    ServicioNotificaciones servicio(args.at(1), capacidades, mudo);
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &servicio,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "%s: %s\n", argv[0], qPrintable(bus.lastError().message()));
        return 1;
    }
    std::puts("listo");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "notificacion_servicio.moc"
