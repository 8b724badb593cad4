// SPDX-License-Identifier: GPL-3.0-or-later
// The wake: the time cells of running timers, the display and the countdowns
// that reach zero, each at the instant it changes, and nothing at all while no
// timer runs.
#include "mainwindow/frmMain.h"

#include "core/Tiempos.h"
#include "mainwindow/Parametros.h"
#include "platform/PictureBox.h"
#include "platform/TickCount.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace {

// A timer fires up to two milliseconds after its instant: the counter is read
// in whole milliseconds, and the event loop waits in whole milliseconds
// rounded up. The wake of a finish is asked for this much earlier and waits
// the rest out itself, reading the counter, never longer than kEsperaMaxima
// (a counter that does not move: a test's fake one).
constexpr int32_t kAdelantoFinal = 1;
constexpr std::chrono::microseconds kEsperaMaxima{2500};

} // namespace

void frmMain::tmrLapsors_Timer()
{
    uint32_t ahora = GetTickCount();
    if (m_finalArmado && TickBefore(ahora, m_proximoDespertar) &&
        int32_t(m_proximoDespertar - ahora) <= kAdelantoFinal) {
        const auto limite = std::chrono::steady_clock::now() + kEsperaMaxima;
        while (TickBefore(ahora, m_proximoDespertar) && std::chrono::steady_clock::now() < limite)
            ahora = GetTickCount();
    }
    m_finalArmado = false;
    if (m_planSucio || m_plan.Lejano(ahora) || ODG.ODL.Generation() != m_generacionPlan)
        RehacerPlan(ahora);

    {
        // The rows drawn in this wake share one painter on the list's surface,
        // and are sent to the screen as the wake ends; with the display, when
        // it changed too, in one paint.
        std::optional<PictureBox::Batch> lote;
        if (PictureBox* const superficie = ODG.ODL.Output())
            lote.emplace(*superficie, PictureBox::Batch::AtOnce);
        {
            // The wake writes its rows itself; they need no refresh as they are read.
            const QScopedValueRollback<bool> escribiendo(m_refrescando, true);
            for (const PlanDespertar::Vencida& v : m_plan.Vencidas(ahora, m_estado)) {
                EscribirTiempoFila(v.Fila, v.Tiempo);
                if (m_estado.Anotar(v.Slot, v.Tiempo))
                    m_finales.emplace_back(v.Fila, v.Slot);
            }
        }
        if (ActualizarPantalla() && lote)
            lote->WithWindow();
    }
    // Armed before the finishes: their notice may run a nested event loop,
    // under which the other timers must go on.
    ArmarDespertar(ahora);

    if (m_finales.empty())
        return;
    std::vector<std::pair<int32_t, int32_t>> finales = std::exchange(m_finales, {});
    std::sort(finales.begin(), finales.end());
    {
        const QScopedValueRollback<bool> enFinales(m_enFinales, true);
        for (const auto& [fila, slot] : finales) {
            // A finish may run code that moves or removes rows.
            const int32_t f = Slot(fila) == slot ? fila : FilaDeSlot(slot);
            if (f >= 0 && m_estado.Lapsor(slot).IsCounting())
                FinalizarLapsor(f);
        }
    }
    // The journal's write (a file synced to the disk, or removed) waits until
    // the user has been told; a crash in between finds the timers running
    // and finishes them again.
    DiarioMarchaCambiada();
}

void frmMain::EscribirTiempoFila(int32_t fila, int32_t tiempo)
{
    ODG.UpdateCell(Columna::Tiempo, fila, TextoDeTiempo(tiempo).Vista());
}

void frmMain::RehacerPlan(uint32_t ahora)
{
    const cOwnerDrawnList& list = ODG.ODL;
    // The list's generation is only right while its item data follows the
    // document's rows.
    Q_ASSERT(list.ListCount() == m_estado.Filas());
    m_plan.Rehacer(ahora, m_estado, list.ListCount(), [this, &list](int32_t fila) {
        const int32_t slot = Slot(fila);
        Q_ASSERT(list.ItemData(fila) == slot);
        const bool visto = slot != 0 && m_estado.Lapsor(slot).IsCounting() && FilaALaVista(fila);
        return PlanDespertar::Fila{slot, visto};
    });
    m_generacionPlan = list.Generation();
    m_planSucio = false;
}

bool frmMain::FilaALaVista(int32_t fila) const
{
    const cOwnerDrawnList& list = ODG.ODL;
    // The selected row's time is the big display, and the caption when
    // minimised. A window not on screen (not yet shown) has no view to go by:
    // all its rows count as seen. A screen reader is told of the rows in view
    // as they change, as a sighted user sees them; any row it asks for is
    // read as it is now.
    if (fila == list.ListIndex() || !isVisible())
        return true;
    return !isMinimized() && list.InView(fila);
}

void frmMain::RefrescarFila(int32_t fila)
{
    if (m_refrescando)
        return;
    // The document's rows and the list's items move in two steps (a swap, a
    // removal): between them a row's slot is not its item's, and it is left.
    const int32_t slot = Slot(fila);
    if (slot == 0 || ODG.ODL.ItemData(fila) != slot)
        return;
    const cLapsor& lapsor = m_estado.Lapsor(slot);
    if (!lapsor.IsCounting())
        return;
    // The rows the wake writes show what it last wrote, as before: the time
    // at its last look. While the plan is being made anew, those are the
    // rows seen.
    const bool delDespertar =
        m_planSucio ? FilaALaVista(fila) : m_plan.Escribe(slot);
    if (delDespertar)
        return;
    const int32_t t = lapsor.TiempoEnTick(GetTickCount());
    // A countdown past its zero is shown at zero by the wake that finishes it.
    if (t >= 0 && m_estado.TiempoPrevio(slot) < 0)
        return;
    const QScopedValueRollback<bool> refrescando(m_refrescando, true);
    EscribirTiempoFila(fila, t);
}

void frmMain::VistaCambiada()
{
    // Nothing runs, or the plan is made anew already.
    if (m_planSucio || (!tmrLapsors.isActive() && m_plan.FueraDelPlan() == 0))
        return;
    PlanificarDeNuevo();
}

void frmMain::ArmarDespertar(uint32_t ahora)
{
    m_finalArmado = false;
    const std::optional<PlanDespertar::Proximo> proximo = m_plan.Siguiente(m_estado);
    if (!proximo || m_cerrando) {
        tmrLapsors.stop();
        return;
    }
    m_proximoDespertar = proximo->Instante;
    // The time the wake itself took is not waited again. Qt's timers stop
    // while the machine sleeps; the plan is never more than a second ahead,
    // so the first wake after a resume is at most a second late, and a resume
    // notice brings it forward.
    const uint32_t leido = GetTickCount();
    const int32_t espera = int32_t(m_proximoDespertar - (TickBefore(leido, ahora) ? ahora : leido));
    m_finalArmado = proximo->Final;
    tmrLapsors.start(std::max(0, m_finalArmado ? espera - kAdelantoFinal : espera));
    if (m_finalArmado)
        PrepararAvisoFinal();
}

void frmMain::PlanificarDeNuevo()
{
    m_planSucio = true;
    m_finalArmado = false;
    if (m_cerrando)
        return;
    m_proximoDespertar = GetTickCount();
    tmrLapsors.start(0);
}

std::optional<uint32_t> frmMain::ProximoDespertar() const
{
    if (!tmrLapsors.isActive())
        return std::nullopt;
    return m_proximoDespertar;
}
