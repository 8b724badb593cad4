// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/Acciones.h"
#include "tests/mainwindow/VentanaPrueba.h"

#include <QStringList>

// One stage for every action of the window: three timers whose name order and
// time order differ, the middle one selected. The window is shown, so the
// menus and the bar can open.
inline const QStringList kEscenario = {QStringLiteral("0:00:00 a"), QStringLiteral("0:00:10 b"),
                                       QStringLiteral("0:00:05 c")};

// What an action needs before it can show itself on the stage: sorting by the
// running mark needs a running timer; restarting, a finished countdown.
inline void PrepararAccion(VentanaPrueba& v, Accion accion)
{
    v->show();
    if (accion == Accion::OrdenarPorMarcha) {
        v.Seleccionar(2);
        v.Pulsar(Accion::IniciarParar);
    } else if (accion == Accion::Reiniciar) {
        v.Seleccionar(1);
        v->setTiempos(1, -2000);
        v.Pulsar(Accion::IniciarParar);
        for (int i = 0; i < 30; ++i) {
            v.reloj.advance(100);
            v->tmrLapsors_Timer();
        }
        QCOMPARE(v->Tiempos(1), 0);
    }
    v.Seleccionar(1);
    v.Marcar();
}

// What the action shows on the prepared stage (VentanaPrueba::Efectos). No
// default: an action added to the window does not build here until it is
// given what it shows, so no action goes untested.
inline QStringList EfectoDeAccion(Accion accion)
{
    const auto filas = [](const char* texto) -> QString {
        return QStringLiteral("filas ") + QString::fromUtf8(texto);
    };
    switch (accion) {
    case Accion::AcercaDe:
        return {QStringLiteral("mensaje Acerca de Lapsor")};
    case Accion::Cerrar:
        return {QStringLiteral("cerrada")};
    case Accion::Minimizar:
        return {QStringLiteral("minimizada")};
    case Accion::Nuevo:
        return {QStringLiteral("editar Nuevo lapsor")};
    case Accion::Editar:
        return {QStringLiteral("editar Editar lapsor")};
    case Accion::Borrar:
        return {QStringLiteral("mensaje Eliminar lapsor")};
    case Accion::IniciarParar:
        return {QStringLiteral("corriendo 1")};
    case Accion::Sumar:
        return {QStringLiteral("editar Sumar tiempo")};
    case Accion::Restar:
        return {QStringLiteral("editar Restar tiempo")};
    case Accion::Flotar:
        return {filas("0:00:10 b, 0:00:00 a, 0:00:05 c"), QStringLiteral("seleccion 0")};
    case Accion::Reiniciar:
        return {filas("0:00:00 a, -0:00:02 b, 0:00:05 c"), QStringLiteral("corriendo 1")};
    case Accion::Total:
        return {filas("0:00:00 a, 0:00:10 b, 0:00:05 c, 0:00:15 Total"),
                QStringLiteral("seleccion 3")};
    case Accion::MenuContexto:
        return {QStringLiteral("menu contexto")};
    case Accion::MenuBarra:
        return {QStringLiteral("menu organizar")};
    case Accion::FilaAnterior:
    case Accion::PrimeraFila:
    case Accion::PaginaAnterior:
        return {QStringLiteral("seleccion 0")};
    case Accion::FilaSiguiente:
    case Accion::UltimaFila:
    case Accion::PaginaSiguiente:
        return {QStringLiteral("seleccion 2")};
    case Accion::SubirFila:
        return {filas("0:00:10 b, 0:00:00 a, 0:00:05 c"), QStringLiteral("seleccion 0")};
    case Accion::BajarFila:
        return {filas("0:00:00 a, 0:00:05 c, 0:00:10 b"), QStringLiteral("seleccion 2")};
    case Accion::OrdenarPorMarcha:
        return {filas("0:00:05 c, 0:00:00 a, 0:00:10 b"), QStringLiteral("corriendo 0"),
                QStringLiteral("seleccion 2")};
    case Accion::OrdenarPorNombre:
        return {filas("0:00:05 c, 0:00:10 b, 0:00:00 a")};
    case Accion::OrdenarPorTiempo:
        return {filas("0:00:10 b, 0:00:05 c, 0:00:00 a"), QStringLiteral("seleccion 0")};
    }
    return {};
}
