// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in main window for looking at the dialogs on a real desktop:
//   dialog_demo borrar | sumar | nuevo | notificar | esquina | extendido
#include "dialogs/Dialogos.h"
#include "dialogs/frmEditaLapsor.h"
#include "dialogs/frmNotify.h"
#include "dialogs/mHojas.h"
#include "dialogs/mMsgBoxPlus.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Opens one of the dialogs, picked by the first word of the command line, over a small window
// filled with sample lapsors. main builds and shows the window, then a timer inside the event loop
// calls Abrir, which hands the edit dialog this fixed list. The message and edit calls come back
// only once their dialog is closed, so Abrir then quits the program; the notice call comes back at
// once, and there the program ends on the notice's finished signal.
class ListaDemo final : public IListaLapsors {
public:
    int32_t ListCount() const override { return 3; }
    QString List(int32_t i) const override
    {
        // Valid for i from 0 to ListCount() - 1, which is 2.
        return QStringList{QStringLiteral("Lapsor 1"), QStringLiteral("Pasta"),
                           QStringLiteral("Horno")}[i];
    }
    // Milliseconds, the same times as the label in main: 300000 is 0:05:00 and -1200000 is
    // -0:20:00.
    int32_t Tiempos(int32_t i) const override { return QList<int32_t>{0, 300000, -1200000}[i]; }
};

void Abrir(const QString& que, QWidget* principal, IListaLapsors* lista)
{
    if (que == u"borrar") {
        MostrarMensaje(principal,
                       QString::fromUtf8("¿Realmente desea borrar el lapsor \"Lapsor 1\"?"),
                       QString(), Botones::SiNo | Icono::Pregunta | PorDefecto::Segundo,
                       QStringLiteral("Eliminar lapsor"), QString());
    } else if (que == u"extendido") {
        MostrarMensaje(principal, QStringLiteral("No se puede eliminar el último lapsor."),
                       QStringLiteral("Primera línea\r\n\r\nSegunda línea"),
                       Icono::Informacion | Botones::SiNoCancelar, QString(), QString());
    } else if (que == u"sumar" || que == u"nuevo") {
        // "sumar" works on a name already in the list, "nuevo" on the next one after its three.
        // Whatever the dialog leaves in these variables is dropped.
        QString nombre = que == u"sumar" ? QStringLiteral("Lapsor 1") : QStringLiteral("Lapsor 4");
        int32_t tiempo = 0;
        bool cancelar = true;
        const bool sumar = que == u"sumar";
        frmEditaLapsor::Instance().Mostrar(nombre, tiempo, cancelar,
                                           sumar ? QStringLiteral("Sumar tiempo")
                                                 : QStringLiteral("Nuevo lapsor"),
                                           sumar, sumar, sumar, principal, lista);
    } else if (que == u"notificar" || que == u"esquina") {
        // Connected before the notice is shown, so that closing it ends the program however soon
        // that happens.
        QObject::connect(&frmNotify::Instance(), &QDialog::finished, qApp, &QApplication::quit);
        // With "esquina" the notice gets no owner window, and the main window is then minimized.
        frmNotify::Instance().Mostrar(QStringLiteral("El lapsor Pasta ha finalizado."), QString(),
                                      que == u"notificar" ? principal : nullptr,
                                      principal->windowIcon());
        if (que == u"esquina")
            principal->showMinimized();
        // Falling through to quit() would end the program with the notice still open.
        return;
    }
    // An unknown word also ends here, with no dialog shown.
    QApplication::quit();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lapsor"));
    const QString que = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("borrar");

    QWidget principal;
    principal.setWindowTitle(QStringLiteral("Lapsor"));
    principal.setWindowIcon(principal.style()->standardIcon(QStyle::SP_BrowserReload));
    auto* layout = new QVBoxLayout(&principal);
    auto* tiempo = new QLabel(QStringLiteral("0:00:00"));
    tiempo->setFont(FontTahoma(24, true));
    tiempo->setAlignment(Qt::AlignCenter);
    layout->addWidget(tiempo);
    layout->addWidget(
        new QLabel(QStringLiteral("Lapsor 1\t0:00:00\nPasta\t0:05:00\nHorno\t-0:20:00")));
    principal.setGeometry(300, 160, 330, 280);
    principal.show();
    ListaDemo lista;

    // The dialogs have to open from inside the event loop, because a quit() made before exec() has
    // no effect. The captured locals outlive the call, since main stays in exec() until the
    // program quits.
    QTimer::singleShot(300, &principal, [&] { Abrir(que, &principal, &lista); });
    return QApplication::exec();
}
