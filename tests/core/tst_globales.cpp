// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileFunction.h"
#include "core/Globales.h"
#include "core/mCmdLine.h"
#include "core/mOSVersion.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The options in one line, so that a failing comparison shows them all.
QString Describe(const OpcionesArranque& o)
{
    // The tests compare this text as a whole, so its wording must match the lambda in
    // optionsFromTheCommandLine_data and the literal texts elsewhere. The arg calls fill the
    // markers in rising order and have to keep that order. The angle brackets make an empty
    // document visible.
    return u"documento=<%1> personal=%2 noautosave=%3 vista=%4 debug=%5"_s.arg(o.Documento)
        .arg(int(o.Personal))
        .arg(int(o.NoAutoSave))
        .arg(int(o.Vista))
        .arg(int(o.ModoDepuracion));
}

// Records each start-up step with what the core had set up when it ran, and
// the options the main window was handed.
class RecordingArranque final : public Arranque {
public:
    void InitCommonControls() override { Note(u"controles"_s); }
    void CargarRecursos() override { Note(u"recursos"_s); }
    void MostrarVentanaPrincipal(const OpcionesArranque& o) override
    {
        Note(u"ventana"_s);
        // Copied, because the tests read the options after Main has returned.
        opciones = o;
        ++ventanas;
    }
    void DescargarRecursos() override { Note(u"descargar"_s); }

    QStringList steps;
    OpcionesArranque opciones;
    // Counts the calls, so that a window shown twice is noticed and not just the last options
    // seen.
    int ventanas = 0;

private:
    void Note(const QString& step)
    {
        // The switch "nuevo" is not on the stale command line, so parsed turns to 1 only once the
        // new line of mainRunsItsStepsInOrder has been read. The generation shows in the same way
        // whether detection has run.
        steps << u"%1 generation=%2 parsed=%3"_s.arg(step)
                     .arg(OSGeneration())
                     .arg(HasSwitch(u"nuevo"_s) ? 1 : 0);
    }
};

// A state that Main must replace: no generation yet and an old command line
// that asked for everything.
void PrepareStaleState()
{
    // A mark that differs from what DetectOSVersion sets, so an undetected generation can be
    // recognised in the recorded steps.
    SetOSGeneration(-1);
    // Sets all four switches and a document, so an option that Main fails to reset shows up as 1
    // or as viejo.txt.
    ParseCmdLine(u"-viejo -debug -vista -noautosave -personal viejo.txt"_s);
}

} // namespace

// Runs the start-up with a RecordingArranque in place of the real steps and compares what it
// recorded. Main works on state shared by the whole process, the parsed command line and the
// generation, so the tests of its options first call PrepareStaleState. Tests that call Main also
// call Finalizar while their local recorder is still alive, because Finalizar calls back into it.
// The alarm path and the frame rectangle are computed from their arguments and need no start-up.
class TestGlobales : public QObject {
    Q_OBJECT
private slots:
    void mainRunsItsStepsInOrder();
    void optionsFromTheCommandLine_data();
    void optionsFromTheCommandLine();
    void optionsFromTheArgumentVector();
    void finalizarUnloadsTheResourcesOnce();
    void rutaAlarma_data();
    void rutaAlarma();
    void ajustarAMarco_data();
    void ajustarAMarco();
};

void TestGlobales::mainRunsItsStepsInOrder()
{
    // Learns the generation of the machine running the test. This must come before
    // PrepareStaleState, which overwrites it with -1.
    DetectOSVersion();
    const int generation = OSGeneration();
    PrepareStaleState();
    RecordingArranque arranque;
    Main(arranque, u"-nuevo -Debug notas.txt"_s);
    // The first two steps still see the old state. The main window comes last and sees both the
    // detected generation and the new command line.
    const QStringList expected = {
        u"controles generation=-1 parsed=0"_s,
        u"recursos generation=-1 parsed=0"_s,
        u"ventana generation=%1 parsed=1"_s.arg(generation),
    };
    QCOMPARE(arranque.steps, expected);
    QCOMPARE(Describe(arranque.opciones),
             u"documento=<notas.txt> personal=0 noautosave=0 vista=0 debug=1"_s);
    Finalizar();
}

