// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/list/cFocusMark.h"

#include "platform/PictureBox.h"
#include "widgets/list/cOwnerDrawnGrid.h"

#include <QEvent>
#include <QWidget>

cFocusMark::cFocusMark(cOwnerDrawnGrid& grid, QWidget* focusWidget, QObject* parent)
    : QObject(parent), m_grid(&grid), m_focusWidget(focusWidget)
{
    // Connected after the grid's own drawing of the row, so the mark lies on top.
    connect(&m_grid->ODL, &cOwnerDrawnList::PaintRow, this, &cFocusMark::ODL_PaintRow);
    connect(&m_grid->ODL, &cOwnerDrawnList::Click, this, &cFocusMark::Refresh);
    if (focusWidget)
        focusWidget->installEventFilter(this);
}

int32_t cFocusMark::WantedRow() const
{
    if (!m_grid || !m_focusWidget || !m_focusWidget->hasFocus())
        return -1;
    const cOwnerDrawnList& list = m_grid->ODL;
    if (list.ListIndex() != -1)
        return list.ListIndex();
    return list.ListCount() > 0 ? list.TopIndex() : -1;
}

void cFocusMark::Refresh()
{
    if (!m_grid)
        return;
    const int32_t wanted = WantedRow();
    // A row the mark has left (the selection moved on first) is drawn plain.
    if (m_staleRow != -1 && m_staleRow != wanted) {
        const int32_t stale = m_staleRow;
        m_staleRow = -1;
        m_grid->ODL.PaintItem(stale);
    }
    if (wanted == m_markedRow)
        return;
    const int32_t old = m_markedRow;
    m_markedRow = -1; // repainted plain unless it is wanted
    if (old != -1)
        m_grid->ODL.PaintItem(old);
    if (wanted != -1)
        m_grid->ODL.PaintItem(wanted);
}

bool cFocusMark::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_focusWidget &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        Refresh();
    return QObject::eventFilter(watched, event);
}

void cFocusMark::ODL_PaintRow(PictureBox* Output, double X0, double XF, double Y0, int32_t Index,
                              bool Selected)
{
    if (m_markedRow == Index && Index != WantedRow())
        m_markedRow = -1; // painted over by the grid just now
    if (!Output || Index < 0 || Index != WantedRow())
        return;
    const double bottom = Y0 + m_grid->ODL.ItemHeight() - 1;
    const QColor color =
        TranslateColor(Selected ? m_grid->CellSelection : Output->ForeColor(), Output->palette());
    Output->FocusRect(X0, Y0, XF, bottom, color);
    if (m_markedRow != -1 && m_markedRow != Index)
        m_staleRow = m_markedRow;
    m_markedRow = Index;
}
