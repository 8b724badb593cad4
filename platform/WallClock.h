// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The wall clock: milliseconds since 1970-01-01 00:00 UTC. Unlike the tick
// counter it goes on across a reboot or a power cut, and it may jump (a clock
// set by hand or by the network), so it measures only what the tick cannot:
// time that passed while the program was not running.
int64_t WallClockMs();

// Replaces the clock, for tests and test programs that move time by hand.
// nullptr restores the system clock.
using WallClockSource = int64_t (*)();
void SetWallClockSource(WallClockSource source);
