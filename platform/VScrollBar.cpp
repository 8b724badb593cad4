// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/VScrollBar.h"

// Splits valueChanged by whether the thumb is held; the release, which need not change the value,
// is wired separately so a drag still ends with Change.
VScrollBar::VScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    setMinimum(0);
    setMaximum(0);
    setSingleStep(1);
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (isSliderDown())
            emit Scroll();
        else
            emit Change();
    });
    connect(this, &QScrollBar::sliderReleased, this, [this] { emit Change(); });
}
