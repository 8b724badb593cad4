// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>

// The time each countdown was set to: the time it had when it was first
// started after the user created it, typed its time or gave it time. Pauses,
// the finish and «Reiniciar» keep it; only the user setting another time
// replaces it. The document holds the times of the moment only, so the set
// times are kept apart from it, one small file per document in the state
// folder, and a finished countdown can be restarted after a reopen.
// A document without that file (copied from another machine, the file lost
// or damaged) opens as it always did; its finished countdowns simply cannot
// be restarted.

// One timer of the side file, named as it stands in the document file.
struct TiempoFijadoEnArchivo {
    int32_t Fila = -1; // position in the document as saved
    QString Tiempo;    // the time text the document holds for it
    QString Nombre;
    int32_t Fijado = 0;
    bool operator==(const TiempoFijadoEnArchivo&) const = default;
};

QByteArray EscribirTiemposFijados(const QList<TiempoFijadoEnArchivo>& fijados);
// nullopt when the bytes are not a file of set times this program can read.
std::optional<QList<TiempoFijadoEnArchivo>> LeerTiemposFijados(const QByteArray& bytes);

// One row of the document just opened, for the matching: views that stay
// valid while it runs.
struct FilaParaFijar {
    QStringView Tiempo;
    QStringView Nombre;
};
// The row of the document each entry belongs to, -1 for none: the row at the
// entry's position when it has the same name and time text, else the first
// such row not taken, so rows moved by hand are found again; never one row
// for two entries. A row renamed or given another time by hand is no longer
// the countdown that was set.
QList<int32_t> EmparejarTiemposFijados(const QList<TiempoFijadoEnArchivo>& fijados, int32_t filas,
                                       const std::function<FilaParaFijar(int32_t fila)>& fila);

// CarpetaEstado()/<key>.fijados, the key of the document's canonical path.
QString RutaTiemposFijados(const QString& rutaDocumento);

// Writes a side file's bytes, making its folder; no bytes remove it.
bool EscribirArchivoFijados(const QString& ruta, const QByteArray& bytes, QString* error);

// The set times of an open document, per timer slot.
class TiemposFijados {
public:
    std::optional<int32_t> Fijado(int32_t slot) const;
    // A timer starts at the time given: the first start after the time was
    // set takes it as the set time; later starts (a resume, a restart) keep
    // the one they find.
    void AlIniciar(int32_t slot, int32_t tiempo);
    // The user set another time: the next start takes it.
    void Olvidar(int32_t slot);
    // A document about to be read: nothing known.
    void Vaciar();

    // One row of the open document, as the window holds it.
    struct Fila {
        int32_t Slot = 0;
        QStringView Tiempo;
        QStringView Nombre;
    };
    using LectorFilas = std::function<Fila(int32_t fila)>;
    // Takes the set times the document's side file holds for its rows; a
    // missing or unreadable file gives none. Replaces what was known.
    void Cargar(const QString& rutaDocumento, int32_t filas, const LectorFilas& fila);
    // The side file for the rows as just saved: the countdowns among them
    // whose set time is known. Written only when that changed since the last
    // write (removed when there is none); false with the reason when it
    // could not be written, to be tried at the next save.
    // escribir writes the file (or, given no bytes, removes it); by default
    // EscribirArchivoFijados at once. One that hands the write over returns
    // true and calls NoEscrito should it fail.
    using Escritura =
        std::function<bool(const QString& ruta, const QByteArray& bytes, QString* error)>;
    bool Guardar(const QString& rutaDocumento, int32_t filas, const LectorFilas& fila,
                 QString* error, const Escritura& escribir = {});
    // A write handed over failed: the next save writes the file again.
    void NoEscrito() { m_rutaEscrita.clear(); }

private:
    QHash<int32_t, int32_t> m_fijados; // slot, set time
    QString m_rutaEscrita;
    QByteArray m_escrito;
};
