// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Time arithmetic is done in 64 bits and brought back into the 32-bit range
// by saturation: a wrap would turn a long count into a countdown.
constexpr int32_t Saturar32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

constexpr int32_t SumaSaturada(int32_t a, int32_t b)
{
    return Saturar32(int64_t(a) + int64_t(b));
}

constexpr int32_t RestaSaturada(int32_t a, int32_t b)
{
    return Saturar32(int64_t(a) - int64_t(b));
}
