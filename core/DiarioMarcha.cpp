// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DiarioMarcha.h"

#include "core/ArchivoDocumento.h"
#include "core/Carpetas.h"
#include "core/Saturacion.h"
#include "platform/BootClock.h"
#include "platform/WallClock.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <limits>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The first form wrote its fields as they were; the second escapes them and
// keeps the boot clock.
constexpr QLatin1StringView kCabeceraSinEscapes("Lapsor diario 1");
constexpr QLatin1StringView kCabecera("Lapsor diario 2");
constexpr QLatin1StringView kDocumento("documento");
constexpr QLatin1StringView kEscrito("escrito");
constexpr QLatin1StringView kArranque("arranque");
constexpr QLatin1StringView kSello("sello");
constexpr QLatin1StringView kLapsor("lapsor");
constexpr QLatin1StringView kExtension(".diario");
// A name field that holds a long name's huella and beginning, not the name:
// no escaped text starts so.
constexpr QLatin1StringView kMarcaHuella("\\#");
// What a long name keeps of its beginning, to be named to the user.
constexpr qsizetype kPrincipio = 32;

bool LeerEntero(QByteArrayView texto, int64_t& valor)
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
    if (linea.Tiempo != fila.Tiempo)
        return false;
    if (fila.Huella.isEmpty())
        return linea.Nombre == fila.Nombre;
    return linea.Nombre.size() > kNombreEntero && HuellaDeNombre(linea.Nombre) == fila.Huella;
}

void AnadirHex(QString& out, char16_t c)
{
    static const char kHex[] = "0123456789abcdef";
    out += QLatin1StringView("\\u");
    for (int s = 12; s >= 0; s -= 4)
        out += QLatin1Char(kHex[(c >> s) & 0xF]);
}

// A field with nothing in it that could end it or be taken for an escape.
void Escapar(QString& out, QStringView texto)
{
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        const char16_t u = c.unicode();
        if (u == u'\\') {
            out += QLatin1StringView("\\\\");
        } else if (u == u'\t') {
            out += QLatin1StringView("\\t");
        } else if (u == u'\n') {
            out += QLatin1StringView("\\n");
        } else if (u == u'\r') {
            out += QLatin1StringView("\\r");
        } else if (u < 0x20 || u == 0x7F || u == 0xFEFF) {
            // Controls, and a byte-order mark, which the UTF-8 reader would
            // drop at the start of a field.
            AnadirHex(out, u);
        } else if (c.isHighSurrogate() && i + 1 < n && texto[i + 1].isLowSurrogate()) {
            out += c;
            out += texto[++i];
        } else if (c.isSurrogate()) {
            // Half a pair has no UTF-8 form: kept as its number.
            AnadirHex(out, u);
        } else {
            out += c;
        }
    }
}

int ValorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text of an escaped field; nullopt when an escape is not one this
// program writes. Plain runs are decoded as UTF-8 in one piece.
std::optional<QString> Desescapar(QByteArrayView campo)
{
    if (!campo.contains('\\'))
        return QString::fromUtf8(campo);
    QString out;
    out.reserve(campo.size());
    qsizetype desde = 0;
    const qsizetype n = campo.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (campo[i] != '\\')
            continue;
        out += QString::fromUtf8(campo.sliced(desde, i - desde));
        if (i + 1 >= n)
            return std::nullopt;
        const char e = campo[++i];
        switch (e) {
        case '\\':
            out += u'\\';
            break;
        case 't':
            out += u'\t';
            break;
        case 'n':
            out += u'\n';
            break;
        case 'r':
            out += u'\r';
            break;
        case 'u': {
            if (i + 4 >= n)
                return std::nullopt;
            char16_t u = 0;
            for (int k = 1; k <= 4; ++k) {
                const int v = ValorHex(campo[i + k]);
                if (v < 0)
                    return std::nullopt;
                u = char16_t(u << 4 | v);
            }
            out += QChar(u);
            i += 4;
            break;
        }
        default:
            return std::nullopt;
        }
        desde = i + 1;
    }
    out += QString::fromUtf8(campo.sliced(desde));
    return out;
}

