// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mOSVersion.h"

#include <QOperatingSystemVersion>

namespace {
// Keeps one generation number for the whole process, written by DetectOSVersion or SetOSGeneration
// and read through OSGeneration. It stays 0, the answer for an unknown version, until one of them
// has run, so detection has to come before the first read that matters. On Windows, detection
// packs the version into a word and lets GeneracionDeVersion classify it.
int16_t g_generation = 0;
}

int16_t OSGeneration()
{
    return g_generation;
}

void SetOSGeneration(int16_t generation)
{
    g_generation = generation;
}

int16_t GeneracionDeVersion(uint32_t versionWord)
{
    const uint32_t major = versionWord & 0xFFu;
    const uint32_t minor = (versionWord >> 8) & 0xFFu;
    const bool nt = (versionWord & 0x80000000u) == 0;
    if (nt) {
        if (major == 3)
            return 1;
        if (major == 4)
            return 2;
        if (major == 5) {
            if (minor == 0)
                return 2;
            if (minor == 1 || minor == 2)
                return 3;
            return 0;
        }
        if (major >= 6)
            return 4;
        return 0;
    }
    if (major == 3)
        return 1;
    if (major == 4)
        return 2;
    return 0;
}

void DetectOSVersion()
{
#ifdef Q_OS_WIN
    const QOperatingSystemVersion v = QOperatingSystemVersion::current();
    // qMax turns an unknown minor version, which Qt reports as -1, into 0 instead of 255. The
    // highest bit stays clear, so the NT branch decides: 6.1 packs to 0x0106 and gives 4.
    const uint32_t word =
        uint32_t(v.majorVersion() & 0xFF) | (uint32_t(qMax(0, v.minorVersion()) & 0xFF) << 8);
    g_generation = GeneracionDeVersion(word);
#else
    // Elsewhere the classic look, drawn from the desktop palette, is the default;
    // the switch "vista" gives the newer one.
    g_generation = 3;
#endif
}
