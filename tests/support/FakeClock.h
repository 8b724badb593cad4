// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/TickCount.h"

#include <cstdint>

// Takes the place of the system's tick counter for as long as it lives, so a
// test moves time by hand. Only one may exist at a time.
class FakeClock {
public:
    explicit FakeClock(uint32_t start = 0)
    {
        s_now = start;
        SetTickSource(&Read);
    }
    ~FakeClock() { SetTickSource(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Unsigned arithmetic: the counter wraps past 2^32 as the real one does.
    void advance(uint32_t ms) { s_now += ms; }
    void set(uint32_t now) { s_now = now; }
    uint32_t now() const { return s_now; }

private:
    static uint32_t Read() { return s_now; }
    static inline uint32_t s_now = 0;
};
