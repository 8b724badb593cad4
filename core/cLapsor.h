// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

// The stopwatch behind one timer: milliseconds accumulated before the current
// run plus the time since the run began, read from the 32-bit tick counter.
// A negative time is a countdown. Times saturate at the 32-bit range instead
// of wrapping, so a very long run never turns into a countdown.
class cLapsor {
public:
    void Clear();
    bool IsCounting() const { return m_contando; }
    int32_t Lap() const;
    void Pause();
    void Reset() { Clear(); }
    void Start();
    int32_t Time() const;
    // The time at a counter reading the caller already holds, so a pass over
    // many timers reads the counter once.
    int32_t TiempoEnTick(uint32_t now) const;
    void setTime(int32_t value);
    QString TimeStr() const;

    // The text of TimeStr for any time.
    static QString FormatearTiempo(int32_t ms);

private:
    uint32_t Transcurrido() const;

    int32_t m_acumulado = 0;
    uint32_t m_tickInicio = 0;
    bool m_contando = false;
};
