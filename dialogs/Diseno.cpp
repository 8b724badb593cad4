// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Diseno.h"

#include <QCoreApplication>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace {

// Holds the shared windows that must be deleted as the application object goes down, and paints
// plain coloured rectangles. DestruirAlSalir adds a window to the list, and a post routine later
// deletes those still alive. Windows already deleted elsewhere read as null there.
QList<QPointer<QWidget>>& compartidas()
{
    static QList<QPointer<QWidget>> ventanas;
    return ventanas;
}

// Runs while the application object still exists, so the windows can go with
// their native resources.
void DestruirCompartidas()
{
    const QList<QPointer<QWidget>> ventanas = std::exchange(compartidas(), {});
    for (const QPointer<QWidget>& ventana : ventanas)
        delete ventana.data();
}

} // namespace

void DestruirAlSalir(QWidget* ventana)
{
    // The static initialiser runs once, so many windows still register a single post routine.
    static const bool registrada = [] {
        qAddPostRoutine(DestruirCompartidas);
        return true;
    }();
    Q_UNUSED(registrada);
    // Drops the entries of windows already deleted, so the list does not grow with dead ones.
    compartidas().removeAll(nullptr);
    compartidas().append(ventana);
}

QWidget* CrearRelleno(QWidget* parent, const QRect& geometry, const QColor& color)
{
    auto* relleno = new QWidget(parent);
    relleno->setAttribute(Qt::WA_TransparentForMouseEvents);
    relleno->setGeometry(geometry);
    PintarRelleno(relleno, color);
    // Goes beneath the siblings that exist now, so of two fills the later one lies under the
    // earlier.
    relleno->lower();
    return relleno;
}

void PintarRelleno(QWidget* relleno, const QColor& color)
{
    QPalette palette = relleno->palette();
    palette.setColor(QPalette::Window, color);
    relleno->setPalette(palette);
    relleno->setAutoFillBackground(true);
}
