// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/EstadoDocumento.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// When the window must wake next, and which rows are due then: a value with no
// widget, made anew from the rows as they stand and advanced by each wake.
//
// Every running row that is seen has one entry with the counter reading at
// which its shown second next changes; the entries stand in a ring in the
// order they fall due, so a wake takes the due ones from the front and puts
// them back at the end. A countdown not seen is due only at its zero (or, far
// from it, at kEsperaFueraDeVista); a count-up not seen is not due at all,
// and is brought up to date by whoever reads its row. Row numbers are those of
// the rows the plan was made from.
class PlanDespertar {
public:
    // One row as the plan is made: its slot (0 for none) and whether the user
    // sees it.
    struct Fila {
        int32_t Slot = 0;
        bool Vista = false;
    };
    // A row due at a wake, with its time at that wake.
    struct Vencida {
        int32_t Fila;
        int32_t Slot;
        int32_t Tiempo;
    };
    // The next wake: its counter reading, and whether a countdown reaches zero
    // there, to the millisecond.
    struct Proximo {
        uint32_t Instante;
        bool Final;
    };

    // The plan made anew at the reading ahora from filas rows: every running
    // row seen is due at once.
    void Rehacer(uint32_t ahora, const EstadoDocumento& estado, int32_t filas,
                 const std::function<Fila(int32_t)>& fila);
    void Vaciar();

    // The rows due at ahora, in the order they fell due; each is given its next
    // instant. The times are read from the timers; noting them is the caller's.
    const std::vector<Vencida>& Vencidas(uint32_t ahora, const EstadoDocumento& estado);

    // The next wake after the last one; none when nothing is due ever. Rows
    // whose seconds change within kAgruparDespertares of the first are joined
    // to it, unless a countdown's zero falls among them: that wake is at the
    // zero.
    std::optional<Proximo> Siguiente(const EstadoDocumento& estado) const;

    // Whether the plan reaches further than a wake ever plans: one made before
    // a jump of the counter past half its range (a suspend of weeks).
    bool Lejano(uint32_t ahora) const;
    // Whether the wake writes the slot's row itself (it is seen and running).
    bool Escribe(int32_t slot) const
    {
        return slot > 0 && size_t(slot) < m_enPlan.size() && m_enPlan[size_t(slot)];
    }
    // Running count-ups left out because nobody sees them.
    int32_t FueraDelPlan() const { return m_fueraDelPlan; }
    // Whether any slot the ring holds still runs.
    bool AlgunoCorriendo(const EstadoDocumento& estado) const;

private:
    struct Entrada {
        uint32_t Vence;
        int32_t Slot;
        int32_t Fila;
    };
    void PonerCero(const Entrada& e, uint32_t ahora, int32_t tiempo);
    void Ordenar(uint32_t ahora);

    std::vector<Entrada> m_anillo;
    size_t m_inicio = 0;
    // The countdowns not seen, each due at its zero or the backstop: a heap,
    // the earliest at the front.
    std::vector<Entrada> m_ceros;
    std::vector<uint8_t> m_enPlan; // per slot
    int32_t m_fueraDelPlan = 0;
    std::vector<Vencida> m_vencidas;
};
