// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// The boot-time clock: milliseconds since the machine started, a suspend
// included, in 64 bits, with the identity of the boot it belongs to. Within
// one boot it never jumps, whatever is done to the wall clock, so an interval
// measured by it between two runs of the program is the time that really
// passed; across a reboot it starts over, under another identity.
struct BootInstant {
    std::string Id; // empty when the system does not say which boot this is
    int64_t Ms = 0;
};
BootInstant CurrentBootInstant();

// Replaces the clock, for tests and test programs. nullptr restores the
// system's.
using BootInstantSource = BootInstant (*)();
void SetBootInstantSource(BootInstantSource source);
