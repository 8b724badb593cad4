// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/Acciones.h"
#include "mainwindow/CodigosTecla.h"

#include <QStringView>
#include <array>

// One key binding of the main window and the action it sets off.
struct Tecla : Atajo {
    Accion Hace{};
};

namespace TablaAcciones {

constexpr size_t CuantasTeclas()
{
    size_t n = 0;
    for (const FilaAccion& f : kAcciones)
        for (const Atajo& t : f.Teclas)
            n += t.Codigo != 0 ? 1 : 0;
    return n;
}

} // namespace TablaAcciones

// Every key of kAcciones, row by row.
inline constexpr std::array<Tecla, TablaAcciones::CuantasTeclas()> kTeclas = [] {
    std::array<Tecla, TablaAcciones::CuantasTeclas()> teclas{};
    size_t i = 0;
    for (const FilaAccion& f : kAcciones)
        for (const Atajo& t : f.Teclas)
            if (t.Codigo != 0)
                teclas[i++] = Tecla{t, f.Hace};
    return teclas;
}();

// The binding a key with a shift state sets off, or none: the one bound to
// that exact shift state, else the one bound for any.
inline const Tecla* TeclaPulsada(int codigo, int mayusculas)
{
    const Tecla* cualquiera = nullptr;
    for (const Tecla& t : kTeclas) {
        if (!t.Acepta(codigo, mayusculas))
            continue;
        if (t.Mayusculas != kCualquiera)
            return &t;
        if (!cualquiera)
            cualquiera = &t;
    }
    return cualquiera;
}

// The code a key of the keyboard sends, from the character it types or else
// from the key itself; 0 for a key no binding knows.
inline int CodigoDeTecla(int qtKey, QStringView texto)
{
    if (!texto.isEmpty()) {
        for (const Tecla& t : kTeclas) {
            if (!t.Caracter.isEmpty() && t.Caracter == texto)
                return t.Codigo;
        }
    }
    for (const Tecla& t : kTeclas) {
        if (t.TeclaQt == qtKey || (t.OtraTeclaQt != Qt::Key_unknown && t.OtraTeclaQt == qtKey))
            return t.Codigo;
    }
    return 0;
}

// The first binding of an action, for whoever presses it; none for an action
// without a key.
inline const Tecla* TeclaDe(Accion accion)
{
    for (const Tecla& t : kTeclas) {
        if (t.Hace == accion)
            return &t;
    }
    return nullptr;
}

// What a menu item doing the action shows after a tab; empty for none.
inline QStringView TeclaEnMenu(Accion accion)
{
    for (const Atajo& t : FilaDe(accion).Teclas) {
        if (!t.EnMenu.isEmpty())
            return t.EnMenu;
    }
    return {};
}
