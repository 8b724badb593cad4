// SPDX-License-Identifier: GPL-3.0-or-later
// The command bar across the top of the window.
#include "frmMain.h"

#include "Comandos.h"
#include "PictureBox.h"
#include "ResIcons.h"
#include "frmRes.h"
#include "mOSVersion.h"

namespace {

// The newer look's dark blue caption.
constexpr OleColor kTextoBarraNueva = 0x5B391E;
// The systems whose own bars have the newer look.
constexpr int16_t kGeneracionBarraNueva = 4;

} // namespace

void frmMain::ConfigurarBarra()
{
    Barra.Create(picBarra, -1, kNoColor);
    if (m_opciones.Vista || OSGeneration() == kGeneracionBarraNueva) {
        Barra.InitImages(frmRes::kNewerSet);
        Barra.setTextColor(kTextoBarraNueva);
        LineBarra->hide();
    } else {
        Barra.InitImages(frmRes::kClassicSet);
        // Black on the light desktops it was drawn for; the button text colour
        // keeps the classic bar readable on dark ones.
        Barra.setTextColor(SysColor::BtnText);
        LineBarra->show();
    }
    CrearPanelTareas();

    connect(picBarra, &PictureBox::MouseDown, &Barra, &cVistaBar::MouseDown);
    connect(picBarra, &PictureBox::MouseMove, &Barra, &cVistaBar::MouseMove);
    connect(picBarra, &PictureBox::MouseUp, &Barra, &cVistaBar::MouseUp);
    connect(picBarra, &PictureBox::DblClick, &Barra, &cVistaBar::DblClick);
    connect(picBarra, &PictureBox::Paint, &Barra, &cVistaBar::Paint);
    connect(picBarra, &PictureBox::Resize, &Barra, &cVistaBar::Resize);
    connect(&Barra, &cVistaBar::Command, this, &frmMain::Barra_Command);
    // Keyboard use of the bar: its menus pass the window's one door, and
    // giving the keyboard back returns to the list.
    Barra.setMenuRunner(
        [this](QMenu* menu, const QPoint& at) { return Dialogos().MostrarMenu(menu, at); });
    connect(&Barra, &cVistaBar::KeyboardLeft, this,
            [this] { picFrame->setFocus(Qt::ShortcutFocusReason); });
}

void frmMain::CrearPanelTareas()
{
    cVistaBarPanel* info =
        Barra.AddPanel(QString(), ResIcons::kAboutIcon, QStringLiteral("Acerca de"), false, {});
    info->Help = true;
    info->Action = kRaiseCommand;
    info->Command = PalabraDe(Accion::AcercaDe);

    cVistaBarPanel* organizar =
        Barra.AddPanel(QStringLiteral("Organizar"), ResIcons::kOrganiseIcon, QString(), true, {});
    organizar->Action = kOpenMenu;
    organizar->Menu = mnuOrganizar;

    cVistaBarPanel* sumar = Barra.AddPanel(QStringLiteral("Sumar tiempo"), ResIcons::kAddTimeIcon,
                                           QString(), false, {});
    sumar->Action = kRaiseCommand;
    sumar->Command = PalabraDe(Accion::Sumar);
    Barra.Paint();
}
