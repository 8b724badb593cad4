// The 100 ms tick: time cells of running timers, the display, and countdowns
// that reach zero.
#include "frmMain.h"

#include "CeldaFila.h"
#include "Tiempos.h"

namespace {

// The whole second a time text stands for (toward minus infinity, as the text
// is written), so two times with the same key have the same text.
int32_t SegundoDelTexto(int32_t ms)
{
    return ms >= 0 ? ms / 1000 : int32_t(-((-int64_t(ms) + 999) / 1000));
}

} // namespace

void frmMain::tmrLapsors_Timer()
{
    cOwnerDrawnList& list = ODG.ODL;
    // Nine ticks out of ten a running time keeps its text; rebuilding the row
    // each time would cost a few allocations per running timer, ten times a
    // second. The cell is compared too: anything else that wrote it (an edit,
    // a hand-edited «90» from the file) makes the tick write it again.
    int32_t corriendo = 0;
    for (int32_t i = 0, n = list.ListCount(); i < n; ++i) {
        const int32_t slot = Slot(i);
        const cLapsor& lapsor = m_lapsors[size_t(slot)];
        if (!lapsor.IsCounting())
            continue;
        ++corriendo;
        if (size_t(slot) >= m_textosDelTick.size())
            m_textosDelTick.resize(m_lapsors.size());
        TextoDelTick& escrito = m_textosDelTick[size_t(slot)];
        const int32_t t = lapsor.Time();
        const int32_t segundo = SegundoDelTexto(t);
        if (segundo == escrito.Segundo) {
            const QString fila = list.List(i);
            if (CeldaFila(fila, 3) == escrito.Texto)
                continue;
        }
        escrito.Segundo = segundo;
        escrito.Texto = TiempoATexto(t);
        ODG.setCell(3, i, escrito.Texto);
    }

    ActualizarPantalla();
    // The refresh starts no timer, so with none running there is nothing to
    // finish: the window waiting walks its rows once per tick, not twice.
    if (corriendo == 0)
        return;

    // The count is read again each time: nothing here removes rows, but a
    // finish may run code that does.
    for (int32_t i = 0; i < list.ListCount(); ++i) {
        cLapsor& lapsor = LapsorDeFila(i);
        if (!lapsor.IsCounting())
            continue;
        const int32_t slot = Slot(i);
        const int32_t t = lapsor.Time();
        if (t >= 0 && m_tiemposPrevios[size_t(slot)] < 0)
            FinalizarLapsor(i);
        m_tiemposPrevios[size_t(slot)] = lapsor.Time();
    }
}