// A long name's beginning, whole characters only, and the mark that it goes on.
QString Principio(QStringView nombre)
{
    qsizetype n = qMin(kPrincipio, nombre.size());
    if (n > 0 && n < nombre.size() && nombre[n - 1].isHighSurrogate())
        --n;
    return nombre.first(n).toString() + u'…';
}

void EscribirNombre(QString& out, const FilaDiario& f)
{
    if (!f.Huella.isEmpty()) {
        out += kMarcaHuella;
        out += f.Huella;
        out += u':';
    }
    Escapar(out, f.Nombre);
}

// A name field of either form; a whole name too long to be kept whole
// becomes its huella, as FilaParaDiario makes it.
std::optional<FilaDiario> LeerNombre(QByteArrayView campo, bool escapado, FilaDiario f)
{
    if (escapado && campo.startsWith(QByteArrayView(kMarcaHuella.data(), kMarcaHuella.size()))) {
        const QByteArrayView resto = campo.sliced(kMarcaHuella.size());
        const qsizetype a = resto.indexOf(':');
        const qsizetype b = a < 0 ? -1 : resto.sliced(a + 1).indexOf(':');
        if (b < 0)
            return std::nullopt;
        // Exactly as HuellaDeNombre writes it: the length in plain digits,
        // 32 hexadecimal digits of hash.
        const QByteArrayView digitos = resto.first(a);
        const QByteArrayView hash = resto.sliced(a + 1, b);
        const auto esDigito = [](char c) { return c >= '0' && c <= '9'; };
        const auto esHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
        int64_t largo = 0;
        if (digitos.isEmpty() || digitos.front() == '0' ||
            !std::all_of(digitos.begin(), digitos.end(), esDigito) || !LeerEntero(digitos, largo) ||
            largo <= kNombreEntero || hash.size() != 32 ||
            !std::all_of(hash.begin(), hash.end(), esHex))
            return std::nullopt;
        std::optional<QString> principio = Desescapar(resto.sliced(a + 1 + b + 1));
        if (!principio)
            return std::nullopt;
        f.Huella = QString::fromLatin1(resto.first(a + 1 + b));
        f.Nombre = std::move(*principio);
        return f;
    }
    std::optional<QString> nombre =
        escapado ? Desescapar(campo) : std::optional<QString>(QString::fromUtf8(campo));
    if (!nombre)
        return std::nullopt;
    if (nombre->size() > kNombreEntero)
        return FilaParaDiario(f.Fila, *nombre, f.Tiempo);
    f.Nombre = std::move(*nombre);
    return f;
}

QByteArrayView Vista(QLatin1StringView texto)
{
    return QByteArrayView(texto.data(), texto.size());
}

