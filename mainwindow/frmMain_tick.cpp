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

// The heap of zeros keeps its earliest at the front.
template <typename Despertar> bool MasTarde(const Despertar& a, const Despertar& b)
{
    return Antes(b.Vence, a.Vence);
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
        (!m_plan.empty() && int32_t(m_plan[m_planInicio].Vence - ahora) > int32_t(kSegundo)) ||
        (!m_ceros.empty() &&
         int32_t(m_ceros.front().Vence - ahora) > int32_t(kEsperaFueraDeVista.count()));
    if (m_planSucio || planLejano || ODG.ODL.Generation() != m_generacionPlan)
        RehacerPlan(ahora);

    // The wake writes its rows itself; they need no refresh as they are read.
    std::optional<QScopedValueRollback<bool>> escribiendo(std::in_place, m_refrescando, true);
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
    // The countdowns out of view that are due: at their zero, which finishes
    // them, or at the backstop, which plans their zero again.
    while (!m_ceros.empty() && !Antes(ahora, m_ceros.front().Vence)) {
        std::pop_heap(m_ceros.begin(), m_ceros.end(), MasTarde<Despertar>);
        const Despertar c = m_ceros.back();
        m_ceros.pop_back();
        const int32_t t = m_estado.Lapsor(c.Slot).TimeAt(ahora);
        ODG.UpdateLastCell(c.Fila, TextoDeTiempo(t).Vista());
        if (m_estado.Anotar(c.Slot, t))
            m_finales.emplace_back(c.Fila, c.Slot);
        else if (t < 0)
            PonerCero(c, ahora, t);
    }
    lote.reset();
    escribiendo.reset();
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
    // Every running row in view is due at once: the first wake after any
    // change brings them all up to date. A countdown out of view is due at its
    // zero, or at once when it has passed it unseen; a count-up out of view
    // is not woken at all.
    m_plan.clear();
    m_ceros.clear();
    m_planInicio = 0;
    m_fueraDelPlan = 0;
    m_enPlan.assign(size_t(m_estado.Capacidad()) + 1, 0);
    const cOwnerDrawnList& list = ODG.ODL;
    // The list's generation is only right while its item data follows the
    // document's rows.
    Q_ASSERT(list.ListCount() == m_estado.Filas());
    for (int32_t fila = 0, n = list.ListCount(); fila < n; ++fila) {
        const int32_t slot = Slot(fila);
        Q_ASSERT(list.ItemData(fila) == slot);
        if (slot == 0 || !m_estado.Lapsor(slot).IsCounting())
            continue;
        if (FilaALaVista(fila)) {
            m_plan.push_back({ahora, slot, fila});
            m_enPlan[size_t(slot)] = 1;
        } else if (const int32_t t = m_estado.Lapsor(slot).TimeAt(ahora); t < 0) {
            PonerCero({ahora, slot, fila}, ahora, t);
        } else if (m_estado.TiempoPrevio(slot) < 0) {
            m_ceros.push_back({ahora, slot, fila});
            std::push_heap(m_ceros.begin(), m_ceros.end(), MasTarde<Despertar>);
        } else {
            ++m_fueraDelPlan;
        }
    }
    m_generacionPlan = list.Generation();
    m_planSucio = false;
}

void frmMain::PonerCero(const Despertar& d, uint32_t ahora, int32_t tiempo)
{
    const int32_t espera =
        int32_t(std::min<int64_t>(-int64_t(tiempo), kEsperaFueraDeVista.count()));
    m_ceros.push_back({ahora + uint32_t(espera), d.Slot, d.Fila});
    std::push_heap(m_ceros.begin(), m_ceros.end(), MasTarde<Despertar>);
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
        m_planSucio ? FilaALaVista(fila) : size_t(slot) < m_enPlan.size() && m_enPlan[size_t(slot)];
    if (delDespertar)
        return;
    const int32_t t = lapsor.TimeAt(GetTickCount());
    // A countdown past its zero is shown at zero by the wake that finishes it.
    if (t >= 0 && m_estado.TiempoPrevio(slot) < 0)
        return;
    const QScopedValueRollback<bool> refrescando(m_refrescando, true);
    ODG.UpdateLastCell(fila, TextoDeTiempo(t).Vista());
}

void frmMain::VistaCambiada()
{
    // Nothing runs, or the plan is made anew already.
    if (m_planSucio || (!tmrLapsors.isActive() && m_fueraDelPlan == 0))
        return;
    PlanificarDeNuevo();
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
    if ((m_plan.empty() && m_ceros.empty()) || m_cerrando) {
        tmrLapsors.stop();
        return;
    }
    bool final = false;
    const size_t n = m_plan.size();
    const uint32_t primero = n != 0 ? m_plan[m_planInicio].Vence : 0;
    m_proximoDespertar = primero;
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
    // A zero out of view is kept to the millisecond too, and ends a group of
    // rows it falls within.
    if (!m_ceros.empty()) {
        const Despertar& c = m_ceros.front();
        const bool cero = m_estado.Lapsor(c.Slot).TimeAt(c.Vence) == 0;
        if (n == 0 || Antes(c.Vence, primero)) {
            m_proximoDespertar = c.Vence;
            final = cero;
        } else if (cero && !Antes(m_proximoDespertar, c.Vence)) {
            m_proximoDespertar = c.Vence;
            final = true;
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
