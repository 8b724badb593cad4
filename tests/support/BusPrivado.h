// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

// A dbus-daemon of the test's own, with the tests' configuration, so a test
// talks to stand-ins on a bus nobody else uses.
enum class BusPrivado { Listo, SinDaemon, SinDireccion };

// Starts the daemon in `bus` (killed by its owner) and puts its address in
// *direccion. SinDaemon: dbus-daemon is not installed (the test skips);
// SinDireccion: it did not start or gave no address within esperaMs.
inline BusPrivado ArrancarBusPrivado(QProcess& bus, const QString& configuracion, int esperaMs,
                                     QString* direccion)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return BusPrivado::SinDaemon;
    bus.start(daemon, {QStringLiteral("--config-file=") + configuracion, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
    if (!bus.waitForStarted(esperaMs))
        return BusPrivado::SinDireccion;
    while (!bus.canReadLine()) {
        if (!bus.waitForReadyRead(esperaMs))
            return BusPrivado::SinDireccion;
    }
    *direccion = QString::fromUtf8(bus.readLine().trimmed());
    return direccion->isEmpty() ? BusPrivado::SinDireccion : BusPrivado::Listo;
}
