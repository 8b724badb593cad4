// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

// Heap allocations of the whole program since it started, counted by the
// replaced allocation functions of AllocationCounter.cpp (linked into every
// benchmark that reports "allocs"). Under a sanitizer nothing is replaced and
// the count stays 0.
long long AllocationCount();
bool AllocationsCounted();

// Counts the allocations made between Start and Stop (or added by hand with
// Add) and reports them as the counter "allocs", per iteration.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : m_state(state) {}
    void Start() { m_start = AllocationCount(); }
    void Stop()
    {
        m_total += AllocationCount() - m_start;
        Report();
    }
    // For benchmarks that time only part of each iteration.
    void Add(long long n) { m_total += n; }
    void Report()
    {
        if (AllocationsCounted())
            m_state.counters["allocs"] =
                benchmark::Counter(double(m_total), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_state;
    long long m_start = 0;
    long long m_total = 0;
};
