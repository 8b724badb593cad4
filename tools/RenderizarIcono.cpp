// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the application icon as PNG files for the desktop's icon theme:
// FOLDER/NxN/apps/lapsor.png for every size N given. The icon is drawn in code,
// so the theme's bitmaps come from the same drawing as the window's icon.
// Run with QT_QPA_PLATFORM=offscreen: it opens no window.
#include "widgets/commandbar/frmRes.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: %s CARPETA TAMAÑO...\n", argv[0]);
        return 2;
    }
    const QIcon icono = frmRes::AppIcon();
    for (const QString& texto : args.mid(2)) {
        bool ok = false;
        const int lado = texto.toInt(&ok);
        if (!ok || lado <= 0) {
            std::fprintf(stderr, "%s: tamaño no válido: %s\n", argv[0], qPrintable(texto));
            return 2;
        }
        // A theme's NxN folder must hold exactly NxN pixels; a smaller form
        // that the icon hands out for lack of this size would be wrong there.
        const QImage imagen = icono.pixmap(QSize(lado, lado), 1.0).toImage();
        if (imagen.size() != QSize(lado, lado)) {
            std::fprintf(stderr, "%s: el icono no tiene forma de %dx%d (da %dx%d)\n", argv[0], lado,
                         lado, imagen.width(), imagen.height());
            return 1;
        }
        const QString carpeta = args.at(1) + QStringLiteral("/%1x%1/apps").arg(lado);
        const QString archivo = carpeta + QStringLiteral("/lapsor.png");
        if (!QDir().mkpath(carpeta) || !imagen.save(archivo, "PNG")) {
            std::fprintf(stderr, "%s: no se pudo escribir %s\n", argv[0], qPrintable(archivo));
            return 1;
        }
    }
    return 0;
}
