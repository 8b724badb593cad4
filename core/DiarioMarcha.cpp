// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiarioMarcha.h"

#include "ArchivoDocumento.h"
#include "Carpetas.h"
#include "Saturate.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// These words make up the journal's text format: a header line, then one record per line, its
// first field a keyword and its fields separated by tabs. EscribirDiario and LeerDiario must agree
// on them, and LeerDiario rejects the whole journal at a header or keyword it does not know.
constexpr QLatin1StringView kCabecera("Lapsor diario 1");
constexpr QLatin1StringView kDocumento("documento");
constexpr QLatin1StringView kEscrito("escrito");
constexpr QLatin1StringView kSello("sello");
constexpr QLatin1StringView kLapsor("lapsor");
constexpr QLatin1StringView kExtension(".diario");

bool LeerEntero(QStringView texto, int64_t& valor)
{
    bool ok = false;
    valor = texto.toLongLong(&ok);
    return ok;
}

// Also guards the index: a journal row of -1, or one past the end of a document that has become
// shorter, is simply not free.
bool Libre(const QList<bool>& tomadas, int32_t fila)
{
    return fila >= 0 && fila < tomadas.size() && !tomadas[fila];
}

bool Igual(const LineaVista& linea, const FilaDiario& fila)
{
    return linea.Nombre == fila.Nombre && linea.Tiempo == fila.Tiempo;
}

} // namespace

// Depends on the content alone, not on the path or the file times, so a document restored to an
// earlier text is recognised as that version. Keeps the first 32 of the 64 hexadecimal digits.
QString SelloDocumento(const QByteArray& bytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256).toHex().left(32));
}

QByteArray EscribirDiario(const Diario& diario)
{
    QString texto = kCabecera + u'\n';
    texto += kDocumento + u'\t' + diario.Documento + u'\n';
    texto += kEscrito + u'\t' + QString::number(diario.Escrito) + u'\n';
    for (const QString& sello : diario.Sellos)
        texto += kSello + u'\t' + sello + u'\n';
    for (const EntradaDiario& e : diario.Entradas) {
        // A timer's line has three fixed fields and then three for each version: row, time and
        // name. With two stamps that makes 9 fields. The versions follow the order of the stamp
        // lines, which is what ties each group to its stamp.
        texto +=
            kLapsor + u'\t' + QString::number(e.Inicio) + u'\t' + QString::number(e.TiempoInicio);
        for (const FilaDiario& f : e.Versiones)
            texto += u'\t' + QString::number(f.Fila) + u'\t' + f.Tiempo + u'\t' +
                     LimpiarNombre(f.Nombre);
        texto += u'\n';
    }
    return texto.toUtf8();
}

std::optional<Diario> LeerDiario(const QByteArray& bytes)
{
    const QString texto = QString::fromUtf8(bytes);
    QList<QStringView> lineas = QStringView(texto).split(u'\n');
    // The closing newline leaves an empty piece after the split. Only that one is dropped: an
    // empty line elsewhere has no known keyword and makes the journal invalid.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    if (lineas.isEmpty() || lineas.first() != kCabecera)
        return std::nullopt;

    Diario diario;
    bool escrito = false;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QList<QStringView> campos = lineas[i].split(u'\t');
        const QStringView clave = campos.first();
        if (clave == kDocumento && campos.size() == 2) {
            diario.Documento = campos[1].toString();
        } else if (clave == kEscrito && campos.size() == 2) {
            if (!LeerEntero(campos[1], diario.Escrito))
                return std::nullopt;
            escrito = true;
        } else if (clave == kSello && campos.size() == 2) {
            // After the keyword and the two fixed fields, the rest must divide into groups of
            // three: 9 fields pass with two groups, 8 are rejected. A line with no groups passes
            // here and is checked against the number of stamps at the end.
            diario.Sellos.append(campos[1].toString());
        } else if (clave == kLapsor && campos.size() >= 3 && (campos.size() - 3) % 3 == 0) {
            EntradaDiario e;
            int64_t tiempo = 0;
            // A time that saturating would alter lies outside 32 bits. It is rejected rather than
            // clipped, since a clipped value would restore a wrong time.
            if (!LeerEntero(campos[1], e.Inicio) || !LeerEntero(campos[2], tiempo) ||
                tiempo != Saturate32(tiempo))
                return std::nullopt;
            e.TiempoInicio = int32_t(tiempo);
            for (qsizetype c = 3; c < campos.size(); c += 3) {
                int64_t fila = 0;
                // -1 is accepted as a timer without a row in that version; EmparejarDiario skips
                // such versions.
                if (!LeerEntero(campos[c], fila) || fila < -1 || fila > INT32_MAX)
                    return std::nullopt;
                // The line holds the time before the name but the structure takes the name first,
                // hence the crossed indexes.
                e.Versiones.append(
                    {int32_t(fila), campos[c + 2].toString(), campos[c + 1].toString()});
            }
            diario.Entradas.append(e);
        } else {
            return std::nullopt;
        }
    }
    if (!escrito)
        return std::nullopt;
    // Every entry names its row in each version, or the rows cannot be told.
    for (const EntradaDiario& e : diario.Entradas) {
        // EmparejarDiario uses the position of a stamp as an index into Versiones without checking
        // it, so this equality is what keeps that access in range.
        if (e.Versiones.size() != diario.Sellos.size())
            return std::nullopt;
    }
    return diario;
}

