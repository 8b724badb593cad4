// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/Dialogos.h"
#include "dialogs/mMsgBoxPlus.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <functional>

// Answers the main window's dialogs without a nested event loop and records
// every call, so a test can check what the user would have been shown.
class FakeDialogos final : public IDialogos {
public:
    struct Edicion {
        QString Nombre;
        int32_t Tiempo = 0;
        QString Caption;
        bool BloquearNombre = false;
        bool EditarTiempo = false;
        bool SumarRestar = false;
    };
    struct Mensaje {
        QString Msg;
        QString Extended;
        int32_t Buttons = 0;
        QString Caption;
        QString ButtonCaptions;
    };
    struct Notificacion {
        QString Msg;
        QString Caption;
        QPointer<QWidget> Parent;
        bool ConIcono = false;
    };
    struct Menu {
        QPointer<QMenu> Menu;
        QPoint Posicion;
    };

    // The user's answer to the edit dialog: change name and time and return
    // true for OK. Without one, every edit is cancelled.
    std::function<bool(QString& nombre, int32_t& tiempo)> AlEditar;
    // Answers to message boxes, taken in order; Respuesta::Aceptar once they
    // run out.
    QList<int32_t> Respuestas;
    // Runs while a message box is "open", before its answer is taken: what a
    // nested event loop would let happen under it.
    std::function<void(const Mensaje&)> AlMostrarMensaje;
    // The item chosen in a popup menu; none by default.
    std::function<QAction*(QMenu*)> AlMostrarMenu;

    QList<Edicion> Ediciones;
    QList<Mensaje> Mensajes;
    QStringList MensajesSencillos; // the plain OK boxes, by their text
    QList<Notificacion> Notificaciones;
    // The notices built ahead (their owner and icon; no text yet).
    QList<Notificacion> Preparaciones;
    QList<Menu> Menus;
    int CierresNotificacion = 0;
    // The notification stays "open" from a call of Notificar until it is
    // closed or the test answers it by setting this to false.
    bool Abierta = false;
    QStringList NotificacionesEscritorio;

    void EditaLapsor(QString& Nombre, int32_t& Tiempo, bool& Cancelar, const QString& Caption,
                     bool BloquearNombre, bool EditarTiempo, bool SumarRestar) override
    {
        Ediciones.append({Nombre, Tiempo, Caption, BloquearNombre, EditarTiempo, SumarRestar});
        QString nombre = Nombre;
        int32_t tiempo = Tiempo;
        const bool ok = AlEditar && AlEditar(nombre, tiempo);
        Cancelar = !ok;
        if (ok) {
            if (!BloquearNombre)
                Nombre = nombre;
            Tiempo = tiempo;
        }
    }

    int32_t MostrarMensaje(const QString& Msg, const QString& Extended, int32_t Buttons,
                           const QString& Caption, const QString& ButtonCaptions) override
    {
        const Mensaje mensaje{Msg, Extended, Buttons, Caption, ButtonCaptions};
        Mensajes.append(mensaje);
        if (AlMostrarMensaje)
            AlMostrarMensaje(mensaje);
        return Respuestas.isEmpty() ? Respuesta::Aceptar : Respuestas.takeFirst();
    }

    void MensajeSencillo(const QString& Msg) override { MensajesSencillos.append(Msg); }

    void Notificar(const QString& Msg, const QString& Caption, QWidget* Parent,
                   const QIcon& Icon) override
    {
        Notificaciones.append({Msg, Caption, Parent, !Icon.isNull()});
        Abierta = true;
    }

    QAction* MostrarMenu(QMenu* Menu, const QPoint& globalPos) override
    {
        Menus.append({Menu, globalPos});
        QAction* chosen = AlMostrarMenu ? AlMostrarMenu(Menu) : nullptr;
        if (chosen)
            chosen->trigger();
        return chosen;
    }

    void CerrarNotificacion() override
    {
        ++CierresNotificacion;
        Abierta = false;
    }
    bool NotificacionAbierta() const override { return Abierta; }
    void PrepararNotificacion(QWidget* Parent, const QIcon& Icon) override
    {
        Preparaciones.append({QString(), QString(), Parent, !Icon.isNull()});
    }
    void NotificarEscritorio(const QString& Msg) override { NotificacionesEscritorio.append(Msg); }

    // The paths the save dialog gives, taken in order; cancelled once they run
    // out. Where each dialog started.
    QStringList ArchivosElegidos;
    QStringList IniciosDeArchivo;
    QString ElegirArchivoParaGuardar(const QString&, const QString& Inicio) override
    {
        IniciosDeArchivo.append(Inicio);
        return ArchivosElegidos.isEmpty() ? QString() : ArchivosElegidos.takeFirst();
    }
};
