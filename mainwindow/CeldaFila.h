// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// A cell of a row text (cells separated by TAB, counted from 1) without
// copying it: the display reads cells ten times a second.
inline QStringView CeldaFila(QStringView fila, int col)
{
    QStringView rest(fila);
    for (int k = 1; k < col; ++k) {
        const qsizetype tab = rest.indexOf(u'\t');
        if (tab < 0)
            return {};
        rest = rest.sliced(tab + 1);
    }
    const qsizetype tab = rest.indexOf(u'\t');
    return tab < 0 ? rest : rest.first(tab);
}
