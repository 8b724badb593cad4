// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/OpcionesArranque.h"

#include "core/mCmdLine.h"

OpcionesArranque OpcionesDeLineaDeOrdenes()
{
    OpcionesArranque opciones;
    opciones.Documento = GetArgument(1);
    // A command from outside goes to a document that is kept: without one
    // named, the user's own.
    opciones.Personal = HasSwitch(QStringLiteral("personal")) || HasSwitch(QStringLiteral("orden"));
    opciones.NoAutoSave = HasSwitch(QStringLiteral("noautosave"));
    opciones.Vista = HasSwitch(QStringLiteral("vista"));
    opciones.ModoDepuracion = HasSwitch(QStringLiteral("debug"));
    return opciones;
}
