// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The interface fonts of the program. Tahoma is used where it is installed;
// otherwise Liberation Sans, whose widths are close enough that the big time
// label and the columns keep their designed fit; otherwise the desktop's sans.
QFont FontTahoma(qreal pointSize, bool bold = false);
QFont FontArial(qreal pointSize, bool bold = false);
