// SPDX-License-Identifier: GPL-3.0-or-later
// Command words from outside the window: the switch -orden:PALABRA[:NOMBRE]
// and ActivateAction's word and name, read and checked against the table and
// the document's names, then queued as the bar's words are.
#include "tests/mainwindow/VentanaPrueba.h"

#include "core/OpcionesArranque.h"
#include "core/mCmdLine.h"
#include "mainwindow/Comandos.h"
#include "mainwindow/OrdenExterna.h"

#include <QTest>

// Checks the way of a command word from text to the window that runs it. LeerValorDeOrden and
// LeerOrden give back either an order or an error message; FilaDeLaOrden finds the row that the
// order's name means, and TraeLaVentana says whether the window should come forward. In the
// window, ComprobarOrden returns the reason for a refusal, or an empty text, and RecibirOrden
// queues the order, which takes effect when the queue is drained. The reading tests need no window
// and most run from tables; the later ones use a real window and look at which timers run.
class TestOrdenExterna : public QObject {
    Q_OBJECT
private slots:
    void valor_data();
    void valor();
    void lineaDeOrdenes_data();
    void lineaDeOrdenes();
    void filaDelNombre_data();
    void filaDelNombre();
    void laVentanaTraeSoloLoQueHayQueVer();
    void iniciarPararDelNombradoNoDelSeleccionado();
    void elNombreEsUnDatoNoUnaOrden();
    void nombreDesconocidoNoEncolaNada();
    void unLapsorQueYaNoEstaNoHaceNada_data();
    void unLapsorQueYaNoEstaNoHaceNada();
};

// What follows "-orden:": the word as the table writes it, in any case; the
// name is everything after the second colon, exactly.
void TestOrdenExterna::valor_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("palabra"); // empty: refused
    QTest::addColumn<QString>("nombre");  // "-": none
    QTest::addColumn<QString>("error");   // a part of the message
    QTest::newRow("word") << "Nuevo"
                          << "Nuevo"
                          << "-"
                          << "";
    // Case is ignored on input, but the result carries the table's spelling, so later comparisons
    // of the word need not care how it was typed.
    QTest::newRow("any case") << "tOTAL"
                              << "Total"
                              << "-"
                              << "";
    QTest::newRow("start or stop the selected") << "IniciarParar"
                                                << "IniciarParar"
                                                << "-"
                                                << "";
    QTest::newRow("a named timer") << "iniciarparar:Trabajo"
                                   << "IniciarParar"
                                   << "Trabajo"
                                   << "";
    // Only the first colon of the value separates. The one inside the name and the blank at its
    // end belong to the name; trimming them would make this timer impossible to reach.
    QTest::newRow("colons and blanks in the name") << "IniciarParar:Té: verde "
                                                   << "IniciarParar"
                                                   << "Té: verde "
                                                   << "";
    QTest::newRow("unknown word") << "Bailar"
                                  << ""
                                  << "-"
                                  << "«Bailar» no es una orden";
    // The whole text is looked up as one word. It is not cut at the semicolon or the blank, so the
    // valid word at its start does not count.
    QTest::newRow("a shell line is no word") << "Borrar;rm -rf ~"
                                             << ""
                                             << "-"
                                             << "no es una orden";
    QTest::newRow("no word") << ""
                             << ""
                             << "-"
                             << "falta la orden";
    QTest::newRow("a name where none is taken") << "Nuevo:Trabajo"
                                                << ""
                                                << "-"
                                                << "la orden «Nuevo» no lleva nombre";
    // A colon with nothing after it is an error and not the same as no name, which would start or
    // stop the selected timer instead.
    QTest::newRow("an empty name") << "IniciarParar:"
                                   << ""
                                   << "-"
                                   << "falta el nombre";
}

void TestOrdenExterna::valor()
{
    QFETCH(QString, valor);
    QFETCH(QString, palabra);
    QFETCH(QString, nombre);
    QFETCH(QString, error);
    const LecturaOrden lectura = LeerValorDeOrden(valor);
    // A refused value gives no order and exactly one line of message: it begins with the program's
    // name and its only line break is at the end.
    if (palabra.isEmpty()) {
        QVERIFY(!lectura.Orden);
        QVERIFY2(lectura.Error.startsWith(QStringLiteral("lapsor: ")), qPrintable(lectura.Error));
        QVERIFY2(lectura.Error.contains(error), qPrintable(lectura.Error));
        QVERIFY(lectura.Error.endsWith(u'\n'));
        QCOMPARE(lectura.Error.count(u'\n'), 1);
        // Below this point the order is read through the optional, which is empty here.
        return;
    }
    QVERIFY2(lectura.Error.isEmpty(), qPrintable(lectura.Error));
    QVERIFY(lectura.Orden);
    QCOMPARE(lectura.Orden->Palabra, palabra);
    QCOMPARE(lectura.Orden->Hace, *AccionDePalabra(palabra));
    // "-" stands for no name on the expected side, so the empty optional is turned into the same
    // text. An empty name could not be told apart from none with an empty string.
    QCOMPARE(lectura.Orden->Nombre.value_or(QStringLiteral("-")), nombre);
}

