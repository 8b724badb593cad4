// SPDX-License-Identifier: GPL-3.0-or-later
// The set times of a document, at each save and at the opening, for a
// document of 100,000 timers with 0, 10 or 1,000 countdowns whose set time is
// known. A save writes the side file only when what it holds changed: while a
// countdown runs its time text changes at every save ("cambia"), otherwise
// the save only compares ("igual"). The state folder is a temporary one.
#include "core/Tiempos.h"
#include "core/TiemposFijados.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Documento {
    QStringList tiempos, nombres;
    TiemposFijados::LectorFilas Lector(int32_t primerSlot) const
    {
        return [this, primerSlot](int32_t i) {
            return TiemposFijados::Fila{primerSlot + i, tiempos[i], nombres[i]};
        };
    }
};

Documento Hacer(int n)
{
    Documento d;
    for (int i = 0; i < n; ++i) {
        d.tiempos << TiempoATexto((i % 2 ? -1 : 1) * i * 1000);
        d.nombres << QStringLiteral("Lapsor número %1 de la cocina").arg(i);
    }
    return d;
}

QTemporaryDir& Estado()
{
    static QTemporaryDir dir;
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path()));
    return dir;
}

void BM_GuardarTiemposFijados(benchmark::State& state)
{
    const QString ruta = Estado().filePath(QStringLiteral("doc.txt"));
    const int n = int(state.range(0)), fijados = int(state.range(1));
    const bool cambia = state.range(2) != 0;
    Documento d = Hacer(n);
    TiemposFijados t;
    for (int k = 0; k < fijados; ++k)
        t.AlIniciar(1 + k * (n / fijados), -600000);
    QString error;
    int paso = 0;
    for (auto _ : state) {
        if (cambia && fijados > 0)
            d.tiempos[0] = TiempoATexto(-1000 * (++paso % 500));
        benchmark::DoNotOptimize(t.Guardar(ruta, n, d.Lector(1), &error));
    }
}
BENCHMARK(BM_GuardarTiemposFijados)
    ->ArgNames({"filas", "fijados", "cambia"})
    ->Args({100000, 0, 0})
    ->Args({100000, 10, 0})
    ->Args({100000, 10, 1})
    ->Args({100000, 1000, 0})
    ->Args({100000, 1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The opening: the side file read and matched to the rows, found in place or,
// with the rows moved by hand, by name and time.
void BM_CargarTiemposFijados(benchmark::State& state)
{
    const QString ruta = Estado().filePath(QStringLiteral("doc.txt"));
    const int n = int(state.range(0)), fijados = int(state.range(1));
    const bool movidas = state.range(2) != 0;
    Documento d = Hacer(n);
    {
        TiemposFijados t;
        for (int k = 0; k < fijados; ++k)
            t.AlIniciar(1 + k * (n / fijados), -600000);
        QString error;
        t.Guardar(ruta, n, d.Lector(1), &error);
    }
    if (movidas) {
        d.tiempos.move(0, n - 1);
        d.nombres.move(0, n - 1);
    }
    for (auto _ : state) {
        TiemposFijados t;
        t.Cargar(ruta, n, d.Lector(1));
        benchmark::DoNotOptimize(t.Fijado(1));
    }
}
BENCHMARK(BM_CargarTiemposFijados)
    ->ArgNames({"filas", "fijados", "movidas"})
    ->Args({100000, 1000, 0})
    ->Args({100000, 1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
