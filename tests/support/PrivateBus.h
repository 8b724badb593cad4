// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A dbus-daemon of the test's own, with the tests' configuration, so a test
// talks to stand-ins on a bus nobody else uses.
enum class PrivateBus { Ready, NoDaemon, NoAddress };

// Starts the daemon in `bus` (killed by its owner) and puts its address in
// *address. NoDaemon: dbus-daemon is not installed (the test skips);
// NoAddress: it did not start or gave no address within timeoutMs.
inline PrivateBus StartPrivateBus(QProcess& bus, const QString& config, int timeoutMs,
                                  QString* address)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return PrivateBus::NoDaemon;
    bus.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
    if (!bus.waitForStarted(timeoutMs))
        return PrivateBus::NoAddress;
    while (!bus.canReadLine()) {
        if (!bus.waitForReadyRead(timeoutMs))
            return PrivateBus::NoAddress;
    }
    *address = QString::fromUtf8(bus.readLine().trimmed());
    return address->isEmpty() ? PrivateBus::NoAddress : PrivateBus::Ready;
}
