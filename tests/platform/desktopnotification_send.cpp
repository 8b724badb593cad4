// SPDX-License-Identifier: GPL-3.0-or-later
// Sends one desktop notification and prints, in milliseconds, how long the
// call took. The test runs it where there is no session bus to reach, which a
// process can only find out once, at its first use of the bus.
#include "platform/DesktopNotification.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    ShowDesktopNotification(QStringLiteral("El lapsor Té ha finalizado."));
    std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
    return 0;
}
