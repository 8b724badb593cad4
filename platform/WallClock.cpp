// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WallClock.h"

#include <ctime>

namespace {

// Gives the real-time clock in whole milliseconds, unless an installed source answers instead.
int64_t SystemWallClockMs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Widened before multiplying, so a 32-bit time_t cannot overflow.
    return int64_t(ts.tv_sec) * 1000 + int64_t(ts.tv_nsec) / 1000000;
}

WallClockSource g_source = nullptr;

} // namespace

int64_t WallClockMs()
{
    return g_source ? g_source() : SystemWallClockMs();
}

void SetWallClockSource(WallClockSource source)
{
    g_source = source;
}
