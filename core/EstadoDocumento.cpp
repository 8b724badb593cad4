// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/EstadoDocumento.h"

#include <algorithm>
#include <utility>

namespace {

// The slot table grows by this many slots at a time.
constexpr size_t kCrecimiento = 10;

} // namespace

// Both tables are indexed directly by slot and carry one extra entry for slot 0, so they start
// with 11 entries and a capacity of 10. They must always be resized together.
EstadoDocumento::EstadoDocumento(QObject* parent)
    : QObject(parent), m_lapsors(kCrecimiento + 1), m_tiemposPrevios(kCrecimiento + 1, 0)
{}

int32_t EstadoDocumento::Slot(int32_t fila) const
{
    return FilaValida(fila) ? m_slotDeFila[size_t(fila)] : 0;
}

int32_t EstadoDocumento::FilaDeSlot(int32_t slot) const
{
    // Slot 0 is what Slot returns for a missing row, so it must not match one.
    if (slot <= 0)
        return -1;
    const auto it = std::find(m_slotDeFila.cbegin(), m_slotDeFila.cend(), slot);
    return it == m_slotDeFila.cend() ? -1 : int32_t(it - m_slotDeFila.cbegin());
}

int32_t EstadoDocumento::Tiempo(int32_t fila) const
{
    return FilaValida(fila) ? LapsorDeFila(fila).Time() : 0;
}

bool EstadoDocumento::HayCorriendo() const
{
    return std::any_of(m_slotDeFila.cbegin(), m_slotDeFila.cend(),
                       [this](int32_t slot) { return m_lapsors[size_t(slot)].IsCounting(); });
}

// Read for every running row at every wake: checked in debug builds only.
const cLapsor& EstadoDocumento::Lapsor(int32_t slot) const
{
    Q_ASSERT(slot >= 0 && size_t(slot) < m_lapsors.size());
    return m_lapsors[size_t(slot)];
}

int32_t EstadoDocumento::TiempoPrevio(int32_t slot) const
{
    Q_ASSERT(slot >= 0 && size_t(slot) < m_tiemposPrevios.size());
    return m_tiemposPrevios[size_t(slot)];
}

void EstadoDocumento::Vaciar()
{
    // Only the row list is emptied. m_numLapsors and the timers stay, so after three slots were
    // used the next document's first row gets slot 4.
    m_slotDeFila.clear();
    m_modificado = false;
}

int32_t EstadoDocumento::NuevoSlot()
{
    ++m_numLapsors;
    // With a capacity of 10, the eleventh slot resizes both tables to 21 entries, a capacity of
    // 20. Resizing may move the timers, so a reference from Lapsor or LapsorDe must not be kept
    // across a call that makes a slot.
    if (m_numLapsors > Capacidad()) {
        const size_t huecos = size_t(Capacidad()) + kCrecimiento + 1;
        m_lapsors.resize(huecos);
        m_tiemposPrevios.resize(huecos, 0);
    }
    m_lapsors[size_t(m_numLapsors)] = cLapsor();
    m_tiemposPrevios[size_t(m_numLapsors)] = 0;
    return m_numLapsors;
}

void EstadoDocumento::Reservar(int32_t filas)
{
    if (filas <= 0)
        return;
    m_slotDeFila.reserve(m_slotDeFila.size() + size_t(filas));
    // Counts from the slots already used, not the rows: 3 used and 20 asked for give 24 entries,
    // slot 0 included. The sum is 64-bit so that it cannot overflow.
    const int64_t huecos = int64_t(m_numLapsors) + filas;
    if (huecos > Capacidad()) {
        m_lapsors.resize(size_t(huecos) + 1);
        m_tiemposPrevios.resize(size_t(huecos) + 1, 0);
    }
}

int32_t EstadoDocumento::Cargar(int32_t tiempo)
{
    const int32_t slot = NuevoSlot();
    m_lapsors[size_t(slot)].setTime(tiempo);
    m_slotDeFila.push_back(slot);
    return Filas() - 1;
}

int32_t EstadoDocumento::NuevoLapsor()
{
    const int32_t slot = NuevoSlot();
    MarcarModificado();
    return slot;
}

