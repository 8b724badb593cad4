// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileFunction.h"
#include "Globales.h"
#include "mCmdLine.h"
#include "mOSVersion.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Records each start-up step with what the core had set up when it ran.
class RecordingArranque final : public Arranque {
public:
    void InitCommonControls() override { Note(u"controles"_s); }
    void CargarRecursos() override { Note(u"recursos"_s); }
    void MostrarVentanaPrincipal() override { Note(u"ventana"_s); }
    void DescargarRecursos() override { Note(u"descargar"_s); }

    QStringList steps;

private:
    void Note(const QString& step)
    {
        steps << u"%1 generation=%2 parsed=%3 debug=%4"_s.arg(step)
                     .arg(OSGeneration())
                     .arg(HasSwitch(u"nuevo"_s) ? 1 : 0)
                     .arg(ModoDepuracion() ? 1 : 0);
    }
};

// A state that Main must replace: no generation yet, an old command line, and
// the debug flag still up from before.
void PrepareStaleState()
{
    SetOSGeneration(-1);
    ParseCmdLine(u"-viejo"_s);
    setModoDepuracion(true);
}

} // namespace

class TestGlobales : public QObject {
    Q_OBJECT
private slots:
    void mainRunsItsStepsInOrder();
    void debugFlagFromTheCommandLine_data();
    void debugFlagFromTheCommandLine();
    void finalizarUnloadsTheResourcesOnce();
    void rutaAlarma_data();
    void rutaAlarma();
    void ajustarAMarco_data();
    void ajustarAMarco();
};

void TestGlobales::mainRunsItsStepsInOrder()
{
    DetectOSVersion();
    const int generation = OSGeneration();
    PrepareStaleState();
    setModoDepuracion(false);
    RecordingArranque arranque;
    Main(arranque, u"-nuevo -Debug notas.txt"_s);
    const QStringList expected = {
        u"controles generation=-1 parsed=0 debug=0"_s,
        u"recursos generation=-1 parsed=0 debug=0"_s,
        u"ventana generation=%1 parsed=1 debug=1"_s.arg(generation),
    };
    QCOMPARE(arranque.steps, expected);
    QCOMPARE(GetArgument(1), u"notas.txt"_s);
    Finalizar();
}

void TestGlobales::debugFlagFromTheCommandLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("debug");
    QTest::newRow("switch") << u"-debug"_s << true;
    QTest::newRow("any case, with a value") << u"-DEBUG:1 doc"_s << true;
    QTest::newRow("among others") << u"-noautosave -debug doc"_s << true;
    QTest::newRow("no switches clears a stale flag") << u"doc"_s << false;
    QTest::newRow("as a plain argument") << u"doc -debug"_s << false;
    QTest::newRow("empty command line") << QString() << false;
}

void TestGlobales::debugFlagFromTheCommandLine()
{
    QFETCH(QString, text);
    QFETCH(bool, debug);
    PrepareStaleState();
    RecordingArranque arranque;
    Main(arranque, text);
    QCOMPARE(ModoDepuracion(), debug);
    Finalizar();
}

void TestGlobales::finalizarUnloadsTheResourcesOnce()
{
    Finalizar(); // nothing to unload before start-up
    RecordingArranque arranque;
    Main(arranque, QString());
    arranque.steps.clear();
    Finalizar();
    Finalizar();
    QCOMPARE(arranque.steps.size(), 1);
    QVERIFY(arranque.steps.first().startsWith(u"descargar "_s));
}

void TestGlobales::rutaAlarma_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    const QString sep(PathSeparator());
    const QString folder = u"opt"_s + sep + u"lapsor"_s;
    const QString expected = folder + sep + u"snd"_s + sep + u"Alarma.wav"_s;
    QTest::newRow("folder") << folder << expected;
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
    QTest::newRow("border only") << QRect(10, 20, 300, 200) << 1 << 0 << QRect(11, 21, 298, 198);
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

QTEST_GUILESS_MAIN(TestGlobales)
#include "tst_globales.moc"