void TestGlobales::optionsFromTheCommandLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("options");
    const auto o = [](const QString& doc, int personal, int noautosave, int vista, int debug) {
        return u"documento=<%1> personal=%2 noautosave=%3 vista=%4 debug=%5"_s.arg(doc)
            .arg(personal)
            .arg(noautosave)
            .arg(vista)
            .arg(debug);
    };
    QTest::newRow("empty command line clears a stale start") << QString() << o({}, 0, 0, 0, 0);
    QTest::newRow("a document alone") << u"doc.txt"_s << o(u"doc.txt"_s, 0, 0, 0, 0);
    QTest::newRow("debug") << u"-debug"_s << o({}, 0, 0, 0, 1);
    QTest::newRow("any case, with a value") << u"-DEBUG:1 doc"_s << o(u"doc"_s, 0, 0, 0, 1);
    QTest::newRow("every switch, then the document")
        << u"-noautosave -Vista -PERSONAL -debug a.txt"_s << o(u"a.txt"_s, 1, 1, 1, 1);
    QTest::newRow("only the first plain argument") << u"a.txt b.txt"_s << o(u"a.txt"_s, 0, 0, 0, 0);
    // The first plain argument ends the switches, so debug stays 0 although the word is on the
    // line.
    QTest::newRow("a switch after the document is a plain argument")
        << u"doc -debug"_s << o(u"doc"_s, 0, 0, 0, 0);
    // One dash is taken off as the marker and the other stays in the name, which is then not
    // "vista".
    QTest::newRow("two dashes make another switch") << u"--vista"_s << o({}, 0, 0, 0, 0);
    // Unknown switches are still consumed as switches, so "d" is the first plain argument and
    // becomes the document.
    QTest::newRow("unknown switches are ignored") << u"-otra -x:1 d"_s << o(u"d"_s, 0, 0, 0, 0);
}

void TestGlobales::optionsFromTheCommandLine()
{
    QFETCH(QString, text);
    QFETCH(QString, options);
    // Repeated for each row, so no row depends on what the one before it left behind.
    PrepareStaleState();
    RecordingArranque arranque;
    Main(arranque, text);
    QCOMPARE(arranque.ventanas, 1);
    QCOMPARE(Describe(arranque.opciones), options);
    Finalizar();
}

void TestGlobales::optionsFromTheArgumentVector()
{
    PrepareStaleState();
    RecordingArranque arranque;
    // This overload gets the arguments already split, so blanks and quotes stay in the document
    // name. The second plain argument, "otro", is not used.
    Main(arranque, QStringList{u"-noautosave"_s, u"mis lapsores \"x\".txt"_s, u"otro"_s});
    QCOMPARE(Describe(arranque.opciones),
             u"documento=<mis lapsores \"x\".txt> personal=0 noautosave=1 vista=0 debug=0"_s);
    Finalizar();
}

void TestGlobales::finalizarUnloadsTheResourcesOnce()
{
    Finalizar(); // nothing to unload before start-up
    RecordingArranque arranque;
    Main(arranque, QString());
    // Drops the start-up steps, so the count below is of unloading alone.
    arranque.steps.clear();
    Finalizar();
    // The second call must find nothing left to unload, which keeps the count at 1.
    Finalizar();
    QCOMPARE(arranque.steps.size(), 1);
    QVERIFY(arranque.steps.first().startsWith(u"descargar "_s));
}

void TestGlobales::rutaAlarma_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    const QString sep(SeparadorDeRuta());
    const QString folder = u"opt"_s + sep + u"lapsor"_s;
    const QString expected = folder + sep + u"snd"_s + sep + u"Alarma.wav"_s;
    QTest::newRow("folder") << folder << expected;
    // The expected path is the same as above: the separator at the end is not doubled.
    QTest::newRow("folder with trailing separator") << folder + sep << expected;
}

void TestGlobales::rutaAlarma()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QCOMPARE(RutaAlarma(folder), path);
}

void TestGlobales::ajustarAMarco_data()
{
    QTest::addColumn<QRect>("shape");
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QRect>("placed");
    // The inset is border plus margin, here 1. The corner moves by it, 10 to 11 and 20 to 21, and
    // the size loses it on both sides, 300 to 298 and 200 to 198.
    QTest::newRow("border only") << QRect(10, 20, 300, 200) << 1 << 0 << QRect(11, 21, 298, 198);
    // The inset is 2 + 3 = 5, so the width is 300 - 10 = 290 and the height 200 - 10 = 190.
    QTest::newRow("border and margin")
        << QRect(10, 20, 300, 200) << 2 << 3 << QRect(15, 25, 290, 190);
    QTest::newRow("no inset") << QRect(0, 0, 50, 40) << 0 << 0 << QRect(0, 0, 50, 40);
}

void TestGlobales::ajustarAMarco()
{
    QFETCH(QRect, shape);
    QFETCH(int, border);
    QFETCH(int, margin);
    QFETCH(QRect, placed);
    QCOMPARE(AjustarAMarco(shape, border, margin), placed);
}

// This main creates no GUI application, so the tests run without a display. QRect is part of
// QtCore and needs none.
QTEST_GUILESS_MAIN(TestGlobales)
#include "tst_globales.moc"
