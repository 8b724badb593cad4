// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ExitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// The handler writes to the first end of this socket pair; a notifier on the second wakes the
// event loop, which runs the callback outside signal context. Both are -1 until the first install.
int g_pipe[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    // Async-signal-safe: nothing but a write; a full pipe means a wake-up is
    // already pending.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1);
}
#endif

} // namespace

void InstallExitSignals(std::function<void()> onReceived)
{
#ifdef Q_OS_UNIX
    if (g_pipe[0] == -1) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
            return;
        ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
        ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    }
    auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [onReceived = std::move(onReceived)] {
                         char buffer[16];
                         // Emptied first, since the notifier fires again while bytes remain: three
                         // signals pending together give one call. The end is non-blocking, so the
                         // read fails once drained and ends the loop.
                         while (::read(g_pipe[1], buffer, sizeof buffer) > 0) {
                         }
                         onReceived();
                     });

    // Handlers go in last, when the pair they write to is open.
    struct sigaction sa {};
    sa.sa_handler = &OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
#else
    Q_UNUSED(onReceived);
#endif
}
