// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "VidaDocumento.h"

#include <QStringView>
#include <chrono>

// The main window's periods and the texts a maintainer may want to change,
// in one place.

// The wake (frmMain_tick.cpp): rows whose seconds change within this span of
// each other are shown in one wake, at the last of their instants. Each wake
// costs a repaint and a trip to the display server, far more than its rows;
// no change is ever shown later than the old 100 ms tick showed it.
inline constexpr std::chrono::milliseconds kAgruparDespertares{100};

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
