// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/Acciones.h"

#include <QString>
#include <QStringList>
#include <optional>

// A command word sent from outside the window: by the command line
// (-orden:PALABRA[:NOMBRE]) or by the desktop (org.freedesktop.Application's
// ActivateAction). It goes through the same table and command queue as the
// command bar's words; the name, after a second colon, is data: it only ever
// picks a timer of the document by its exact name.
struct OrdenExterna {
    Accion Hace = Accion::AcercaDe;
    QString Palabra;               // as the table writes it
    std::optional<QString> Nombre; // the timer «IniciarParar» acts on; none: the selected one

    bool operator==(const OrdenExterna&) const = default;
};

// A word read, or why it cannot be (a Spanish line for standard error).
struct LecturaOrden {
    std::optional<OrdenExterna> Orden;
    QString Error;
};

// The command of the switch "orden" in the command line tables; none and no
// error when the switch is not there. One such switch a start.
LecturaOrden OrdenDeLineaDeOrdenes();
// The switch's value, "PALABRA" or "PALABRA:NOMBRE" (the name is all that
// follows the second colon, colons and blanks included).
LecturaOrden LeerValorDeOrden(const QString& valor);
// A word and its optional name as ActivateAction brings them.
LecturaOrden LeerOrden(const QString& palabra, const std::optional<QString>& nombre);

// The row of the timer the command names among the document's names (the
// first of that exact name); -1 when it names none. Without a name, -2.
int FilaDeLaOrden(const OrdenExterna& orden, const QStringList& nombres);
// Why the document cannot run the command: it has no timer of that name.
QString ErrorDeNombre(const OrdenExterna& orden, const QString& documento);

// Whether the window comes to the front for the command: it does for a word
// that opens something to answer or to read, not for a start or a stop from
// a global shortcut, which must not take the keyboard from the user's work.
bool TraeLaVentana(const OrdenExterna& orden);

// The words, in the table's order, for the usage and the messages.
QStringList PalabrasDeOrden();
