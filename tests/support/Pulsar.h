// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/Teclas.h"
#include "mainwindow/frmMain.h"

#include <QtGlobal>

// Presses the key the window's key table binds to the action, so a binding
// changed there changes what the tests press.
inline void Pulsar(frmMain& w, Accion accion)
{
    const Tecla* tecla = TeclaDe(accion);
    if (!tecla)
        qFatal("no key of the table does action %d", int(accion));
    w.Form_KeyDown(tecla->Codigo, tecla->Mayusculas == kCualquiera ? 0 : tecla->Mayusculas);
}
