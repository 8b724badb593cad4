// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a desktop of two screens: it reopens on the screen it was
// closed on, at its size, and a size too large for that screen is cut to it.
#include "tests/mainwindow/VentanaPrueba.h"

#include <QScreen>
#include <QSettings>

namespace {

// QSettings cannot be copied, so returning one by value relies on the guaranteed elision of C++17.
// On Unix, this scope and format resolve under XDG_CONFIG_HOME.
QSettings Ajustes()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("lapsor"),
                     QStringLiteral("lapsor"));
}

// Clears the whole group first, so no key left by an earlier row or test reaches the next window.
void Guardar(const QSize& tamano, const QString& pantalla)
{
    QSettings a = Ajustes();
    a.remove(frmMain::GrupoAjustes());
    a.beginGroup(frmMain::GrupoAjustes());
    a.setValue(QStringLiteral("tamano"), tamano);
    a.setValue(QStringLiteral("pantalla"), pantalla);
    a.endGroup();
    a.sync();
}

// Matches the exact name and gives null when no connected screen has it.
QScreen* Pantalla(const QString& nombre)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == nombre)
            return s;
    return nullptr;
}

} // namespace

class TestPantallas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void vuelveALaPantallaDondeEstaba_data();
    void vuelveALaPantallaDondeEstaba();
    void alCerrarAnotaLaPantallaEnQueEsta();
};

void TestPantallas::initTestCase()
{
    // Guardar erases a settings group, so the run must point at the test configuration. A failure
    // here keeps the other tests from running.
    QVERIFY(qEnvironmentVariable("XDG_CONFIG_HOME").contains(QStringLiteral("tests/config")));
    QCOMPARE(QGuiApplication::screens().size(), 2);
}

void TestPantallas::vuelveALaPantallaDondeEstaba_data()
{
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<QSize>("tamano");
    QTest::addColumn<QString>("esperada");
    QTest::addColumn<QSize>("esperado");
    QTest::newRow("the other screen") << QStringLiteral("Derecha") << QSize(500, 400)
                                      << QStringLiteral("Derecha") << QSize(500, 400);
    QTest::newRow("the first screen") << QStringLiteral("Izquierda") << QSize(500, 400)
                                      << QStringLiteral("Izquierda") << QSize(500, 400);
    // No screen is called Proyector. The empty expected name accepts whichever screen holds the
    // window, but the size must still come back as 500x400.
    QTest::newRow("a screen gone since: any screen")
        << QStringLiteral("Proyector") << QSize(500, 400) << QString() << QSize(500, 400);
    // Each side is cut on its own: 1000x700 becomes 800x600, not the 800x560 that keeping the
    // proportions would give.
    QTest::newRow("too large for the smaller screen")
        << QStringLiteral("Izquierda") << QSize(1000, 700) << QStringLiteral("Izquierda")
        << QSize(800, 600);
    // The same 1000x700 stays whole here, so the limit comes from the saved screen, not from the
    // smaller of the two.
    QTest::newRow("fits the larger screen") << QStringLiteral("Derecha") << QSize(1000, 700)
                                            << QStringLiteral("Derecha") << QSize(1000, 700);
}

void TestPantallas::vuelveALaPantallaDondeEstaba()
{
    QFETCH(QString, guardada);
    QFETCH(QSize, tamano);
    QFETCH(QString, esperada);
    QFETCH(QSize, esperado);
    // Must come before the window is built, so that the values are there whenever it reads them.
    Guardar(tamano, guardada);
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(&*v));
    QTRY_COMPARE(v->size(), esperado);
    // screenAt gives null if the centre lies outside every screen, which the next check catches.
    QScreen* pantalla =
        esperada.isEmpty() ? QGuiApplication::screenAt(v->geometry().center()) : Pantalla(esperada);
    QVERIFY(pantalla);
    QTRY_VERIFY2(pantalla->geometry().contains(v->geometry().center()),
                 qPrintable(QStringLiteral("%1,%2")
                                .arg(v->geometry().center().x())
                                .arg(v->geometry().center().y())));
    QCOMPARE(v->screen(), pantalla);
}

void TestPantallas::alCerrarAnotaLaPantallaEnQueEsta()
{
    // Opened on one screen, moved by the user to the other one.
    QScreen* primaria = QGuiApplication::primaryScreen();
    // Picks the screen that is not primary, so the test works whichever of the two is.
    const QString otra = primaria->name() == QStringLiteral("Derecha") ? QStringLiteral("Izquierda")
                                                                       : QStringLiteral("Derecha");
    Guardar(QSize(400, 300), primaria->name());
    {
        VentanaPrueba v({QStringLiteral("0:00:00 a")});
        v->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*v));
        QTRY_COMPARE(v->screen(), primaria);
        // Positions are in desktop coordinates. At offset 50,50 a 400x300 window ends near
        // 450,350, well inside even an 800x600 screen.
        v->move(Pantalla(otra)->geometry().topLeft() + QPoint(50, 50));
        // The screen change arrives through events, so closing waits for it.
        QTRY_COMPARE(v->screen(), Pantalla(otra));
        QVERIFY(v->close());
    }
    QSettings a = Ajustes();
    a.beginGroup(frmMain::GrupoAjustes());
    // Guardar stored the primary screen, so the other name can only come from the window's own
    // saving.
    QCOMPARE(a.value(QStringLiteral("pantalla")).toString(), otra);
    QCOMPARE(a.value(QStringLiteral("tamano")).toSize(), QSize(400, 300));
}

QTEST_MAIN(TestPantallas)
#include "tst_frmmain_pantallas.moc"
