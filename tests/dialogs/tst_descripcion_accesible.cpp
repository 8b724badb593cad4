// SPDX-License-Identifier: GPL-3.0-or-later
// The message box gives its text to a screen reader as the dialog's
// description, which it reads as the dialog opens; the finish notice is named
// and read from its text, once, and a further finish is said as it comes.
#include "dialogs/frmMsgBoxPlus.h"
#include "dialogs/frmNotify.h"
#include "dialogs/mHojas.h"
#include "dialogs/mMsgBoxPlus.h"
#include "tests/support/AccessibleEvents.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RecordingSound.h"

#include <QAccessible>
#include <QTest>

using namespace Qt::StringLiterals;

// Reads the notice and the message box through QAccessible, as a screen reader would get them. The
// notice stays open after its call returns, so its test inspects it directly and then gives it a
// second text; the message box holds its caller until it closes, so its test reads the description
// from a handler set beforehand.
class TestDescripcionAccesible : public QObject {
    Q_OBJECT
private slots:
    void aviso();
    void cajaDeMensaje_data();
    void cajaDeMensaje();
};

void TestDescripcionAccesible::aviso()
{
    RecordingSound sonido;
    QWidget principal;
    principal.setGeometry(240, 180, 330, 280);
    principal.show();
    frmNotify& n = frmNotify::Instance();
    // Listening starts before the notice opens, so that the first Take below covers its opening
    // too.
    AccessibleEvents eventos;
    n.Mostrar(u"El lapsor Té ha finalizado."_s, QString(), &principal, QIcon());
    QAccessibleInterface* aviso = QAccessible::queryAccessibleInterface(&n);
    QCOMPARE(aviso->role(), QAccessible::Dialog);
    QCOMPARE(aviso->text(QAccessible::Name), u"Aviso de Lapsor"_s);
    // The text is already a child of the notice; repeating it as the description would have it
    // read twice.
    QCOMPARE(aviso->text(QAccessible::Description), QString());
    QStringList textos;
    for (int i = 0; i < aviso->childCount(); ++i) {
        if (aviso->child(i)->role() == QAccessible::StaticText)
            textos << aviso->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(textos, (QStringList{QString(), u"El lapsor Té ha finalizado."_s})); // icon, text
    // Opening the notice records no show event, so the one expected below can only come from the
    // second text.
    QCOMPARE(eventos.Take({QAccessible::ObjectShow}), QStringList());
    // The notice is still open here: the same instance takes the new text and announces it with a
    // single event.
    n.Mostrar(u"Los lapsores Té y Horno han finalizado."_s, QString(), &principal, QIcon());
    QCOMPARE(eventos.Take({QAccessible::ObjectShow}),
             QStringList{u"show Los lapsores Té y Horno han finalizado."_s});
    // The instance is shared, so it is closed before the next test opens a dialog.
    n.Cerrar();
}

void TestDescripcionAccesible::cajaDeMensaje_data()
{
    QTest::addColumn<QString>("msg");
    QTest::addColumn<QString>("extendido");
    QTest::addColumn<QString>("descripcion");
    QTest::newRow("message alone")
        << u"¿Eliminar el lapsor Té?"_s << QString() << u"¿Eliminar el lapsor Té?"_s;
    // The message and the extended text are joined by a line feed, and the CR LF inside the
    // extended text becomes a line feed as well.
    QTest::newRow("message and the lines below it")
        << u"No se pudo guardar."_s << u"/tmp/a.txt\r\nDisco lleno"_s
        << u"No se pudo guardar.\n/tmp/a.txt\nDisco lleno"_s;
}

void TestDescripcionAccesible::cajaDeMensaje()
{
    QFETCH(QString, msg);
    QFETCH(QString, extendido);
    QFETCH(QString, descripcion);
    QString leida;
    // Set before MostrarMensaje, which does not return until this handler has closed the box. If
    // no box opened, leida would stay empty and the comparison would fail.
    dialogdriver::CuandoAbraDialogo([&](QWidget* w) {
        leida = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
        w->close();
    });
    MostrarMensaje(msg, extendido, 0, u"Lapsor"_s, QString());
    QCOMPARE(leida, descripcion);
}

QTEST_MAIN(TestDescripcionAccesible)
#include "tst_descripcion_accesible.moc"
