// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/mHojas.h"

#include "platform/WindowEffects.h"

#include <QWidget>

#include <cmath>

// Finds the window a sheet hangs from, works out its place there and sets its opacity. The
// one-argument ColocarComoHoja gets the owner from DuenaDeHoja and passes it on; with no owner the
// move is skipped but the opacity is still set.
QWidget* DuenaDeHoja(const QWidget* ventana)
{
    QWidget* duena = ventana ? ventana->parentWidget() : nullptr;
    while (duena && duena->window()->parentWidget())
        duena = duena->window()->parentWidget();
    return duena ? duena->window() : nullptr;
}

QPoint PosicionHoja(const QRect& ownerFrame, int sheetWidth)
{
    // Half a pixel of difference goes to the even neighbour, as every other
    // coordinate of the program does.
    const double left = ownerFrame.left() + (ownerFrame.width() - sheetWidth) / 2.0;
    // In the default rounding mode, left 100, width 801 and a sheet of 400 give 300.5, which
    // becomes 300; left 101 gives 301.5, which becomes 302.
    return {int(std::nearbyint(left)), ownerFrame.top() + kHojaBajada};
}

void ColocarComoHoja(QWidget* ventana)
{
    ColocarComoHoja(ventana, DuenaDeHoja(ventana));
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
