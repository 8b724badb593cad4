// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

struct SelloArchivo;

// Keeps two running copies of the program from saving the same document, which
// would silently undo each other's changes. The locks live in a folder every
// program of the same user finds whatever its environment, so nothing is
// added beside the document: one named after the document's path, and one
// after the file itself (its device and inode), so the same file reached
// through a second hard link or a bind mount is found as well.
//
// A lock is held by the system's lock on an open file, which ends with the
// process: a program that died, a power cut, an empty or unreadable lock file
// or one naming a process long gone never hold the document. Taking one over
// is the system's lock itself, so two programs can never both win it. It is
// the first line of defence only: each save also checks that the file is
// still the one this program last saw.
class BloqueoDocumento {
public:
    BloqueoDocumento();
    ~BloqueoDocumento();
    BloqueoDocumento(const BloqueoDocumento&) = delete;
    BloqueoDocumento& operator=(const BloqueoDocumento&) = delete;

    // True when this program now holds the document (or no lock could be made
    // at all: saving then goes on as without one). False when another running
    // program holds it; its process id is then in OtroProceso() (0 when its
    // lock does not say).
    bool Tomar(const QString& ruta);
    void Soltar();
    qint64 OtroProceso() const { return m_otro; }

    // The file was written: a save that replaced it made a new file (another
    // inode), whose lock is taken in place of the old one. False when another
    // program holds that file already (it opened it meanwhile by another path).
    bool SeguirArchivo(const SelloArchivo& sello);
    // Takes the lock of the file a save is about to put in the document's
    // place, while the old one's is still held: at no moment can another
    // program reach either file unlocked. SeguirArchivo then lets the old go.
    void PrepararArchivo(const SelloArchivo& nuevo);

    // Where the lock of a document is kept.
    static QString RutaBloqueo(const QString& ruta);
    // Where the lock of a file (device and inode) is kept.
    static QString RutaBloqueoArchivo(quint64 dispositivo, quint64 nodo);
    static QString CarpetaBloqueos();

private:
    struct Cerrojo {
        int Fd = -1;
        QString Ruta;
        quint64 Dispositivo = 0;
        quint64 Nodo = 0;
    };
    enum class Toma { Tomado, DeOtro, SinBloqueo };
    Toma TomarCerrojo(const QString& ruta, Cerrojo* cerrojo);
    static void SoltarCerrojo(Cerrojo* cerrojo);
    // Removes the lock files nobody holds (left by a crash), so they do not
    // pile up.
    static void BarrerAbandonados();

    Cerrojo m_ruta;    // by the document's path
    Cerrojo m_archivo; // by the file's identity, once there is a file
    Cerrojo m_nuevo;   // the file a save is putting in its place
    qint64 m_otro = 0;
};
