// SPDX-License-Identifier: GPL-3.0-or-later
#include "cLapsor.h"

#include "Saturate.h"
#include "TickCount.h"

#include <cstdlib>

// Keeps a time as an accumulated offset plus, while counting, the ticks since the run began. Start
// notes the tick, Pause folds the run into the offset, and Time adds the two without changing
// either. A run is measured modulo 2^32 ms, about 49.7 days.
void cLapsor::Clear()
{
    m_accumulated = 0;
    m_counting = false;
}

uint32_t cLapsor::Elapsed() const
{
    // The unsigned difference is right across the counter's sign change and wrap.
    return uint32_t(GetTickCount() - m_startTick);
}

int32_t cLapsor::Lap() const
{
    if (!m_counting)
        return 0;
    return Saturate32(int64_t(Elapsed()));
}

void cLapsor::Pause()
{
    if (!m_counting)
        return;
    // A countdown at -10000 paused after 4000 ms keeps -6000.
    m_accumulated = Saturate32(int64_t(m_accumulated) + int64_t(Elapsed()));
    m_counting = false;
}

void cLapsor::Start()
{
    // A second Start must leave m_startTick alone, or the ticks of the current run would be lost.
    if (m_counting)
        return;
    m_startTick = GetTickCount();
    m_counting = true;
}

int32_t cLapsor::Time() const
{
    return m_counting ? TimeAt(GetTickCount()) : m_accumulated;
}

int32_t cLapsor::TimeAt(uint32_t now) const
{
    if (!m_counting)
        return m_accumulated;
    return Saturate32(int64_t(m_accumulated) + int64_t(uint32_t(now - m_startTick)));
}

void cLapsor::setTime(int32_t value)
{
    if (!m_counting) {
        m_accumulated = value;
        return;
    }
    const uint32_t now = GetTickCount();
    // The offset is set back by the run so far: 60000 set after 5000 ms stores 55000, and Time
    // adds the 5000 again.
    const int64_t accumulated = int64_t(value) - int64_t(uint32_t(now - m_startTick));
    if (accumulated == Saturate32(accumulated)) {
        m_accumulated = int32_t(accumulated);
    } else {
        // The run has gone on too long for the value to be kept as an offset from
        // its start: begin the run anew, so that the time still reads the value.
        m_startTick = now;
        m_accumulated = value;
    }
}

QString cLapsor::TimeStr() const
{
    return FormatTime(Time());
}

QString cLapsor::FormatTime(int32_t ms)
{
    // Widened first, because the magnitude of the smallest int32_t does not fit in 32 bits.
    const int64_t t = std::llabs(int64_t(ms));
    const int64_t days = t / 86400000;
    const int64_t hours = (t / 3600000) % 24;
    const int64_t minutes = (t / 60000) % 60;
    const int64_t seconds = (t / 1000) % 60;
    const int64_t millis = t % 1000;
    const auto two = [](int64_t v) { return QString::number(v).rightJustified(2, u'0'); };
    const QString ms3 = QString::number(millis).rightJustified(3, u'0');
    QString text;
    // A whole day keeps the long form even with zero hours and minutes: 86405000 reads "1d
    // 0:00:05.000", while 65007 reads "1:05.007".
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
