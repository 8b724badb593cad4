// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The document's file on disk: reading it, saving over it without ever leaving
// half a document, backups that never overwrite, and the stamp that tells
// whether another program has changed the file since this one last saw it.
// Reasons for failures are in Spanish, as every text the user sees.

// The system's reason for an error number, in Spanish for the common causes,
// the system's own text for the rest. Starts with a capital, ends with a stop.
QString RazonDelSistema(int error);

// Who the file is and when its content last changed: device and inode (a file
// put in its place by another program is another file) with size and change
// times (a file edited in place).
struct SelloArchivo {
    bool Existe = false;
    quint64 Dispositivo = 0;
    quint64 Nodo = 0;
    qint64 Tamano = 0;
    qint64 Modificado = 0; // ns
    qint64 Cambiado = 0;   // ns
    bool operator==(const SelloArchivo&) const = default;
};

// The stamp of the file at the path (links followed); Existe false when there
// is none.
SelloArchivo SelloDe(const QString& ruta);
// Whether the file's times are too recent to tell a change from none: the
// file system keeps them in clock ticks of a few milliseconds, so a write
// right after another may leave the same times. Such a stamp is confirmed by
// the content.
bool SelloReciente(const SelloArchivo& sello);

// Empty when the path names a regular file, a link to one, or nothing yet;
// otherwise why it can never hold the document (a FIFO, a device, a folder, a
// loop of links). Such a path is neither read nor replaced.
QString RutaNoUtilizable(const QString& ruta);

enum class ResultadoLectura { Leido, NoExiste, Error };
// Reads the whole file and its stamp. On Error *error holds the reason.
ResultadoLectura LeerArchivo(const QString& ruta, QByteArray* bytes, SelloArchivo* sello,
                             QString* error);

// Replaces the file by the given bytes and keeps it what it was. Normally a
// new file is written beside it and renamed over it, so a crash, a kill or a
// full disk leaves either the old or the new content; permissions, owner and
// group are kept (the owner where the program may set it). A file with more
// than one hard link, one in a folder the program cannot write, or one whose
// owner could not be kept is written in place instead (synced, the old content
// put back if the write fails). Links are followed; a path that is not a
// regular file is never replaced. On failure returns false and sets *error to
// the reason; *sello gets the stamp of what was written.
bool GuardarAtomico(const QString& ruta, const QByteArray& bytes, QString* error,
                    SelloArchivo* sello = nullptr);
// The same; when the file is replaced by a new one, antesDeRenombrar is told
// the new file's stamp once it is complete, before it takes the path (before
// any other program can reach it), so its lock can be taken first. When it
// returns false the new file is dropped and the old one left as it is (the
// save fails with ECANCELED's reason).
bool GuardarAtomico(const QString& ruta, const QByteArray& bytes, QString* error,
                    SelloArchivo* sello,
                    const std::function<bool(const SelloArchivo& nuevo)>& antesDeRenombrar);

// Writes the bytes to a file that did not exist, trying nombre(0), nombre(1),
// … in turn until one is free: never over anything. Returns the path used, or
// an empty text with *error set.
QString GuardarComoNuevo(const std::function<QString(int)>& nombre, const QByteArray& bytes,
                         QString* error);

// The names GuardarComoNuevo tries for a kept original: «notas.txt.bak»,
// «notas.txt.1.bak», «notas.txt.2.bak», …
QString NombreRespaldo(const QString& ruta, int n);
