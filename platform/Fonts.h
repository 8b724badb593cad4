// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

#include <thread>

// The interface fonts of the program. Tahoma is used where it is installed;
// otherwise Liberation Sans, whose widths are close enough that the big time
// label and the columns keep their designed fit; otherwise the desktop's sans.
QFont FontTahoma(qreal pointSize, bool bold = false);
QFont FontArial(qreal pointSize, bool bold = false);

// Reads the system's font configuration on a thread of its own, made before
// the application object so that the toolkit's own start goes on meanwhile:
// the first text laid out then finds the configuration read instead of
// reading it there. Going, it waits for that thread: let it go once the
// application object is made, before the toolkit uses fonts or ends. Nothing
// where the system keeps no such configuration.
class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();
    ~FontConfigurationWarmUp();
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

private:
    std::thread m_thread;
};
