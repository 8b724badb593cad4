// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DocumentoTexto.h"

#include "core/Blancos.h"

#include <QStringDecoder>

#include <functional>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// 0x80..0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr char16_t kCp1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, so a
// Windows-1252 line that happens to look like a sequence is still caught.
bool EsUtf8(QByteArrayView s)
{
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const uint8_t* const fin = p + s.size();
    while (p < fin) {
        // Runs of ASCII, the usual content of a document, eight bytes at a time.
        while (fin - p >= 8) {
            uint64_t ocho;
            std::memcpy(&ocho, p, 8);
            if (ocho & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == fin)
            break;
        const uint8_t b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int resto;
        uint8_t min = 0x80, max = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            resto = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            resto = 2;
            if (b == 0xE0)
                min = 0xA0;
            else if (b == 0xED)
                max = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            resto = 3;
            if (b == 0xF0)
                min = 0x90;
            else if (b == 0xF4)
                max = 0x8F;
        } else {
            return false;
        }
        if (fin - p <= resto)
            return false;
        if (p[1] < min || p[1] > max)
            return false;
        for (int i = 2; i <= resto; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
        }
        p += resto + 1;
    }
    return true;
}

void AnadirWindows1252(QString& texto, QByteArrayView bytes)
{
    const qsizetype antes = texto.size();
    texto.resize(antes + bytes.size());
    QChar* out = texto.data() + antes;
    for (const char ch : bytes) {
        const auto b = uint8_t(ch);
        *out++ = QChar(b >= 0x80 && b <= 0x9F ? kCp1252Alto[b - 0x80] : char16_t(b));
    }
}

// Valid UTF-8 to text, a byte-order mark included: only the document's first
// mark is a header (skipped by the caller); any other is text of a line.
QString DesdeUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