// The switch among the others, before the document; one at a time.
void TestOrdenExterna::lineaDeOrdenes_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("palabra"); // empty: none asked
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<bool>("personal");
    QTest::newRow("none") << QStringList{QStringLiteral("a.txt")} << ""
                          << ""
                          << "a.txt" << false;
    QTest::newRow("with a document")
        << QStringList{QStringLiteral("-orden:Nuevo"), QStringLiteral("a.txt")} << "Nuevo"
        << ""
        << "a.txt" << true;
    // With no document named, documento stays empty and personal is true, so the order has a kept
    // document to go to.
    QTest::newRow("switch name in any case, among others")
        << QStringList{QStringLiteral("-vista"), QStringLiteral("-ORDEN:total")} << "Total"
        << ""
        << "" << true;
    // Switches are read only up to the first argument that is not one. After a.txt the text is no
    // longer a switch, so no order is asked and personal stays false.
    QTest::newRow("after the document it is the second argument")
        << QStringList{QStringLiteral("a.txt"), QStringLiteral("-orden:Nuevo")} << ""
        << ""
        << "a.txt" << false;
    // Neither of the two is chosen: there is no order, and the message gives the number found.
    QTest::newRow("twice") << QStringList{QStringLiteral("-orden:Nuevo"),
                                          QStringLiteral("-orden:Total")}
                           << ""
                           << "aparece 2 veces"
                           << "" << true;
    QTest::newRow("without a value") << QStringList{QStringLiteral("-orden")} << ""
                                     << "falta la orden"
                                     << "" << true;
}

void TestOrdenExterna::lineaDeOrdenes()
{
    QFETCH(QStringList, argumentos);
    QFETCH(QString, palabra);
    QFETCH(QString, error);
    QFETCH(QString, documento);
    QFETCH(bool, personal);
    // Fills the tables that OrdenDeLineaDeOrdenes and OpcionesDeLineaDeOrdenes read without
    // arguments, so it must come before both.
    AnalizarArgumentos(argumentos);
    const LecturaOrden lectura = OrdenDeLineaDeOrdenes();
    QCOMPARE(lectura.Orden ? lectura.Orden->Palabra : QString(), palabra);
    // The empty case is tested apart because contains() is true for an empty text, and an
    // unexpected message would pass.
    QVERIFY2(error.isEmpty() ? lectura.Error.isEmpty() : lectura.Error.contains(error),
             qPrintable(lectura.Error));
    // A command goes to a document that is kept: the user's own without one named.
    const OpcionesArranque opciones = OpcionesDeLineaDeOrdenes();
    QCOMPARE(opciones.Documento, documento);
    QCOMPARE(opciones.Personal, personal);
}

void TestOrdenExterna::filaDelNombre_data()
{
    QTest::addColumn<QString>("nombre"); // "-": none
    QTest::addColumn<int>("fila");
    // The list has "Trabajo" at rows 0 and 2; the first one wins.
    QTest::newRow("the first of that name") << "Trabajo" << 0;
    QTest::newRow("another") << "Pausa" << 1;
    QTest::newRow("exact case only") << "trabajo" << -1;
    QTest::newRow("no blanks taken off") << "Pausa " << -1;
    QTest::newRow("none of that name") << "Nadie" << -1;
    // -2 is kept apart from -1, the name not found. If the two were mixed up, a mistyped name
    // would act on the selected timer.
    QTest::newRow("no name: the selected timer") << "-" << -2;
}

void TestOrdenExterna::filaDelNombre()
{
    QFETCH(QString, nombre);
    QFETCH(int, fila);
    // The braces pass an empty optional, that is, no name at all, and not an empty text.
    const LecturaOrden lectura = nombre == u"-" ? LeerOrden(QStringLiteral("IniciarParar"), {})
                                                : LeerOrden(QStringLiteral("IniciarParar"), nombre);
    QVERIFY(lectura.Orden);
    const QStringList nombres{QStringLiteral("Trabajo"), QStringLiteral("Pausa"),
                              QStringLiteral("Trabajo")};
    QCOMPARE(FilaDeLaOrden(*lectura.Orden, nombres), fila);
}

// A global shortcut that starts or stops a timer must not take the keyboard
// from the user's work; a word that opens something to answer brings it.
void TestOrdenExterna::laVentanaTraeSoloLoQueHayQueVer()
{
    // Goes through the whole table, so a word added there is tested too: it must bring the window
    // unless it is added to the quiet ones below.
    for (const QString& palabra : PalabrasDeOrden()) {
        const LecturaOrden lectura = LeerOrden(palabra, std::nullopt);
        QVERIFY(lectura.Orden);
        const Accion a = lectura.Orden->Hace;
        const bool callada =
            a == Accion::IniciarParar || a == Accion::Reiniciar || a == Accion::Minimizar;
        QCOMPARE(TraeLaVentana(*lectura.Orden), !callada);
    }
}

