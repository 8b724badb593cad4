// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cLapsor.h"

#include <QObject>
#include <cstdint>
#include <vector>

// What an open document is beyond the texts its rows show: per row the slot of
// its timer, per slot the timer and the time it had at the last look (so that
// the wake can tell a countdown that has reached zero), and whether anything
// has changed since the document was read or saved. Each change is one call;
// the window keeps the rows' texts beside it and arms the save on Cambio.
//
// Slots are numbered from 1 and never reused while the program runs, not even
// across a reopen: what is kept per slot elsewhere (the time a countdown was
// started at, the names the finish notice holds) must never pass to another
// timer. Slot 0 stands for no row: a stopped timer at zero that nothing changes.
class EstadoDocumento : public QObject {
    Q_OBJECT
public:
    explicit EstadoDocumento(QObject* parent = nullptr);

    // Rows.
    int32_t Filas() const { return int32_t(m_slotDeFila.size()); }
    int32_t Slot(int32_t fila) const;
    // -1 when no row holds the slot (the row was removed, or never was).
    int32_t FilaDeSlot(int32_t slot) const;
    const cLapsor& LapsorDeFila(int32_t fila) const { return Lapsor(Slot(fila)); }
    // The row's time now; 0 for a row that does not exist.
    int32_t Tiempo(int32_t fila) const;
    bool HayCorriendo() const;

    // Slots.
    int32_t NumLapsors() const { return m_numLapsors; }
    int32_t Capacidad() const { return int32_t(m_lapsors.size()) - 1; }
    const cLapsor& Lapsor(int32_t slot) const;
    int32_t TiempoPrevio(int32_t slot) const;

    // Whether the rows' times or order differ from the file's.
    bool Modificado() const { return m_modificado; }

    // No rows, nothing changed: the state of a document about to be read.
    void Vaciar();
    // A row at the end as the file gives it: a stopped timer at the time, not
    // a change. Returns the row.
    int32_t Cargar(int32_t tiempo);
    // Room for that many more rows and their timers at once, for a large
    // document about to be read.
    void Reservar(int32_t filas);

    // Changes; each raises the flag and emits Cambio.
    // A new slot with a stopped timer at zero and no row; returns the slot.
    int32_t NuevoLapsor();
    // A new row at the end with its own new stopped timer; returns the row.
    int32_t Agregar(int32_t tiempo);
    void Quitar(int32_t fila);
    // Rows fila and fila + 1 change places, each keeping its timer.
    void Intercambiar(int32_t fila);
    // The rows in a new order at once: row Orden[i] becomes row i, each keeping
    // its timer; Orden holds every row once. A change only when a row moved.
    void Permutar(const std::vector<int32_t>& orden);
    // The timer is set, running or not, and the time is taken as the last look:
    // a countdown set is not taken for one that has just reached zero.
    void PonerTiempo(int32_t fila, int32_t tiempo);
    void Parar(int32_t fila);
    void MarcarModificado();

    // Not changes of the file's content by themselves.
    // A start: the time it starts from is the last look.
    void Iniciar(int32_t fila);
    // A running timer's time is noted as the wake shows it; true when this
    // look finds a countdown at zero or past it that the last one did not.
    bool Anotar(int32_t slot, int32_t tiempo);
    // The times of running timers are now due to be saved. Raises the flag
    // without Cambio: they are saved at the running autosave's pace, not a
    // moment after every wake.
    void MarcarEnMarcha();
    // A running timer found again after the program went down: its time now
    // and its time at the last look before. Due to be saved as MarcarEnMarcha.
    void Restaurar(int32_t fila, int32_t tiempo, int32_t tiempoPrevio);
    // Nothing left to save: written, kept in a rescue copy, or given up by the
    // user.
    void Desmarcar() { m_modificado = false; }

signals:
    // The user changed the document: the window arms its save.
    void Cambio();

private:
    bool FilaValida(int32_t fila) const { return fila >= 0 && fila < Filas(); }
    int32_t NuevoSlot();
    cLapsor& LapsorDe(int32_t fila) { return m_lapsors[size_t(Slot(fila))]; }

    std::vector<cLapsor> m_lapsors;        // slots 1..capacity; 0 unused
    std::vector<int32_t> m_tiemposPrevios; // same slots
    std::vector<int32_t> m_slotDeFila;
    int32_t m_numLapsors = 0;
    bool m_modificado = false;
};
