// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/CodigosTecla.h"
#include "widgets/commandbar/ResIcons.h"

#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <iterator>

// What the main window does when asked by a key, a command word, a menu item
// or a button of the command bar; frmMain::Actuar carries each out. In the
// order of kAcciones, which lists the words first, in the order the usage
// shows them.
enum class Accion {
    Borrar,
    Editar,
    Flotar,
    AcercaDe,
    IniciarParar,
    MenuContexto,
    Minimizar,
    Nuevo,
    Sumar,
    Restar,
    Reiniciar,
    Total,
    Cerrar,
    MenuBarra, // the command bar's first menu, as a menu bar's
    FilaAnterior,
    FilaSiguiente,
    PrimeraFila,
    UltimaFila,
    PaginaAnterior,
    PaginaSiguiente,
    SubirFila, // the selected timer one place up, as a drag by one row
    BajarFila,
    OrdenarPorMarcha, // as a double-click on that column's header
    OrdenarPorNombre,
    OrdenarPorTiempo,
};

// An action's item in one of the window's menus: its place there, counting
// items from 1 (0: not in that menu), its caption, and a separator before it.
// A hidden item's separator is hidden with it.
inline constexpr uint8_t kSeparado = 1, kOculto = 2;
struct EnMenu {
    int8_t Puesto = 0;
    QStringView Caption = {};
    uint8_t Forma = 0; // kSeparado, kOculto
};

// An action's button on the command bar: its place, counting buttons from 1
// in the order they are added (0: not on the bar). A help button stands at
// the right end; the first menu's button opens the «Organizar» menu.
struct EnBarra {
    int8_t Puesto = 0;
    QStringView Caption = {};
    QStringView Tip = {};
    int32_t Icono = ResIcons::kNoIcon;
    bool Ayuda = false;
};

// Everything about one action but what it does: the word the menus, the bar
// and other programs send for it (compared whatever the case; empty: none),
// up to two keys, and where it shows.
struct FilaAccion {
    Accion Hace;
    QStringView Palabra = {};
    Atajo Teclas[2] = {};
    EnMenu Organizar = {};
    EnMenu Contexto = {};
    EnBarra Barra = {};
};

// The window sees every key before the focused control does (frmMain's event
// filter). A key bound with an exact shift state wins over the same key bound
// for any: Ctrl+Up moves the selected timer, Up with any other shift selects.
// clang-format off
inline constexpr FilaAccion kAcciones[] = {
    {.Hace = Accion::Borrar, .Palabra = u"Borrar",
     .Teclas = {{VK_DELETE, kCualquiera, Qt::Key_Delete, Qt::Key_unknown, {}, u"Supr"}},
     .Organizar = {3, u"&Eliminar lapsor"},
     .Contexto = {4, u"&Eliminar", kSeparado}},
    {.Hace = Accion::Editar, .Palabra = u"Editar",
     .Teclas = {{VK_RETURN, kCualquiera, Qt::Key_Return, Qt::Key_Enter, {}, u"Intro"}},
     .Organizar = {2, u"&Editar lapsor"}},
    {.Hace = Accion::Flotar, .Palabra = u"Flotar",
     .Contexto = {5, u"&Flotar", kSeparado}},
    {.Hace = Accion::AcercaDe, .Palabra = u"Info",
     .Teclas = {{VK_F1, kCualquiera, Qt::Key_F1}},
     .Barra = {1, {}, u"Acerca de", ResIcons::kAboutIcon, true}},
    // Not while the start/stop button has the focus: its own click does it.
    {.Hace = Accion::IniciarParar, .Palabra = u"IniciarParar",
     .Teclas = {{VK_SPACE, kCualquiera, Qt::Key_Space}}},
    {.Hace = Accion::MenuContexto, .Palabra = u"MenuContexto",
     .Teclas = {{VK_APPS, kCualquiera, Qt::Key_Menu}, {VK_F10, kShift, Qt::Key_F10}}},
    {.Hace = Accion::Minimizar, .Palabra = u"Minimizar",
     .Teclas = {{VK_ESCAPE, kCualquiera, Qt::Key_Escape, Qt::Key_unknown, {}, u"Esc"}},
     .Organizar = {6, u"&Minimizar ventana", kSeparado | kOculto}},
    // Ctrl+N first, so that the menus show it: a screen reader's desktop
    // layout takes Insert as its own modifier, and the program never sees it.
    {.Hace = Accion::Nuevo, .Palabra = u"Nuevo",
     .Teclas = {{VK_N, kCtrl, Qt::Key_N, Qt::Key_unknown, {}, u"Ctrl+N"},
                {VK_INSERT, kCualquiera, Qt::Key_Insert, Qt::Key_unknown, {}, u"Insert"}},
     .Organizar = {1, u"&Nuevo lapsor"}},
    // The characters + and - act as the keypad's keys, whichever key and
    // shift make them: + is shifted on a US keyboard and not on a Spanish
    // one, and most laptops have no keypad.
    {.Hace = Accion::Sumar, .Palabra = u"Sumar",
     .Teclas = {{VK_ADD, kCualquiera, Qt::Key_Plus, Qt::Key_unknown, u"+", u"+"}},
     .Contexto = {1, u"&Sumar tiempo..."},
     .Barra = {3, u"Sumar tiempo", {}, ResIcons::kAddTimeIcon}},
    // The menu shows the minus sign, not the hyphen.
    {.Hace = Accion::Restar, .Palabra = u"Restar",
     .Teclas = {{VK_SUBTRACT, kCualquiera, Qt::Key_Minus, Qt::Key_unknown, u"-", u"\u2212"}},
     .Contexto = {2, u"&Restar tiempo..."}},
    {.Hace = Accion::Reiniciar, .Palabra = u"Reiniciar",
     .Organizar = {4, u"Re&iniciar"},
     .Contexto = {3, u"Re&iniciar"}},
    {.Hace = Accion::Total, .Palabra = u"Total",
     .Organizar = {5, u"Calcular &total", kSeparado}},
    {.Hace = Accion::Cerrar,
     .Teclas = {{VK_W, kCtrl, Qt::Key_W}}},
    {.Hace = Accion::MenuBarra,
     .Teclas = {{VK_F10, 0, Qt::Key_F10}},
     .Barra = {2, u"Organizar", {}, ResIcons::kOrganiseIcon}},
    {.Hace = Accion::FilaAnterior, .Teclas = {{VK_UP, kCualquiera, Qt::Key_Up}}},
    {.Hace = Accion::FilaSiguiente, .Teclas = {{VK_DOWN, kCualquiera, Qt::Key_Down}}},
    {.Hace = Accion::PrimeraFila, .Teclas = {{VK_HOME, kCualquiera, Qt::Key_Home}}},
    {.Hace = Accion::UltimaFila, .Teclas = {{VK_END, kCualquiera, Qt::Key_End}}},
    {.Hace = Accion::PaginaAnterior, .Teclas = {{VK_PRIOR, kCualquiera, Qt::Key_PageUp}}},
    {.Hace = Accion::PaginaSiguiente, .Teclas = {{VK_NEXT, kCualquiera, Qt::Key_PageDown}}},
    // Ctrl with Up or Down moves the selected timer and Ctrl with 1, 2 or 3
    // sorts by that column, so the keyboard alone does what the mouse does.
    {.Hace = Accion::SubirFila, .Teclas = {{VK_UP, kCtrl, Qt::Key_Up}}},
    {.Hace = Accion::BajarFila, .Teclas = {{VK_DOWN, kCtrl, Qt::Key_Down}}},
    {.Hace = Accion::OrdenarPorMarcha, .Teclas = {{VK_1, kCtrl, Qt::Key_1}}},
    {.Hace = Accion::OrdenarPorNombre, .Teclas = {{VK_2, kCtrl, Qt::Key_2}}},
    {.Hace = Accion::OrdenarPorTiempo, .Teclas = {{VK_3, kCtrl, Qt::Key_3}}},
};
// clang-format on

