// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/VidaDocumento.h"

#include <QStringView>
#include <chrono>

// The main window's periods and the texts a maintainer may want to change,
// in one place.

// The wake (frmMain_tick.cpp): rows whose seconds change within this span of
// each other are shown in one wake, at the last of their instants. Each wake
// costs a repaint and a trip to the display server, far more than its rows;
// no change is ever shown later than the old 100 ms tick showed it.
inline constexpr std::chrono::milliseconds kAgruparDespertares{100};

// A sort of this many rows or more is worked out on a thread of its own, so the
// window answers keys and signals meanwhile; a shorter one takes a few
// milliseconds and is done at once.
inline constexpr int32_t kFilasOrdenEnHilo = 20000;

// A countdown out of view wakes the window only at its zero, and, when that is
// further away, once in this span: the backstop for a resume from a suspend
// that nobody announced (Qt's timers stop while the machine sleeps).
inline constexpr std::chrono::milliseconds kEsperaFueraDeVista{60000};

// The command queue is drained one command per period, so a word chosen in a
// popup menu runs once the menu has closed.
inline constexpr std::chrono::milliseconds kDrenarComandos{1};

// The save's periods (kRetrasoCambio, kIntervaloAutoguardado, kReintento)
// are the document's, in VidaDocumento.h.

// The finish of a countdown (frmMain_final.cpp). «$» stands for the name, or
// in the joined form for the names: «Los lapsores A, B y C han finalizado.»
namespace TextoFinal {
inline constexpr QStringView Uno = u"El lapsor $ ha finalizado.";
inline constexpr QStringView Varios = u"Los lapsores $ han finalizado.";
inline constexpr QStringView Coma = u", ";
inline constexpr QStringView Y = u" y ";
} // namespace TextoFinal
