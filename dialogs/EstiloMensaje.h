// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The flag word of a message box is the usual one, and these are its numbers:
// one button set, plus one icon, plus one default button, plus the alignment,
// e.g. Botones::SiNo | Icono::Pregunta | PorDefecto::Segundo (292).
namespace Botones { // bits 0-3
inline constexpr int32_t Aceptar = 0;
inline constexpr int32_t AceptarCancelar = 1;
inline constexpr int32_t AnularReintentarOmitir = 2;
inline constexpr int32_t SiNoCancelar = 3;
inline constexpr int32_t SiNo = 4;
inline constexpr int32_t ReintentarCancelar = 5;
inline constexpr int32_t Propios = 15; // the captions of ButtonCaptions
inline constexpr int32_t Mascara = 0xF;
} // namespace Botones

namespace Icono { // bits 4-7
inline constexpr int32_t Ninguno = 0;
inline constexpr int32_t Error = 16;
inline constexpr int32_t Pregunta = 32;
inline constexpr int32_t Aviso = 48;
inline constexpr int32_t Informacion = 64;
inline constexpr int32_t Mascara = 0xF0;
} // namespace Icono

namespace PorDefecto { // bits 8-11: the button Enter presses, from the left
inline constexpr int32_t Primero = 0;
inline constexpr int32_t Segundo = 256;
inline constexpr int32_t Tercero = 512;
inline constexpr int32_t Cuarto = 768;
inline constexpr int32_t Mascara = 0xF00;
} // namespace PorDefecto

inline constexpr int32_t kTextoALaDerecha = 0x80000; // bit 19

// The result: the code of the button pressed. A custom button answers its
// position from 0 instead.
namespace Respuesta {
inline constexpr int32_t Cerrado = 0; // close box or Alt+F4, no button
inline constexpr int32_t Aceptar = 1;
inline constexpr int32_t Cancelar = 2;
inline constexpr int32_t Anular = 3;
inline constexpr int32_t Reintentar = 4;
inline constexpr int32_t Omitir = 5;
inline constexpr int32_t Si = 6;
inline constexpr int32_t No = 7;
} // namespace Respuesta