int32_t EstadoDocumento::Agregar(int32_t tiempo)
{
    // Cargar does not mark the document as changed, so the change is raised here, once the row and
    // its last look are both in place.
    const int32_t fila = Cargar(tiempo);
    m_tiemposPrevios[size_t(Slot(fila))] = tiempo;
    MarcarModificado();
    return fila;
}

void EstadoDocumento::Quitar(int32_t fila)
{
    if (!FilaValida(fila))
        return;
    // Later rows move up but keep their slots. The removed timer stays in its table, no longer
    // reachable by row, and FilaDeSlot gives -1 for its slot.
    m_slotDeFila.erase(m_slotDeFila.begin() + fila);
    MarcarModificado();
}

void EstadoDocumento::Intercambiar(int32_t fila)
{
    if (!FilaValida(fila) || !FilaValida(fila + 1))
        return;
    // Only slot numbers move, so a running timer is not touched and anything kept by slot stays
    // valid.
    std::swap(m_slotDeFila[size_t(fila)], m_slotDeFila[size_t(fila) + 1]);
    MarcarModificado();
}

void EstadoDocumento::Permutar(const std::vector<int32_t>& orden)
{
    if (orden.size() != m_slotDeFila.size())
        return;
    std::vector<int32_t> nuevos(orden.size());
    bool movida = false;
    for (size_t i = 0; i < orden.size(); ++i) {
        // Slots 4, 5, 6 with the order 2, 0, 1 become 6, 4, 5. Only the length of orden is
        // checked, so each entry must be an existing row.
        nuevos[i] = m_slotDeFila[size_t(orden[i])];
        movida = movida || orden[i] != int32_t(i);
    }
    if (!movida)
        return;
    m_slotDeFila = std::move(nuevos);
    MarcarModificado();
}

void EstadoDocumento::PonerTiempo(int32_t fila, int32_t tiempo)
{
    if (!FilaValida(fila))
        return;
    LapsorDe(fila).setTime(tiempo);
    // Without this, a row last seen at -5 and set to 10 would make the next Anotar report a
    // finished countdown.
    m_tiemposPrevios[size_t(Slot(fila))] = tiempo;
    MarcarModificado();
}

void EstadoDocumento::Parar(int32_t fila)
{
    if (!FilaValida(fila))
        return;
    LapsorDe(fila).Pause();
    MarcarModificado();
}

void EstadoDocumento::MarcarModificado()
{
    // The flag goes up before the signal, so a directly connected slot already sees Modificado as
    // true.
    m_modificado = true;
    emit Cambio();
}

void EstadoDocumento::Iniciar(int32_t fila)
{
    if (!FilaValida(fila))
        return;
    cLapsor& lapsor = LapsorDe(fila);
    m_tiemposPrevios[size_t(Slot(fila))] = lapsor.Time();
    lapsor.Start();
}

bool EstadoDocumento::Anotar(int32_t slot, int32_t tiempo)
{
    Q_ASSERT(slot > 0 && size_t(slot) < m_tiemposPrevios.size());
    int32_t& previo = m_tiemposPrevios[size_t(slot)];
    // Countdowns hold negative times. A last look of -3 followed by 0, or by 2 after a late wake,
    // gives true; the look after that gives false, because previo is no longer negative.
    const bool final = tiempo >= 0 && previo < 0;
    previo = tiempo;
    return final;
}

void EstadoDocumento::MarcarEnMarcha()
{
    m_modificado = true;
}

void EstadoDocumento::Restaurar(int32_t fila, int32_t tiempo, int32_t tiempoPrevio)
{
    if (!FilaValida(fila))
        return;
    cLapsor& lapsor = LapsorDe(fila);
    lapsor.setTime(tiempo);
    lapsor.Start();
    // The earlier look is kept instead of the present time, so a countdown that passed zero in
    // between, say from -5 to 20, is still reported by the next Anotar.
    m_tiemposPrevios[size_t(Slot(fila))] = tiempoPrevio;
    MarcarEnMarcha();
}
