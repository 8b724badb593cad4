// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/BootClock.h"

#include <cstdint>
#include <string>

// Takes the place of the boot-time clock for as long as it lives: a test moves
// it by hand and reboots the machine. Only one may exist at a time; made
// after a FakeWallClock, it ends before it.
class FakeBootClock {
public:
    explicit FakeBootClock(int64_t start = 60000)
    {
        s_boot = {"arranque-1", start};
        SetBootInstantSource(&Read);
    }
    ~FakeBootClock() { SetBootInstantSource(nullptr); }
    FakeBootClock(const FakeBootClock&) = delete;
    FakeBootClock& operator=(const FakeBootClock&) = delete;

    void advance(int64_t ms) { s_boot.Ms += ms; }
    // Another boot, its clock starting over.
    void reboot(int64_t start = 5000)
    {
        s_boot = {"arranque-" + std::to_string(++s_boots + 1), start};
    }

private:
    static BootInstant Read() { return s_boot; }
    static inline BootInstant s_boot;
    static inline int s_boots = 0;
};
