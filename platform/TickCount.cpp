// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TickCount.h"

#include <ctime>

namespace {

// CLOCK_BOOTTIME keeps counting while the machine is suspended, so a countdown
// started before a laptop sleeps still finishes at the right wall time.
uint32_t SystemTickCount()
{
    timespec ts{};
#if defined(CLOCK_BOOTTIME)
    clock_gettime(CLOCK_BOOTTIME, &ts);
#else
    clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
    const uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    return uint32_t(ms);
}

TickSource g_source = nullptr;

} // namespace

uint32_t GetTickCount()
{
    return g_source ? g_source() : SystemTickCount();
}

void SetTickSource(TickSource source)
{
    g_source = source;
}
