// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// A second, in the milliseconds every time of the program counts.
inline constexpr int32_t kSegundo = 1000;

// The one time text of the program: hours without leading zeros, two-digit
// minutes and seconds, a leading "-" for a countdown, no milliseconds.
QString TiempoATexto(int32_t ms);
// The same text held in place, for a refresh that must not allocate.
class TextoDeTiempo {
public:
    explicit TextoDeTiempo(int32_t ms);
    QStringView Vista() const
    {
        return QStringView(m_cifras + m_desde, qsizetype(kLargo) - m_desde);
    }

private:
    static constexpr int kLargo = 16;
    char16_t m_cifras[kLargo];
    qsizetype m_desde = kLargo;
};
// Reads a time text ("." is taken for ":"); fields that are not numbers count 0.
// The result saturates at the 32-bit range.
int32_t TextoATiempo(QStringView text);
// Whether a typed time is acceptable: fields numeric or empty, seconds and
// minutes 0..59, hours 0..595.
bool EsTiempoValido(const QString& text);
// A field's whole value; 0 for anything that is not a number.
int32_t ValorEntero(const QString& text);
bool EsNumeroOVacio(const QString& text);