// The journal's reader, a line at a time, so a journal is read from its
// bytes or from its file in blocks without a text of the whole of it.
class LectorDiario {
public:
    // False once the journal is not one this program can read.
    bool Linea(QByteArrayView linea)
    {
        if (m_error)
            return false;
        if (!m_cabecera) {
            m_cabecera = true;
            if (linea == Vista(kCabecera))
                m_escapado = true;
            else if (linea != Vista(kCabeceraSinEscapes))
                return Falla();
            return true;
        }
        Diario& diario = m_diario;
        bool& escrito = m_escrito;
        const bool escapado = m_escapado;
        const auto texto = [escapado](QByteArrayView campo) {
            return escapado ? Desescapar(campo) : std::optional<QString>(QString::fromUtf8(campo));
        };
        QList<QByteArrayView>& campos = m_campos;
        campos.clear();
        for (qsizetype desde = 0;;) {
            const qsizetype tab = linea.sliced(desde).indexOf('\t');
            if (tab < 0) {
                campos.append(linea.sliced(desde));
                break;
            }
            campos.append(linea.sliced(desde, tab));
            desde += tab + 1;
        }
        const QByteArrayView clave = campos.first();
        if (clave == Vista(kDocumento) && campos.size() == 2) {
            std::optional<QString> d = texto(campos[1]);
            if (!d)
                return Falla();
            diario.Documento = std::move(*d);
        } else if (clave == Vista(kEscrito) && campos.size() == 2) {
            if (!LeerEntero(campos[1], diario.Escrito))
                return Falla();
            escrito = true;
        } else if (escapado && clave == Vista(kArranque) && campos.size() == 3) {
            std::optional<QString> id = texto(campos[1]);
            if (!id || !LeerEntero(campos[2], diario.EscritoArranque))
                return Falla();
            diario.Arranque = std::move(*id);
        } else if (clave == Vista(kSello) && campos.size() == 2) {
            std::optional<QString> sello = texto(campos[1]);
            if (!sello)
                return Falla();
            diario.Sellos.append(std::move(*sello));
        } else if (clave == Vista(kLapsor) && campos.size() >= 3 && (campos.size() - 3) % 3 == 0) {
            EntradaDiario e;
            int64_t tiempo = 0;
            if (!LeerEntero(campos[1], e.Inicio) || !LeerEntero(campos[2], tiempo) ||
                tiempo != Saturar32(tiempo))
                return Falla();
            e.TiempoInicio = int32_t(tiempo);
            e.Versiones.reserve((campos.size() - 3) / 3);
            // A row mostly keeps its name from one version to the next: the
            // same text is then shared, not held twice.
            const FilaDiario* anterior = nullptr;
            for (qsizetype c = 3; c < campos.size(); c += 3) {
                int64_t fila = 0;
                if (!LeerEntero(campos[c], fila) || fila < -1 || fila > INT32_MAX)
                    return Falla();
                FilaDiario f;
                f.Fila = int32_t(fila);
                std::optional<QString> t = texto(campos[c + 1]);
                if (!t)
                    return Falla();
                f.Tiempo = std::move(*t);
                if (anterior && campos[c + 2] == campos[c - 1]) {
                    f.Nombre = anterior->Nombre;
                    f.Huella = anterior->Huella;
                    e.Versiones.append(std::move(f));
                } else {
                    std::optional<FilaDiario> leida =
                        LeerNombre(campos[c + 2], escapado, std::move(f));
                    if (!leida)
                        return Falla();
                    e.Versiones.append(std::move(*leida));
                }
                anterior = &e.Versiones.last();
            }
            diario.Entradas.append(std::move(e));
        } else {
            return Falla();
        }
        return true;
    }

    std::optional<Diario> Fin()
    {
        if (m_error || !m_cabecera)
            return std::nullopt;
        const Diario& diario = m_diario;
        const bool escrito = m_escrito;
        if (!escrito)
            return std::nullopt;
        // Every entry names its row in each version, or the rows cannot be told.
        for (const EntradaDiario& e : diario.Entradas) {
            if (e.Versiones.size() != diario.Sellos.size())
                return std::nullopt;
        }
        return std::move(m_diario);
    }

private:
    bool Falla()
    {
        m_error = true;
        return false;
    }

    Diario m_diario;
    QList<QByteArrayView> m_campos;
    bool m_cabecera = false;
    bool m_escapado = false;
    bool m_escrito = false;
    bool m_error = false;
};

} // namespace

FilaDiario FilaParaDiario(int32_t fila, QStringView nombre, QStringView tiempo)
{
    FilaDiario f;
    f.Fila = fila;
    f.Tiempo = tiempo.toString();
    if (nombre.size() <= kNombreEntero) {
        f.Nombre = nombre.toString();
    } else {
        f.Huella = HuellaDeNombre(nombre);
        f.Nombre = Principio(nombre);
    }
    return f;
}

FilaDiario FilaParaDiario(int32_t fila, QStringView tiempo, const FilaDiario& mismoNombre)
{
    return FilaDiario(fila, mismoNombre.Nombre, tiempo.toString(), mismoNombre.Huella);
}

QString HuellaDeNombre(QStringView nombre)
{
    // Its UTF-16 units in little-endian order: the same hash on every
    // machine, and no copy of the name where that is the memory's order.
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(nombre.utf16()),
                                    nombre.size() * qsizetype(sizeof(char16_t))));
    } else {
        char bloque[8192];
        for (qsizetype i = 0; i < nombre.size();) {
            const qsizetype n = qMin<qsizetype>(nombre.size() - i, qsizetype(sizeof bloque / 2));
            for (qsizetype k = 0; k < n; ++k) {
                const char16_t u = nombre[i + k].unicode();
                bloque[2 * k] = char(u & 0xFF);
                bloque[2 * k + 1] = char(u >> 8);
            }
            hash.addData(QByteArrayView(bloque, 2 * n));
            i += n;
        }
    }
    return QString::number(nombre.size()) + u':' +
           QString::fromLatin1(hash.result().toHex().left(32));
}

