// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;
class QTimer;
class QWindow;

// The small window that says a countdown has finished. Under a visible main
// window it hangs from its title bar, keeps the main window from taking input
// and flashes it three times; without one it waits, always on top, in the
// corner of the desktop, without taking the keyboard (where a window cannot
// be shown so, it waits unmapped: EnEspera). It never runs a loop of its own,
// so the timers go on while it is open.
class frmNotify final : public QDialog {
    Q_OBJECT
public:
    static frmNotify& Instance();
    // What screen readers call the window.
    static constexpr char kNombreAccesible[] = "Aviso de Lapsor";

    frmNotify();
    ~frmNotify() override;

    // While the window is open a further call changes its text and brings it
    // forward; caption, icon, owner, placement and the flashing stay those of
    // the first call. Principal is the window the notice speaks for: without a
    // Parent the notice takes the corner of its screen and makes it stand out
    // on the task bar; it defaults to Parent.
    void Mostrar(const QString& Msg, const QString& Caption, QWidget* Parent, const QIcon& Icon,
                 QWidget* Principal = nullptr);
    // Builds ahead, hidden, what a first showing would otherwise build at the
    // finish itself (the native window, its flags for the given owner, the
    // icon at its size, the fonts): the notice then follows the zero within a
    // few milliseconds. Does nothing while the window is open.
    void Preparar(QWidget* Parent, const QIcon& Icon);

    // Open: on screen, or waiting to show (EnEspera).
    bool IsOpen() const;
    // Where a window cannot be shown without taking the keyboard (Wayland), a
    // finish while the user is in another program leaves the notice unmapped
    // until they come back to the program; it shows then, once, under the
    // main window if that is on screen again.
    bool EnEspera() const;
    void Cerrar();
    QString Msg() const { return m_Msg; }
    // The window the notice answers for while it is open: the dialog the user
    // was in at the finish, else the owner; none in the desktop's corner
    // without a dialog.
    QWidget* Duena() const { return m_duena.data(); }

    int16_t ContadorParpadeo() const { return m_ContadorParpadeo; }
    QWidget* Parent() const { return m_Parent.data(); }
    QLabel* imgIcon() const { return m_imgIcon; }
    QLabel* lblMsg() const { return m_lblMsg; }
    QPushButton* cmdAceptar() const { return m_cmdAceptar; }
    QTimer* tmrFlash() const { return m_tmrFlash; }

public slots:
    void cmdAceptar_Click();
    void tmrFlash_Timer();

protected:
    void done(int result) override;

private:
    void Form_Load();
    void PonerBanderas(bool conDuena);
    void Form_Unload();
    void ColocarBajoPadre();
    void ColocarEnEsquina();
    void HacerTranslucida();
    void AtarADuena();
    void ActualizarAtencion();
    void HacerModal();
    void Mapear();
    void MostrarAlVolver();
    void RecuperarTeclado(QWindow* activa);
    bool TomaElTeclado() const;

    QString m_Msg;
    QString m_Caption;
    QPointer<QWidget> m_Parent;
    QPointer<QWidget> m_principal;
    QPointer<QWidget> m_duena;
    QPointer<QWidget> m_anterior; // active at the finish; it takes the keyboard back
    QPointer<QWidget> m_atencion; // the window asked to demand attention
    QIcon m_Icon;
    int16_t m_ContadorParpadeo = 0;
    bool m_enEspera = false;

    QLabel* m_imgIcon = nullptr;
    QLabel* m_lblMsg = nullptr;
    QPushButton* m_cmdAceptar = nullptr;
    QTimer* m_tmrFlash = nullptr;
};
