// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Dialogos.h"
#include "dialogs/frmEditaLapsor.h"
#include "dialogs/frmMsgBoxPlus.h"
#include "dialogs/frmNotify.h"
#include "dialogs/mHojas.h"
#include "dialogs/mMsgBoxPlus.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RecordingSound.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Drives the dialogs through IDialogos, as the main window does, and checks both what comes back
// and which window owns each dialog. A modal call blocks until its dialog closes, so each such
// test first leaves a handler that inspects the dialog and closes it, keeps what it saw in locals,
// and compares them after the call. The notice does not block and is checked directly.
// initTestCase makes the window and the door that the tests share; those about ownership add a
// second window with a door of its own.
class ListaFija final : public IListaLapsors {
public:
    int32_t ListCount() const override { return 2; }
    QString List(int32_t i) const override { return i == 0 ? u"Pasta"_s : u"Horno"_s; }
    int32_t Tiempos(int32_t i) const override { return i == 0 ? 300000 : -1200000; }
};

} // namespace

// The main window's one door to the dialogs reaches the real ones, which hang
// from the window that created the door.
class TestDialogosReales : public QObject {
    Q_OBJECT
    RecordingSound m_sonido;
    QWidget m_principal;
    ListaFija m_lista;
    // Declared after the window and the list it was created with, so it is destroyed before them.
    std::unique_ptr<IDialogos> m_dialogos;

    // Usable only once initTestCase has filled m_dialogos.
    IDialogos& DialogosReales() { return *m_dialogos; }

private slots:
    void initTestCase();
    void editaLapsorOpensTheEditDialog();
    void theEditDialogHangsFromTheOwnerPassed();
    void aMessageAskedFromTheEditDialogStaysAboveIt();
    void theMessageBoxHangsFromTheOwnerPassed();
    void mensajeSencilloIsAPlainBoxWithOk();
    void notificarOpensTheNotification();
    void mostrarMenuReturnsTheChosenItem();
};

// The window is placed and shown before the tests run, because the dialogs' positions are compared
// with its frame.
void TestDialogosReales::initTestCase()
{
    m_principal.setGeometry(200, 150, 330, 280);
    m_principal.show();
    m_dialogos = CrearDialogosReales(&m_principal, &m_lista);
}

void TestDialogosReales::editaLapsorOpensTheEditDialog()
{
    QString caption;
    dialogdriver::CuandoAbraDialogo([&](QWidget* w) {
        auto* d = qobject_cast<frmEditaLapsor*>(w);
        // An unexpected dialog is closed all the same; left open, it would block EditaLapsor and
        // the test would hang instead of failing.
        if (!d) {
            w->close();
            return;
        }
        caption = d->windowTitle();
        d->txtTiempo()->setText(u"-5:00"_s);
        QTest::mouseClick(d->cmdAceptar(), Qt::LeftButton);
    });
    QString nombre = u"Lapsor 2"_s;
    int32_t tiempo = 0;
    // Starts as true, so the false checked below must have been written by accepting the dialog.
    bool cancelar = true;
    DialogosReales().EditaLapsor(nombre, tiempo, cancelar, u"Nuevo lapsor"_s, false, false, false);
    QCOMPARE(caption, u"Nuevo lapsor"_s);
    QVERIFY(!cancelar);
    QCOMPARE(nombre, u"Lapsor 2"_s);
    // "-5:00" is minus five minutes: -5 * 60 * 1000 = -300000 ms. The name was not edited and
    // comes back as it went in.
    QCOMPARE(tiempo, -300000);
}

void TestDialogosReales::theEditDialogHangsFromTheOwnerPassed()
{
    // Two windows, each with its own door: the dialog goes where it is asked from.
    QWidget otra;
    otra.setGeometry(600, 300, 330, 280);
    otra.show();
    ListaFija vacia;
    // This door has no list, so its edit dialog must report a null one.
    const auto dialogosDeOtra = CrearDialogosReales(&otra, nullptr);
    for (auto [ventana, dialogos, lista] : {std::tuple<QWidget*, IDialogos*, IListaLapsors*>{
                                                &m_principal, m_dialogos.get(), &m_lista},
                                            {&otra, dialogosDeOtra.get(), nullptr}}) {
        QWidget* duena = nullptr;
        // Starts at a list that neither door knows. For the second window the expected value is
        // null, and starting from null would pass even if the handler never ran.
        IListaLapsors* listaVista = &vacia;
        QRect marco;
        dialogdriver::CuandoAbraDialogo([&](QWidget* w) {
            if (auto* d = qobject_cast<frmEditaLapsor*>(w)) {
                duena = d->parentWidget();
                listaVista = d->ListaLapsors();
                marco = d->frameGeometry();
            }
            w->close();
        });
        QString nombre = u"Pasta"_s;
        int32_t tiempo = 0;
        // Starts as false, so closing the dialog without accepting must be what turns it true.
        bool cancelar = false;
        dialogos->EditaLapsor(nombre, tiempo, cancelar, QString(), false, true, false);
        QVERIFY(cancelar);
        QCOMPARE(duena, ventana);
        QCOMPARE(listaVista, lista);
        // The expected corner is worked out from the owner's frame and the dialog's own width, so
        // a dialog placed over the other window fails here.
        QCOMPARE(marco.topLeft(), PosicionHoja(ventana->frameGeometry(), marco.width()));
        // Read only while the dialog is open.
        QCOMPARE(frmEditaLapsor::Instance().ListaLapsors(), nullptr);
    }
}