void TestOrdenExterna::iniciarPararDelNombradoNoDelSeleccionado()
{
    VentanaPrueba v({QStringLiteral("0:00:00 Pausa"), QStringLiteral("0:00:00 Trabajo")});
    // The selection is on Pausa and the order names Trabajo, so the row that starts shows which of
    // the two was used.
    v.Seleccionar(0);
    const OrdenExterna orden = *LeerValorDeOrden(QStringLiteral("IniciarParar:Trabajo")).Orden;
    QVERIFY(v->ComprobarOrden(orden).isEmpty());
    v->RecibirOrden(orden);
    QCOMPARE(v->ColaComandos().size(), 1); // through the queue, as the bar's words
    v.Drenar();
    QCOMPARE(v.Corriendo(), QList<int>{1});
    QCOMPARE(v.Seleccion(), 0);
    // The same order once more stops the timer: the word switches between running and stopped.
    v->RecibirOrden(orden);
    v.Drenar();
    QCOMPARE(v.Corriendo(), QList<int>{});
    // Without a name, the selected one.
    v->RecibirOrden(*LeerValorDeOrden(QStringLiteral("IniciarParar")).Orden);
    v.Drenar();
    // Pausa runs now because it is the selected row; Trabajo stays stopped.
    QCOMPARE(v.Corriendo(), QList<int>{0});
}

// A timer named as a command word is only a timer: nothing else runs.
void TestOrdenExterna::elNombreEsUnDatoNoUnaOrden()
{
    // The name is made of two command words. Read as commands, they would delete a row or add a
    // total.
    VentanaPrueba v({QStringLiteral("0:00:00 Borrar Total"), QStringLiteral("0:00:00 b")});
    v.Seleccionar(1);
    v.Marcar();
    const OrdenExterna orden =
        *LeerOrden(QStringLiteral("IniciarParar"), QStringLiteral("Borrar Total")).Orden;
    QVERIFY(v->ComprobarOrden(orden).isEmpty());
    v->RecibirOrden(orden);
    v.Drenar();
    // The complete list of effects is compared, so anything beyond row 0 starting would fail here.
    // Row 1 is the selected one, which rules out the selection as the reason.
    QCOMPARE(v.Efectos(), QStringList{QStringLiteral("corriendo 0")});
}

void TestOrdenExterna::nombreDesconocidoNoEncolaNada()
{
    VentanaPrueba v({QStringLiteral("0:00:00 Trabajo")});
    const OrdenExterna orden =
        *LeerOrden(QStringLiteral("IniciarParar"), QStringLiteral("Nadie")).Orden;
    const QString error = v->ComprobarOrden(orden);
    QVERIFY2(error.contains(QStringLiteral("no tiene ningún lapsor llamado «Nadie»")),
             qPrintable(error));
    // The message names the document as the system writes paths, since the same timer name may
    // exist in another one.
    QVERIFY2(error.contains(QDir::toNativeSeparators(v.ruta)), qPrintable(error));
    // Sent in spite of the error above: RecibirOrden must refuse the unknown name by itself and
    // not count on the caller having asked ComprobarOrden.
    v->RecibirOrden(orden);
    QCOMPARE(v->ColaComandos().size(), 0);
    QCOMPARE(v.Corriendo(), QList<int>{});
}

// The queue names the timer by its slot: one gone before its turn (or a
// parameter that names none) leaves every other timer alone.
void TestOrdenExterna::unLapsorQueYaNoEstaNoHaceNada_data()
{
    QTest::addColumn<QString>("pars");
    // A well-formed number that belongs to neither of the two timers, as when a timer is deleted
    // while its order waits.
    QTest::newRow("a slot no timer has") << QString(kParametroSlot.toString() + u"999");
    QTest::newRow("a slot that does not read") << QString(kParametroSlot.toString() + u"x");
    QTest::newRow("a negative slot") << QString(kParametroSlot.toString() + u"-1");
}

void TestOrdenExterna::unLapsorQueYaNoEstaNoHaceNada()
{
    QFETCH(QString, pars);
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:00:00 b")});
    v.Seleccionar(0);
    // Puts the word and its parameter straight into the queue, past the search by name, which
    // would not produce such slots.
    v->ComandoEspera(PalabraDe(Accion::IniciarParar), pars);
    v.Drenar();
    // Row 0 is selected, so a fall back to the selected timer would show up here as a running row.
    QCOMPARE(v.Corriendo(), QList<int>{});
}

QTEST_MAIN(TestOrdenExterna)
#include "tst_ordenexterna.moc"
