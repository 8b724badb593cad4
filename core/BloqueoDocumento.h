// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Keeps two running copies of the program from saving the same document, which
// would silently undo each other's changes. The lock lives in a folder every
// program of the same user finds whatever its environment, named after the
// document's path, so nothing is added beside the document; a lock left by a
// program that died is taken over. It is the first line of defence only: each
// save also checks that the file is still the one this program last saw.
class BloqueoDocumento {
public:
    BloqueoDocumento();
    ~BloqueoDocumento();
    BloqueoDocumento(const BloqueoDocumento&) = delete;
    BloqueoDocumento& operator=(const BloqueoDocumento&) = delete;

    // True when this program now holds the document (or no lock could be made
    // at all: saving then goes on as without one). False when another running
    // program holds it; its process id is then in OtroProceso().
    bool Tomar(const QString& ruta);
    void Soltar();
    qint64 OtroProceso() const { return m_otro; }

    // Where the lock of a document is kept.
    static QString RutaBloqueo(const QString& ruta);
    static QString CarpetaBloqueos();

private:
    std::unique_ptr<QLockFile> m_lock;
    qint64 m_otro = 0;
};
