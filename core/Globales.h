// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/OpcionesArranque.h"

#include <QRect>
#include <QString>
#include <QStringList>

// The steps of start-up and exit that need the window system. The program's
// entry implements them; the core only fixes their order.
class Arranque {
public:
    virtual ~Arranque() = default;
    virtual void InitCommonControls() = 0;
    virtual void CargarRecursos() = 0; // the hidden image holder
    // Create and show, not modal, with what the command line asked of it.
    virtual void MostrarVentanaPrincipal(const OpcionesArranque& opciones) = 0;
    virtual void DescargarRecursos() = 0;
};

// Start-up in order: common controls, image holder, OS generation, command
// line read into the start's options (the debug flag among them), main window
// built from them. The argument text is the command line without the
// program's name.
void Main(Arranque& arranque, const QString& argumentText);
// The same from the argument vector: read element by element where the system
// passes it split (POSIX), joined into the one command text on Windows.
void Main(Arranque& arranque, const QStringList& argumentos);
// Reads the argument vector into the command line tables, as Main does.
void LeerArgumentos(const QStringList& argumentos);
// The exit step, run by the main window as it closes: unloads the image holder.
void Finalizar();

// The alarm sound in the program's folder: snd, then Alarma.wav, joined with the
// platform's separator (a backslash written into the name would be part of a
// file name on systems whose separator is "/").
QString RutaAlarma(const QString& carpetaPrograma);

// The rectangle of a control placed inside a shape, inset on every side by the
// shape's border width plus the margin, all in pixels.
QRect AjustarAMarco(const QRect& shape, int borderWidth, int margin);