// An action's row.
constexpr const FilaAccion& FilaDe(Accion accion)
{
    return kAcciones[size_t(accion)];
}

// The row of the item at a place of a menu (EnMenu FilaAccion::*), or of a
// button at a place of the bar; none past the last.
template <typename Lugar>
constexpr const FilaAccion* FilaEnPuesto(Lugar FilaAccion::*donde, int puesto)
{
    for (const FilaAccion& f : kAcciones) {
        if ((f.*donde).Puesto == puesto)
            return &f;
    }
    return nullptr;
}

namespace TablaAcciones {

// Each row at its action's place, so FilaDe finds it at once.
constexpr bool EnOrden()
{
    for (size_t i = 0; i < std::size(kAcciones); ++i)
        if (kAcciones[i].Hace != Accion(i))
            return false;
    return true;
}

// The places of a menu or of the bar run 1, 2, 3 … each taken once.
template <typename Lugar>
constexpr bool PuestosSeguidos(Lugar FilaAccion::*donde)
{
    int usados = 0;
    for (const FilaAccion& f : kAcciones) {
        if ((f.*donde).Puesto < 0)
            return false;
        usados += (f.*donde).Puesto > 0 ? 1 : 0;
    }
    for (int puesto = 1; puesto <= usados; ++puesto) {
        int veces = 0;
        for (const FilaAccion& f : kAcciones)
            veces += (f.*donde).Puesto == puesto ? 1 : 0;
        if (veces != 1)
            return false;
    }
    return true;
}

// A menu item or a bar button sends its action's word, so each has one; the
// first menu's button opens its menu instead.
constexpr bool ConPalabra()
{
    for (const FilaAccion& f : kAcciones) {
        const bool enBarra = f.Barra.Puesto != 0 && f.Hace != Accion::MenuBarra;
        if ((f.Organizar.Puesto != 0 || f.Contexto.Puesto != 0 || enBarra) && f.Palabra.isEmpty())
            return false;
    }
    return true;
}

} // namespace TablaAcciones

static_assert(TablaAcciones::ConPalabra(),
              "a menu item or a bar button without a word does nothing");
static_assert(TablaAcciones::EnOrden(), "kAcciones lists the actions in the enum's order");
static_assert(TablaAcciones::PuestosSeguidos(&FilaAccion::Organizar));
static_assert(TablaAcciones::PuestosSeguidos(&FilaAccion::Contexto));
static_assert(TablaAcciones::PuestosSeguidos(&FilaAccion::Barra));
