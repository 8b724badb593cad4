// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Acciones.h"

#include <QString>
#include <QStringView>
#include <optional>

// A command word: what the menus and the command bar send (frmMain::Comando,
// ComandoEspera) and the action it asks for.
struct Palabra {
    QStringView Texto; // as the menus and the bar send it
    Accion Hace;
};

// Compared after lower-casing both sides, so «Borrar» and «borrar» are one
// command; any other word does nothing.
inline constexpr Palabra kPalabras[] = {
    {u"Borrar", Accion::Borrar},
    {u"Editar", Accion::Editar},
    {u"Flotar", Accion::Flotar},
    {u"Info", Accion::AcercaDe},
    {u"IniciarParar", Accion::IniciarParar},
    {u"MenuContexto", Accion::MenuContexto},
    {u"Minimizar", Accion::Minimizar},
    {u"Nuevo", Accion::Nuevo},
    {u"Sumar", Accion::Sumar},
    {u"Restar", Accion::Restar},
    {u"Reiniciar", Accion::Reiniciar},
    {u"Total", Accion::Total},
};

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
    for (const Palabra& p : kPalabras) {
        if (p.Hace == accion)
            return p.Texto.toString();
    }
    return {};
}
