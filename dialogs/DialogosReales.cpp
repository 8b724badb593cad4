// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogos.h"

#include "DesktopNotification.h"
#include "frmEditaLapsor.h"
#include "frmNotify.h"
#include "mMsgBoxPlus.h"

#include <QMenu>

namespace {

class DialogosDeVerdad final : public IDialogos {
public:
    void EditaLapsor(QString& Nombre, int32_t& Tiempo, bool& Cancelar, const QString& Caption,
                     bool BloquearNombre, bool EditarTiempo, bool SumarRestar) override
    {
        frmEditaLapsor::Instance().Mostrar(Nombre, Tiempo, Cancelar, Caption, BloquearNombre,
                                           EditarTiempo, SumarRestar);
    }

    int32_t MostrarMensaje(const QString& Msg, const QString& Extended, int32_t Buttons,
                           const QString& Caption, const QString& ButtonCaptions) override
    {
        return ::MostrarMensaje(Msg, Extended, Buttons, Caption, ButtonCaptions);
    }

    void Notificar(const QString& Msg, const QString& Caption, QWidget* Parent,
                   const QIcon& Icon) override
    {
        frmNotify::Instance().Mostrar(Msg, Caption, Parent, Icon);
    }

    QAction* MostrarMenu(QMenu* Menu, const QPoint& globalPos) override
    {
        return Menu ? Menu->exec(globalPos) : nullptr;
    }

    void NotificarEscritorio(const QString& Msg) override { ShowDesktopNotification(Msg); }

    bool NotificacionAbierta() const override { return frmNotify::Instance().IsOpen(); }

    void PrepararNotificacion(QWidget* Parent, const QIcon& Icon) override
    {
        frmNotify::Instance().Preparar(Parent, Icon);
    }

    void CerrarNotificacion() override
    {
        if (frmNotify::Instance().IsOpen())
            frmNotify::Instance().Cerrar();
    }
};

} // namespace

IDialogos& DialogosReales()
{
    static DialogosDeVerdad dialogos;
    return dialogos;
}
