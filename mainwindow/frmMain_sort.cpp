// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting the rows by a column from a double-click on its header.
#include "frmMain.h"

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

    list.setUpdatable(false);
    bool moved = false;
    const int32_t n = list.ListCount();
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = n - 1; j >= i + 1; --j) {
            const int c =
                CompararClaves(OrdenarObtieneValor(j, column), OrdenarObtieneValor(j - 1, column));
            if (descending ? c > 0 : c < 0) {
                IntercambiarFilas(j - 1);
                moved = true;
            }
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
    if (!Ordenar(int16_t(column), false))
        Ordenar(int16_t(column), true);
}
