// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ApplicationBus.h"

#include "platform/DesktopNotification.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QUrl>

namespace {

// Used for outgoing calls; it has to match the D-Bus Interface class info of ApplicationService,
// or the receiving process would not recognise the call.
const QString kInterface = QStringLiteral("org.freedesktop.Application");

// Shared by both ends: Reply() sends this name and HandOffTo() compares against it to tell a
// refusal from other errors.
QString RefusedError()
{
    return ApplicationBusName() + QStringLiteral(".Error.Rechazada");
}

// HandOffTo() has no case for this name, so its caller sees NoOwner, with the message kept.
QString UnavailableError()
{
    return ApplicationBusName() + QStringLiteral(".Error.NoDisponible");
}

// A file a desktop passes: a file: URI, or (as some callers send) a path.
QString LocalPath(const QString& uri)
{
    const QUrl url(uri);
    if (url.isLocalFile())
        return QDir::cleanPath(url.toLocalFile());
    return QDir::isAbsolutePath(uri) ? QDir::cleanPath(uri) : QString();
}

// A variant that arrived inside another (an "av" element) unwrapped.
QVariant Unwrapped(const QVariant& v)
{
    if (v.canConvert<QDBusVariant>())
        return v.value<QDBusVariant>().variant();
    return v;
}

} // namespace

QString ApplicationBusName()
{
    return DesktopEntryId();
}

QString DocumentBusName(const QString& documentKey)
{
    // A name's element may not begin with a digit.
    return ApplicationBusName() + QStringLiteral(".Documento.d") + documentKey;
}

QString ApplicationObjectPath()
{
    // For example, org.lapsor.Lapsor becomes /org/lapsor/Lapsor.
    return u'/' + ApplicationBusName().replace(u'.', u'/');
}

bool TakeBusActivation()
{
    // Read before the variables are removed, so a second call in the same process returns false.
    const bool activated = qEnvironmentVariable("DBUS_STARTER_BUS_TYPE") == u"session";
    qunsetenv("DBUS_STARTER_BUS_TYPE");
    qunsetenv("DBUS_STARTER_ADDRESS");
    return activated;
}

ApplicationService::ApplicationService(ApplicationRequests& requests, QObject* parent)
    : QObject(parent), m_requests(requests)
{}

ApplicationService::~ApplicationService()
{
    ReleaseAll();
}

bool ApplicationService::BusAvailable()
{
    return QDBusConnection::sessionBus().isConnected();
}

bool ApplicationService::Claim(const QString& name)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Served before the name is taken, so that whoever finds the name finds
    // the interface behind it.
    if (!m_registered)
        m_registered = bus.registerObject(ApplicationObjectPath(), this,
                                          QDBusConnection::ExportScriptableSlots);
    // When the name is taken by another process the object stays registered, and a later Claim()
    // for a different name goes straight to this step.
    if (!m_registered || !bus.registerService(name))
        return false;
    // Only names really obtained are listed, so ReleaseAll() never gives up one that belongs to
    // another process.
    m_names.append(name);
    return true;
}

void ApplicationService::ReleaseAll()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The reverse of Claim(): names go first and the object last, so that no caller finds a name
    // with nothing behind it. The list and flag are reset, which makes the destructor's call
    // harmless after an explicit one.
    for (const QString& name : std::as_const(m_names))
        bus.unregisterService(name);
    m_names.clear();
    if (m_registered)
        bus.unregisterObject(ApplicationObjectPath());
    m_registered = false;
}

void ApplicationService::Reply(const RequestAnswer& answer)
{
    // Valid only while a D-Bus call is being handled, since the error answers that call. Done
    // sends nothing here: Qt itself sends the empty reply when the slot returns.
    switch (answer.Result) {
    case RequestAnswer::Kind::Done:
        return;
    case RequestAnswer::Kind::Refused:
        sendErrorReply(RefusedError(), answer.Message);
        return;
    case RequestAnswer::Kind::Unavailable:
        sendErrorReply(UnavailableError(), answer.Message);
        return;
    }
}

void ApplicationService::Activate(const QVariantMap& platform_data)
{
    Reply(m_requests.Activate(FromPlatformData(platform_data)));
}

void ApplicationService::Open(const QStringList& uris, const QVariantMap& platform_data)
{
    QStringList paths;
    // Entries that are not local files are skipped without an error; if none is left, the request
    // still goes on with an empty list.
    for (const QString& uri : uris)
        if (const QString path = LocalPath(uri); !path.isEmpty())
            paths.append(path);
    Reply(m_requests.Open(paths, FromPlatformData(platform_data)));
}

void ApplicationService::ActivateAction(const QString& action_name, const QVariantList& parameter,
                                        const QVariantMap& platform_data)
{
    QVariantList values;
    // Undoes the wrapping of "av" elements, so the handler sees the plain values that HandOffTo()
    // was given.
    for (const QVariant& v : parameter)
        values.append(Unwrapped(v));
    Reply(m_requests.ActivateAction(action_name, values, FromPlatformData(platform_data)));
}

HandOff HandOffTo(const QString& name, const QString& action, const QVariantList& parameter,
                  const ActivationHints& hints, int timeoutMs)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // A default HandOff is NoOwner with an empty message, so having no bus looks to the caller
    // like having no owner.
    if (!bus.isConnected())
        return {};
    // The path comes from the application's name and not from the name called, because a process
    // serves one object under all its names.
    QDBusMessage call = QDBusMessage::createMethodCall(
        name, ApplicationObjectPath(), kInterface,
        action.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("ActivateAction"));
    // Nobody is started for a document's name: only a running owner answers.
    call.setAutoStartService(false);
    if (action.isEmpty()) {
        call << ToPlatformData(hints);
    } else {
        // Each value travels as a variant of its own ("av").
        call << action << QVariant::fromValue(parameter) << ToPlatformData(hints);
    }
    // Blocks the calling thread for up to timeoutMs, without running its event loop.
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {HandOff::Kind::Done, {}};
    if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == RefusedError())
        return {HandOff::Kind::Refused, reply.errorMessage()};
    // A missing owner, a timeout and an Unavailable answer all end here.
    return {HandOff::Kind::NoOwner, reply.errorMessage()};
}
