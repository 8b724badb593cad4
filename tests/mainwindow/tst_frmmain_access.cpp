// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a screen reader reads it: the list of timers as a table,
// the command bar as a tool bar, and what either does when used from there.
#include "tests/mainwindow/VentanaPrueba.h"
#include "tests/support/AccessibleEvents.h"

#include "platform/PictureBox.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QAccessibleTableInterface* Tabla(VentanaPrueba& v)
{
    return QAccessible::queryAccessibleInterface(v->SuperficieMarco())->tableInterface();
}

QStringList Filas(VentanaPrueba& v)
{
    QStringList filas;
    QAccessibleTableInterface* t = Tabla(v);
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList celdas;
        for (int c = 0; c < t->columnCount(); ++c)
            celdas << t->cellAt(r, c)->text(QAccessible::Name);
        filas << celdas.join(u'|') + (t->isRowSelected(r) ? u" *" : u"");
    }
    return filas;
}

QAccessibleInterface* Boton(VentanaPrueba& v, const QString& nombre)
{
    QAccessibleInterface* barra = QAccessible::queryAccessibleInterface(v->SuperficieBarra());
    for (int i = 0; i < barra->childCount(); ++i) {
        if (barra->child(i)->text(QAccessible::Name) == nombre)
            return barra->child(i);
    }
    return nullptr;
}

} // namespace

class TestAccesible : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<PictureBox*>(); }
    void laListaSeLeeComoLaVentana();
    void elTiempoQueCorreSeCuentaUnaVezPorSegundo();
    void cabeceraOrdena();
    void botonesDeLaBarra();
    void loQueOyeElLector();
};

void TestAccesible::laListaSeLeeComoLaVentana()
{
    VentanaPrueba v({u"0:05:00 Pasta"_s, u"-0:20:00 Horno"_s});
    v->show();
    QAccessibleInterface* ventana = QAccessible::queryAccessibleInterface(v.w.get());
    QCOMPARE(ventana->role(), QAccessible::Window);
    QCOMPARE(ventana->text(QAccessible::Name), u"Lapsor"_s);
    QAccessibleInterface* tabla = QAccessible::queryAccessibleInterface(v->SuperficieMarco());
    QCOMPARE(tabla->role(), QAccessible::Table);
    QCOMPARE(tabla->parent(), ventana);
    QCOMPARE(tabla->text(QAccessible::Name), u"Lapsors"_s);
    QCOMPARE((QStringList{Tabla(v)->columnDescription(0), Tabla(v)->columnDescription(1),
                          Tabla(v)->columnDescription(2)}),
             (QStringList{u"Estado"_s, u"Lapsor"_s, u"Tiempo"_s}));
    v.Seleccionar(1);
    v.Pulsar(Accion::IniciarParar);
    QCOMPARE(Filas(v), (QStringList{u"|Pasta|0:05:00"_s, u"en marcha|Horno|-0:20:00 *"_s}));
    v.Pulsar(Accion::IniciarParar);
    QCOMPARE(Filas(v), (QStringList{u"|Pasta|0:05:00"_s, u"|Horno|-0:20:00 *"_s}));
}

void TestAccesible::elTiempoQueCorreSeCuentaUnaVezPorSegundo()
{
    VentanaPrueba v({u"0:05:00 Pasta"_s});
    v->show();
    AccessibleEvents eventos;
    v.Seleccionar(0);
    v.Pulsar(Accion::IniciarParar);
    eventos.Take({QAccessible::NameChanged});
    QStringList contados;
    for (int i = 0; i < 25; ++i) { // two and a half seconds of wakes
        v.reloj.advance(100);
        v->tmrLapsors_Timer();
        QCoreApplication::processEvents(); // the wake is over
        contados << eventos.Take({QAccessible::NameChanged});
    }
    QCOMPARE(contados, (QStringList{u"name r0c3 0:05:01"_s, u"name r0c3 0:05:02"_s}));
    QCOMPARE(Filas(v), QStringList{u"en marcha|Pasta|0:05:02 *"_s});
}

// A reader using a header does what a double-click on it does: the names in
// Spanish order, then the other way.
void TestAccesible::cabeceraOrdena()
{
    VentanaPrueba v({u"0:00:01 Zumo"_s, u"0:00:02 árbol"_s, u"0:00:03 avena"_s});
    v->show();
    v.Seleccionar(0);
    QAccessibleInterface* tabla = QAccessible::queryAccessibleInterface(v->SuperficieMarco());
    QAccessibleInterface* nombre = tabla->child(1);
    QCOMPARE(nombre->text(QAccessible::Name), u"Lapsor"_s);
    nombre->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(v.Nombres(), (QStringList{u"árbol"_s, u"avena"_s, u"Zumo"_s}));
    QCOMPARE(Filas(v).last(), u"|Zumo|0:00:01 *"_s); // the selection went along
    nombre->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(v.Nombres(), (QStringList{u"Zumo"_s, u"avena"_s, u"árbol"_s}));
}