QString DesdeUtf16(QByteArrayView data, bool bigEndian)
{
    // An odd last byte is half a character: dropped, the rest still reads.
    const qsizetype n = data.size() / 2;
    QString texto(n, Qt::Uninitialized);
    QChar* out = texto.data();
    const auto* p = reinterpret_cast<const uint8_t*>(data.data());
    for (qsizetype i = 0; i < n; ++i, p += 2)
        out[i] = QChar(char16_t(bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0])));
    // Half of a pair alone has no form in UTF-8, where the document is saved:
    // it reads as the replacement character, as it will be written.
    for (qsizetype i = 0; i < n; ++i) {
        if (out[i].isHighSurrogate() && i + 1 < n && out[i + 1].isLowSurrogate())
            ++i;
        else if (out[i].isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return texto;
}

// The whole document as text, line ends untouched.
QString Decodificar(const QByteArray& bytes)
{
    QByteArrayView data(bytes);
    if (data.startsWith("\xFF\xFE"))
        return DesdeUtf16(data.sliced(2), false);
    if (data.startsWith("\xFE\xFF"))
        return DesdeUtf16(data.sliced(2), true);
    // The mark says nothing about the timers; left in, it would spoil the
    // count on line 1. A second one is text.
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    if (EsUtf8(data))
        return DesdeUtf8(data);
    // Line by line: a line is UTF-8 when it is valid UTF-8. Line ends are
    // ASCII in both encodings, so they are found in the bytes. Neither
    // encoding gives more UTF-16 units than bytes: one buffer holds it all.
    QString texto(data.size(), Qt::Uninitialized);
    QChar* const inicioTexto = texto.data();
    QChar* out = inicioTexto;
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    qsizetype inicio = 0;
    while (inicio < data.size()) {
        qsizetype fin = inicio;
        while (fin < data.size() && data[fin] != '\n' && data[fin] != '\r')
            ++fin;
        const QByteArrayView linea = data.sliced(inicio, fin - inicio);
        if (EsUtf8(linea)) {
            out = utf8.appendToBuffer(out, linea);
        } else {
            for (const char ch : linea) {
                const auto b = uint8_t(ch);
                *out++ = QChar(b >= 0x80 && b <= 0x9F ? kCp1252Alto[b - 0x80] : char16_t(b));
            }
        }
        if (fin < data.size())
            *out++ = QChar(QLatin1Char(data[fin]));
        inicio = fin + 1;
    }
    texto.truncate(out - inicioTexto);
    return texto;
}

bool EsNumeroPlano(QStringView s)
{
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool PareceTiempo(QStringView s)
{
    return std::all_of(s.begin(), s.end(),
                       [](QChar c) { return c.isDigit() || c == u':' || c == u'.' || c == u'-'; });
}

// Writes s as UTF-8 at o, which has room for three bytes per UTF-16 unit (a
// pair gives four for two); returns the end of what it wrote. With blancos,
// a TAB or line break becomes a blank.
char* EscribirUtf8(char* o, QStringView s, bool blancos)
{
    const char16_t* p = s.utf16();
    const char16_t* const fin = p + s.size();
    while (p < fin) {
        char32_t c = *p++;
        if (c < 0x80) {
            if (blancos && (c == u'\t' || c == u'\r' || c == u'\n'))
                c = u' ';
            *o++ = char(c);
            continue;
        }
        if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            // A lone half of a pair has no UTF-8 form: the replacement character.
            if (c <= 0xDBFF && p < fin && *p >= 0xDC00 && *p <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
            else
                c = 0xFFFD;
        }
        if (c < 0x10000) {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        } else {
            *o++ = char(0xF0 | (c >> 18));
            *o++ = char(0x80 | ((c >> 12) & 0x3F));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    return o;
}

} // namespace

QString DesdeWindows1252(QByteArrayView bytes)
{
    QString text;
    AnadirWindows1252(text, bytes);
    return text;
}

bool TiempoLegible(QStringView t)
{
    if (t.startsWith(u'-'))
        t = t.sliced(1);
    int separadores = 0;
    bool cifra = false;
    for (const QChar c : t) {
        if (c == u':' || c == u'.') {
            if (++separadores > 2)
                return false;
        } else if (c >= u'0' && c <= u'9') {
            cifra = true;
        } else {
            return false;
        }
    }
    return cifra;
}

QString LimpiarNombre(const QString& nombre)
{
    if (!nombre.contains(u'\t') && !nombre.contains(u'\r') && !nombre.contains(u'\n'))
        return nombre;
    QString limpio = nombre;
    return limpio.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
}

int LeerDocumento(const QByteArray& bytes, qsizetype* presentesOut,
                  const std::function<void(QStringView tiempo, QStringView nombre)>& linea_)
{
    int lineaErronea = 0;
    if (presentesOut)
        *presentesOut = 0;
    QString text = Decodificar(bytes);
    // A document with any LF ends its lines with LF (a CR before it is part of
    // the line end, any other CR a stray character that becomes a blank); one
    // without ends them with CR alone, as old Mac editors wrote.
    const bool conLf = text.contains(u'\n');
    const char16_t finDeLinea = conLf ? u'\n' : u'\r';
    QChar* const datos = text.data();
    const qsizetype total = text.size();
    // One pass over the text blanks what would shift a row's cells and counts
    // the line ends; the lines are then taken one by one, never as a list (a
    // million lines would be a million views more to allocate and fill).
    // Nearly every character is above CR, which keeps the pass to one compare.
    qsizetype finales = 0;
    for (qsizetype i = 0; i < total; ++i) {
        const char16_t c = datos[i].unicode();
        if (c > u'\r')
            continue;
        if (c == finDeLinea)
            ++finales;
        else if (c == u'\t')
            datos[i] = u' ';
        else if (c == u'\r' && (i + 1 >= total || datos[i + 1] != u'\n'))
            datos[i] = u' ';
    }
    const QStringView todo(text);
    const auto sinFinal = [conLf](QStringView l) {
        return conLf && l.endsWith(u'\r') ? l.chopped(1) : l;
    };
    // A final line end leaves an empty piece that is no line of the document.
    qsizetype piezas = finales + 1;
    qsizetype finUltima = total;
    for (;;) {
        const qsizetype inicio = todo.first(finUltima).lastIndexOf(QChar(finDeLinea)) + 1;
        if (!sinFinal(todo.sliced(inicio, finUltima - inicio)).isEmpty())
            break;
        if (--piezas == 0)
            return 0;
        finUltima = inicio - 1;
    }

    const auto marcar = [&lineaErronea](qsizetype indice) {
        if (lineaErronea == 0)
            lineaErronea = int(qMin<qsizetype>(indice + 1, INT_MAX));
    };

    qsizetype desde = 0;
    qsizetype pieza = 0;
    const auto siguiente = [&]() -> QStringView {
        const qsizetype hasta =
            ++pieza == piezas ? finUltima : todo.indexOf(QChar(finDeLinea), desde);
        const QStringView l = todo.sliced(desde, hasta - desde);
        desde = hasta + 1;
        return sinFinal(l);
    };

    const qsizetype presentes = piezas - 1;
    qsizetype anunciadas = -1;
    const QStringView cabecera = RecortarBlancos(siguiente());
    if (EsNumeroPlano(cabecera)) {
        bool ok = false;
        const qlonglong n = cabecera.toLongLong(&ok);
        if (ok && n <= presentes)
            anunciadas = qsizetype(n);
    }
    if (anunciadas < 0)
        marcar(0);

    // Every line that holds a timer is read, also past the announced count:
    // once the count is wrong it cannot tell which lines are the real ones,
    // and the next save must not drop any of them.
    if (presentesOut)
        *presentesOut = presentes;
    static constexpr QStringView kCero = u"0:00:00";
    for (qsizetype i = 1; i <= presentes; ++i) {
        const QStringView linea = siguiente();
        const QStringView recortada = RecortarBlancos(linea);
        if (recortada.isEmpty()) {
            if (i <= anunciadas)
                marcar(i);
            continue;
        }
        if (i > anunciadas)
            marcar(i);
        const qsizetype inicio = recortada.data() - linea.data();
        const qsizetype p = linea.indexOf(u' ', inicio);
        if (p >= 0) {
            // A name is the rest of the line: blanks before it are its own,
            // those at the end of the line are lost. A time followed by
            // blanks alone is how an empty name is written.
            const qsizetype fin = inicio + recortada.size();
            const QStringView tiempo = linea.sliced(inicio, p - inicio);
            const QStringView nombre = p < fin ? linea.sliced(p + 1, fin - p - 1) : QStringView();
            if (TiempoLegible(tiempo)) {
                linea_(tiempo, nombre);
            } else {
                // The row keeps its name and starts from zero; the line as it
                // was stays in the original the user is told about.
                marcar(i);
                linea_(kCero, nombre);
            }
            continue;
        }
        // No name after the time: keep what there is rather than lose it.
        marcar(i);
        if (PareceTiempo(recortada) && TiempoLegible(recortada))
            linea_(recortada, QStringView());
        else
            linea_(kCero, recortada);
    }
    return lineaErronea;
}

DocumentoLeido LeerDocumento(const QByteArray& bytes)
{
    DocumentoLeido doc;
    bool reservado = false;
    qsizetype presentes = 0;
    doc.LineaErronea =
        LeerDocumento(bytes, &presentes, [&](QStringView tiempo, QStringView nombre) {
            if (!reservado) {
                doc.Lineas.reserve(presentes);
                reservado = true;
            }
            doc.Lineas.append({tiempo.toString(), nombre.toString()});
        });
    return doc;
}

EscritorDocumento::EscritorDocumento(qsizetype lineas, qsizetype bytes)
{
    m_salida.reserve(qMax<qsizetype>(bytes, 24 + lineas * 32));
    m_salida += QByteArray::number(lineas);
    m_salida += "\r\n";
}

void EscritorDocumento::Linea(QStringView tiempo, QStringView nombre)
{
    // The whole line in room made once: the buffer grows by doubling, so a
    // long document is copied a few times at most.
    const qsizetype antes = m_salida.size();
    const qsizetype tope = antes + 3 * (tiempo.size() + nombre.size()) + 3;
    if (tope > m_salida.capacity())
        m_salida.reserve(qMax(tope, 2 * m_salida.capacity()));
    // Within the capacity reserved above: neither resize reallocates.
    m_salida.resize(tope);
    char* o = EscribirUtf8(m_salida.data() + antes, tiempo, false);
    *o++ = ' ';
    // A TAB or line break in a name would shift cells or split the record.
    o = EscribirUtf8(o, nombre, true);
    *o++ = '\r';
    *o++ = '\n';
    m_salida.resize(o - m_salida.constData());
}

QByteArray EscritorDocumento::Terminar()
{
    return std::move(m_salida);
}

QByteArray EscribirDocumento(const QList<LineaLapsor>& lineas)
{
    qsizetype tope = 24;
    for (const LineaLapsor& l : lineas)
        tope += 3 * (l.Tiempo.size() + l.Nombre.size()) + 3;
    EscritorDocumento escritor(lineas.size(), tope);
    for (const LineaLapsor& l : lineas)
        escritor.Linea(l.Tiempo, l.Nombre);
    return escritor.Terminar();
}
