// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Tiempos.h"

#include "core/Blancos.h"
#include "core/Saturacion.h"

#include <QStringView>

#include <optional>

namespace {

// "." is taken for ":" wherever it stands, so both end a field.
constexpr bool EsSeparador(QChar c)
{
    return c == u':' || c == u'.';
}

struct Campos {
    QStringView horas;
    QStringView minutos;
    QStringView segundos;
};

// Splits at the first and the second separator; further ones stay in the seconds.
Campos Dividir(QStringView text)
{
    qsizetype first = 0;
    while (first < text.size() && !EsSeparador(text[first]))
        ++first;
    if (first == text.size())
        return {{}, {}, text};
    qsizetype second = first + 1;
    while (second < text.size() && !EsSeparador(text[second]))
        ++second;
    if (second == text.size())
        return {{}, text.first(first), text.sliced(first + 1)};
    return {text.first(first), text.sliced(first + 1, second - first - 1), text.sliced(second + 1)};
}

// A number is an optional sign and digits, with blanks allowed around it. Digits
// beyond what any time can hold are still read, so the value stays far above
// the 32-bit range instead of wrapping.
std::optional<int64_t> Numero(QStringView conBlancos)
{
    const QStringView text = RecortarBlancos(conBlancos);
    qsizetype i = 0;
    const qsizetype end = text.size();
    bool negative = false;
    if (i < end && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= end)
        return std::nullopt;
    int64_t value = 0;
    for (; i < end; ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        if (value < (int64_t(1) << 40))
            value = value * 10 + (ch - u'0');
    }
    return negative ? -value : value;
}

int32_t Valor(QStringView text)
{
    return Saturar32(Numero(text).value_or(0));
}

bool NumeroOVacio(QStringView text)
{
    return text.isEmpty() || Numero(text).has_value();
}

QStringView SinSigno(QStringView text)
{
    return text.startsWith(u'-') ? text.sliced(1) : text;
}

} // namespace

int32_t ValorEntero(const QString& text)
{
    return Valor(text);
}

bool EsNumeroOVacio(const QString& text)
{
    return NumeroOVacio(text);
}

TextoDeTiempo::TextoDeTiempo(int32_t ms)
{
    // Whole seconds toward minus infinity: a running countdown in its last
    // second reads «-0:00:01», never «-0:00:00», and a countdown saved then
    // reads back as one. The magnitude is unsigned so the smallest time has one.
    uint32_t a = ms < 0 ? uint32_t((-int64_t(ms) + 999) / 1000) : uint32_t(ms) / 1000;
    // Written from the right.
    const auto dosCifras = [this](uint32_t v) {
        m_cifras[--m_desde] = char16_t(u'0' + v % 10);
        m_cifras[--m_desde] = char16_t(u'0' + v / 10);
    };
    dosCifras(a % 60);
    m_cifras[--m_desde] = u':';
    dosCifras(a / 60 % 60);
    m_cifras[--m_desde] = u':';
    uint32_t horas = a / 3600;
    do {
        m_cifras[--m_desde] = char16_t(u'0' + horas % 10);
        horas /= 10;
    } while (horas != 0);
    if (ms < 0)
        m_cifras[--m_desde] = u'-';
}

QString TiempoATexto(int32_t ms)
{
    // One allocation: the text is built in place first.
    return TextoDeTiempo(ms).Vista().toString();
}

int32_t TextoATiempo(QStringView text)
{
    const QStringView s = SinSigno(text);
    const int64_t sign = s.size() < text.size() ? -1 : 1;
    const Campos c = Dividir(s);
    // Computed in 64 bits: a hand-edited file may hold minutes or a total that
    // do not fit the narrower fields.
    const int64_t total =
        (int64_t(Valor(c.minutos)) * 60 + Valor(c.segundos)) + int64_t(Valor(c.horas)) * 3600;
    return Saturar32(total * sign * 1000);
}

bool EsTiempoValido(const QString& text)
{
    const Campos c = Dividir(SinSigno(text));
    if (!NumeroOVacio(c.horas) || !NumeroOVacio(c.minutos) || !NumeroOVacio(c.segundos))
        return false;
    const int32_t h = Valor(c.horas), m = Valor(c.minutos), sec = Valor(c.segundos);
    return sec >= 0 && sec <= 59 && m >= 0 && m <= 59 && h >= 0 && h <= 595;
}
