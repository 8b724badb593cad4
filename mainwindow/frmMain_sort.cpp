// SPDX-License-Identifier: GPL-3.0-or-later
// Sorting the rows by a column from a double-click on its header, a key or a
// screen reader.
#include "mainwindow/frmMain.h"

#include "mainwindow/Parametros.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

namespace {

constexpr QChar kTab = u'\t';

// What one sort orders by, read from the rows at the moment it was asked for:
// their texts (shared, not copied), or the time of each timer.
struct ClavesOrden {
    int16_t Columna = 0;
    std::vector<QString> Filas;
    std::vector<int64_t> Tiempos;
};

// The name cell of a row's text, as cOwnerDrawnGrid::Cell reads it.
QStringView CeldaNombre(QStringView fila)
{
    const qsizetype a = fila.indexOf(kTab);
    if (a < 0)
        return {};
    const QStringView resto = fila.sliced(a + 1);
    const qsizetype b = resto.indexOf(kTab);
    return b < 0 ? resto : resto.first(b);
}

// The rows' keys as numbers: running first for the state column (its marker
// cell is not empty), the time for the time column.
std::vector<int64_t> ClavesNumericas(const ClavesOrden& claves)
{
    if (claves.Columna == Columna::Tiempo)
        return claves.Tiempos;
    std::vector<int64_t> numeros(claves.Filas.size());
    for (size_t i = 0; i < numeros.size(); ++i)
        numeros[i] = claves.Filas[i].startsWith(kTab) || claves.Filas[i].isEmpty() ? 1 : 0;
    return numeros;
}

// The stable order of rows by their keys, ascending; descending when the rows
// already stand ascending, so a second press reverses the first. Rows with
// equal keys keep their order either way, so sorting by one column and then
// by another groups by the second, ordered by the first. An empty order when
// cancelled.
template <typename Menor>
std::vector<int32_t> OrdenEstable(size_t n, Menor menor, bool descendente,
                                  const std::atomic<bool>* cancelado, bool* hallado)
{
    *hallado = descendente;
    std::vector<int32_t> orden(n);
    std::iota(orden.begin(), orden.end(), 0);
    const auto antes = [&](int32_t a, int32_t b) {
        return descendente ? menor(b, a) : menor(a, b);
    };
    if (!descendente) {
        bool ascendente = true;
        for (size_t i = 1; i < n && ascendente; ++i)
            ascendente = !menor(int32_t(i), int32_t(i - 1));
        if (ascendente)
            return OrdenEstable(n, menor, true, cancelado, hallado);
    }
    if (cancelado && cancelado->load())
        return {};
    std::stable_sort(orden.begin(), orden.end(), antes);
    return orden;
}

// The new order of the rows: row orden[i] goes to place i. Names are compared
// as a Spanish reader orders them («árbol» beside «avena», «Ñame» after
// «nada», whatever the case; never by character code), through a collation
// key made once per row rather than a comparison of texts per pair. The time
// column sorts largest first on the first press. *descendente says whether
// the rows stood ascending already, so the order found is the reverse.
std::vector<int32_t> CalcularOrden(const ClavesOrden& claves, const std::atomic<bool>* cancelado,
                                   bool* descendente)
{
    const bool tiempo = claves.Columna == Columna::Tiempo;
    if (claves.Columna != Columna::Nombre) {
        const std::vector<int64_t> numeros = ClavesNumericas(claves);
        const auto menor = [&numeros, tiempo](int32_t a, int32_t b) {
            return tiempo ? numeros[size_t(b)] < numeros[size_t(a)]
                          : numeros[size_t(a)] < numeros[size_t(b)];
        };
        return OrdenEstable(numeros.size(), menor, false, cancelado, descendente);
    }
    const QCollator collator = cLista::TextCollator();
    std::vector<QCollatorSortKey> llaves;
    llaves.reserve(claves.Filas.size());
    for (const QString& fila : claves.Filas) {
        if (cancelado && (llaves.size() & 0xFFF) == 0 && cancelado->load())
            return {};
        const QStringView nombre = CeldaNombre(fila);
        llaves.push_back(collator.sortKey(QString::fromRawData(nombre.data(), nombre.size())));
    }
    const auto menor = [&llaves](int32_t a, int32_t b) {
        return llaves[size_t(a)].compare(llaves[size_t(b)]) < 0;
    };
    return OrdenEstable(llaves.size(), menor, false, cancelado, descendente);
}

} // namespace

