// SPDX-License-Identifier: GPL-3.0-or-later
// The time text and the timer read, as the wake uses them: every running row
// in view is read and written as text at each wake. The "allocs" counter is
// the number of heap allocations per call. Each benchmark reports the mean,
// median and spread of 5 repetitions.
#include "bench/AllocationCounter.h"
#include "core/Tiempos.h"
#include "core/cLapsor.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <vector>

namespace {

void BM_TiempoATexto(benchmark::State& state)
{
    int32_t ms = -359999000;
    AllocationCounter allocs(state);
    allocs.Start();
    for (auto _ : state) {
        QString text = TiempoATexto(ms);
        benchmark::DoNotOptimize(text);
        ms += 1000;
    }
    allocs.Stop();
}
BENCHMARK(BM_TiempoATexto)->Repetitions(5)->ReportAggregatesOnly(true);

// Reads a few typical texts in turn, so no single text's branch is all that is timed.
template <typename Read>
void OverTexts(benchmark::State& state, std::initializer_list<QString> list, Read read)
{
    const std::vector<QString> texts(list);
    std::size_t i = 0;
    AllocationCounter allocs(state);
    allocs.Start();
    for (auto _ : state)
        benchmark::DoNotOptimize(read(texts[i++ % texts.size()]));
    allocs.Stop();
}

void BM_TextoATiempo(benchmark::State& state)
{
    OverTexts(state,
              {QStringLiteral("595:59:59"), QStringLiteral("-0:05:00"), QStringLiteral("1.30"),
               QStringLiteral("12:34:56")},
              TextoATiempo);
}
BENCHMARK(BM_TextoATiempo)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EsTiempoValido(benchmark::State& state)
{
    OverTexts(state,
              {QStringLiteral("595:59:59"), QStringLiteral("-10:00"), QStringLiteral("1:60"),
               QStringLiteral("1:2:3:4")},
              EsTiempoValido);
}
BENCHMARK(BM_EsTiempoValido)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_cLapsorTimeRunning(benchmark::State& state)
{
    cLapsor timer;
    timer.setTime(-300000);
    timer.Start();
    AllocationCounter allocs(state);
    allocs.Start();
    for (auto _ : state) {
        benchmark::DoNotOptimize(timer.Time());
    }
    allocs.Stop();
}
BENCHMARK(BM_cLapsorTimeRunning)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
