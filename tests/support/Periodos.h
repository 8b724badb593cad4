// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/VidaDocumento.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

// The document's save periods as tests and benchmarks wait them out, read
// from VidaDocumento.h so that a test not about a period follows a change of
// it.

// The first instant the autosave of running timers is due: just past its
// interval.
inline constexpr int32_t kAutoguardadoVence =
    int32_t((kIntervaloAutoguardado + std::chrono::milliseconds{1}).count());

// A wait after which every save that is due has been tried: the autosave of
// running timers, and a failed save tried again.
inline constexpr int32_t kGuardadoDebido =
    int32_t(std::max(kIntervaloAutoguardado + std::chrono::milliseconds{1}, kReintento).count());