QString RutaDiario(const QString& rutaDocumento)
{
    return QDir(CarpetaEstado()).filePath(ClaveDeDocumento(rutaDocumento) + kExtension);
}

bool GuardarDiario(const QString& ruta, const Diario& diario, QString* error)
{
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!QDir().mkpath(carpeta)) {
        if (error)
            *error = QStringLiteral("No se ha podido crear la carpeta «%1».")
                         .arg(QDir::toNativeSeparators(carpeta));
        return false;
    }
    return GuardarAtomico(ruta, EscribirDiario(diario), error);
}

QString ApartarDiario(const QString& ruta)
{
    QString base = ruta;
    if (base.endsWith(kExtension))
        base.chop(kExtension.size());
    // Named by when it was set aside, so the user can tell several apart;
    // the stamp of a second one in the same second is made unique.
    const QString cuando =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0; n < 100; ++n) {
        // The extension is moved to the end: abc.diario becomes abc.apartado-, the stamp and
        // .diario, with -1 before the extension if that name is taken.
        const QString destino = base + QStringLiteral(".apartado-") + cuando +
                                (n ? u'-' + QString::number(n) : QString()) + kExtension;
        if (QFileInfo::exists(destino))
            continue;
        // QFile::rename does not replace an existing file. An empty result means that the journal
        // could not be set aside, either here or after 100 taken names.
        return QFile::rename(ruta, destino) ? destino : QString();
    }
    return {};
}

Emparejamiento EmparejarDiario(const Diario& diario, const QList<LineaLapsor>& documento,
                               const QString& sello)
{
    // Adapts the list to the general form below, which asks for rows one at a time. The list is
    // captured by reference, which holds because the function is used only during this call.
    return EmparejarDiario(
        diario, int32_t(qMin<qsizetype>(documento.size(), INT32_MAX)),
        [&documento](int32_t i) {
            return LineaVista{documento[i].Tiempo, documento[i].Nombre};
        },
        sello);
}

