// SPDX-License-Identifier: GPL-3.0-or-later
// The command bar across the top of the window.
#include "frmMain.h"

#include "PictureBox.h"
#include "mOSVersion.h"

void frmMain::ConfigurarBarra()
{
    Barra.Create(picBarra, -1, kNoColor);
    if (m_opciones.Vista || OSGeneration() == 4) {
        Barra.InitImages(1);
        Barra.setTextColor(0x5B391E);
        LineBarra->hide();
    } else {
        Barra.InitImages(18);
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
    cVistaBarPanel* info = Barra.AddPanel(QString(), 3, QStringLiteral("Acerca de"), false, {});
    info->Help = true;
    info->Action = 1;
    info->Command = QStringLiteral("Info");

    cVistaBarPanel* organizar = Barra.AddPanel(QStringLiteral("Organizar"), 1, QString(), true, {});
    organizar->Action = 2;
    organizar->Menu = mnuOrganizar;

    cVistaBarPanel* sumar = Barra.AddPanel(QStringLiteral("Sumar tiempo"), 2, QString(), false, {});
    sumar->Action = 1;
    sumar->Command = QStringLiteral("Sumar");
    Barra.Paint();
}
