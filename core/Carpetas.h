// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program keeps what is not the user's document (freedesktop base
// directories). None of these folders is created here: whoever first writes
// into one makes it, with QDir::mkpath.

// $XDG_STATE_HOME/lapsor, by default ~/.local/state/lapsor: rescue copies and
// the running-state journal.
QString CarpetaEstado();
// $XDG_DATA_HOME/lapsor, by default ~/.local/share/lapsor: the user's own
// document when the program is started from the desktop's menu.
QString CarpetaDatos();

// The document's path with every link and relative step resolved, so the same
// document reached by another spelling of its path is the same document. A
// document that does not exist yet is resolved through its folder.
QString RutaCanonica(const QString& ruta);
// A short name, the same for every spelling of a document's path, for files
// the program keeps about that document (32 hexadecimal digits).
QString ClaveDeDocumento(const QString& ruta);