void TestDialogosReales::aMessageAskedFromTheEditDialogStaysAboveIt()
{
    QWidget* duena = nullptr;
    QString mensaje;
    dialogdriver::CuandoAbraDialogo([&](QWidget* w) {
        auto* d = qobject_cast<frmEditaLapsor*>(w);
        if (!d) {
            w->close();
            return;
        }
        // An empty time makes the accept button open a message instead of closing the edit dialog.
        d->txtTiempo()->clear();
        // The second handler is set before the click, because the click does not return until the
        // message has been closed.
        dialogdriver::CuandoAbraDialogo(
            [&](QWidget* box) {
                duena = box->parentWidget();
                if (auto* m = qobject_cast<frmMsgBoxPlus*>(box))
                    mensaje = m->lblMsg()->text();
                box->close();
            },
            d);
        QTest::mouseClick(d->cmdAceptar(), Qt::LeftButton);
        // The refused accept leaves the edit dialog open; closing it lets EditaLapsor return, with
        // cancelar set to true.
        d->close();
    });
    QString nombre = u"Horno"_s;
    int32_t tiempo = 0;
    bool cancelar = false;
    DialogosReales().EditaLapsor(nombre, tiempo, cancelar, u"Editar lapsor"_s, false, true, false);
    QVERIFY(cancelar);
    QCOMPARE(mensaje, u"Debe introducir el tiempo."_s);
    // The owner is the edit dialog and not the main window, although the door was created with the
    // main window.
    QCOMPARE(duena, &frmEditaLapsor::Instance());
}

void TestDialogosReales::theMessageBoxHangsFromTheOwnerPassed()
{
    QWidget otra;
    otra.setGeometry(600, 300, 330, 280);
    otra.show();
    const auto dialogosDeOtra = CrearDialogosReales(&otra, nullptr);
    for (auto [ventana, dialogos] :
         {std::pair<QWidget*, IDialogos*>{&m_principal, m_dialogos.get()},
          {&otra, dialogosDeOtra.get()}}) {
        QWidget* duena = nullptr;
        QRect marco;
        dialogdriver::CuandoAbraDialogo([&](QWidget* box) {
            duena = box->parentWidget();
            marco = box->frameGeometry();
            // Button 0 is the Yes button. The second button is the default one here, so the Si
            // expected below comes from the click and not from the default.
            if (auto* m = qobject_cast<frmMsgBoxPlus*>(box))
                QTest::mouseClick(m->cmdButtons(0), Qt::LeftButton);
            else
                box->close();
        });
        const int32_t r = dialogos->MostrarMensaje(
            u"¿Seguro?"_s, QString(), Botones::SiNo | Icono::Pregunta | PorDefecto::Segundo,
            u"Eliminar lapsor"_s, QString());
        QCOMPARE(r, Respuesta::Si);
        QCOMPARE(duena, ventana);
        QCOMPARE(marco.topLeft(), PosicionHoja(ventana->frameGeometry(), marco.width()));
    }
}

void TestDialogosReales::mensajeSencilloIsAPlainBoxWithOk()
{
    QString texto;
    QWidget* duena = nullptr;
    int botones = 0;
    dialogdriver::CuandoAbraDialogo([&](QWidget* w) {
        // This one is Qt's own QMessageBox, not frmMsgBoxPlus, so the cast also checks the kind of
        // box; with another kind, texto stays empty and the test fails.
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            texto = box->text();
            duena = box->parentWidget();
            botones = box->buttons().size();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        } else {
            w->close();
        }
    });
    DialogosReales().MensajeSencillo(u"menucontexto"_s);
    QCOMPARE(texto, u"menucontexto"_s);
    QCOMPARE(duena, &m_principal);
    QCOMPARE(botones, 1);
    // No modal box may be left behind once the call has returned.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestDialogosReales::notificarOpensTheNotification()
{
    // Returns with the notice still open, so no handler is needed and the checks follow directly.
    DialogosReales().Notificar(u"El lapsor Té ha finalizado."_s, QString(), &m_principal, QIcon());
    QVERIFY(frmNotify::Instance().IsOpen());
    QVERIFY(DialogosReales().NotificacionAbierta());
    // The notice is modal at window level, while the main window's widget itself stays enabled.
    QCOMPARE(QGuiApplication::modalWindow(), frmNotify::Instance().windowHandle());
    QVERIFY(m_principal.isEnabled());
    // Closing the shared instance must show through the door too, and leaves no modal window for
    // the next test.
    frmNotify::Instance().Cerrar();
    QVERIFY(!DialogosReales().NotificacionAbierta());
    QCOMPARE(QGuiApplication::modalWindow(), nullptr);
}

void TestDialogosReales::mostrarMenuReturnsTheChosenItem()
{
    QMenu menu;
    menu.addAction(u"&Nuevo lapsor"_s);
    QAction* borrar = menu.addAction(u"&Eliminar lapsor"_s);
    // The item's rectangle is asked for once the menu is open, and the click goes to its centre.
    // MostrarMenu returns only after the menu has closed.
    dialogdriver::CuandoAbraMenu([&](QMenu* abierto) {
        QTest::mouseClick(abierto, Qt::LeftButton, {}, abierto->actionGeometry(borrar).center());
    });
    QCOMPARE(DialogosReales().MostrarMenu(&menu, m_principal.mapToGlobal(QPoint(10, 10))), borrar);
    // With no menu there is nothing to open, so no handler is set and the answer is null.
    QCOMPARE(DialogosReales().MostrarMenu(nullptr, QPoint()), nullptr);
}

QTEST_MAIN(TestDialogosReales)
#include "tst_dialogosreales.moc"
