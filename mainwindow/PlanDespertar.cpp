// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/PlanDespertar.h"

#include "core/Tiempos.h"
#include "mainwindow/Parametros.h"
#include "platform/TickCount.h"

#include <algorithm>

namespace {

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

// The heap of zeros keeps its earliest at the front.
template <typename Entrada> bool MasTarde(const Entrada& a, const Entrada& b)
{
    return TickBefore(b.Vence, a.Vence);
}

} // namespace

void PlanDespertar::Vaciar()
{
    m_anillo.clear();
    m_ceros.clear();
    m_inicio = 0;
    m_fueraDelPlan = 0;
    m_enPlan.clear();
}

void PlanDespertar::Rehacer(uint32_t ahora, const EstadoDocumento& estado, int32_t filas,
                            const std::function<Fila(int32_t)>& deFila)
{
    Vaciar();
    m_enPlan.assign(size_t(estado.Capacidad()) + 1, 0);
    for (int32_t fila = 0; fila < filas; ++fila) {
        const Fila f = deFila(fila);
        if (f.Slot == 0 || !estado.Lapsor(f.Slot).IsCounting())
            continue;
        if (f.Vista) {
            m_anillo.push_back({ahora, f.Slot, fila});
            m_enPlan[size_t(f.Slot)] = 1;
        } else if (const int32_t t = estado.Lapsor(f.Slot).TiempoEnTick(ahora); t < 0) {
            PonerCero({ahora, f.Slot, fila}, ahora, t);
        } else if (estado.TiempoPrevio(f.Slot) < 0) {
            // Past its zero unseen: due at once, to be finished.
            m_ceros.push_back({ahora, f.Slot, fila});
            std::push_heap(m_ceros.begin(), m_ceros.end(), MasTarde<Entrada>);
        } else {
            ++m_fueraDelPlan;
        }
    }
}

void PlanDespertar::PonerCero(const Entrada& e, uint32_t ahora, int32_t tiempo)
{
    const int32_t espera =
        int32_t(std::min<int64_t>(-int64_t(tiempo), kEsperaFueraDeVista.count()));
    m_ceros.push_back({ahora + uint32_t(espera), e.Slot, e.Fila});
    std::push_heap(m_ceros.begin(), m_ceros.end(), MasTarde<Entrada>);
}

const std::vector<PlanDespertar::Vencida>& PlanDespertar::Vencidas(uint32_t ahora,
                                                                   const EstadoDocumento& estado)
{
    m_vencidas.clear();
    // Each due entry is given its next instant and, the ring turning on by
    // one, becomes the last: their order holds as long as each new instant is
    // not before the one put back before it. A late wake (a loaded machine, a
    // suspend) may break that; the ring is then sorted once.
    const size_t n = m_anillo.size();
    bool desordenado = false;
    size_t i = m_inicio;
    uint32_t ultimo = n != 0 ? m_anillo[(m_inicio + n - 1) % n].Vence : ahora;
    for (size_t k = 0; k < n; ++k) {
        Entrada& e = m_anillo[i];
        if (TickBefore(ahora, e.Vence))
            break;
        const int32_t t = estado.Lapsor(e.Slot).TiempoEnTick(ahora);
        m_vencidas.push_back({e.Fila, e.Slot, t});
        if (const int32_t espera = HastaElCambio(t); espera < 0) {
            e.Slot = 0; // nothing more to show: taken out at the sort
            desordenado = true;
        } else {
            e.Vence = ahora + uint32_t(espera);
            desordenado = desordenado || TickBefore(e.Vence, ultimo);
            ultimo = e.Vence;
        }
        i = i + 1 == n ? 0 : i + 1;
    }
    m_inicio = n != 0 ? i : 0;
    // The countdowns not seen that are due: at their zero, which finishes
    // them, or at the backstop, which plans their zero again.
    while (!m_ceros.empty() && !TickBefore(ahora, m_ceros.front().Vence)) {
        std::pop_heap(m_ceros.begin(), m_ceros.end(), MasTarde<Entrada>);
        const Entrada c = m_ceros.back();
        m_ceros.pop_back();
        const int32_t t = estado.Lapsor(c.Slot).TiempoEnTick(ahora);
        m_vencidas.push_back({c.Fila, c.Slot, t});
        if (t < 0)
            PonerCero(c, ahora, t);
    }
    if (desordenado)
        Ordenar(ahora);
    return m_vencidas;
}

void PlanDespertar::Ordenar(uint32_t ahora)
{
    std::rotate(m_anillo.begin(), m_anillo.begin() + ptrdiff_t(m_inicio), m_anillo.end());
    m_inicio = 0;
    std::erase_if(m_anillo, [](const Entrada& e) { return e.Slot == 0; });
    // Rows due together finish in the order the list shows them.
    std::sort(m_anillo.begin(), m_anillo.end(), [ahora](const Entrada& a, const Entrada& b) {
        const int32_t x = int32_t(a.Vence - ahora), y = int32_t(b.Vence - ahora);
        return x != y ? x < y : a.Fila < b.Fila;
    });
}

std::optional<PlanDespertar::Proximo> PlanDespertar::Siguiente(const EstadoDocumento& estado) const
{
    if (m_anillo.empty() && m_ceros.empty())
        return std::nullopt;
    bool final = false;
    const size_t n = m_anillo.size();
    const uint32_t primero = n != 0 ? m_anillo[m_inicio].Vence : 0;
    uint32_t proximo = primero;
    for (size_t k = 0, i = m_inicio; k < n; ++k, i = i + 1 == n ? 0 : i + 1) {
        const Entrada& e = m_anillo[i];
        if (int32_t(e.Vence - primero) > kAgruparDespertares.count())
            break;
        proximo = e.Vence;
        if (estado.Lapsor(e.Slot).TiempoEnTick(e.Vence) == 0) {
            final = true; // due to the millisecond
            break;
        }
    }
    // A zero not seen is kept to the millisecond too, and ends a group of rows
    // it falls within.
    if (!m_ceros.empty()) {
        const Entrada& c = m_ceros.front();
        const bool cero = estado.Lapsor(c.Slot).TiempoEnTick(c.Vence) == 0;
        if (n == 0 || TickBefore(c.Vence, primero)) {
            proximo = c.Vence;
            final = cero;
        } else if (cero && !TickBefore(proximo, c.Vence)) {
            proximo = c.Vence;
            final = true;
        }
    }
    return Proximo{proximo, final};
}

bool PlanDespertar::Lejano(uint32_t ahora) const
{
    return (!m_anillo.empty() && int32_t(m_anillo[m_inicio].Vence - ahora) > int32_t(kSegundo)) ||
           (!m_ceros.empty() &&
            int32_t(m_ceros.front().Vence - ahora) > int32_t(kEsperaFueraDeVista.count()));
}

bool PlanDespertar::AlgunoCorriendo(const EstadoDocumento& estado) const
{
    return std::any_of(m_anillo.begin(), m_anillo.end(), [&estado](const Entrada& e) {
        return e.Slot != 0 && estado.Lapsor(e.Slot).IsCounting();
    });
}
