// SPDX-License-Identifier: GPL-3.0-or-later
// How late the interface thread's wakes come while the document's saves and
// its journal meet a busy disk: a document of 12 timers, 5 running, its
// journal rewritten at a start or stop every 2.5 s and a change saved about
// every 3 s (plus the running timers' autosave). Measured on the thread that
// saves, as the window's would be:
//   - the shown second: a precise timer due at every whole second since the
//     start, and how late each fires;
//   - a countdown's zero that falls in a save: armed for 1 ms after the save
//     takes its bytes, and how late it fires.
// Run by bench/disco_ocupado.sh, which keeps the disk busy beside it:
//   disco_ocupado FOLDER [SECONDS]
// The document and the state folder (journal) go in FOLDER, which should be
// on the disk being loaded. Prints the medians, 99th percentiles and worst.
#include "core/Carpetas.h"
#include "tests/support/VidaFalsa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace vida_falsa;
using Reloj = std::chrono::steady_clock;

namespace {

double Percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1) + 0.5)];
}

void Imprimir(const char* que, const std::vector<double>& ms)
{
    std::printf("%-28s n=%4zu  median %8.2f ms  p99 %8.2f ms  worst %8.2f ms\n", que, ms.size(),
                Percentil(ms, 0.5), Percentil(ms, 0.99),
                ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
}

double MsDesde(Reloj::time_point debido)
{
    return std::chrono::duration<double, std::milli>(Reloj::now() - debido).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [SECONDS]\n", argv[0]);
        return 2;
    }
    const QString carpeta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int segundos = argc > 2 ? std::atoi(argv[2]) : 60;
    qputenv("XDG_STATE_HOME", QFile::encodeName(carpeta + u"/estado"_s));
    const QString ruta = carpeta + u"/documento.txt"_s;
    {
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write("12\r\n");
        for (int i = 0; i < 12; ++i)
            f.write(QStringLiteral("0:%1:00 Lapsor %2\r\n").arg(i, 2, 10, QChar(u'0')).arg(i + 1).toUtf8());
    }

    auto s = std::make_unique<Sesion>();
    s->vida.Abrir(ruta);
    for (int f = 0; f < 5; ++f)
        s->Iniciar(f);

    std::vector<double> segundosTarde;
    std::vector<double> cerosTarde;
    const Reloj::time_point inicio = Reloj::now();

    // The shown second.
    int n = 0;
    QTimer segundo;
    segundo.setTimerType(Qt::PreciseTimer);
    segundo.setSingleShot(true);
    const auto armarSegundo = [&] {
        const auto debido = inicio + std::chrono::seconds(++n);
        segundo.start(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::max(Reloj::duration::zero(), debido - Reloj::now())));
    };
    QObject::connect(&segundo, &QTimer::timeout, [&] {
        segundosTarde.push_back(MsDesde(inicio + std::chrono::seconds(n)));
        if (n < segundos)
            armarSegundo();
        else
            QCoreApplication::quit();
    });
    armarSegundo();

    // A countdown's zero 1 ms after each save takes its bytes.
    std::function<void()> alGuardar = [&] {
        const auto debido = Reloj::now() + std::chrono::milliseconds(1);
        QTimer::singleShot(std::chrono::milliseconds(1), Qt::PreciseTimer, &app,
                           [&cerosTarde, debido] { cerosTarde.push_back(MsDesde(debido)); });
        s->filas.AlTomarTexto = alGuardar;
    };
    s->filas.AlTomarTexto = alGuardar;

    // A start or stop (the journal) and a change (a save) now and then.
    QTimer marcha;
    QObject::connect(&marcha, &QTimer::timeout, [&] {
        const int32_t f = 6;
        s->filas.filas[f].Marcha = !s->filas.filas[f].Marcha;
        if (s->filas.filas[f].Marcha)
            s->estado.Iniciar(f);
        else
            s->estado.Parar(f);
        s->vida.MarchaCambiada();
        s->vida.ProgramarGuardado();
    });
    marcha.start(2500);
    QTimer cambio;
    int32_t t = 0;
    QObject::connect(&cambio, &QTimer::timeout, [&] { s->estado.PonerTiempo(11, t += 1000); });
    cambio.start(3000);

    app.exec();
    s->vida.Cerrar();
    Imprimir("shown second late", segundosTarde);
    Imprimir("zero in a save late", cerosTarde);
    s.reset();
    QDir(carpeta + u"/estado"_s).removeRecursively();
    QFile::remove(ruta);
    return 0;
}
