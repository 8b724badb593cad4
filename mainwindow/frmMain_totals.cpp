// SPDX-License-Identifier: GPL-3.0-or-later
// The total of all timers, kept in the timer named "Total".
#include "mainwindow/frmMain.h"

#include "core/Saturacion.h"
#include "core/Tiempos.h"

namespace {

constexpr QStringView kCeroMostrado = u"0:00:00";

} // namespace

void frmMain::CalcularTotal()
{
    const QString total = QStringLiteral("Total");
    // Summed in 64 bits and brought into range once: saturating at every step
    // would make the total depend on the order of the rows.
    int64_t suma = 0;
    int32_t totalRow = -1;
    const int32_t n = ODG.ODL.ListCount();
    for (int32_t i = 0; i < n; ++i) {
        if (ODG.Cell(Columna::Nombre, i) != total)
            suma += LapsorDeFila(i).Time();
        else
            totalRow = i;
    }
    const int32_t sum = Saturar32(suma);

    if (totalRow >= 0) {
        PonerTiempoFila(totalRow, sum);
        FijarDeNuevo(totalRow);
    } else {
        totalRow = AgregarFilaConTiempo(total, sum);
        // A new total lands above the run of timers at zero at the bottom:
        // those that read «0:00:00», as a countdown in its last second reads
        // «-0:00:01» and is no timer at zero to the user.
        while (totalRow > 0 &&
               TextoDeTiempo(LapsorDeFila(totalRow - 1).Time()).Vista() == kCeroMostrado) {
            IntercambiarFilas(totalRow - 1);
            --totalRow;
        }
    }
    SeleccionarFila(totalRow);
    MarcarModificado();
}
