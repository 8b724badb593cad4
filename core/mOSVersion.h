// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The generation of the operating system, 0..4; it chooses the look of the
// command bar (4 the newer look). 0 names a version the table does not know.
int16_t OSGeneration();
void DetectOSVersion();

// The generation for a Windows version word: major version in the lowest
// byte, minor in the next, the highest bit set for the older (non-NT) family.
int16_t GeneracionDeVersion(uint32_t versionWord);

// For tests.
void SetOSGeneration(int16_t generation);
