// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>

// Time arithmetic is done in 64 bits and brought back into the 32-bit range
// by saturation: a wrap would turn a long count into a countdown.
constexpr int32_t Saturate32(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

constexpr int32_t SatAdd(int32_t a, int32_t b)
{
    return Saturate32(int64_t(a) + int64_t(b));
}

constexpr int32_t SatSub(int32_t a, int32_t b)
{
    return Saturate32(int64_t(a) - int64_t(b));
}
