// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The child programs of the kill tests call this once and then work for ever:
// a second thread writes a byte to standard output every 50 µs. The test that
// started the child counts those bytes to choose the moment it kills it, so
// the kill lands anywhere in the child's work, and the test itself never
// waits on a clock.

#include <chrono>
#include <cstdlib>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

inline void EmpezarMarcasDeProgreso()
{
    // Without this the kernel may stretch each 50 µs pause to twice as much.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
    std::thread([] {
        while (::write(STDOUT_FILENO, ".", 1) == 1)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        std::_Exit(3); // the test has gone
    }).detach();
}
