// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own window, started as the program starts it, on a dark
// desktop palette when asked, for looking at it and for the README's pictures:
//   ventana_demo [--oscuro] [opciones] [documento]
#include "core/Globales.h"
#include "core/mCmdLine.h"
#include "mainwindow/Aplicacion.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace {

// A dark desktop as the common themes make it: light text on dark faces, a
// blue selection with white text.
QPalette PaletaOscura()
{
    QPalette p;
    const QColor cara(0x35, 0x35, 0x38);
    const QColor base(0x24, 0x24, 0x26);
    const QColor texto(0xE6, 0xE6, 0xE6);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, cara);
        p.setColor(group, QPalette::WindowText, texto);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, QColor(0x2C, 0x2C, 0x2F));
        p.setColor(group, QPalette::Text, texto);
        p.setColor(group, QPalette::Button, cara);
        p.setColor(group, QPalette::ButtonText, texto);
        p.setColor(group, QPalette::Highlight, QColor(0x2F, 0x6D, 0xD0));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::Light, QColor(0x4A, 0x4A, 0x4E));
        p.setColor(group, QPalette::Midlight, QColor(0x2E, 0x2E, 0x31));
        p.setColor(group, QPalette::Dark, QColor(0x1A, 0x1A, 0x1C));
        p.setColor(group, QPalette::Mid, QColor(0x28, 0x28, 0x2A));
        p.setColor(group, QPalette::Shadow, Qt::black);
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, texto);
    }
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lapsor"));
    QStringList argumentos = QApplication::arguments().mid(1);
    if (argumentos.removeAll(QStringLiteral("--oscuro")) > 0) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(PaletaOscura());
    }
    Aplicacion aplicacion;
    Main(aplicacion, UnirArgumentos(argumentos));
    return QApplication::exec();
}
