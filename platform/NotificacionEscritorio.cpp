// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificacionEscritorio.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace {

// Critical: a finished countdown is what the user waits for, and a critical
// notification stays until the user dismisses it.
constexpr uchar kUrgenciaCritica = 2;
// Let the service decide how long the notification stays.
constexpr int kDuracionPorDefecto = -1;

QDBusMessage Llamada(const QString& metodo)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.freedesktop.Notifications"), metodo);
}

QDBusMessage Mensaje(const QString& mensaje, const QStringList& capacidades)
{
    QString resumen = QStringLiteral("Lapsor");
    QString cuerpo = mensaje;
    if (!capacidades.contains(QStringLiteral("body"))) {
        // A service that shows only the summary must still show the message.
        resumen = mensaje;
        cuerpo.clear();
    } else if (capacidades.contains(QStringLiteral("body-markup"))) {
        // The service reads the body as markup; a timer's name is the user's
        // own text and may hold "<" or "&".
        cuerpo = mensaje.toHtmlEscaped();
    }

    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgenciaCritica));
    // The program plays its own alarm.
    hints.insert(QStringLiteral("suppress-sound"), true);
    hints.insert(QStringLiteral("desktop-entry"), IdEscritorio());

    QDBusMessage notify = Llamada(QStringLiteral("Notify"));
    notify << QStringLiteral("Lapsor") << 0u << QStringLiteral("lapsor") << resumen << cuerpo
           << QStringList() << hints << kDuracionPorDefecto;
    return notify;
}

void Notificar(const QDBusConnection& bus, const QString& mensaje, const QStringList& capacidades)
{
    // The notification's id is of no use to the program: no reply is awaited.
    bus.send(Mensaje(mensaje, capacidades));
}

} // namespace

QString IdEscritorio()
{
    return QStringLiteral("org.lapsor.Lapsor");
}

void MostrarNotificacionEscritorio(const QString& mensaje)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Asking first also tells whether a service is there at all: without one
    // the bus answers with an error and nothing is sent.
    auto* espera =
        new QDBusPendingCallWatcher(bus.asyncCall(Llamada(QStringLiteral("GetCapabilities"))));
    QObject::connect(espera, &QDBusPendingCallWatcher::finished, espera,
                     [bus, mensaje](QDBusPendingCallWatcher* llamada) {
                         llamada->deleteLater();
                         const QDBusPendingReply<QStringList> capacidades = *llamada;
                         if (!capacidades.isError())
                             Notificar(bus, mensaje, capacidades.value());
                     });
}

void MostrarNotificacionEscritorioYEsperar(const QString& mensaje)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Bounded: a program on its way out must not hang on a silent service.
    constexpr int kEspera = 2000;
    const QDBusMessage capacidades =
        bus.call(Llamada(QStringLiteral("GetCapabilities")), QDBus::Block, kEspera);
    if (capacidades.type() != QDBusMessage::ReplyMessage || capacidades.arguments().isEmpty())
        return;
    bus.call(Mensaje(mensaje, capacidades.arguments().constFirst().toStringList()), QDBus::Block,
             kEspera);
}
