// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Settles how the program talks to the display server, before the
// application object connects to it.
void PrepareDisplayConnection();
