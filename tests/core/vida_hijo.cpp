// SPDX-License-Identifier: GPL-3.0-or-later
// A document's life without a window, for the test that kills it: two timers
// of three run; before each save another program puts its own version in
// place of the document («1 / 0:00:01 Suya N»), and again while the question
// about it is open («1 / 0:00:02 Suya N»); «Conservar los míos» each time,
// 16 s of its clocks a round. A second thread writes a byte to stdout every
// 50 µs, so the test can choose the moment of the kill anywhere.

#include "tests/support/FakeClock.h"
#include "tests/support/FakeWallClock.h"
#include "tests/support/OtroPrograma.h"
#include "tests/support/Periodos.h"
#include "tests/support/VidaFalsa.h"
#include "tools/MarcasDeProgreso.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

using namespace vida_falsa;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s document wall-clock-ms\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    FakeClock reloj(1000000);
    FakeWallClock pared(std::atoll(argv[2]));
    const QString ruta = QString::fromLocal8Bit(argv[1]);
    Sesion s;
    s.vida.Abrir(ruta);
    s.Iniciar(0);
    s.Iniciar(2);

    OtroPrograma otro(ruta);
    std::function<void(const QString&)> bajo = [&](const QString& pregunta) {
        if (pregunta == u"cambio")
            otro.Reemplazar(true);
        s.usuario.AlPreguntar = bajo; // every question, not the first only
    };
    s.usuario.AlPreguntar = bajo;

    EmpezarMarcasDeProgreso();
    for (;;) {
        otro.Reemplazar(false);
        reloj.advance(kGuardadoDebido);
        pared.advance(kGuardadoDebido);
        s.vida.TemporizadorGuardar();
    }
}