// A sort of a long list, worked out on its own thread while the window goes
// on answering; the order is applied on the window's thread once it is known.
struct frmMain::OrdenEnMarcha {
    ClavesOrden Claves;
    uint64_t Generacion = 0;
    uint64_t Ediciones = 0;
    std::vector<int32_t> Orden;
    bool Descendente = false;
    std::atomic<bool> Cancelado{false};
    std::thread Hilo;

    ~OrdenEnMarcha()
    {
        Cancelado = true;
        if (Hilo.joinable())
            Hilo.join();
    }
};

void frmMain::TerminarOrden::operator()(OrdenEnMarcha* orden) const
{
    delete orden;
}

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

bool frmMain::OrdenEnCurso() const
{
    return m_orden != nullptr;
}

void frmMain::OrdenarPor(int16_t column)
{
    // Only the timers' columns sort; the header beyond them does nothing.
    if (column < Columna::Estado || column > Columna::Tiempo)
        return;
    // One sort at a time, each on the rows as the one before left them: a
    // press during a sort waits its turn, so two presses reverse as they
    // would on a short list.
    if (m_orden) {
        m_ordenesPendientes.append(column);
        return;
    }
    const cOwnerDrawnList& list = ODG.ODL;
    if (list.ListIndex() < 0 || list.ListCount() == 0)
        return;
    const int32_t n = list.ListCount();
    ClavesOrden claves;
    claves.Columna = column;
    if (column == Columna::Tiempo) {
        claves.Tiempos.resize(size_t(n));
        for (int32_t i = 0; i < n; ++i)
            claves.Tiempos[size_t(i)] = Tiempos(i);
    } else {
        claves.Filas.resize(size_t(n));
        for (int32_t i = 0; i < n; ++i)
            claves.Filas[size_t(i)] = list.List(i);
    }
    if (n < kFilasOrdenEnHilo) {
        bool descendente = false;
        const std::vector<int32_t> orden = CalcularOrden(claves, nullptr, &descendente);
        AplicarOrden(orden, column, descendente);
        return;
    }
    m_orden.reset(new OrdenEnMarcha);
    OrdenEnMarcha& orden = *m_orden;
    orden.Claves = std::move(claves);
    orden.Generacion = list.Generation();
    orden.Ediciones = m_edicionesLista;
    // The window waits for the thread before it goes (the sort's destructor),
    // so the order it posts back always finds it.
    orden.Hilo = std::thread([this, &orden] {
        orden.Orden = CalcularOrden(orden.Claves, &orden.Cancelado, &orden.Descendente);
        if (!orden.Cancelado)
            QMetaObject::invokeMethod(this, &frmMain::OrdenCalculado, Qt::QueuedConnection);
    });
}

void frmMain::OrdenCalculado()
{
    if (!m_orden)
        return;
    m_orden->Hilo.join();
    const std::unique_ptr<OrdenEnMarcha, TerminarOrden> orden = std::move(m_orden);
    // Rows added, removed, moved or edited meanwhile: the order found is no
    // longer the rows', and the sort is made again on them as they are.
    const bool vigente =
        orden->Generacion == ODG.ODL.Generation() && orden->Ediciones == m_edicionesLista;
    const QList<int16_t> siguientes = std::exchange(m_ordenesPendientes, {});
    if (vigente)
        AplicarOrden(orden->Orden, orden->Claves.Columna, orden->Descendente);
    else
        OrdenarPor(orden->Claves.Columna);
    // Each waiting press in turn; one that starts a thread queues the rest.
    for (const int16_t columna : siguientes)
        OrdenarPor(columna);
}

void frmMain::AplicarOrden(const std::vector<int32_t>& orden, int16_t columna, bool descendente)
{
    cOwnerDrawnList& list = ODG.ODL;
    if (orden.size() != size_t(list.ListCount()))
        return;
    // Rows, slots and, with the slots, the times last shown move in one step,
    // drawn once at the end; the selection follows its row.
    list.setUpdatable(false);
    const bool movida = list.Permute(orden);
    if (movida) {
        m_estado.Permutar(orden);
        list.MakeVisible(-1);
    }
    list.setUpdatable(true);
    if (movida)
        list.Paint();
    AnunciarOrden(columna, descendente, movida);
}
