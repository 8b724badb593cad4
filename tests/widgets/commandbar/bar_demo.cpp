// SPDX-License-Identifier: GPL-3.0-or-later
// A window with the main window's command bar, set up as the main window sets
// it up, for looking at both looks on a real screen:
//   bar_demo [-vista] [-debug]
#include "core/mCmdLine.h"
#include "core/mOSVersion.h"
#include "platform/Fonts.h"
#include "platform/PictureBox.h"
#include "tests/widgets/commandbar/MainPanels.h"
#include "widgets/commandbar/cVistaBar.h"
#include "widgets/commandbar/frmRes.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTextStream>
#include <QWidget>

namespace {

// Shows the command bar in a live window: picBarra passes its mouse, paint and resize signals to
// Barra, which draws back onto it, and Barra's Command signal is printed to standard output. The
// constructor connects the surface, creates the bar without an image set, picks the look from the
// -vista switch or the detected system generation, and adds the panels last. Barra is a plain
// member, so it is destroyed before the QWidget base deletes the surface it draws on.
class DemoWindow : public QWidget {
public:
    DemoWindow()
    {
        setWindowTitle(QStringLiteral("Lapsor"));
        setWindowIcon(frmRes::AppIcon());
        setFixedSize(321, 240);

        picBarra = new PictureBox(this);
        picBarra->setFont(FontTahoma(8));
        picBarra->setGeometry(0, 0, width(), 32);
        LineBarra = new QWidget(this);
        LineBarra->setAutoFillBackground(true);
        QPalette linePalette = LineBarra->palette();
        linePalette.setColor(QPalette::Window, TranslateColor(SysColor::BtnShadow));
        LineBarra->setPalette(linePalette);
        LineBarra->setGeometry(0, 32, width(), 1);

        mnuOrganizar = new QMenu(this);
        for (const char* item : {"&Nuevo lapsor", "&Editar lapsor", "&Eliminar lapsor"})
            mnuOrganizar->addAction(QString::fromUtf8(item));
        mnuOrganizar->addSeparator();
        mnuOrganizar->addAction(QStringLiteral("Calcular &total"));

        connect(picBarra, &PictureBox::MouseDown, &Barra, &cVistaBar::MouseDown);
        connect(picBarra, &PictureBox::MouseMove, &Barra, &cVistaBar::MouseMove);
        connect(picBarra, &PictureBox::MouseUp, &Barra, &cVistaBar::MouseUp);
        connect(picBarra, &PictureBox::Paint, &Barra, &cVistaBar::Paint);
        connect(picBarra, &PictureBox::Resize, &Barra, &cVistaBar::Resize);
        connect(picBarra, &PictureBox::DblClick, &Barra, &cVistaBar::DblClick);
        connect(&Barra, &cVistaBar::Command, this, [](const QString& cmd) {
            QTextStream(stdout) << "Command " << cmd << Qt::endl;
        });

        // Created with no image set (-1) and no colour, since both depend on the look chosen
        // below; until InitImages runs the bar has nothing to draw with.
        Barra.Create(picBarra, -1, kNoColor);
        Barra.setDebugMode(HasSwitch(QStringLiteral("debug")));
        Barra.setMessageRunner([this](const QString& text) {
            QMessageBox::information(this, QStringLiteral("Lapsor"), text);
        });
        if (HasSwitch(QStringLiteral("vista")) || OSGeneration() == 4) {
            Barra.InitImages(frmRes::kNewerSet);
            Barra.setTextColor(0x5B391E);
            LineBarra->hide();
        } else {
            Barra.InitImages(frmRes::kClassicSet);
            Barra.setTextColor(0);
            LineBarra->show();
        }
        CrearPanelTareas();
    }

private:
    void CrearPanelTareas() { AddMainPanels(Barra, mnuOrganizar); }

    PictureBox* picBarra = nullptr;
    QWidget* LineBarra = nullptr;
    QMenu* mnuOrganizar = nullptr;
    cVistaBar Barra;
};

} // namespace

// The order matters: the pictures are loaded before the window asks for its icon, and the system
// version and the switches are read before the DemoWindow constructor tests them. The inner block
// destroys the window before frmRes::Unload runs.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lapsor"));
    frmRes::Load();
    DetectOSVersion();
    ParseCmdLine(UnirArgumentos(QApplication::arguments().mid(1)));
    int rc = 0;
    {
        DemoWindow window;
        window.show();
        rc = QApplication::exec();
    }
    frmRes::Unload();
    return rc;
}
