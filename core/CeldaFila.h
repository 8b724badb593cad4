// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>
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

// The place of a cell (counted from 1), walking from the row's start. Plain
// loops: the cells are short, and the library's vector searches cost more to
// set up than they save there.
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

// The place of the cell that stands `antes` cells before a row's last one,
// found from the row's end: the cells before it, however long, cost nothing.
inline TramoCelda TramoDesdeElFinal(QStringView fila, int32_t antes)
{
    qsizetype fin = fila.size();
    for (int32_t k = 0; k < antes; ++k) {
        while (fin > 0 && fila[fin - 1] != u'\t')
            --fin;
        if (fin == 0)
            return {0, 0, false};
        --fin;
    }
    qsizetype inicio = fin;
    while (inicio > 0 && fila[inicio - 1] != u'\t')
        --inicio;
    return {inicio, fin - inicio, true};
}

// A row text made of N cells, celda(c) giving column c's text, in one
// allocation. No cell may hold a TAB (it would split the row) or a line break
// (it would split the document's line): a name goes through LimpiarNombre
// first, as the document's reader has already done to every name it reads.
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
        const QStringView texto = celda(c);
        Q_ASSERT(std::none_of(texto.begin(), texto.end(),
                              [](QChar ch) { return ch == u'\t' || ch == u'\r' || ch == u'\n'; }));
        o = std::copy(texto.begin(), texto.end(), o);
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

// The cells of rows of Cuantas cells where only the one at column Nombre may
// be long: the cells before it are found from the row's start, those after it
// from its end, so no read or write of another cell goes through it. A row
// with fewer cells reads as TramoDeCelda reads it.
template <int32_t Nombre, int32_t Cuantas> struct DisposicionFila {
    static_assert(1 <= Nombre && Nombre <= Cuantas);
    using Celdas = std::array<QStringView, Cuantas + 1>; // by column; element 0 unused

    static TramoCelda Tramo(QStringView fila, int32_t col)
    {
        if (col < Nombre)
            return TramoDeCelda(fila, col);
        qsizetype inicioNombre = 0;
        for (int32_t k = 1; k < Nombre; ++k) {
            while (inicioNombre < fila.size() && fila[inicioNombre] != u'\t')
                ++inicioNombre;
            if (inicioNombre == fila.size())
                return TramoDeCelda(fila, col);
            ++inicioNombre;
        }
        if (col == Nombre && Nombre == Cuantas)
            return {inicioNombre, fila.size() - inicioNombre, true};
        // The long cell ends where the one after it starts.
        const int32_t buscada = col == Nombre ? Nombre + 1 : col;
        const TramoCelda t = TramoDesdeElFinal(fila, Cuantas - buscada);
        if (!t.Existe || t.Inicio <= inicioNombre)
            return TramoDeCelda(fila, col);
        if (col == Nombre)
            return {inicioNombre, t.Inicio - 1 - inicioNombre, true};
        return t;
    }

    // In one pass over the short cells, none over the long one.
    static Celdas Leer(QStringView fila)
    {
        Celdas celdas{};
        const qsizetype n = fila.size();
        qsizetype inicio = 0;
        for (int32_t c = 1; c < Nombre; ++c) {
            qsizetype fin = inicio;
            while (fin < n && fila[fin] != u'\t')
                ++fin;
            celdas[size_t(c)] = fila.sliced(inicio, fin - inicio);
            if (fin == n)
                return celdas;
            inicio = fin + 1;
        }
        qsizetype fin = n;
        for (int32_t c = Cuantas; c > Nombre; --c) {
            qsizetype desde = fin;
            while (desde > inicio && fila[desde - 1] != u'\t')
                --desde;
            if (desde == inicio)
                return LeerDesdeElPrincipio(fila); // fewer cells than the columns
            celdas[size_t(c)] = fila.sliced(desde, fin - desde);
            fin = desde - 1;
        }
        celdas[size_t(Nombre)] = fila.sliced(inicio, fin - inicio);
        return celdas;
    }

    static Celdas LeerDesdeElPrincipio(QStringView fila)
    {
        Celdas celdas{};
        for (int32_t c = 1; c <= Cuantas; ++c) {
            const TramoCelda t = TramoDeCelda(fila, c);
            celdas[size_t(c)] = fila.sliced(t.Inicio, t.Largo);
        }
        return celdas;
    }
};

// A timer's row text, and its cells read back. A row composed here holds
// exactly Columna::Cuantas cells; only the name may be long.
namespace FilaLapsor {

using Disposicion = DisposicionFila<Columna::Nombre, Columna::Cuantas>;
using Celdas = Disposicion::Celdas;

inline QString Componer(const CamposFila& campos)
{
    return ComponerCeldas<Columna::Cuantas>(
        [&campos](int32_t c) { return CeldaDeCampos(campos, Columna::Id(c)); });
}

inline TramoCelda Tramo(QStringView fila, int32_t col)
{
    return Disposicion::Tramo(fila, col);
}

inline Celdas Leer(QStringView fila)
{
    return Disposicion::Leer(fila);
}

// One cell of a timer's row, without a walk through a long name for the
// cells after it.
inline QStringView Celda(QStringView fila, Columna::Id col)
{
    const TramoCelda t = Disposicion::Tramo(fila, col);
    return fila.sliced(t.Inicio, t.Largo);
}

inline bool EnMarcha(QStringView marca)
{
    return !marca.isEmpty();
}

} // namespace FilaLapsor
