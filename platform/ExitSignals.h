// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Turns SIGTERM, SIGINT and SIGHUP into a call on the UI thread, so the
// program can save and close as it does when its window is closed. The
// handler itself only writes a byte to a pipe.
void InstallExitSignals(std::function<void()> onReceived);