int64_t AnotarInstante(Diario& diario)
{
    const BootInstant arranque = CurrentBootInstant();
    diario.Escrito = WallClockMs();
    diario.Arranque = QString::fromStdString(arranque.Id);
    diario.EscritoArranque = arranque.Ms;
    return diario.Escrito;
}

int64_t AhoraDelDiario(const Diario& diario)
{
    const BootInstant arranque = CurrentBootInstant();
    if (diario.Arranque.isEmpty() || QString::fromStdString(arranque.Id) != diario.Arranque ||
        arranque.Ms < diario.EscritoArranque)
        return WallClockMs();
    int64_t ahora = 0;
    if (__builtin_add_overflow(diario.Escrito, arranque.Ms - diario.EscritoArranque, &ahora))
        return std::numeric_limits<int64_t>::max();
    return ahora;
}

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
    texto += kDocumento + u'\t';
    Escapar(texto, diario.Documento);
    texto += u'\n' + kEscrito + u'\t' + QString::number(diario.Escrito) + u'\n';
    if (!diario.Arranque.isEmpty() || diario.EscritoArranque != 0) {
        texto += kArranque + u'\t';
        Escapar(texto, diario.Arranque);
        texto += u'\t' + QString::number(diario.EscritoArranque) + u'\n';
    }
    for (const QString& sello : diario.Sellos) {
        texto += kSello + u'\t';
        Escapar(texto, sello);
        texto += u'\n';
    }
    for (const EntradaDiario& e : diario.Entradas) {
        texto +=
            kLapsor + u'\t' + QString::number(e.Inicio) + u'\t' + QString::number(e.TiempoInicio);
        for (const FilaDiario& f : e.Versiones) {
            texto += u'\t' + QString::number(f.Fila) + u'\t';
            Escapar(texto, f.Tiempo);
            texto += u'\t';
            EscribirNombre(texto, f);
        }
        texto += u'\n';
    }
    return texto.toUtf8();
}

std::optional<Diario> LeerDiario(const QByteArray& bytes)
{
    LectorDiario lector;
    QByteArrayView resto(bytes);
    while (!resto.isEmpty()) {
        const qsizetype fin = resto.indexOf('\n');
        if (!lector.Linea(fin < 0 ? resto : resto.first(fin)))
            return std::nullopt;
        resto = fin < 0 ? QByteArrayView() : resto.sliced(fin + 1);
    }
    return lector.Fin();
}

qint64 TopeDiario(qsizetype lineas, qint64 bytesDocumento)
{
    // The fixed lines (an escaped path, the instants, two stamps), then per
    // line its numbers and a whole name of kNombreEntero units escaped at
    // worst, or a huella, in each of two versions; and each version's time
    // texts, which the document's bytes bound.
    constexpr qint64 kFijo = 64 * 1024;
    constexpr qint64 kPorLinea = 1024;
    return kFijo + 2 * std::max<qint64>(bytesDocumento, 0) +
           kPorLinea * std::max<qsizetype>(lineas, 0);
}

