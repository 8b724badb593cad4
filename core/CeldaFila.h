// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// The columns of the list of timers, counted from 1 as the grid's cells are.
namespace Columna {
inline constexpr int32_t Estado = 1; // the running marker, shown as a picture
inline constexpr int32_t Nombre = 2;
inline constexpr int32_t Tiempo = 3;
inline constexpr int32_t Cuantas = 3;
// The time column is never narrower than this text, the design's width.
inline constexpr QStringView MuestraTiempo = u"  000:00:00  ";
} // namespace Columna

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
