// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's drawing costs on the timer list as the main window sets it up:
// a whole repaint of 30 visible rows, a selection change and the rewrite of
// one time cell (what the wake does for each running timer in view). The
// "allocs" counter is the number of heap allocations per iteration.

#include "bench/AllocationCounter.h"
#include "core/CeldaFila.h"
#include "core/Tiempos.h"
#include "tests/support/ListGrid.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

QImage Triangle()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(12, 8), QPointF(5, 13)}));
    return image;
}

// Thirty rows in view, every third one running and so showing its image.
struct Fixture {
    Fixture() : g(QFont(QStringLiteral("Liberation Sans"), 8))
    {
        const QImage triangle = Triangle();
        g.grid.setGetImage([triangle](int32_t, int32_t, const QString& item) {
            return item == QStringLiteral("2") ? triangle : QImage();
        });
        g.window->resize(321, 49 + 16 + 30 * 16 + 20);
        g.window->show();
        g.frame->resize(303, 16 + 30 * int(g.grid.ODL.ItemHeight()));
        for (int i = 0; i < 40; ++i)
            g.grid.AddRow((i % 3 == 0 ? QStringLiteral("2") : QString()) +
                              QStringLiteral("\tLapsor %1\t%1:23:45").arg(i),
                          -1, i + 1);
    }
    ListGrid g;
};

Fixture& Grid()
{
    static Fixture fixture;
    return fixture;
}

void BM_FullPaint(benchmark::State& state)
{
    Fixture& f = Grid();
    if (f.g.grid.ODL.GetVisibleItems() != 30)
        state.SkipWithError("the grid does not show 30 rows");
    for (auto _ : state)
        f.g.grid.PaintList();
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMicrosecond);

void BM_SelectionChange(benchmark::State& state)
{
    Fixture& f = Grid();
    int32_t next = 3;
    for (auto _ : state) {
        f.g.grid.ODL.setListIndex(next);
        next = next == 3 ? 17 : 3;
    }
}
BENCHMARK(BM_SelectionChange)->Unit(benchmark::kMicrosecond);

void BM_CellWrite(benchmark::State& state)
{
    Fixture& f = Grid();
    const QString times[2] = {QStringLiteral("1:00:00"), QStringLiteral("1:00:01")};
    int k = 0;
    for (auto _ : state) {
        f.g.grid.setCell(3, 9, times[k]);
        k ^= 1;
    }
}
BENCHMARK(BM_CellWrite)->Unit(benchmark::kMicrosecond);

// What a wake does for one running timer in view: its time cell gets a time
// never shown before (a new second each iteration), so nothing measured or
// laid out for an earlier text can be reused.
void BM_RunningTimeWrite(benchmark::State& state)
{
    Fixture& f = Grid();
    int32_t ms = 3 * 3600 * 1000;
    AllocationCounter allocs(state);
    allocs.Start();
    for (auto _ : state) {
        f.g.grid.UpdateCell(Columna::Tiempo, 9, TextoDeTiempo(ms).Vista());
        ms += 1000;
    }
    allocs.Stop();
}
BENCHMARK(BM_RunningTimeWrite)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
