// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Dialogos.h"

#include "dialogs/frmEditaLapsor.h"
#include "dialogs/frmNotify.h"
#include "dialogs/mMsgBoxPlus.h"
#include "platform/DesktopNotification.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

namespace {

// Answers the window's dialog requests by forwarding them to the real dialogs: the shared edit and
// notification windows, the message boxes, Qt's file dialog and the desktop notification. The
// owner and the timer list received at construction are handed on with the calls that need them.
// Several calls block in a nested event loop, during which the owner can be destroyed.
class DialogosDeVerdad final : public IDialogos {
public:
    DialogosDeVerdad(QWidget* duena, IListaLapsors* lista) : m_duena(duena), m_lista(lista) {}

    void EditaLapsor(QString& Nombre, int32_t& Tiempo, bool& Cancelar, const QString& Caption,
                     bool BloquearNombre, bool EditarTiempo, bool SumarRestar) override
    {
        // Blocks until the dialog closes. Nombre and Tiempo are written back when Cancelar returns
        // false; if the owner is destroyed meanwhile, Cancelar returns true and both keep their
        // values.
        frmEditaLapsor::Instance().Mostrar(Nombre, Tiempo, Cancelar, Caption, BloquearNombre,
                                           EditarTiempo, SumarRestar, m_duena, m_lista);
    }

    int32_t MostrarMensaje(const QString& Msg, const QString& Extended, int32_t Buttons,
                           const QString& Caption, const QString& ButtonCaptions) override
    {
        // The leading :: selects the free function; without it the name would find this method,
        // whose parameters do not match.
        return ::MostrarMensaje(m_duena, Msg, Extended, Buttons, Caption, ButtonCaptions);
    }

    void MensajeSencillo(const QString& Msg) override
    {
        QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), Msg,
                        QMessageBox::Ok, m_duena ? m_duena->window() : nullptr);
        box.exec();
    }

    void Notificar(const QString& Msg, const QString& Caption, QWidget* Parent,
                   const QIcon& Icon) override
    {
        frmNotify::Instance().Mostrar(Msg, Caption, Parent, Icon, m_duena);
    }

    QAction* MostrarMenu(QMenu* Menu, const QPoint& globalPos) override
    {
        // A null menu gives the same result as one dismissed without a choice.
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

    QString ElegirArchivoParaGuardar(const QString& Caption, const QString& Inicio) override
    {
        return QFileDialog::getSaveFileName(m_duena ? m_duena->window() : nullptr, Caption,
                                            Inicio, QStringLiteral("Documentos (*.txt);;Todos (*)"));
    }

private:
    // Becomes null by itself when the owner is destroyed, which the null checks before window()
    // rely on.
    QPointer<QWidget> m_duena;
    // Not a QObject, so no QPointer can watch it: it would dangle if the list went first.
    IListaLapsors* m_lista;
};

} // namespace

std::unique_ptr<IDialogos> CrearDialogosReales(QWidget* duena, IListaLapsors* lista)
{
    return std::make_unique<DialogosDeVerdad>(duena, lista);
}
