// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting the rows by a column from a double-click on its header.
#include "frmMain.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Compares two keys of the same column: negative, zero or positive.
int CompararClaves(const QVariant& a, const QVariant& b)
{
    // Names as a Spanish reader orders them: «árbol» beside «avena», «Ñame»
    // after «nada», whatever the case; never by character code.
    if (a.typeId() == QMetaType::QString)
        return cLista::CollateText(a.toString(), b.toString());
    const qlonglong x = a.toLongLong(), y = b.toLongLong();
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

QVariant frmMain::OrdenarObtieneValor(int32_t Index, int16_t Metodo) const
{
    switch (Metodo) {
    case Columna::Estado:
        return ODG.Cell(Columna::Estado, Index).isEmpty() ? 1 : 0;
    case Columna::Nombre:
        return ODG.Cell(Columna::Nombre, Index);
    case Columna::Tiempo:
        return Tiempos(Index);
    default:
        return {};
    }
}

bool frmMain::Ordenar(int16_t column, bool descending)
{
    // The time column sorts largest first on the first double-click.
    if (column == Columna::Tiempo)
        descending = !descending;
    cOwnerDrawnList& list = ODG.ODL;
    if (list.ListIndex() < 0 || list.ListCount() == 0)
        return false;
    const int32_t slot = Slot(list.ListIndex());

    // Each key is read once; the rows then move by swaps of neighbours, as the
    // user's own moves do, each row rising past those that sort after it.
    const int32_t n = list.ListCount();
    std::vector<QVariant> claves;
    claves.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        claves.push_back(OrdenarObtieneValor(i, column));
    std::vector<int32_t> orden(static_cast<size_t>(n));
    std::iota(orden.begin(), orden.end(), 0);
    // Stable: rows with equal keys keep their order, so sorting by one column
    // and then by another groups by the second, ordered by the first.
    std::stable_sort(orden.begin(), orden.end(), [&claves, descending](int32_t a, int32_t b) {
        const int c = CompararClaves(claves[size_t(a)], claves[size_t(b)]);
        return descending ? c > 0 : c < 0;
    });

    // filaDe: where each row of the start stands now; original: the reverse.
    std::vector<int32_t> filaDe(static_cast<size_t>(n)), original(static_cast<size_t>(n));
    std::iota(filaDe.begin(), filaDe.end(), 0);
    std::iota(original.begin(), original.end(), 0);
    list.setUpdatable(false);
    bool moved = false;
    for (int32_t destino = 0; destino < n; ++destino) {
        for (int32_t p = filaDe[size_t(orden[size_t(destino)])]; p > destino; --p) {
            IntercambiarFilas(p - 1);
            std::swap(original[size_t(p - 1)], original[size_t(p)]);
            filaDe[size_t(original[size_t(p - 1)])] = p - 1;
            filaDe[size_t(original[size_t(p)])] = p;
            moved = true;
        }
    }
    list.setUpdatable(true);

    if (moved) {
        list.Paint();
        list.setListIndex(FilaDeSlot(slot));
        list.MakeVisible(-1);
    }
    return moved;
}

void frmMain::picFlexBar_DblClick()
{
    if (m_botonCabecera != 1)
        return;
    const int32_t column = ODG.FB.Where(m_xCabecera);
    if (column < Columna::Estado || column > Columna::Tiempo)
        return;
    OrdenarPor(int16_t(column));
}
