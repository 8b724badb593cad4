// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window costs while it runs: the wake at the instants a shown
// second changes, the same handler called every 100 ms (as the old periodic
// tick did, for comparison), the autosave, and opening and writing a document. A real window is
// built on a document of the given number of timers, its dialogs answered by
// a fake, its sounds recorded, and time moved by hand, so every figure can be
// run again anywhere. The "allocs" counter is the heap allocations per call;
// each benchmark reports the mean, median and spread of 5 repetitions.
#include "bench/AllocationCounter.h"
#include "mainwindow/frmMain.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogos.h"
#include "tests/support/Periodos.h"
#include "tests/support/Pulsar.h"
#include "tests/support/RecordingSound.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr uint32_t kTick = 100;

FakeClock* g_reloj = nullptr;

// Medians of five runs; the ticks are timed in microseconds.
void Repetido(benchmark::internal::Benchmark* b)
{
    b->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

QTemporaryDir& Carpeta()
{
    static QTemporaryDir dir;
    return dir;
}

// A document of one timer whose name has the given number of bytes.
QString DocumentoNombreLargo(int bytesNombre)
{
    const QString ruta = Carpeta().filePath(QStringLiteral("nombre-%1.txt").arg(bytesNombre));
    if (QFile::exists(ruta))
        return ruta;
    QByteArray nombre;
    nombre.reserve(bytesNombre);
    while (nombre.size() < bytesNombre)
        nombre += "Lapsor de nombre largo ";
    nombre.truncate(bytesNombre);
    const QByteArray bytes = "1\r\n0:00:00 " + nombre + "\r\n";
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the benchmark document");
    return ruta;
}

// The documents, written once into a folder that lives as long as the program.
QString Documento(int n)
{
    const QString ruta = Carpeta().filePath(QStringLiteral("lapsors-%1.txt").arg(n));
    if (QFile::exists(ruta))
        return ruta;
    QByteArray bytes = QByteArray::number(n) + "\r\n";
    for (int i = 0; i < n; ++i) {
        // Times of every length the column shows, names of a usual length.
        const int s = (i * 7919) % (200 * 3600);
        bytes += QByteArray::number(s / 3600) + ':' +
                 QByteArray::number(s / 60 % 60).rightJustified(2, '0') + ':' +
                 QByteArray::number(s % 60).rightJustified(2, '0') + " Lapsor número " +
                 QByteArray::number(i + 1) + "\r\n";
    }
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the benchmark document");
    return ruta;
}

enum class Estado {
    Parados,      // every timer stopped: the window waiting
    EnFase,       // every timer running, all started at the same tick
    Desfasados,   // every timer running, started in ten groups 100 ms apart
    UnoCorre,     // only the first timer running
    Minimizada,   // only the first timer running, selected, the window minimised
    NombreLargo,  // one timer with a 10 MB name, running and selected
    FueraDeVista, // every timer running but the first ten, which the list shows
    Separados,    // every timer running, each started 220 ms after the one before
};

constexpr int kFilasALaVista = 10;

constexpr int kNombreLargo = 10 * 1000 * 1000;

// One window at a time: the program has one main window, and the window
// registers itself as the application's.
class Ventana {
public:
    Ventana(int n, Estado estado) : m_n(n), m_estado(estado)
    {
        w = std::make_unique<frmMain>(OpcionesArranque{}, &m_dialogos);
        w->show();
        QCoreApplication::processEvents();
        w->Abrir(estado == Estado::NombreLargo ? DocumentoNombreLargo(kNombreLargo) : Documento(n));
        cOwnerDrawnList& list = w->Grid().ODL;
        const int grupos = estado == Estado::Desfasados ? 10 : estado == Estado::Separados ? n : 1;
        const uint32_t separacion = estado == Estado::Separados ? 220 : kTick;
        const bool uno = estado == Estado::UnoCorre || estado == Estado::Minimizada ||
                         estado == Estado::NombreLargo;
        const int filas = uno ? 1 : estado == Estado::Parados ? 0 : n;
        const int primera = estado == Estado::FueraDeVista ? kFilasALaVista : 0;
        for (int g = 0; g < grupos; ++g) {
            for (int i = primera + g; i < filas; i += grupos) {
                list.setListIndex(i);
                Pulsar(*w, Accion::IniciarParar);
            }
            if (g == 0)
                m_inicio = g_reloj->now();
            g_reloj->advance(separacion);
        }
        list.setListIndex(0);
        if (estado == Estado::Minimizada)
            w->showMinimized();
        w->tmrLapsors_Timer();
        QCoreApplication::processEvents();
    }

    bool Es(int n, Estado estado) const { return n == m_n && estado == m_estado; }
    // The tick counter's reading when the (first) timers were started.
    uint32_t Inicio() const { return m_inicio; }

    std::unique_ptr<frmMain> w;

private:
    RecordingSound m_sonido;
    FakeDialogos m_dialogos;
    int m_n;
    Estado m_estado;
    uint32_t m_inicio = 0;
};

// Closed before the application object goes.
std::unique_ptr<Ventana> g_ventana;

frmMain& VentanaCon(int n, Estado estado)
{
    if (!g_ventana || !g_ventana->Es(n, estado)) {
        g_ventana.reset();
        g_ventana = std::make_unique<Ventana>(n, estado);
    }
    return *g_ventana->w;
}

void Tick(frmMain& w)
{
    g_reloj->advance(kTick);
    w.tmrLapsors_Timer();
}

// The wake as the event loop runs it: at the instant the window planned (a
// window without a plan is woken every 100 ms, as the old tick did, so the
// same cases can be measured on it).
template <typename Ventana> void Despierta(Ventana& w)
{
    if constexpr (requires { w.ProximoDespertar(); }) {
        if (const std::optional<uint32_t> cuando = w.ProximoDespertar()) {
            g_reloj->set(*cuando);
            w.tmrLapsors_Timer();
            return;
        }
    }
    Tick(w);
}

// The next tick takes the timers into a new whole second. All were started at
// the same reading, so they change their texts together.
bool CambiaSegundo()
{
    const uint32_t corrido = g_reloj->now() - g_ventana->Inicio();
    return (corrido + kTick) / 1000 != corrido / 1000;
}

// One call per iteration on a window of n timers in the given state.
template <typename Llamada> frmMain& Medir(benchmark::State& state, Estado estado, Llamada llamada)
{
    frmMain& w = VentanaCon(int(state.range(0)), estado);
    AllocationCounter allocs(state);
    allocs.Start();
    for (auto _ : state)
        llamada(w);
    allocs.Stop();
    return w;
}

// A second of the autosave that finds a save due.
void AutoguardadoVencido(frmMain& w)
{
    g_reloj->advance(kAutoguardadoVence);
    w.tmrGuardar_Timer();
}

// The wake with every timer running in step: every wake writes every row.
void BM_DespertarEnFase(benchmark::State& state)
{
    Medir(state, Estado::EnFase, Despierta<frmMain>);
}
BENCHMARK(BM_DespertarEnFase)->Arg(10)->Arg(1000)->Arg(10000)->Apply(Repetido);

// Timers started in ten groups 100 ms apart: each wake writes a tenth of them.
void BM_DespertarDesfasados(benchmark::State& state)
{
    Medir(state, Estado::Desfasados, Despierta<frmMain>);
}
BENCHMARK(BM_DespertarDesfasados)->Arg(10)->Arg(1000)->Arg(10000)->Apply(Repetido);

// Running rows out of view, in step: the wake's own work, which allocates
// nothing; what a shown row adds is its drawing.
void BM_DespertarFueraDeVista(benchmark::State& state)
{
    Medir(state, Estado::FueraDeVista, Despierta<frmMain>);
}
BENCHMARK(BM_DespertarFueraDeVista)->Arg(1000)->Arg(10000)->Apply(Repetido);

// The wake and the repaint it asks for, as the event loop runs them.
void BM_DespertarConRepintado(benchmark::State& state)
{
    Medir(state, Estado::EnFase, [](frmMain& w) {
        Despierta(w);
        QCoreApplication::processEvents();
    });
}
BENCHMARK(BM_DespertarConRepintado)->Arg(10)->Arg(1000)->Arg(10000)->Apply(Repetido);

// Five timers in view started one after another, 220 ms apart: five wakes a
// second, each drawing one row, with the repaint the event loop then runs.
void BM_DespertarSeparados(benchmark::State& state)
{
    Medir(state, Estado::Separados, [](frmMain& w) {
        Despierta(w);
        QCoreApplication::processEvents();
    });
}
BENCHMARK(BM_DespertarSeparados)->Arg(5)->Apply(Repetido);

// A running, selected timer with a 10 MB name: its wake and repaint must not
// cost the name's length.
void BM_DespertarNombreLargo(benchmark::State& state)
{
    Medir(state, Estado::NombreLargo, [](frmMain& w) {
        Despierta(w);
        QCoreApplication::processEvents();
    });
}
BENCHMARK(BM_DespertarNombreLargo)->Arg(1)->Apply(Repetido);

// Every tick with every timer running: nine of ten keep the texts, one writes
// them all.
void BM_TickCorriendo(benchmark::State& state)
{
    Medir(state, Estado::EnFase, Tick);
}
BENCHMARK(BM_TickCorriendo)->Arg(10)->Arg(1000)->Arg(10000)->Apply(Repetido);

// Only the ticks that change the whole second (or only those that do not);
// the others run untimed in between.
void TickSelectivo(benchmark::State& state, bool cambia)
{
    frmMain& w = VentanaCon(int(state.range(0)), Estado::EnFase);
    AllocationCounter allocs(state);
    for (auto _ : state) {
        while (CambiaSegundo() != cambia)
            Tick(w);
        const long long antes = AllocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        Tick(w);
        const auto t1 = std::chrono::steady_clock::now();
        allocs.Add(AllocationCount() - antes);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    allocs.Report();
}

void BM_TickCorriendoCambiaSegundo(benchmark::State& state)
{
    TickSelectivo(state, true);
}
BENCHMARK(BM_TickCorriendoCambiaSegundo)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Apply(Repetido);

void BM_TickCorriendoMismoSegundo(benchmark::State& state)
{
    TickSelectivo(state, false);
}
BENCHMARK(BM_TickCorriendoMismoSegundo)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Apply(Repetido);

// Timers started at different moments: every tick a tenth of them changes.
void BM_TickDesfasados(benchmark::State& state)
{
    Medir(state, Estado::Desfasados, Tick);
}
BENCHMARK(BM_TickDesfasados)->Arg(10)->Arg(1000)->Arg(10000)->Apply(Repetido);

// The tick and the repaint it asks for, as the event loop runs them.
void BM_TickCorriendoConRepintado(benchmark::State& state)
{
    Medir(state, Estado::EnFase, [](frmMain& w) {
        Tick(w);
        QCoreApplication::processEvents();
    });
}
BENCHMARK(BM_TickCorriendoConRepintado)->Arg(10)->Arg(1000)->Arg(10000)->Apply(Repetido);

// Minimised with the selected timer running, the caption shows its time: it
// changes once a second, like the row.
void BM_TickMinimizada(benchmark::State& state)
{
    Medir(state, Estado::Minimizada, Tick);
}
BENCHMARK(BM_TickMinimizada)->Arg(10)->Apply(Repetido);

// The window waiting: every timer stopped, not minimised. Must not allocate.
void BM_TickParados(benchmark::State& state)
{
    Medir(state, Estado::Parados, Tick);
}
BENCHMARK(BM_TickParados)->Arg(10)->Arg(1000)->Arg(10000)->Apply(Repetido);

// The autosave's second when no save is due (the clock stands still).
void BM_AutoguardadoNoToca(benchmark::State& state)
{
    VentanaCon(int(state.range(0)), Estado::Parados).tmrGuardar_Timer();
    Medir(state, Estado::Parados, [](frmMain& w) { w.tmrGuardar_Timer(); });
}
BENCHMARK(BM_AutoguardadoNoToca)->Arg(10)->Arg(1000)->Arg(10000)->Apply(Repetido);

// A save is due every call but nothing has changed: nothing is written.
void BM_AutoguardadoSinCambios(benchmark::State& state)
{
    if (Medir(state, Estado::Parados, AutoguardadoVencido).Documento().Modificado())
        state.SkipWithError("the document was marked changed");
}
BENCHMARK(BM_AutoguardadoSinCambios)->Arg(10)->Arg(1000)->Arg(10000)->Apply(Repetido);

void BM_Abrir(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString ruta = Documento(n);
    if (Medir(state, Estado::Parados, [&ruta](frmMain& w) { w.Abrir(ruta); }).ListCount() != n)
        state.SkipWithError("the document did not open whole");
}
BENCHMARK(BM_Abrir)->Arg(1000)->Arg(100000)->Arg(1000000)->Apply(Repetido)->Unit(
    benchmark::kMillisecond);

// Opening a document of one timer with a 10 MB name, and drawing it.
void BM_AbrirNombreLargo(benchmark::State& state)
{
    const QString ruta = DocumentoNombreLargo(kNombreLargo);
    Medir(state, Estado::Parados, [&ruta](frmMain& w) {
        w.Abrir(ruta);
        QCoreApplication::processEvents();
    });
}
BENCHMARK(BM_AbrirNombreLargo)->Arg(10)->Apply(Repetido)->Unit(benchmark::kMillisecond);

// Saving the whole document after a change, as any save does.
void BM_GuardarDocumento(benchmark::State& state)
{
    const int n = int(state.range(0));
    // The change is read from the window: it outlives the repetitions.
    const frmMain& w = Medir(state, Estado::Parados, [](frmMain& w) {
        w.setTiempos(0, w.Tiempos(0) == 1000 ? 2000 : 1000);
        w.Guardar();
    });
    if (w.Documento().Modificado() || QFile(w.RutaDocumento()).size() < n * 20)
        state.SkipWithError("the document was not written");
}
BENCHMARK(BM_GuardarDocumento)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Apply(Repetido)
    ->Unit(benchmark::kMillisecond);

// Open and save of one document together, as the figures are compared.
void BM_AbrirYGuardar(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString ruta = Documento(n);
    Medir(state, Estado::Parados, [&ruta](frmMain& w) {
        w.Abrir(ruta);
        w.setTiempos(0, w.Tiempos(0) == 1000 ? 2000 : 1000);
        w.Guardar();
    });
}
BENCHMARK(BM_AbrirYGuardar)->Arg(100000)->Apply(Repetido)->Unit(benchmark::kMillisecond);

// The autosave that writes: a timer runs, so every due second saves the whole
// document into the temporary folder.
void BM_Guardar(benchmark::State& state)
{
    const int n = int(state.range(0));
    const frmMain& w = Medir(state, Estado::UnoCorre, AutoguardadoVencido);
    if (w.Documento().Modificado() || QFile(w.RutaDocumento()).size() < n * 20)
        state.SkipWithError("the document was not written");
}
BENCHMARK(BM_Guardar)->Arg(1000)->Arg(100000)->Apply(Repetido)->Unit(benchmark::kMillisecond);

// Runs the event loop until a sort worked out on another thread is applied,
// each turn through the paso given (a window that sorts at once has none).
template <typename Ventana, typename Paso> void EsperarOrden(Ventana& w, Paso& paso)
{
    if constexpr (requires { w.OrdenEnCurso(); }) {
        while (w.OrdenEnCurso()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            paso([] { QCoreApplication::processEvents(); });
        }
    }
}

// A sort by one column (Columna::Estado running first, Nombre, Tiempo) of n stopped
// timers, from its key to the rows drawn in their new order. Each press sorts
// the other way from the one before, so every iteration moves the rows. The
// counter "paso_ms" is the longest the window's thread was held at once: the
// press, or the step that applies an order worked out on another thread.
void BM_Ordenar(benchmark::State& state)
{
    frmMain& w = VentanaCon(int(state.range(0)), Estado::Parados);
    const Accion accion = state.range(1) == Columna::Estado   ? Accion::OrdenarPorMarcha
                          : state.range(1) == Columna::Nombre ? Accion::OrdenarPorNombre
                                                              : Accion::OrdenarPorTiempo;
    using Reloj = std::chrono::steady_clock;
    double pasoMaximo = 0;
    const auto paso = [&pasoMaximo](auto&& hacer) {
        const auto t0 = Reloj::now();
        hacer();
        pasoMaximo = std::max(pasoMaximo,
                              std::chrono::duration<double, std::milli>(Reloj::now() - t0).count());
    };
    for (auto _ : state) {
        paso([&] { Pulsar(w, accion); });
        EsperarOrden(w, paso);
    }
    state.counters["paso_ms"] = pasoMaximo;
}
BENCHMARK(BM_Ordenar)
    ->ArgsProduct({{10000, 100000, 1000000}, {Columna::Estado, Columna::Nombre, Columna::Tiempo}})
    ->ArgNames({"n", "col"})
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    // Headless, and the same fonts and metrics on every machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    FakeClock reloj(1000000);
    g_reloj = &reloj;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_ventana.reset();
    return 0;
}
