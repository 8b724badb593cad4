// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The system's millisecond tick counter, reduced to 32 bits. It wraps to 0 after
// 2^32 ms (about 49.7 days); callers take differences modulo 2^32.
uint32_t GetTickCount();

// Whether reading a was taken before reading b, across the wrap: readings
// less than half the range apart.
constexpr bool TickBefore(uint32_t a, uint32_t b)
{
    return int32_t(a - b) < 0;
}

// Replaces the counter, for tests that move time by hand. nullptr restores the
// system counter.
using TickSource = uint32_t (*)();
void SetTickSource(TickSource source);
