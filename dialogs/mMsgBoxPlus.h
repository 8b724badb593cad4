// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/EstiloMensaje.h"
#include "platform/TranslateColor.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

// The program's own message box. Buttons is the flag word of EstiloMensaje.h. Returns the
// code of the button pressed (Respuesta, or the position of a custom button),
// Respuesta::Cerrado when the box was closed without one. The box hangs from
// the top window of duena's chain; a dialog open at the moment owns it.
int32_t MostrarMensaje(QWidget* Duena, const QString& Msg, const QString& Extended, int32_t Buttons,
                       const QString& Caption, const QString& ButtonCaptions);
// The same with no owner but an open dialog's.
int32_t MostrarMensaje(const QString& Msg, const QString& Extended, int32_t Buttons,
                       const QString& Caption, const QString& ButtonCaptions);

// Answers every following message in place of the box, so tests need no nested
// event loop; nullptr brings the real box back.
using RespuestaMensaje =
    std::function<int32_t(const QString& Msg, int32_t Buttons, const QString& Caption)>;
void SetRespuestaMensaje(RespuestaMensaje respuesta);

// Button captions by result code, 1 "Aceptar" to 7 "No"; filled on first use.
void InicializarTextos();
QString TextosBotones(int32_t Index);

// The box's colours: all system colours, so it follows the desktop theme.
OleColor ColorFondo(); // dialog background and buttons
OleColor ColorTexto(); // message and extended text
OleColor ColorPanel(); // upper panel and icon box
OleColor ColorLinea(); // separator over the button strip
