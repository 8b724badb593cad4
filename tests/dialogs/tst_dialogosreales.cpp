// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogDriver.h"
#include "Dialogos.h"
#include "RecordingSound.h"
#include "frmEditaLapsor.h"
#include "frmMsgBoxPlus.h"
#include "frmNotify.h"
#include "mHojas.h"
#include "mMsgBoxPlus.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The main window's one door to the dialogs reaches the real ones.
class TestDialogosReales : public QObject {
    Q_OBJECT
    RecordingSound m_sonido;
    QWidget m_principal;

private slots:
    void initTestCase();
    void editaLapsorOpensTheEditDialog();
    void aMessageAskedFromTheEditDialogStaysAboveIt();
    void notificarOpensTheNotification();
    void mostrarMenuReturnsTheChosenItem();
};

void TestDialogosReales::initTestCase()
{
    m_principal.setGeometry(200, 150, 330, 280);
    m_principal.show();
    EstablecerVentanaPrincipal(&m_principal);
}

void TestDialogosReales::editaLapsorOpensTheEditDialog()
{
    QString caption;
    dialogdriver::CuandoAbraDialogo([&](QWidget* w) {
        auto* d = qobject_cast<frmEditaLapsor*>(w);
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
    bool cancelar = true;
    DialogosReales().EditaLapsor(nombre, tiempo, cancelar, u"Nuevo lapsor"_s, false, false, false);
    QCOMPARE(caption, u"Nuevo lapsor"_s);
    QVERIFY(!cancelar);
    QCOMPARE(nombre, u"Lapsor 2"_s);
    QCOMPARE(tiempo, -300000);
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
        d->txtTiempo()->clear();
        dialogdriver::CuandoAbraDialogo(
            [&](QWidget* box) {
                duena = box->parentWidget();
                if (auto* m = qobject_cast<frmMsgBoxPlus*>(box))
                    mensaje = m->lblMsg()->text();
                box->close();
            },
            d);
        QTest::mouseClick(d->cmdAceptar(), Qt::LeftButton);
        d->close();
    });
    QString nombre = u"Horno"_s;
    int32_t tiempo = 0;
    bool cancelar = false;
    DialogosReales().EditaLapsor(nombre, tiempo, cancelar, u"Editar lapsor"_s, false, true, false);
    QVERIFY(cancelar);
    QCOMPARE(mensaje, u"Debe introducir el tiempo."_s);
    QCOMPARE(duena, &frmEditaLapsor::Instance());
}

void TestDialogosReales::notificarOpensTheNotification()
{
    DialogosReales().Notificar(u"El lapsor Té ha finalizado."_s, QString(), &m_principal, QIcon());
    QVERIFY(frmNotify::Instance().IsOpen());
    QVERIFY(DialogosReales().NotificacionAbierta());
    QCOMPARE(QGuiApplication::modalWindow(), frmNotify::Instance().windowHandle());
    QVERIFY(m_principal.isEnabled());
    frmNotify::Instance().Cerrar();
    QVERIFY(!DialogosReales().NotificacionAbierta());
    QCOMPARE(QGuiApplication::modalWindow(), nullptr);
}

void TestDialogosReales::mostrarMenuReturnsTheChosenItem()
{
    QMenu menu;
    menu.addAction(u"&Nuevo lapsor"_s);
    QAction* borrar = menu.addAction(u"&Eliminar lapsor"_s);
    dialogdriver::CuandoAbraMenu([&](QMenu* abierto) {
        QTest::mouseClick(abierto, Qt::LeftButton, {}, abierto->actionGeometry(borrar).center());
    });
    QCOMPARE(DialogosReales().MostrarMenu(&menu, m_principal.mapToGlobal(QPoint(10, 10))), borrar);
    QCOMPARE(DialogosReales().MostrarMenu(nullptr, QPoint()), nullptr);
}

QTEST_MAIN(TestDialogosReales)
#include "tst_dialogosreales.moc"
