// SPDX-License-Identifier: GPL-3.0-or-later
// The wake: the time cells of running timers, the display and the countdowns
// that reach zero, each at the instant it changes, and nothing at all while no
// timer runs.
#include "frmMain.h"

#include "Parametros.h"
#include "PictureBox.h"
#include "TickCount.h"
#include "Tiempos.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace {

constexpr int64_t kSegundo = 1000;

// A timer fires up to two milliseconds after its instant: the counter is read
// in whole milliseconds, and the event loop waits in whole milliseconds
// rounded up. The wake of a finish is asked for this much earlier and waits
// the rest out itself, reading the counter, never longer than kEsperaMaxima
// (a counter that does not move: a test's fake one).
constexpr int32_t kAdelantoFinal = 1;
constexpr std::chrono::microseconds kEsperaMaxima{2500};

// Milliseconds from a time to the next change of its text, 1 to 1000: the text
// shows whole seconds toward minus infinity, so it changes at every multiple
// of a second, a countdown's zero among them. -1 for a time saturated at the
// top of the range, which never changes again.
int32_t HastaElCambio(int32_t t)
{
    const int64_t resto = ((int64_t(t) % kSegundo) + kSegundo) % kSegundo;
    const int64_t espera = kSegundo - resto;
    return int64_t(t) + espera > INT32_MAX ? -1 : int32_t(espera);
}

// Whether reading a comes before reading b, across the counter's wrap (the
// plan never spans more than a second).
bool Antes(uint32_t a, uint32_t b)
{
    return int32_t(a - b) < 0;
}

} // namespace

void frmMain::tmrLapsors_Timer()
{
    uint32_t ahora = GetTickCount();
    if (m_finalArmado && Antes(ahora, m_proximoDespertar) &&
        int32_t(m_proximoDespertar - ahora) <= kAdelantoFinal) {
        const auto limite = std::chrono::steady_clock::now() + kEsperaMaxima;
        while (Antes(ahora, m_proximoDespertar) && std::chrono::steady_clock::now() < limite)
            ahora = GetTickCount();
    }
    m_finalArmado = false;
    // No entry is ever planned more than a second ahead of the wake that
    // planned it; one that seems to be is from before a jump of the counter
    // past half its range (a suspend of weeks), and the plan is made anew.
    const bool planLejano =
        !m_plan.empty() && int32_t(m_plan[m_planInicio].Vence - ahora) > int32_t(kSegundo);
    if (m_planSucio || planLejano || ODG.ODL.Generation() != m_generacionPlan)
        RehacerPlan(ahora);

    // The rows drawn in this wake share one painter on the list's surface.
    std::optional<PictureBox::Lote> lote;
    if (PictureBox* const superficie = ODG.ODL.Output())
        lote.emplace(*superficie);

    // The due entries stand at the front of the ring. Each is given its next
    // instant and, the ring turning on by one, becomes the last: their order
    // holds as long as each new instant is not before the one put back before
    // it. A late wake (a loaded machine, a suspend) may break that; the ring
    // is then sorted once.
    const size_t n = m_plan.size();
    bool desordenado = false;
    size_t i = m_planInicio;
    uint32_t ultimo = n != 0 ? m_plan[(m_planInicio + n - 1) % n].Vence : ahora;
    size_t k = 0;
    for (; k < n; ++k) {
        Despertar& d = m_plan[i];
        if (Antes(ahora, d.Vence))
            break;
        const int32_t t = m_estado.Lapsor(d.Slot).TimeAt(ahora);
        ODG.UpdateLastCell(d.Fila, TextoDeTiempo(t).Vista());
        if (m_estado.Anotar(d.Slot, t))
            m_finales.emplace_back(d.Fila, d.Slot);
        if (const int32_t espera = HastaElCambio(t); espera < 0) {
            d.Slot = 0; // nothing more to show: taken out at the sort
            desordenado = true;
        } else {
            d.Vence = ahora + uint32_t(espera);
            desordenado = desordenado || Antes(d.Vence, ultimo);
            ultimo = d.Vence;
        }
        i = i + 1 == n ? 0 : i + 1;
    }
    m_planInicio = n != 0 ? i : 0;
    lote.reset();
    if (desordenado)
        OrdenarPlan(ahora);

    ActualizarPantalla();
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

void frmMain::RehacerPlan(uint32_t ahora)
{
    // Every running row is due at once: the first wake after any change
    // brings them all up to date.
    m_plan.clear();
    m_planInicio = 0;
    const cOwnerDrawnList& list = ODG.ODL;
    // The list's generation is only right while its item data follows the
    // document's rows.
    Q_ASSERT(list.ListCount() == m_estado.Filas());
    for (int32_t fila = 0, n = list.ListCount(); fila < n; ++fila) {
        const int32_t slot = Slot(fila);
        Q_ASSERT(list.ItemData(fila) == slot);
        if (slot != 0 && m_estado.Lapsor(slot).IsCounting())
            m_plan.push_back({ahora, slot, fila});
    }
    m_generacionPlan = list.Generation();
    m_planSucio = false;
}

void frmMain::OrdenarPlan(uint32_t ahora)
{
    std::rotate(m_plan.begin(), m_plan.begin() + ptrdiff_t(m_planInicio), m_plan.end());
    m_planInicio = 0;
    std::erase_if(m_plan, [](const Despertar& d) { return d.Slot == 0; });
    // Rows due together finish in the order the list shows them.
    std::sort(m_plan.begin(), m_plan.end(), [ahora](const Despertar& a, const Despertar& b) {
        const int32_t x = int32_t(a.Vence - ahora), y = int32_t(b.Vence - ahora);
        return x != y ? x < y : a.Fila < b.Fila;
    });
}

void frmMain::ArmarDespertar(uint32_t ahora)
{
    m_finalArmado = false;
    if (m_plan.empty() || m_cerrando) {
        tmrLapsors.stop();
        return;
    }
    const size_t n = m_plan.size();
    const uint32_t primero = m_plan[m_planInicio].Vence;
    m_proximoDespertar = primero;
    bool final = false;
    for (size_t k = 0, i = m_planInicio; k < n; ++k, i = i + 1 == n ? 0 : i + 1) {
        const Despertar& d = m_plan[i];
        if (int32_t(d.Vence - primero) > kAgruparDespertares.count())
            break;
        m_proximoDespertar = d.Vence;
        if (m_estado.Lapsor(d.Slot).TimeAt(d.Vence) == 0) {
            final = true; // due to the millisecond
            break;
        }
    }
    // The time the wake itself took is not waited again. Qt's timers stop
    // while the machine sleeps; the plan is never more than a second ahead,
    // so the first wake after a resume is at most a second late, and a resume
    // notice brings it forward.
    const uint32_t leido = GetTickCount();
    const int32_t espera = int32_t(m_proximoDespertar - (Antes(leido, ahora) ? ahora : leido));
    m_finalArmado = final;
    tmrLapsors.start(std::max(0, final ? espera - kAdelantoFinal : espera));
    if (final)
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
