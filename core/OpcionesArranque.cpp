// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpcionesArranque.h"

#include "mCmdLine.h"

// Copies the options out of the command line tables, so a parse must come first; before one,
// Documento is empty and every flag false.
OpcionesArranque OpcionesDeLineaDeOrdenes()
{
    OpcionesArranque opciones;
    opciones.Documento = GetArgument(1);
    opciones.Personal = HasSwitch(QStringLiteral("personal"));
    opciones.NoAutoSave = HasSwitch(QStringLiteral("noautosave"));
    opciones.Vista = HasSwitch(QStringLiteral("vista"));
    opciones.ModoDepuracion = HasSwitch(QStringLiteral("debug"));
    return opciones;
}
