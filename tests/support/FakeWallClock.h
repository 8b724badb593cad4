// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/BootClock.h"
#include "platform/WallClock.h"

#include <cstdint>

// Takes the place of the wall clock for as long as it lives, so a test moves
// the date by hand (forward across a "reboot", or backwards as a clock set by
// hand). Only one may exist at a time.
//
// A test that moves the wall clock stands for time passing by it: while the
// fake lives the boot is unknown, so a journal is counted by the wall clock,
// as after a reboot. A FakeBootClock made after it brings a boot back.
class FakeWallClock {
public:
    // 2026-03-01 12:00:00 UTC: any fixed instant far from 1970 will do.
    static constexpr int64_t kInicio = 1772366400000;

    explicit FakeWallClock(int64_t start = kInicio)
    {
        s_now = start;
        SetWallClockSource(&Read);
        SetBootInstantSource(&SinArranque);
    }
    ~FakeWallClock()
    {
        SetWallClockSource(nullptr);
        SetBootInstantSource(nullptr);
    }
    FakeWallClock(const FakeWallClock&) = delete;
    FakeWallClock& operator=(const FakeWallClock&) = delete;

    void advance(int64_t ms) { s_now += ms; }
    void set(int64_t now) { s_now = now; }
    int64_t now() const { return s_now; }

private:
    static int64_t Read() { return s_now; }
    static BootInstant SinArranque() { return {}; }
    static inline int64_t s_now = 0;
};
