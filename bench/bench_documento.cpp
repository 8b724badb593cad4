// SPDX-License-Identifier: GPL-3.0-or-later
// The document's reader and writer at the sizes users reach: 100,000 and
// 1,000,000 timers, and a single name of 10 MB. "allocs" is the number of heap
// allocations per call; "bytes_per_second" the document's size over the time.
// Each benchmark reports the mean, median and spread of 5 repetitions.
#include "bench/AllocationCounter.h"
#include "core/DocumentoTexto.h"
#include "core/Tiempos.h"

#include <benchmark/benchmark.h>

namespace {

QList<LineaLapsor> Lineas(int n)
{
    QList<LineaLapsor> lineas;
    lineas.reserve(n);
    for (int i = 0; i < n; ++i)
        lineas.append({TiempoATexto((i % 2 ? -1 : 1) * i * 1000),
                       QStringLiteral("Lapsor número %1 de la cocina").arg(i)});
    return lineas;
}

// A document as a Windows editor leaves it: one line in ten in Windows-1252.
QByteArray Mezclado(int n)
{
    QByteArray bytes = QByteArray::number(n) + "\r\n";
    const QList<LineaLapsor> lineas = Lineas(n);
    for (int i = 0; i < n; ++i) {
        const QString linea = lineas.at(i).Tiempo + u' ' + lineas.at(i).Nombre;
        bytes += (i % 10 == 0 ? linea.toLatin1() : linea.toUtf8()) + "\r\n";
    }
    return bytes;
}

void Leer(benchmark::State& state, const QByteArray& bytes)
{
    AllocationCounter allocs(state);
    allocs.Start();
    for (auto _ : state) {
        DocumentoLeido doc = LeerDocumento(bytes);
        benchmark::DoNotOptimize(doc);
    }
    allocs.Stop();
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_LeerDocumento(benchmark::State& state)
{
    Leer(state, EscribirDocumento(Lineas(int(state.range(0)))));
}
BENCHMARK(BM_LeerDocumento)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// As a window reads it: each line handed over as views, no text per line.
void BM_LeerDocumentoVistas(benchmark::State& state)
{
    const QByteArray bytes = EscribirDocumento(Lineas(int(state.range(0))));
    AllocationCounter allocs(state);
    allocs.Start();
    for (auto _ : state) {
        qsizetype total = 0, lineas = 0;
        const int erronea = LeerDocumento(bytes, &lineas, [&total](QStringView t, QStringView n) {
            total += t.size() + n.size();
        });
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(erronea);
    }
    allocs.Stop();
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_LeerDocumentoVistas)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LeerDocumentoMezclado(benchmark::State& state)
{
    Leer(state, Mezclado(int(state.range(0))));
}
BENCHMARK(BM_LeerDocumentoMezclado)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_EscribirDocumento(benchmark::State& state)
{
    const QList<LineaLapsor> lineas = Lineas(int(state.range(0)));
    AllocationCounter allocs(state);
    qint64 tamano = 0;
    allocs.Start();
    for (auto _ : state) {
        QByteArray bytes = EscribirDocumento(lineas);
        tamano = bytes.size();
        benchmark::DoNotOptimize(bytes);
    }
    allocs.Stop();
    state.SetBytesProcessed(int64_t(state.iterations()) * tamano);
}
BENCHMARK(BM_EscribirDocumento)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One name of 10 MB: read and written in time proportional to its length.
void BM_NombreLargo(benchmark::State& state)
{
    const QList<LineaLapsor> una{{QStringLiteral("0:00:01"), QString(10 << 20, u'x')}};
    const QByteArray bytes = EscribirDocumento(una);
    AllocationCounter allocs(state);
    allocs.Start();
    for (auto _ : state) {
        DocumentoLeido doc = LeerDocumento(bytes);
        QByteArray otra = EscribirDocumento(doc.Lineas);
        benchmark::DoNotOptimize(otra);
    }
    allocs.Stop();
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size() * 2);
}
BENCHMARK(BM_NombreLargo)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
