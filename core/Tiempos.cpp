#include "Tiempos.h"

#include "Saturate.h"

#include <cstdlib>
#include <optional>

namespace {

struct Campos {
    QString horas;
    QString minutos;
    QString segundos;
    bool tieneHoras = false;
    bool tieneMinutos = false;
};

// Splits at the first and the second ":"; further colons stay in the seconds.
Campos Dividir(const QString& text)
{
    Campos c;
    const qsizetype first = text.indexOf(u':');
    if (first < 0) {
        c.segundos = text;
        return c;
    }
    const qsizetype second = text.indexOf(u':', first + 1);
    if (second < 0) {
        c.minutos = text.left(first);
        c.segundos = text.mid(first + 1);
        c.tieneMinutos = true;
        return c;
    }
    c.horas = text.left(first);
    c.minutos = text.mid(first + 1, second - first - 1);
    c.segundos = text.mid(second + 1);
    c.tieneHoras = c.tieneMinutos = true;
    return c;
}

// A number is an optional sign and digits, with blanks allowed around it.
std::optional<int64_t> Numero(const QString& text)
{
    qsizetype i = 0, end = text.size();
    while (i < end && text.at(i) == u' ')
        ++i;
    while (end > i && text.at(end - 1) == u' ')
        --end;
    bool negative = false;
    if (i < end && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    if (i >= end)
        return std::nullopt;
    int64_t value = 0;
    for (; i < end; ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        if (value < (int64_t(1) << 40))
            value = value * 10 + (ch - u'0');
    }
    return negative ? -value : value;
}

QString DosCifras(int64_t v)
{
    return v < 10 ? u'0' + QString::number(v) : QString::number(v);
}

} // namespace

int32_t ValorEntero(const QString& text)
{
    return Saturate32(Numero(text).value_or(0));
}

bool EsNumeroOVacio(const QString& text)
{
    return text.isEmpty() || Numero(text).has_value();
}

QString TiempoATexto(int32_t ms)
{
    const int64_t a = std::llabs(int64_t(ms));
    QString text = QString::number(a / 3600000) + u':' + DosCifras((a / 60000) % 60) + u':' +
                   DosCifras((a / 1000) % 60);
    if (ms < 0)
        text.prepend(u'-');
    return text;
}

int32_t TextoATiempo(const QString& text)
{
    QString s = text;
    s.replace(u'.', u':');
    int64_t sign = 1;
    if (s.startsWith(u'-')) {
        s.remove(0, 1);
        sign = -1;
    }
    const Campos c = Dividir(s);
    const int64_t total = (int64_t(ValorEntero(c.minutos)) * 60 + ValorEntero(c.segundos)) +
                          int64_t(ValorEntero(c.horas)) * 3600;
    return Saturate32(total * sign * 1000);
}

bool EsTiempoValido(const QString& text)
{
    QString s = text;
    s.replace(u'.', u':');
    if (s.startsWith(u'-'))
        s.remove(0, 1);
    const Campos c = Dividir(s);
    if (c.tieneHoras && !EsNumeroOVacio(c.horas))
        return false;
    if (c.tieneMinutos && !EsNumeroOVacio(c.minutos))
        return false;
    if (!EsNumeroOVacio(c.segundos))
        return false;
    const int32_t h = ValorEntero(c.horas), m = ValorEntero(c.minutos),
                  sec = ValorEntero(c.segundos);
    return sec >= 0 && sec <= 59 && m >= 0 && m <= 59 && h >= 0 && h <= 595;
}
