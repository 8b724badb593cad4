// SPDX-License-Identifier: GPL-3.0-or-later
// The command bar across the top of the window.
#include "mainwindow/frmMain.h"

#include "core/mOSVersion.h"
#include "mainwindow/Acciones.h"
#include "platform/PictureBox.h"
#include "widgets/commandbar/ResIcons.h"
#include "widgets/commandbar/frmRes.h"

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
    for (int puesto = 1; const FilaAccion* fila = FilaEnPuesto(&FilaAccion::Barra, puesto);
         ++puesto) {
        const EnBarra& boton = fila->Barra;
        // The first menu's button opens it; any other sends its word.
        const bool menu = fila->Hace == Accion::MenuBarra;
        cVistaBarPanel* panel =
            Barra.AddPanel(boton.Caption.toString(), boton.Icono, boton.Tip.toString(), menu, {});
        panel->Help = boton.Ayuda;
        if (menu) {
            panel->Action = kOpenMenu;
            panel->Menu = mnuOrganizar;
        } else {
            panel->Action = kRaiseCommand;
            panel->Command = fila->Palabra.toString();
        }
    }
    Barra.Paint();
}
