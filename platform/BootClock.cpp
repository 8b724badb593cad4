// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BootClock.h"

#include <cstdio>
#include <ctime>

namespace {

// The kernel's random identity of this boot, read once: it cannot change
// while the program runs.
std::string SystemBootId()
{
    static const std::string id = [] {
        std::string text;
        // The "e" flag closes the file on exec, so a program started meanwhile does not inherit
        // it.
        if (std::FILE* f = std::fopen("/proc/sys/kernel/random/boot_id", "re")) {
            char buf[64] = {};
            if (std::fgets(buf, sizeof buf, f))
                text = buf;
            std::fclose(f);
        }
        // fgets() keeps the line's newline, which must not become part of the identity. An
        // unreadable file leaves the text empty.
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        return text;
    }();
    return id;
}

BootInstant SystemBootInstant()
{
    BootInstant b;
#if defined(CLOCK_BOOTTIME)
    timespec ts{};
    // On failure the result keeps its empty Id and zero Ms.
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        return b;
    b.Id = SystemBootId();
    // Widened before multiplying, to stay in 64 bits: 12 s and 345678901 ns give 12345.
    b.Ms = int64_t(ts.tv_sec) * 1000 + int64_t(ts.tv_nsec) / 1000000;
#endif
    return b;
}

BootInstantSource g_source = nullptr;

} // namespace

BootInstant CurrentBootInstant()
{
    return g_source ? g_source() : SystemBootInstant();
}

void SetBootInstantSource(BootInstantSource source)
{
    g_source = source;
}
