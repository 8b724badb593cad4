// SPDX-License-Identifier: GPL-3.0-or-later
// A window on a document with two timers running, on clocks of its own, for
// the test that kills it. "una": one autosave once it is due after the start,
// then "listo" on stdout and a wait for the kill. "bucle": for ever, the last
// row floated to the top and the time to the next autosave, while a second thread
// writes a byte to stdout every 50 µs so the test can choose the moment of
// the kill anywhere in a save. "salir": the program ends in order without
// closing its window, as at the end of the desktop session; it says first
// whether the journal is there. "ajeno": as "bucle", but before each save
// another program puts its own version in place of the document, and again
// while the question about it is open; «Conservar los míos» each time. Its
// versions are «1 / 0:00:01 Suya N» before the save and «1 / 0:00:02 Suya N»
// under the question, for N = 1, 2, …

#include "core/DiarioMarcha.h"
#include "core/OpcionesArranque.h"
#include "mainwindow/frmMain.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogos.h"
#include "tests/support/FakeWallClock.h"
#include "tests/support/OtroPrograma.h"
#include "tests/support/Periodos.h"
#include "tests/support/Pulsar.h"
#include "tests/support/RecordingSound.h"
#include "tools/MarcasDeProgreso.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    const auto modo = [&](const char* m) { return argc == 4 && std::strcmp(argv[3], m) == 0; };
    if (!modo("una") && !modo("bucle") && !modo("salir") && !modo("ajeno")) {
        std::fprintf(stderr, "usage: %s document wall-clock-ms una|bucle|salir|ajeno\n",
                     argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    FakeClock reloj(1000000);
    FakeWallClock pared(std::atoll(argv[2]));
    RecordingSound sonido;
    FakeDialogos dialogos;
    frmMain w(OpcionesArranque{.Documento = QString::fromLocal8Bit(argv[1])}, &dialogos);
    for (int fila : {0, 2}) {
        w.Grid().ODL.setListIndex(fila);
        Pulsar(w, Accion::IniciarParar);
    }
    const auto pasar = [&] {
        reloj.advance(kGuardadoDebido);
        pared.advance(kGuardadoDebido);
        w.tmrLapsors_Timer();
        w.tmrGuardar_Timer();
        // The window's loop would take the write's end now.
        w.EsperarEscrituras();
    };

    if (modo("salir")) {
        w.EsperarEscrituras();
        std::puts(QFileInfo::exists(RutaDiario(QString::fromLocal8Bit(argv[1]))) ? "con diario"
                                                                                 : "sin diario");
        std::fflush(stdout);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        return app.exec();
    }
    if (modo("una")) {
        pasar();
        std::puts("listo");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }

    const QString ruta = QString::fromLocal8Bit(argv[1]);
    OtroPrograma otro(ruta);
    if (modo("ajeno")) {
        dialogos.AlMostrarMensaje = [&](const FakeDialogos::Mensaje& m) {
            if (!m.ButtonCaptions.contains(QStringLiteral("Conservar los míos")))
                return;
            otro.Reemplazar(true);
            dialogos.Respuestas.prepend(0);
        };
    }

    // The start's journal is on disk before the kill's clock starts.
    w.EsperarEscrituras();
    EmpezarMarcasDeProgreso();
    for (;;) {
        w.Grid().ODL.setListIndex(w.ListCount() - 1);
        w.Comando(QStringLiteral("flotar"), {});
        if (modo("ajeno"))
            otro.Reemplazar(false);
        pasar();
    }
}