Emparejamiento EmparejarDiario(const Diario& diario, int32_t lineas,
                               const std::function<LineaVista(int32_t linea)>& documento,
                               const QString& sello)
{
    Emparejamiento r;
    // Marks the rows already given out, so that two timers are not restored onto the same row.
    QList<bool> tomadas(lineas, false);
    const auto tomar = [&](int entrada, int32_t fila) {
        tomadas[fila] = true;
        r.Pares.append({entrada, fila});
    };

    const qsizetype version = diario.Sellos.indexOf(sello);
    // The document is exactly one the journal knows, so each entry has a known row and nothing is
    // searched. Name and time are still compared, and an entry that does not fit is left loose.
    // Coincide is true only if every entry found its row.
    if (version >= 0) {
        for (int i = 0; i < diario.Entradas.size(); ++i) {
            const FilaDiario& f = diario.Entradas[i].Versiones[version];
            if (Libre(tomadas, f.Fila) && Igual(documento(f.Fila), f))
                tomar(i, f.Fila);
            else
                r.Sueltas.append(i);
        }
        r.Coincide = r.Sueltas.isEmpty();
        return r;
    }

    // Rows by name and time, in document order, so an edited document of many
    // rows is searched once, not once per entry.
    QHash<QString, QList<int32_t>> porContenido;
    // The tab keeps the two parts apart: time 1 with name 23 and time 12 with name 3 would
    // otherwise share a key.
    const auto clave = [](QStringView tiempo, QStringView nombre) {
        QString k;
        k.reserve(tiempo.size() + 1 + nombre.size());
        return k.append(tiempo).append(u'\t').append(nombre);
    };
    porContenido.reserve(lineas);
    for (int32_t fila = 0; fila < lineas; ++fila) {
        const LineaVista l = documento(fila);
        porContenido[clave(l.Tiempo, l.Nombre)].append(fila);
    }

    for (int i = 0; i < diario.Entradas.size(); ++i) {
        const QList<FilaDiario>& versiones = diario.Entradas[i].Versiones;
        int32_t hallada = -1;
        // A timer whose row has stayed put in some version is taken first, which tells apart rows
        // with the same name and time.
        for (const FilaDiario& f : versiones) {
            if (f.Fila >= 0 && Libre(tomadas, f.Fila) && Igual(documento(f.Fila), f)) {
                hallada = f.Fila;
                break;
            }
        }
        // Only if no recorded row fits is the content looked up. If two rows were inserted above
        // row 4, the timer is found at row 6. Of several equal rows the first free one is taken,
        // so two equal entries get different rows.
        for (qsizetype k = 0; hallada < 0 && k < versiones.size(); ++k) {
            const FilaDiario& f = versiones[k];
            if (f.Fila < 0)
                continue;
            for (int32_t fila : porContenido.value(clave(f.Tiempo, f.Nombre))) {
                if (!tomadas[fila]) {
                    hallada = fila;
                    break;
                }
            }
        }
        if (hallada >= 0)
            tomar(i, hallada);
        else
            r.Sueltas.append(i);
    }
    return r;
}

TiempoRestaurado CalcularTiempoRestaurado(const EntradaDiario& entrada, int64_t escrito,
                                          int64_t ahora)
{
    TiempoRestaurado r;
    // Anything past the 32-bit range saturates anyway; kept within it, the
    // sums below cannot overflow whatever instants a journal holds.
    constexpr int64_t kTope = int64_t(1) << 33;
    const auto desdeInicio = [&](int64_t instante) {
        int64_t d = 0;
        // An overflowing difference means instants immensely far apart, so only its direction
        // matters: before the start counts as 0, after it as the cap.
        if (__builtin_sub_overflow(instante, entrada.Inicio, &d))
            d = instante < entrada.Inicio ? 0 : kTope;
        return std::clamp<int64_t>(d, 0, kTope);
    };
    // A clock set back, by hand or at a reboot, never takes away what the
    // timer had counted when the journal was written.
    if (ahora < escrito)
        r.RelojAtrasado = true;
    // With start 1000, initial time -60, journal written at 1030 and a clock now at 1010, 30 is
    // counted and the time is -30, as when the journal was written.
    const int64_t transcurrido = desdeInicio(std::max(ahora, escrito));
    r.Tiempo = Saturate32(int64_t(entrada.TiempoInicio) + transcurrido);
    r.TiempoPrevio = r.Tiempo;
    // A timer that began below zero and has reached it ended while the program was away. From -60
    // with 100 elapsed the sum is 40: the time stops at 0 and TiempoPrevio keeps -60. One that
    // began at zero or above just goes on counting.
    if (entrada.TiempoInicio < 0 && r.Tiempo >= 0) {
        r.Finalizado = true;
        r.Tiempo = 0;
        r.TiempoPrevio = entrada.TiempoInicio;
    }
    return r;
}
