// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WallClockWatch.h"

#include <QList>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>

#ifdef Q_OS_LINUX
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace {

QList<WallClockWatch*>& Watches()
{
    static QList<WallClockWatch*> watches;
    return watches;
}

} // namespace

WallClockWatch::WallClockWatch(QObject* parent) : QObject(parent)
{
    Watches().append(this);
#ifdef Q_OS_LINUX
    m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0)
        return;
    if (!Arm()) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WallClockWatch::Readable);
#endif
}

WallClockWatch::~WallClockWatch()
{
    Watches().removeOne(this);
#ifdef Q_OS_LINUX
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

// An absolute expiry far away (it would merely fire again if ever reached):
// the descriptor is cancelled, and so made readable, when the clock is set.
bool WallClockWatch::Arm()
{
#ifdef Q_OS_LINUX
    itimerspec expiry{};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    constexpr time_t kHundredYears = time_t(100) * 365 * 24 * 3600;
    expiry.it_value.tv_sec = now.tv_sec + kHundredYears;
    return ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr) ==
           0;
#else
    return false;
#endif
}

void WallClockWatch::Readable()
{
#ifdef Q_OS_LINUX
    uint64_t expirations = 0;
    const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    const bool set = n < 0 && errno == ECANCELED;
    if (n < 0 && errno == EAGAIN)
        return;
    // Cancelled or expired, the timer is disarmed: armed again for the next.
    Arm();
    if (set)
        emit Set();
#endif
}

void WallClockWatch::FireForTest()
{
    const QList<WallClockWatch*> watches = Watches();
    for (WallClockWatch* w : watches)
        emit w->Set();
}
