// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cLapsor.h"

#include "core/Saturacion.h"
#include "platform/TickCount.h"

#include <cstdlib>

// Keeps a timer without ticking it: a running time is worked out at each read as the stored
// milliseconds plus the ticks since the run began. Pause folds that run into the store, and
// setTime shifts the store so that the sum reads the wanted value. Sums are made in 64 bits and
// then clamped to 32.
void cLapsor::Clear()
{
    m_acumulado = 0;
    m_contando = false;
}

uint32_t cLapsor::Transcurrido() const
{
    // The unsigned difference is right across the counter's sign change and wrap.
    return uint32_t(GetTickCount() - m_tickInicio);
}

int32_t cLapsor::Lap() const
{
    if (!m_contando)
        return 0;
    return Saturar32(int64_t(Transcurrido()));
}

void cLapsor::Pause()
{
    if (!m_contando)
        return;
    m_acumulado = Saturar32(int64_t(m_acumulado) + int64_t(Transcurrido()));
    m_contando = false;
}

void cLapsor::Start()
{
    // A second Start must not move the run's beginning, or the time counted so far in this run
    // would be lost.
    if (m_contando)
        return;
    m_tickInicio = GetTickCount();
    m_contando = true;
}

int32_t cLapsor::Time() const
{
    return m_contando ? TiempoEnTick(GetTickCount()) : m_acumulado;
}

// The reading must not predate the run's start: one tick earlier, the unsigned difference is
// 4294967295 and the result clamps to the maximum.
int32_t cLapsor::TiempoEnTick(uint32_t now) const
{
    if (!m_contando)
        return m_acumulado;
    return Saturar32(int64_t(m_acumulado) + int64_t(uint32_t(now - m_tickInicio)));
}

void cLapsor::setTime(int32_t value)
{
    if (!m_contando) {
        m_acumulado = value;
        return;
    }
    const uint32_t now = GetTickCount();
    // Set to -60000 with 2000 ms already run, the store becomes -62000, so the time reads -60000
    // now and the run's start stays put.
    const int64_t accumulated = int64_t(value) - int64_t(uint32_t(now - m_tickInicio));
    if (accumulated == Saturar32(accumulated)) {
        m_acumulado = int32_t(accumulated);
    } else {
        // The run has gone on too long for the value to be kept as an offset from
        // its start: begin the run anew, so that the time still reads the value.
        m_tickInicio = now;
        m_acumulado = value;
    }
}

QString cLapsor::TimeStr() const
{
    return FormatearTiempo(Time());
}

QString cLapsor::FormatearTiempo(int32_t ms)
{
    // Widened first, since the lowest 32-bit value has no positive counterpart in 32 bits.
    // 93784005 ms gives "1d 2:03:04.005".
    const int64_t t = std::llabs(int64_t(ms));
    const int64_t days = t / 86400000;
    const int64_t hours = (t / 3600000) % 24;
    const int64_t minutes = (t / 60000) % 60;
    const int64_t seconds = (t / 1000) % 60;
    const int64_t millis = t % 1000;
    const auto two = [](int64_t v) { return QString::number(v).rightJustified(2, u'0'); };
    const QString ms3 = QString::number(millis).rightJustified(3, u'0');
    QString text;
    if (days == 0 && hours == 0 && minutes == 0)
        text = QString::number(seconds) + u'.' + ms3;
    else if (days == 0 && hours == 0)
        text = QString::number(minutes) + u':' + two(seconds) + u'.' + ms3;
    else
        text = QString::number(hours) + u':' + two(minutes) + u':' + two(seconds) + u'.' + ms3;
    if (days >= 1)
        text = QString::number(days) + QStringLiteral("d ") + text;
    if (ms < 0)
        text.prepend(u'-');
    return text;
}
