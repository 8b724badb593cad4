// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the main window does when asked by a key (Teclas.h) or a command word
// (Comandos.h); frmMain::Actuar carries each out.
enum class Accion {
    AcercaDe,
    Cerrar,
    Minimizar,
    Nuevo,
    Editar,
    Borrar,
    IniciarParar,
    Sumar,
    Restar,
    Flotar,
    Reiniciar,
    Total,
    MenuContexto,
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
