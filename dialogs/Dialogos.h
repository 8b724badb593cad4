// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/EstiloMensaje.h"

#include <QIcon>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class QWidget;

// What the edit dialog reads of the main window's timers.
class IListaLapsors {
public:
    virtual ~IListaLapsors() = default;
    virtual int32_t ListCount() const = 0;
    virtual QString List(int32_t Index) const = 0;    // the row's name
    virtual int32_t Tiempos(int32_t Index) const = 0; // the row's current time, ms
};

// The main window reaches its dialogs through this, so a test can answer them
// without a nested event loop. Every modal dialog of the window passes here.
class IDialogos {
public:
    virtual ~IDialogos() = default;
    // The edit dialog (frmEditaLapsor::Mostrar).
    virtual void EditaLapsor(QString& Nombre, int32_t& Tiempo, bool& Cancelar,
                             const QString& Caption, bool BloquearNombre, bool EditarTiempo,
                             bool SumarRestar) = 0;
    // The message box (MostrarMensaje); Buttons and the result as named in
    // EstiloMensaje.h (Botones, Icono, PorDefecto, Respuesta).
    virtual int32_t MostrarMensaje(const QString& Msg, const QString& Extended, int32_t Buttons,
                                   const QString& Caption, const QString& ButtonCaptions) = 0;
    // The platform's plain message box with one OK button (the command bar's
    // command text in its debug mode).
    virtual void MensajeSencillo(const QString& Msg) = 0;
    // The finish notification (frmNotify::Mostrar).
    virtual void Notificar(const QString& Msg, const QString& Caption, QWidget* Parent,
                           const QIcon& Icon) = 0;
    // A popup menu at a screen position; returns the item chosen, or nullptr.
    virtual QAction* MostrarMenu(QMenu* Menu, const QPoint& globalPos) = 0;
    // Closes the finish notification if it is open (the main window is closing).
    virtual void CerrarNotificacion() = 0;
    // Tells the desktop's notification service, for when no window of the
    // program is on screen.
    virtual void NotificarEscritorio(const QString& Msg) = 0;
    // Whether the finish notification is still waiting for its answer.
    virtual bool NotificacionAbierta() const = 0;
    // Builds the finish notification ahead, hidden, for a finish that is near.
    virtual void PrepararNotificacion(QWidget* Parent, const QIcon& Icon) = 0;
    // The file dialog for saving: a path chosen (replacing a file there
    // confirmed), starting at inicio; empty when cancelled.
    virtual QString ElegirArchivoParaGuardar(const QString& Caption, const QString& Inicio) = 0;
};

// The real dialogs of one window: they hang from duena as sheets, and the edit
// dialog offers the timers of lista. Neither is owned; both must outlive the
// object (the main window creates it for itself).
std::unique_ptr<IDialogos> CrearDialogosReales(QWidget* duena, IListaLapsors* lista);
