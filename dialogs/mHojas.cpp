// SPDX-License-Identifier: GPL-3.0-or-later
#include "mHojas.h"

#include "WindowEffects.h"

#include <QPointer>
#include <QWidget>

#include <cmath>

namespace {

QPointer<QWidget> g_ventanaPrincipal;

} // namespace

void EstablecerVentanaPrincipal(QWidget* ventana)
{
    g_ventanaPrincipal = ventana;
}

QWidget* VentanaPrincipal()
{
    return g_ventanaPrincipal.data();
}

QPoint PosicionHoja(const QRect& ownerFrame, int sheetWidth)
{
    // Half a pixel of difference goes to the even neighbour, as every other
    // coordinate of the program does.
    const double left = ownerFrame.left() + (ownerFrame.width() - sheetWidth) / 2.0;
    return {int(std::nearbyint(left)), ownerFrame.top() + kHojaBajada};
}

void ColocarComoHoja(QWidget* ventana)
{
    ColocarComoHoja(ventana, VentanaPrincipal());
}

void ColocarComoHoja(QWidget* ventana, const QWidget* duena)
{
    if (!ventana)
        return;
    if (duena) {
        const QWidget* principal = duena->window();
        const int ancho = OuterSize(ventana, principal).width();
        MoveFrameTo(ventana, PosicionHoja(principal->frameGeometry(), ancho), principal);
    }
    SetWindowAlpha(ventana, kHojaAlfa);
}
