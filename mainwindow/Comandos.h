// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/Acciones.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// A command word: what the menus and the command bar send (frmMain::Comando,
// ComandoEspera) and the action it asks for.
struct Palabra {
    QStringView Texto; // as the menus and the bar send it
    Accion Hace;
};

namespace TablaAcciones {

constexpr size_t CuantasPalabras()
{
    size_t n = 0;
    for (const FilaAccion& f : kAcciones)
        n += f.Palabra.isEmpty() ? 0 : 1;
    return n;
}

} // namespace TablaAcciones

// The words of kAcciones, in its order. Compared after lower-casing both
// sides, so «Borrar» and «borrar» are one command; any other word does
// nothing.
inline constexpr std::array<Palabra, TablaAcciones::CuantasPalabras()> kPalabras = [] {
    std::array<Palabra, TablaAcciones::CuantasPalabras()> palabras{};
    size_t i = 0;
    for (const FilaAccion& f : kAcciones)
        if (!f.Palabra.isEmpty())
            palabras[i++] = Palabra{f.Palabra, f.Hace};
    return palabras;
}();

inline std::optional<Accion> AccionDePalabra(const QString& palabra)
{
    const QString minusculas = palabra.toLower();
    for (const Palabra& p : kPalabras) {
        if (minusculas == p.Texto.toString().toLower())
            return p.Hace;
    }
    return std::nullopt;
}

// The parameter of «IniciarParar» that names its timer by its slot (the
// command queue carries a text): the timer, not the one selected when the
// command runs, and nothing once that timer is gone.
inline constexpr QStringView kParametroSlot = u"slot=";

// The word that asks for an action; empty when no word does.
inline QString PalabraDe(Accion accion)
{
    return FilaDe(accion).Palabra.toString();
}