namespace {

constexpr QLatin1StringView kMayor("Es mayor de lo que su documento puede necesitar.");

#ifdef Q_OS_UNIX
// The journal opened for reading, or why not: without blocking (a FIFO),
// without following a link (to a device, to anything), a regular file no
// larger than tope. -1 with *resultado set otherwise.
int AbrirDiario(const QString& ruta, qint64 tope, LecturaDiario* resultado, QString* motivo)
{
    const auto noUtil = [&](const QString& por) {
        if (motivo)
            *motivo = por;
        *resultado = LecturaDiario::NoUtilizable;
        return -1;
    };
    const int fd = ::open(QFile::encodeName(ruta).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        // No file, or no state folder to hold one.
        if (e == ENOENT || e == ENOTDIR) {
            *resultado = LecturaDiario::NoHay;
            return -1;
        }
        if (e == ELOOP)
            return noUtil(QStringLiteral("Es un enlace, no un archivo normal."));
        return noUtil(RazonDelSistema(e));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return noUtil(RazonDelSistema(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        const QString por = RutaNoUtilizable(ruta);
        return noUtil(por.isEmpty() ? QStringLiteral("No es un archivo normal.") : por);
    }
    if (st.st_size > tope) {
        ::close(fd);
        return noUtil(kMayor);
    }
    *resultado = LecturaDiario::Leida;
    return fd;
}

// Reads a block; false at the end or on an error (*error then set).
bool LeerBloque(int fd, char* buf, size_t tamano, ssize_t* n, int* error)
{
    for (;;) {
        *n = ::read(fd, buf, tamano);
        if (*n < 0 && errno == EINTR)
            continue;
        if (*n < 0)
            *error = errno;
        return *n > 0;
    }
}

// Reads fd to its end, a block at a time, handing each block to `bloque`,
// which may stop the reading by returning false; then closes it. More than
// `tope` bytes, or a failed read, makes the file unusable.
template <typename Bloque>
LecturaDiario LeerAcotado(int fd, qint64 tope, QString* motivo, Bloque&& bloque)
{
    char buf[65536];
    ssize_t n = 0;
    int error = 0;
    qint64 leidos = 0;
    bool seguir = true;
    while (seguir && LeerBloque(fd, buf, sizeof buf, &n, &error)) {
        leidos += n;
        if (leidos > tope)
            break;
        seguir = bloque(QByteArrayView(buf, n));
    }
    ::close(fd);
    if (error != 0 || leidos > tope) {
        if (motivo)
            *motivo = error != 0 ? RazonDelSistema(error) : QString(kMayor);
        return LecturaDiario::NoUtilizable;
    }
    return LecturaDiario::Leida;
}
#endif

} // namespace

LecturaDiario LeerArchivoDiario(const QString& ruta, qint64 tope, QByteArray* bytes,
                                QString* motivo)
{
    bytes->clear();
#ifdef Q_OS_UNIX
    LecturaDiario resultado = LecturaDiario::NoHay;
    const int fd = AbrirDiario(ruta, tope, &resultado, motivo);
    if (fd < 0)
        return resultado;
    // At most the bound, whatever the file grows to meanwhile.
    resultado = LeerAcotado(fd, tope, motivo, [bytes](QByteArrayView bloque) {
        bytes->append(bloque);
        return true;
    });
    if (resultado != LecturaDiario::Leida)
        bytes->clear();
    return resultado;
#else
    QFile file(ruta);
    if (!file.exists())
        return LecturaDiario::NoHay;
    if (file.size() > tope || !file.open(QIODevice::ReadOnly)) {
        if (motivo)
            *motivo = file.errorString();
        return LecturaDiario::NoUtilizable;
    }
    *bytes = file.read(tope + 1);
    if (bytes->size() > tope) {
        bytes->clear();
        if (motivo)
            *motivo = kMayor;
        return LecturaDiario::NoUtilizable;
    }
    return LecturaDiario::Leida;
#endif
}

LecturaDiario LeerDiarioDeArchivo(const QString& ruta, qint64 tope, std::optional<Diario>* diario,
                                  QString* motivo)
{
    diario->reset();
#ifdef Q_OS_UNIX
    LecturaDiario resultado = LecturaDiario::NoHay;
    const int fd = AbrirDiario(ruta, tope, &resultado, motivo);
    if (fd < 0)
        return resultado;
    // A block at a time, each line parsed as soon as it is whole: besides
    // the result, only the line being read is held.
    LectorDiario lector;
    QByteArray pendiente;
    bool legible = true;
    resultado = LeerAcotado(fd, tope, motivo, [&](QByteArrayView bloque) {
        for (qsizetype fin; legible && (fin = bloque.indexOf('\n')) >= 0;) {
            if (pendiente.isEmpty()) {
                legible = lector.Linea(bloque.first(fin));
            } else {
                pendiente.append(bloque.first(fin));
                legible = lector.Linea(pendiente);
                pendiente.clear();
            }
            bloque = bloque.sliced(fin + 1);
        }
        pendiente.append(bloque);
        return legible;
    });
    if (resultado != LecturaDiario::Leida)
        return resultado;
    if (legible && !pendiente.isEmpty())
        legible = lector.Linea(pendiente);
    if (legible)
        *diario = lector.Fin();
    return LecturaDiario::Leida;
#else
    QByteArray bytes;
    const LecturaDiario l = LeerArchivoDiario(ruta, tope, &bytes, motivo);
    if (l == LecturaDiario::Leida)
        *diario = LeerDiario(bytes);
    return l;
#endif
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
        const QString destino = base + QStringLiteral(".apartado-") + cuando +
                                (n ? u'-' + QString::number(n) : QString()) + kExtension;
#ifdef Q_OS_UNIX
        // The entry itself is moved, whatever it is (a FIFO, a link, a
        // folder): never opened, never copied.
        struct stat st {};
        if (::lstat(QFile::encodeName(destino).constData(), &st) == 0)
            continue;
        return ::rename(QFile::encodeName(ruta).constData(),
                        QFile::encodeName(destino).constData()) == 0
                   ? destino
                   : QString();
#else
        if (QFileInfo::exists(destino))
            continue;
        return QFile::rename(ruta, destino) ? destino : QString();
#endif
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
    QList<bool> tomadas(lineas, false);
    const auto tomar = [&](int entrada, int32_t fila) {
        tomadas[fila] = true;
        r.Pares.append({entrada, fila});
    };

    const qsizetype version = diario.Sellos.indexOf(sello);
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
    // A long name is keyed by its huella, as the journal names it; no name
    // holds a TAB, so the two kinds of key never meet.
    QHash<QString, QList<int32_t>> porContenido;
    const auto clave = [](QStringView tiempo, QStringView nombre, const QString& huella) {
        QString k;
        if (!huella.isEmpty())
            return k.append(tiempo).append(u"\t\t").append(huella);
        k.reserve(tiempo.size() + 1 + nombre.size());
        return k.append(tiempo).append(u'\t').append(nombre);
    };
    porContenido.reserve(lineas);
    for (int32_t fila = 0; fila < lineas; ++fila) {
        const LineaVista l = documento(fila);
        porContenido[clave(l.Tiempo, l.Nombre,
                           l.Nombre.size() > kNombreEntero ? HuellaDeNombre(l.Nombre) : QString())]
            .append(fila);
    }

    for (int i = 0; i < diario.Entradas.size(); ++i) {
        const QList<FilaDiario>& versiones = diario.Entradas[i].Versiones;
        int32_t hallada = -1;
        for (const FilaDiario& f : versiones) {
            if (f.Fila >= 0 && Libre(tomadas, f.Fila) && Igual(documento(f.Fila), f)) {
                hallada = f.Fila;
                break;
            }
        }
        for (qsizetype k = 0; hallada < 0 && k < versiones.size(); ++k) {
            const FilaDiario& f = versiones[k];
            if (f.Fila < 0)
                continue;
            for (int32_t fila : porContenido.value(clave(f.Tiempo, f.Nombre, f.Huella))) {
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
        if (__builtin_sub_overflow(instante, entrada.Inicio, &d))
            d = instante < entrada.Inicio ? 0 : kTope;
        return std::clamp<int64_t>(d, 0, kTope);
    };
    // A clock set back, by hand or at a reboot, never takes away what the
    // timer had counted when the journal was written.
    if (ahora < escrito)
        r.RelojAtrasado = true;
    const int64_t transcurrido = desdeInicio(std::max(ahora, escrito));
    r.Tiempo = Saturar32(int64_t(entrada.TiempoInicio) + transcurrido);
    r.TiempoPrevio = r.Tiempo;
    if (entrada.TiempoInicio < 0 && r.Tiempo >= 0) {
        r.Finalizado = true;
        r.Tiempo = 0;
        r.TiempoPrevio = entrada.TiempoInicio;
    }
    return r;
}
