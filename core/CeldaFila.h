// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

// The text of a row of the list of timers: its cells, one per column, joined
// by TAB. Every row is composed and read here; the grid draws the cells.

// The columns of the list of timers, counted from 1 as the grid's cells are.
// A new column is one value here, before Fin, and one case in CeldaDeCampos.
namespace Columna {
enum Id : int32_t {
    Estado = 1, // the running marker, shown as a picture
    Nombre,
    Tiempo,
    Fin // not a column: one past the last
};
inline constexpr int32_t Cuantas = Fin - 1;
// The time column is never narrower than this text, the design's width.
inline constexpr QStringView MuestraTiempo = u"  000:00:00  ";
} // namespace Columna

// The texts of the running-state cell. The running one is the number of the
// picture the list draws for it.
namespace MarcaFila {
inline constexpr QStringView EnMarcha = u"2";
inline constexpr QStringView Parada = u"";
} // namespace MarcaFila

// Where a cell lies in a row text: Inicio and Largo in characters. A missing
// cell is Existe false, Inicio at the row's end.
struct TramoCelda {
    qsizetype Inicio = 0;
    qsizetype Largo = 0;
    bool Existe = false;
};

// The cells are short (a marker, a name, a time): plain loops beat the
// library's vector searches there, thousands of rows at a time.
inline TramoCelda TramoDeCelda(QStringView fila, int32_t col)
{
    const qsizetype n = fila.size();
    qsizetype i = 0;
    for (int32_t k = 1; k < col; ++k) {
        while (i < n && fila[i] != u'\t')
            ++i;
        if (i == n)
            return {n, 0, false};
        ++i;
    }
    if (col < 1)
        return {n, 0, false};
    qsizetype fin = i;
    while (fin < n && fila[fin] != u'\t')
        ++fin;
    return {i, fin - i, true};
}

// A cell of a row text (counted from 1) without copying it; empty when the row
// has no such cell.
inline QStringView CeldaFila(QStringView fila, int32_t col)
{
    const TramoCelda t = TramoDeCelda(fila, col);
    return fila.sliced(t.Inicio, t.Largo);
}

// All N cells of a row text in one pass, indexed by column (element 0 unused).
// A missing cell is empty; what lies after the N-th cell is no cell of it.
template <int32_t N> std::array<QStringView, N + 1> LeerCeldas(QStringView fila)
{
    std::array<QStringView, N + 1> celdas{};
    const qsizetype n = fila.size();
    qsizetype i = 0;
    for (int32_t c = 1; c <= N && i <= n; ++c) {
        qsizetype fin = i;
        while (fin < n && fila[fin] != u'\t')
            ++fin;
        celdas[size_t(c)] = fila.sliced(i, fin - i);
        i = fin + 1;
    }
    return celdas;
}

// A row text made of N cells, celda(c) giving column c's text, in one
// allocation. A TAB or line break inside a cell would split the row (or the
// document's line): each becomes a blank.
template <int32_t N, typename CeldaDe> QString ComponerCeldas(const CeldaDe& celda)
{
    qsizetype largo = N - 1;
    for (int32_t c = 1; c <= N; ++c)
        largo += celda(c).size();
    QString fila(largo, Qt::Uninitialized);
    QChar* o = fila.data();
    for (int32_t c = 1; c <= N; ++c) {
        if (c > 1)
            *o++ = u'\t';
        for (const QChar ch : celda(c))
            *o++ = ch == u'\t' || ch == u'\r' || ch == u'\n' ? QChar(u' ') : ch;
    }
    return fila;
}

// What a timer's row is made of.
struct CamposFila {
    bool EnMarcha = false;
    QStringView Nombre;
    QStringView Tiempo;
};

// The text each column of a new row holds.
constexpr QStringView CeldaDeCampos(const CamposFila& campos, Columna::Id col)
{
    switch (col) {
    case Columna::Estado:
        return campos.EnMarcha ? MarcaFila::EnMarcha : MarcaFila::Parada;
    case Columna::Nombre:
        return campos.Nombre;
    case Columna::Tiempo:
        return campos.Tiempo;
    case Columna::Fin:
        break;
    }
    return {};
}

// A timer's row text, and its cells read back.
namespace FilaLapsor {

using Celdas = std::array<QStringView, Columna::Cuantas + 1>;

inline QString Componer(const CamposFila& campos)
{
    return ComponerCeldas<Columna::Cuantas>(
        [&campos](int32_t c) { return CeldaDeCampos(campos, Columna::Id(c)); });
}

inline Celdas Leer(QStringView fila)
{
    return LeerCeldas<Columna::Cuantas>(fila);
}

inline bool EnMarcha(QStringView marca)
{
    return !marca.isEmpty();
}

} // namespace FilaLapsor
