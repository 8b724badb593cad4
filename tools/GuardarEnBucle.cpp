// SPDX-License-Identifier: GPL-3.0-or-later
// Saves two given contents over one document in turn, for ever, while a second
// thread writes a byte to stdout every 50 µs. The test that starts it counts
// those bytes to choose the moment it kills it, so the kill lands anywhere in
// a save: while writing, syncing, linking or renaming. With a fourth argument,
// «respaldos», it writes them as backups beside the document instead, each
// under the next free name.

#include "core/ArchivoDocumento.h"
#include "core/DocumentoTexto.h"
#include "tools/MarcasDeProgreso.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4 && !(argc == 5 && qstrcmp(argv[4], "respaldos") == 0)) {
        std::fprintf(stderr, "usage: %s document content-a content-b [respaldos]\n", argv[0]);
        return 2;
    }
    // Read, not built here: the test starts this program a thousand times.
    QByteArray contenidos[2];
    for (int i = 0; i < 2; ++i) {
        QFile f(QString::fromLocal8Bit(argv[2 + i]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: %s\n", argv[2 + i], qPrintable(f.errorString()));
            return 2;
        }
        contenidos[i] = f.readAll();
    }
    const QString ruta = QString::fromLocal8Bit(argv[1]);
    const bool respaldos = argc == 5;

    EmpezarMarcasDeProgreso();

    for (unsigned i = 1;; ++i) {
        QString error;
        const bool ok = respaldos
                            ? !GuardarComoNuevo([&](int n) { return NombreRespaldo(ruta, n); },
                                                contenidos[i % 2], &error)
                                   .isEmpty()
                            : GuardarAtomico(ruta, contenidos[i % 2], &error);
        if (!ok) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
            return 1;
        }
    }
}
