// SPDX-License-Identifier: GPL-3.0-or-later
// The running-state journal at the sizes users reach: a timer whose name is
// 10 MB, running, written in two versions around a save as the window writes
// it, and read back; "journal_bytes" is the size of the journal written.
//
//   bench_diario --pico-memoria [MB]   instead: the peak memory of reading a
//                                      journal of that size (52 MB by
//                                      default) of many running timers, as a
//                                      start after a crash reads it.
#include "core/DiarioMarcha.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qsizetype kNombreLargo = 10 * 1024 * 1024;

// A timer of a 10 MB name running, in the version on disk and the one a save
// is about to write, as the window names its row.
Diario ConNombreLargo()
{
    QString nombre(kNombreLargo, u'a');
    nombre[kNombreLargo / 2] = u'é';
    Diario d;
    d.Documento = QStringLiteral("/home/ana/notas.txt");
    AnotarInstante(d);
    d.Sellos = {QStringLiteral("a").repeated(32), QStringLiteral("b").repeated(32)};
    d.Entradas = {{d.Escrito - 16000,
                   600000,
                   {FilaParaDiario(0, nombre, QStringLiteral("0:10:00")),
                    FilaParaDiario(0, nombre, QStringLiteral("0:10:16"))}}};
    return d;
}

void BM_EscribirDiarioNombreLargo(benchmark::State& state)
{
    QString nombre(kNombreLargo, u'a');
    qsizetype bytes = 0;
    for (auto _ : state) {
        // The rows as the window makes them at each write, from the name:
        // once, the same name in the second version.
        Diario d;
        AnotarInstante(d);
        d.Sellos = {QStringLiteral("a").repeated(32), QStringLiteral("b").repeated(32)};
        const FilaDiario enDisco = FilaParaDiario(0, nombre, QStringLiteral("0:10:00"));
        d.Entradas = {{d.Escrito - 16000,
                       600000,
                       {enDisco, FilaParaDiario(0, QStringLiteral("0:10:16"), enDisco)}}};
        const QByteArray escrito = EscribirDiario(d);
        bytes = escrito.size();
        benchmark::DoNotOptimize(escrito.constData());
    }
    state.counters["journal_bytes"] = double(bytes);
}
BENCHMARK(BM_EscribirDiarioNombreLargo)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same, saved as the window saves it: written beside the old one,
// synced, renamed over it.
void BM_GuardarDiarioNombreLargo(benchmark::State& state)
{
    QString nombre(kNombreLargo, u'a');
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("x.diario"));
    for (auto _ : state) {
        Diario d;
        AnotarInstante(d);
        d.Sellos = {QStringLiteral("a").repeated(32), QStringLiteral("b").repeated(32)};
        const FilaDiario enDisco = FilaParaDiario(0, nombre, QStringLiteral("0:10:00"));
        d.Entradas = {{d.Escrito - 16000,
                       600000,
                       {enDisco, FilaParaDiario(0, QStringLiteral("0:10:16"), enDisco)}}};
        QString error;
        if (!GuardarDiario(ruta, d, &error))
            state.SkipWithError("the journal could not be saved");
    }
    state.counters["journal_bytes"] = double(QFileInfo(ruta).size());
}
BENCHMARK(BM_GuardarDiarioNombreLargo)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LeerDiarioNombreLargo(benchmark::State& state)
{
    const QByteArray escrito = EscribirDiario(ConNombreLargo());
    for (auto _ : state) {
        std::optional<Diario> d = LeerDiario(escrito);
        benchmark::DoNotOptimize(d);
    }
    state.counters["journal_bytes"] = double(escrito.size());
}
BENCHMARK(BM_LeerDiarioNombreLargo)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A journal of about `mb` MB: many running timers, each in two versions.
QByteArray DiarioGrande(int mb)
{
    Diario d;
    d.Documento = QStringLiteral("/home/ana/muchos.txt");
    AnotarInstante(d);
    d.Sellos = {QStringLiteral("a").repeated(32), QStringLiteral("b").repeated(32)};
    const qsizetype objetivo = qsizetype(mb) * 1024 * 1024;
    QByteArray escrito;
    for (int lote = 1;; lote *= 2) {
        while (d.Entradas.size() < lote * 1000) {
            const int i = int(d.Entradas.size());
            const QString nombre = QStringLiteral("Lapsor número %1 de la cocina").arg(i);
            d.Entradas.append({d.Escrito - 16000,
                               i * 1000,
                               {FilaParaDiario(i, nombre, QStringLiteral("1:23:45")),
                                FilaParaDiario(i, nombre, QStringLiteral("1:24:01"))}});
        }
        escrito = EscribirDiario(d);
        if (escrito.size() >= objetivo)
            break;
    }
    // Cut back to the size asked, at a line's end.
    const qsizetype fin = escrito.lastIndexOf('\n', objetivo - 1);
    return escrito.first(fin + 1);
}

// This process's peak resident memory (kB) since it started: the high-water
// mark of its own address space, which an exec starts afresh.
long MaxRssKb()
{
    long kb = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char linea[256];
        while (std::fgets(linea, sizeof linea, f)) {
            if (std::sscanf(linea, "VmHWM: %ld kB", &kb) == 1)
                break;
        }
        std::fclose(f);
    }
    return kb;
}

int LeerParaMedir(const QString& ruta)
{
    const long antes = MaxRssKb();
    // As a start reads it: parsed as it is read.
    std::optional<Diario> d;
    const bool leido = LeerDiarioDeArchivo(ruta, qint64(1) << 40, &d) == LecturaDiario::Leida;
    const qint64 tamano = QFileInfo(ruta).size();
    const long despues = MaxRssKb();
    std::printf("journal %.1f MB, %lld entries, read %s; peak memory of reading: %.0f MB "
                "(%.1f times the journal)\n",
                double(tamano) / (1024 * 1024), d ? (long long)d->Entradas.size() : -1LL,
                leido && d ? "ok" : "FAILED", double(despues - antes) / 1024,
                double(despues - antes) * 1024 / double(tamano));
    return d ? 0 : 1;
}

int PicoMemoria(int mb)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("grande.diario"));
    {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(DiarioGrande(mb)) < 0)
            return 1;
    }
    // Read by a new process of its own, so its peak is the reading's alone.
    std::fflush(stdout);
    const pid_t hijo = fork();
    if (hijo == 0) {
        const QByteArray programa = QCoreApplication::applicationFilePath().toLocal8Bit();
        const QByteArray archivo = ruta.toLocal8Bit();
        execl(programa.constData(), programa.constData(), "--leer-diario", archivo.constData(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int estado = 0;
    waitpid(hijo, &estado, 0);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--leer-diario") == 0)
        return LeerParaMedir(QString::fromLocal8Bit(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "--pico-memoria") == 0)
        return PicoMemoria(argc >= 3 ? std::atoi(argv[2]) : 52);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
