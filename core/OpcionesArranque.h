// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the command line asks of a start, read once by the start-up and handed
// to the main window, so that no window reads the command line itself and a
// test builds the window it needs without one.
struct OpcionesArranque {
    QString Documento = {};      // the first plain argument, as given; empty: none
    bool Personal = false;       // "personal" (or "orden"): without a document, the user's own
    bool NoAutoSave = false;     // "noautosave": the document is never written
    bool Vista = false;          // "vista": the newer look on any system
    bool ModoDepuracion = false; // "debug": the bar shows a button's command

    bool operator==(const OpcionesArranque&) const = default;
};

// The options in the command line tables that ParseCmdLine (or AnalizarArgumentos)
// filled last.
OpcionesArranque OpcionesDeLineaDeOrdenes();
