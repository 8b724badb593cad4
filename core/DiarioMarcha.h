// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/DocumentoTexto.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>

// The running-state journal. The document holds times only, so a timer that
// was running when the program died would come back stopped, short of the
// time that passed since. The journal, one small file per document kept in
// the state folder, says which rows were running and since when by the wall
// clock; a clean close removes it, so finding one at open means the program
// did not end cleanly.
//
// A row is named as it stands in the document file (position, name, time
// text), not by anything the file does not hold. Around a save the journal
// names two versions of the document, the one on disk and the one about to
// replace it, so a kill between the two writes still finds its rows.

// Where a running row stands in one version of the document.
struct FilaDiario {
    FilaDiario(int32_t fila = -1, QString nombre = {}, QString tiempo = {}, QString huella = {})
        : Fila(fila), Nombre(std::move(nombre)), Tiempo(std::move(tiempo)),
          Huella(std::move(huella))
    {}
    int32_t Fila = -1; // position in the file, -1 when not in that version
    QString Nombre;
    QString Tiempo; // the time text the file holds for it
    // A long name is not repeated in the journal: it is told by its length
    // and hash ("<length>:<hash>"), and Nombre holds its beginning and «…»,
    // for telling the user about it. Empty when Nombre is the whole name.
    QString Huella;
    bool operator==(const FilaDiario&) const = default;
};
// A row as the journal names it, from the name and time text the document
// file holds for it (a view: a long name is read once for its hash, never
// copied).
FilaDiario FilaParaDiario(int32_t fila, QStringView nombre, QStringView tiempo);
// The same row in another version, of the name of mismoNombre: its name and
// huella are taken, not made again.
FilaDiario FilaParaDiario(int32_t fila, QStringView tiempo, const FilaDiario& mismoNombre);
// Names up to this many UTF-16 units are written whole.
constexpr qsizetype kNombreEntero = 64;
// "<length>:<hash>" of a name longer than kNombreEntero.
QString HuellaDeNombre(QStringView nombre);

struct EntradaDiario {
    // The wall-clock instant (UTC ms) at which the run, as counted now, began,
    // and the timer's time at that instant: its time at any later instant t
    // is TiempoInicio + (t - Inicio).
    int64_t Inicio = 0;
    int32_t TiempoInicio = 0;
    // One per stamp of the journal, in the same order.
    QList<FilaDiario> Versiones;
    bool operator==(const EntradaDiario&) const = default;
};

struct Diario {
    QString Documento; // the document's canonical path, for whoever finds the file
    // The wall-clock instant (UTC ms) of the write: every entry had counted
    // up to then, whatever the clock says at the next start.
    int64_t Escrito = 0;
    QStringList Sellos; // content stamps of the versions named, one or two
    QList<EntradaDiario> Entradas;
    // The boot the write was made in and the boot-time clock then: within
    // the same boot the time since the write is counted by that clock, which
    // no setting of the wall clock moves. Empty in journals written before
    // it was kept, and where the system does not tell its boot.
    QString Arranque;
    int64_t EscritoArranque = 0;
    bool operator==(const Diario&) const = default;
};

// Takes the instant of a write: the wall clock into Escrito and the boot
// clock beside it, read together. Returns Escrito.
int64_t AnotarInstante(Diario& diario);
// The wall-clock instant to restore the journal's times at, now: within the
// boot it was written in, its write plus the time the boot clock counted
// since (a wall clock set meanwhile changes nothing); after a reboot, the
// wall clock.
int64_t AhoraDelDiario(const Diario& diario);

// A stamp of a document file's content: its bytes, as read or as written.
QString SelloDocumento(const QByteArray& bytes);

// Every text field is escaped (a backslash, TAB, line break or other control
// character, and half a UTF-16 pair, by a backslash sequence), so any path
// and any name reads back as it was.
QByteArray EscribirDiario(const Diario& diario);
// nullopt when the bytes are not a journal this program can read. Journals
// of the earlier form, with fields unescaped, are read as well. A whole name
// longer than kNombreEntero is read as its Huella.
std::optional<Diario> LeerDiario(const QByteArray& bytes);

// The most a journal of a document of that many lines and bytes can take:
// every line running, in two versions, with its longest fields.
qint64 TopeDiario(qsizetype lineas, qint64 bytesDocumento);
enum class LecturaDiario { NoHay, Leida, NoUtilizable };
// Reads the journal at the path, at most tope bytes. Never blocks and never
// follows a link: a FIFO, a device, a folder, a link of any kind or a file
// larger than tope is NoUtilizable, left unread, with the reason in *motivo
// (to be set aside). NoHay when there is none.
LecturaDiario LeerArchivoDiario(const QString& ruta, qint64 tope, QByteArray* bytes,
                                QString* motivo = nullptr);
// The same, parsed as it is read, a block at a time: the memory taken is the
// journal's result and one line. *diario is nullopt when what was read is
// not a journal this program can read.
LecturaDiario LeerDiarioDeArchivo(const QString& ruta, qint64 tope, std::optional<Diario>* diario,
                                  QString* motivo = nullptr);

// The journal of a document: CarpetaEstado()/<key>.diario.
QString RutaDiario(const QString& rutaDocumento);
// Writes it atomically, making the state folder when needed.
bool GuardarDiario(const QString& ruta, const Diario& diario, QString* error);
// Moves a journal that could not be applied out of the way, under a name of
// its own beside it; returns that name, empty when it could not be moved.
QString ApartarDiario(const QString& ruta);

// Which rows of the document just opened the journal's entries name.
struct Emparejamiento {
    struct Par {
        int Entrada;  // index into Diario::Entradas
        int32_t Fila; // row of the document
    };
    QList<Par> Pares;
    QList<int> Sueltas; // entries that match no row
    // The document is one of the versions the journal names and every entry
    // found its row: the journal applies as it is.
    bool Coincide = false;
};
// One line of the document as read, for the matching: views that stay valid
// while it runs.
struct LineaVista {
    QStringView Tiempo;
    QStringView Nombre;
};
// When the document (lines read from a file of the stamp sello) is a version
// the journal names, each entry is its row there. Otherwise (edited since,
// rows changed) only rows with the same name and time text are taken, the one
// at the same position first; never one row for two entries. The lines are
// asked for one by one, so a window matches against the rows it already holds
// and a document needs no list of its lines.
Emparejamiento EmparejarDiario(const Diario& diario, int32_t lineas,
                               const std::function<LineaVista(int32_t linea)>& linea,
                               const QString& sello);
Emparejamiento EmparejarDiario(const Diario& diario, const QList<LineaLapsor>& documento,
                               const QString& sello);

// The time of a journal's running row at the wall-clock instant ahora.
struct TiempoRestaurado {
    // A countdown whose zero passed meanwhile is at 0, where it would have
    // stopped had the program been running, not hours past it.
    int32_t Tiempo = 0;
    // What the wake takes as the time last noted: for a countdown whose zero
    // passed meanwhile it is still negative, so the window's finish path
    // stops it, tells the user and plays the alarm as for any countdown.
    int32_t TiempoPrevio = 0;
    bool Finalizado = false;
    // The clock is earlier than when the journal was written: the time
    // since counts 0, and nothing counted before it is lost.
    bool RelojAtrasado = false;
};
TiempoRestaurado CalcularTiempoRestaurado(const EntradaDiario& entrada, int64_t escrito,
                                          int64_t ahora);
