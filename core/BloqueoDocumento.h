#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Keeps two running copies of the program from saving the same document, which
// would silently undo each other's changes. The lock lives in the user's runtime
// folder, named after the document's path, so nothing is added beside the
// document; a lock left by a program that died is taken over.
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

private:
    std::unique_ptr<QLockFile> m_lock;
    qint64 m_otro = 0;
};
