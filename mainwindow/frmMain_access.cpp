// SPDX-License-Identifier: GPL-3.0-or-later
// What keyboard and screen-reader users need of the window beyond its keys:
// the list's focus mark, the list as a table and the command bar as a tool
// bar for screen readers.
#include "mainwindow/frmMain.h"

#include "widgets/commandbar/cBarAccessibility.h"
#include "widgets/list/cFocusMark.h"
#include "widgets/list/cGridAccessibility.h"

#include <QAccessibleWidget>

namespace {

// A plain widget as a top-level window reads as a filler; ours is a window.
QAccessibleInterface* VentanaComoVentana(const QString& clase, QObject* objeto)
{
    if (clase != u"frmMain" || !objeto->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(objeto), QAccessible::Window);
}

} // namespace

void frmMain::PrepararAccesibilidad()
{
    static const bool instalada = [] {
        QAccessible::installFactory(VentanaComoVentana);
        return true;
    }();
    Q_UNUSED(instalada);
    new cFocusMark(ODG, picFrame, this);

    auto* tabla = new cGridAccessibility(ODG, picFrame, Columna::Cuantas, this);
    m_tablaLector = tabla;
    // The first column shows only a picture, and its header no caption.
    tabla->setColumnName(Columna::Estado, QStringLiteral("Estado"));
    tabla->setCellText([](int32_t Col, int32_t, const QString& Item) {
        if (Col == Columna::Estado)
            return Item.isEmpty() ? QString() : QStringLiteral("en marcha");
        return Item;
    });
    tabla->setLiveColumn(Columna::Tiempo);
    // A header used from the reader sorts as a double-click on it does.
    connect(tabla, &cGridAccessibility::HeaderActivated, this,
            [this](int32_t Col) { OrdenarPor(int16_t(Col)); });

    new cBarAccessibility(Barra, QStringLiteral("Barra de órdenes"), this);
}

void frmMain::DecirAlLector(const QString& texto)
{
    if (m_tablaLector)
        m_tablaLector->Say(texto);
}

void frmMain::AnunciarOrden(int16_t columna, bool descendente, bool movida)
{
    if (!m_tablaLector || columna < Columna::Estado || columna > Columna::Tiempo)
        return;
    // The time column sorts largest first at the first asking.
    if (columna == Columna::Tiempo)
        descendente = !descendente;
    if (movida)
        m_tablaLector->setSortedColumn(columna, descendente);
    QString texto = QStringLiteral("Ordenado por ") + m_tablaLector->ColumnName(columna);
    // Nothing moved either way: every key is the same, and no order is told.
    if (movida)
        texto += descendente ? QStringLiteral(", descendente") : QStringLiteral(", ascendente");
    DecirFila(texto);
}

void frmMain::DecirFila(const QString& antes)
{
    // Said after a sort or a move; a move by hand undoes the sort's order.
    if (antes.isEmpty() && m_tablaLector)
        m_tablaLector->setSortedColumn(0, false);
    const int32_t fila = ODG.ODL.ListIndex();
    if (fila < 0)
        return;
    const QString donde = QStringLiteral("%1, fila %2 de %3")
                              .arg(ODG.Cell(Columna::Nombre, fila))
                              .arg(fila + 1)
                              .arg(ODG.ODL.ListCount());
    DecirAlLector(antes.isEmpty() ? donde : antes + QStringLiteral(". ") + donde);
}
