// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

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

// Reads a document. Each line is UTF-8 when it is valid UTF-8 and Windows-1252
// otherwise, so one line added by a Windows editor spoils none of the others; a
// document that starts with a UTF-16 byte-order mark (either order) is UTF-16.
// Lines may end in CR LF, LF or CR alone. A document that does not follow the
// format (line 1 not a plain number, fewer or more timer lines than it says, a
// timer line without a blank, a time that does not read) yields every timer
// line that can be read and names the first line that is wrong; nothing is
// thrown away. How a line was encoded is not a fault.
DocumentoLeido LeerDocumento(const QByteArray& bytes);

// The same, handing each timer line to the caller as views into the decoded
// text (valid during the call only), so a caller that builds its own rows
// needs no text per line. *lineas gets the number of lines after line 1 before
// the first call. Returns the first wrong line, 0 when all read cleanly.
int LeerDocumento(const QByteArray& bytes, qsizetype* lineas,
                  const std::function<void(QStringView tiempo, QStringView nombre)>& linea);

// UTF-8 with CR LF, written straight into the bytes: a document of a million
// timers costs one buffer, not a text and then its encoding.
QByteArray EscribirDocumento(const QList<LineaLapsor>& lineas);

// The same, line by line from texts the caller already holds (a row's cells),
// so no line needs a text of its own.
class EscritorDocumento {
public:
    // lineas: the count for line 1; bytes: a guess of the size, or 0.
    explicit EscritorDocumento(qsizetype lineas, qsizetype bytes = 0);
    void Linea(QStringView tiempo, QStringView nombre);
    QByteArray Terminar();

private:
    QByteArray m_salida;
};

// A name may hold no TAB (the row's cells would shift) and no line break (the
// record would split): those characters become blanks.
QString LimpiarNombre(const QString& nombre);

// Decodes 8-bit text in the Windows-1252 code page.
QString DesdeWindows1252(QByteArrayView bytes);

// Whether a time text reads as a time: an optional "-", then at most three
// fields of digits separated by ":" or "." (a hand-typed «90» is 90 seconds).
// Out-of-range values read too (they saturate); words do not.
bool TiempoLegible(QStringView tiempo);