void TestAccesible::botonesDeLaBarra()
{
    VentanaPrueba v({u"0:00:01 a"_s});
    v->show();
    QAccessibleInterface* barra = QAccessible::queryAccessibleInterface(v->SuperficieBarra());
    QCOMPARE(barra->role(), QAccessible::ToolBar);
    QStringList nombres;
    for (int i = 0; i < barra->childCount(); ++i)
        nombres << barra->child(i)->text(QAccessible::Name);
    QCOMPARE(nombres, (QStringList{u"Organizar"_s, u"Sumar tiempo"_s, u"Acerca de"_s}));
    QCOMPARE(Boton(v, u"Organizar"_s)->role(), QAccessible::ButtonMenu);

    v.Marcar();
    Boton(v, u"Sumar tiempo"_s)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(v.Efectos(), QStringList{u"editar Sumar tiempo"_s});
    v.Marcar();
    Boton(v, u"Organizar"_s)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_COMPARE(v.Efectos(), QStringList{u"menu organizar"_s});
    v.Marcar();
    Boton(v, u"Acerca de"_s)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(v.Efectos(), QStringList{u"mensaje Acerca de Lapsor"_s});
}

// What the user must hear, said while the list has the keyboard: a start and
// a stop with the timer's name, a sort with its column and direction and
// where the selected timer went, a move (even one that cannot go further).
void TestAccesible::loQueOyeElLector()
{
    VentanaPrueba v({u"0:05:00 Pasta"_s, u"-0:20:00 Horno"_s, u"0:00:30 Té"_s});
    v->show();
    v->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(v.w.get()));
    v->SuperficieMarco()->setFocus();
    v.Seleccionar(0);
    AccessibleEvents eventos;
    const QList<QAccessible::Event> dicho{QAccessible::ObjectShow};
    v.Pulsar(Accion::IniciarParar);
    QCOMPARE(eventos.Take(dicho), QStringList{u"show Pasta, en marcha"_s});
    v.Pulsar(Accion::IniciarParar);
    QCOMPARE(eventos.Take(dicho), QStringList{u"show Pasta, parado"_s});
    v.Pulsar(Accion::OrdenarPorNombre);
    QCOMPARE(eventos.Take(dicho),
             QStringList{u"show Ordenado por Lapsor, ascendente. Pasta, fila 2 de 3"_s});
    QCOMPARE(QAccessible::queryAccessibleInterface(v->SuperficieMarco())
                 ->child(1)
                 ->text(QAccessible::Description),
             u"orden ascendente"_s);
    v.Pulsar(Accion::OrdenarPorNombre); // already so: the other way
    QCOMPARE(eventos.Take(dicho),
             QStringList{u"show Ordenado por Lapsor, descendente. Pasta, fila 2 de 3"_s});
    v.Pulsar(Accion::OrdenarPorTiempo); // the largest first
    QCOMPARE(eventos.Take(dicho),
             QStringList{u"show Ordenado por Tiempo, descendente. Pasta, fila 1 de 3"_s});
    // The headers say which column the rows are sorted by, and how.
    const auto cabeceras = [&v] {
        QStringList d;
        for (int c = 0; c < 3; ++c)
            d << QAccessible::queryAccessibleInterface(v->SuperficieMarco())
                     ->child(c)
                     ->text(QAccessible::Description);
        return d;
    };
    QCOMPARE(cabeceras(), (QStringList{QString(), QString(), u"orden descendente"_s}));
    v.Pulsar(Accion::BajarFila);
    QCOMPARE(eventos.Take(dicho), QStringList{u"show Pasta, fila 2 de 3"_s});
    QCOMPARE(cabeceras(), (QStringList{QString(), QString(), QString()}));
    v.Pulsar(Accion::SubirFila);
    v.Pulsar(Accion::SubirFila);
    QCOMPARE(eventos.Take(dicho),
             (QStringList{u"show Pasta, fila 1 de 3"_s, u"show Pasta, fila 1 de 3"_s}));
    // With the keyboard elsewhere nothing is said: coming back, the row is read.
    v->setFocus();
    v.Pulsar(Accion::IniciarParar);
    QCOMPARE(eventos.Take(dicho), QStringList());
}

QTEST_MAIN(TestAccesible)
#include "tst_frmmain_access.moc"
