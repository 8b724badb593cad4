// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Acciones.h"

#include <QStringView>
#include <QtCore/qnamespace.h>

// Windows virtual-key codes, the keys as Form_KeyDown is given them.
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_SPACE = 32;
inline constexpr int VK_PRIOR = 33;
inline constexpr int VK_NEXT = 34;
inline constexpr int VK_END = 35;
inline constexpr int VK_HOME = 36;
inline constexpr int VK_UP = 38;
inline constexpr int VK_DOWN = 40;
inline constexpr int VK_INSERT = 45;
inline constexpr int VK_DELETE = 46;
inline constexpr int VK_1 = 49;
inline constexpr int VK_2 = 50;
inline constexpr int VK_3 = 51;
inline constexpr int VK_N = 78;
inline constexpr int VK_W = 87;
inline constexpr int VK_APPS = 93;
inline constexpr int VK_ADD = 107;
inline constexpr int VK_SUBTRACT = 109;
inline constexpr int VK_F1 = 112;
inline constexpr int VK_F10 = 121;

// The shift state as Form_KeyDown is given it, a set of bits.
inline constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
// A binding that takes the key whatever the shift state.
inline constexpr int kCualquiera = -1;

// One key binding of the main window.
struct Tecla {
    int Codigo;
    int Mayusculas; // the exact shift state it needs, or kCualquiera
    Accion Hace;
    Qt::Key TeclaQt; // the key that sends the code
    Qt::Key OtraTeclaQt = Qt::Key_unknown;
    // A character that sends the code too, whichever key and shift type it.
    QStringView Caracter = {};
    // Shown after a tab in the menu items that do the same, in the names
    // Spanish keyboards print on their keys.
    QStringView EnMenu = {};

    constexpr bool Acepta(int codigo, int mayusculas) const
    {
        return Codigo == codigo && (Mayusculas == kCualquiera || Mayusculas == mayusculas);
    }
};

// The window sees every key before the focused control does (frmMain's
// event filter) and acts on the first line that accepts it: a code bound with
// a shift state and without one lists the shift state first.
inline constexpr Tecla kTeclas[] = {
    {VK_F1, kCualquiera, Accion::AcercaDe, Qt::Key_F1},
    {VK_W, kCtrl, Accion::Cerrar, Qt::Key_W},
    {VK_ESCAPE, kCualquiera, Accion::Minimizar, Qt::Key_Escape, Qt::Key_unknown, {}, u"Esc"},
    {VK_RETURN, kCualquiera, Accion::Editar, Qt::Key_Return, Qt::Key_Enter, {}, u"Intro"},
    // Ctrl+N first, so that the menus show it: a screen reader's desktop
    // layout takes Insert as its own modifier, and the program never sees it.
    {VK_N, kCtrl, Accion::Nuevo, Qt::Key_N, Qt::Key_unknown, {}, u"Ctrl+N"},
    {VK_INSERT, kCualquiera, Accion::Nuevo, Qt::Key_Insert, Qt::Key_unknown, {}, u"Insert"},
    {VK_DELETE, kCualquiera, Accion::Borrar, Qt::Key_Delete, Qt::Key_unknown, {}, u"Supr"},
    // Not while the start/stop button has the focus: its own click does it.
    {VK_SPACE, kCualquiera, Accion::IniciarParar, Qt::Key_Space},
    // The characters + and - act as the keypad's keys, whichever key and
    // shift make them: + is shifted on a US keyboard and not on a Spanish
    // one, and most laptops have no keypad.
    {VK_ADD, kCualquiera, Accion::Sumar, Qt::Key_Plus, Qt::Key_unknown, u"+", u"+"},
    // The menu shows the minus sign, not the hyphen.
    {VK_SUBTRACT, kCualquiera, Accion::Restar, Qt::Key_Minus, Qt::Key_unknown, u"-", u"\u2212"},
    {VK_APPS, kCualquiera, Accion::MenuContexto, Qt::Key_Menu},
    {VK_F10, kShift, Accion::MenuContexto, Qt::Key_F10},
    {VK_F10, 0, Accion::MenuBarra, Qt::Key_F10},
    // Ctrl with Up or Down moves the selected timer and Ctrl with 1, 2 or 3
    // sorts by that column, so the keyboard alone does what the mouse does.
    {VK_UP, kCtrl, Accion::SubirFila, Qt::Key_Up},
    {VK_UP, kCualquiera, Accion::FilaAnterior, Qt::Key_Up},
    {VK_DOWN, kCtrl, Accion::BajarFila, Qt::Key_Down},
    {VK_DOWN, kCualquiera, Accion::FilaSiguiente, Qt::Key_Down},
    {VK_1, kCtrl, Accion::OrdenarPorMarcha, Qt::Key_1},
    {VK_2, kCtrl, Accion::OrdenarPorNombre, Qt::Key_2},
    {VK_3, kCtrl, Accion::OrdenarPorTiempo, Qt::Key_3},
    {VK_HOME, kCualquiera, Accion::PrimeraFila, Qt::Key_Home},
    {VK_END, kCualquiera, Accion::UltimaFila, Qt::Key_End},
    {VK_PRIOR, kCualquiera, Accion::PaginaAnterior, Qt::Key_PageUp},
    {VK_NEXT, kCualquiera, Accion::PaginaSiguiente, Qt::Key_PageDown},
};

// The binding a key with a shift state sets off, or none.
inline const Tecla* TeclaPulsada(int codigo, int mayusculas)
{
    for (const Tecla& t : kTeclas) {
        if (t.Acepta(codigo, mayusculas))
            return &t;
    }
    return nullptr;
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

// The first binding of an action, for the menus and for whoever presses it.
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
    for (const Tecla& t : kTeclas) {
        if (t.Hace == accion && !t.EnMenu.isEmpty())
            return t.EnMenu;
    }
    return {};
}
