// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollBar>
#include <algorithm>

// A vertical scroll bar reached through the four properties the list widgets
// use. Change is raised when the value changes by a click, a key, code or the
// release of the thumb; Scroll while the thumb is being dragged.
class VScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit VScrollBar(QWidget* parent = nullptr);

    bool Visible() const { return !isHidden(); }
    void setVisibleBar(bool visible) { setVisible(visible); }
    int Max() const { return maximum(); }
    void setMax(int max) { setMaximum(max); }
    int Value() const { return value(); }
    void setValueBar(int v) { setValue(v); }
    int LargeChange() const { return pageStep(); }
    // At least one row: a page step of 0 would make Page Up and Page Down do nothing.
    void setLargeChange(int step) { setPageStep(std::max(1, step)); }

signals:
    void Change();
    void Scroll();
};
