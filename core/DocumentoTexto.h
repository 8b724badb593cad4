#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

// The text of a timer document: line 1 the number of timers, then one line per
// timer, its time text, one blank, its name. Written as UTF-8 with CR LF.
struct LineaLapsor {
    QString Tiempo; // the time text exactly as read (or as it will be written)
    QString Nombre;
    bool operator==(const LineaLapsor&) const = default;
};

struct DocumentoLeido {
    QList<LineaLapsor> Lineas;
    // The first line that could not be read cleanly (1-based), 0 when all did.
    int LineaErronea = 0;
};

// Reads a document. Valid UTF-8 (with or without a byte-order mark) is read as
// such, anything else as Windows-1252, so documents made on Windows keep their
// accents. Lines may end in CR LF or LF. A document that does not follow the
// format (line 1 not a plain number, fewer or more timer lines than it says, a
// timer line without a blank) yields every timer line that can be read and
// names the first line that is wrong; nothing is thrown away.
DocumentoLeido LeerDocumento(const QByteArray& bytes);

QByteArray EscribirDocumento(const QList<LineaLapsor>& lineas);

// A name may hold no TAB (the row's cells would shift) and no line break (the
// record would split): those characters become blanks.
QString LimpiarNombre(const QString& nombre);

// Decodes 8-bit text in the Windows-1252 code page.
QString DesdeWindows1252(const QByteArray& bytes);

// Replaces the file by the given bytes atomically: a crash, a kill or a full
// disk leaves either the old or the new content, never a truncated file. The
// file's permissions are kept. On failure returns false and sets *error to the
// system's reason.
bool GuardarAtomico(const QString& ruta, const QByteArray& bytes, QString* error);
