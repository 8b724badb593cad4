// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowActivation.h"

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The program on the session bus: the freedesktop application interface
// (org.freedesktop.Application) that desktops and other launches call, and the
// names under which a process answers for what it has open.

// The application's own name, that of its desktop entry (org.lapsor.Lapsor).
QString ApplicationBusName();
// The name of the process that has one document open, from the document's key
// (ClaveDeDocumento: 32 hexadecimal digits): org.lapsor.Lapsor.Documento.d<key>.
QString DocumentBusName(const QString& documentKey);
// Where the interface is served, under every name of the process.
QString ApplicationObjectPath();

// Whether the session bus started this process to answer a call (D-Bus
// activation); the marks it leaves in the environment are taken out, so that
// no program this one starts takes itself for one.
bool TakeBusActivation();

// How a request was taken. Refused: the request is wrong (its message says why,
// in the user's words) and nothing was done. Unavailable: the process cannot
// serve it now (it is closing); the caller may try again.
struct RequestAnswer {
    enum class Kind { Done, Refused, Unavailable };
    Kind Result = Kind::Done;
    QString Message;
};

// What the process does when it is asked through the interface.
class ApplicationRequests {
public:
    virtual ~ApplicationRequests() = default;
    virtual RequestAnswer Activate(const ActivationHints& hints) = 0;
    // Local files only, as absolute paths.
    virtual RequestAnswer Open(const QStringList& paths, const ActivationHints& hints) = 0;
    virtual RequestAnswer ActivateAction(const QString& action, const QVariantList& parameter,
                                         const ActivationHints& hints) = 0;
};

// The interface of this process, served at ApplicationObjectPath() under the
// names it claims. Needs a QCoreApplication; the calls arrive through its
// event loop.
class ApplicationService final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationService(ApplicationRequests& requests, QObject* parent = nullptr);
    ~ApplicationService() override;

    // Whether this process has a session bus at all.
    static bool BusAvailable();
    // Takes the name for this process, never queued nor replacing its owner:
    // false when another process has it, or there is no bus.
    bool Claim(const QString& name);
    // Gives up every name taken: a process on its way out answers no more.
    void ReleaseAll();
    QStringList Names() const { return m_names; }

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap& platform_data);
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platform_data);
    Q_SCRIPTABLE void ActivateAction(const QString& action_name, const QVariantList& parameter,
                                     const QVariantMap& platform_data);

private:
    void Reply(const RequestAnswer& answer);

    ApplicationRequests& m_requests;
    QStringList m_names;
    bool m_registered = false;
};

// A request handed to the process that owns `name`: Activate, or ActivateAction
// when `action` is not empty. NoOwner: nobody has the name, or its owner is
// going away or did not answer within timeoutMs.
struct HandOff {
    enum class Kind { Done, Refused, NoOwner };
    Kind Result = Kind::NoOwner;
    QString Message;
};
HandOff HandOffTo(const QString& name, const QString& action, const QVariantList& parameter,
                  const ActivationHints& hints, int timeoutMs);
