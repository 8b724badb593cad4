// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>

class PictureBox;
class QWidget;
#include "widgets/list/cOwnerDrawnGrid.h"

// The keyboard focus mark of a grid: a dotted frame inside the selected row
// (the top row when none is selected) while the widget that takes the grid's
// keys has the focus, so a keyboard user sees where the keys will act.
class cFocusMark : public QObject {
    Q_OBJECT
public:
    cFocusMark(cOwnerDrawnGrid& grid, QWidget* focusWidget, QObject* parent = nullptr);

    // The row the mark stands on now; -1 when none is drawn.
    int32_t MarkedRow() const { return m_markedRow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int32_t WantedRow() const;
    void Refresh();
    void ODL_PaintRow(PictureBox* Output, double X0, double XF, double Y0, int32_t Index,
                      bool Selected);

    // The grid may go before the widget's last focus change (a window torn down).
    QPointer<cOwnerDrawnGrid> m_grid;
    QPointer<QWidget> m_focusWidget;
    int32_t m_markedRow = -1;
    int32_t m_staleRow = -1; // still shows a mark it no longer has
};
