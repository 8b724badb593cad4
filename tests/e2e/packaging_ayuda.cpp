// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as a user meets it: the usage and the version are answered
// before any window system is touched, and everything else goes on to start
// the program. The binary runs with no display and a window-system plugin that
// does not exist, so that reaching the GUI shows itself as Qt's complaint
// about that plugin, and answering the usage shows itself as a clean exit.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Both the platform each child is told to load and the text loDemasArrancaElPrograma looks for in
// its error output, so it must never match a plugin that is installed.
const QString kPlataformaInexistente = u"lapsor-sin-pantalla"_s;

// The initial values describe a run that never finished. They fail the checks for a normal exit or
// code 0, and the empty errores fails loDemasArrancaElPrograma, which would otherwise accept
// CrashExit.
struct Resultado {
    QProcess::ExitStatus estado = QProcess::CrashExit;
    int codigo = -1;
    QString salida;
    QString errores;
};

Resultado Ejecutar(const QStringList& argumentos, const QString& carpeta)
{
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.remove(u"DISPLAY"_s);
    entorno.remove(u"WAYLAND_DISPLAY"_s);
    entorno.insert(u"QT_QPA_PLATFORM"_s, kPlataformaInexistente);
    proceso.setProcessEnvironment(entorno);
    proceso.setWorkingDirectory(carpeta);
    // Starting the GUI without a display aborts; its core file is of no use here.
    proceso.setChildProcessModifier([] {
        // This runs in the child between fork and exec: the limit carries over into the program,
        // while the test process keeps its own. Only plain system calls belong here.
        const rlimit sinCore{0, 0};
        setrlimit(RLIMIT_CORE, &sinCore);
    });
    proceso.start(QStringLiteral(LAPSOR_BINARIO), argumentos);
    Resultado r;
    // False on a failed start as well as after 60 seconds. The defaults go back to the caller, and
    // the destructor of proceso kills a child that is still running.
    if (!proceso.waitForFinished(60000))
        return r;
    r.estado = proceso.exitStatus();
    r.codigo = proceso.exitCode();
    r.salida = QString::fromUtf8(proceso.readAllStandardOutput());
    r.errores = QString::fromUtf8(proceso.readAllStandardError());
    return r;
}

// The option names of the usage's option lines ("  -h, -?, --help   ...").
QSet<QString> OpcionesDeAyuda(const QString& ayuda)
{
    QSet<QString> opciones;
    // A line counts only with exactly two blanks before the first dash and at least two after the
    // last name, which keeps single-spaced prose out. "  -h, -?, --help   ..." captures "-h, -?,
    // --help", split below into three names.
    static const QRegularExpression linea(u"^  (-\\S+(?:, -\\S+)*)  "_s,
                                          QRegularExpression::MultilineOption);
    for (auto it = linea.globalMatch(ayuda); it.hasNext();) {
        const QStringList nombres = it.next().captured(1).split(u", "_s);
        for (const QString& nombre : nombres)
            opciones.insert(nombre);
    }
    return opciones;
}

// The option names of the manual page's OPTIONS section: the tag line after
// each .TP, in troff's escaped form.
QSet<QString> OpcionesDelManual(const QString& manual)
{
    QSet<QString> opciones;
    // Keeps the text from the heading up to the next .SH. Without the heading the section is
    // empty, and so is the returned set.
    const QString seccion = manual.section(u".SH OPCIONES\n"_s, 1).section(u"\n.SH "_s, 0, 0);
    const QStringList lineas = seccion.split(u'\n');
    // Stopping one short of the end keeps lineas.at(i + 1) valid when .TP is the last line.
    for (qsizetype i = 0; i + 1 < lineas.size(); ++i) {
        if (lineas.at(i) != u".TP"_s)
            continue;
        // Drops the macro name up to the first blank, then undoes the escapes: ".B
        // \-orden:PALABRA" becomes "-orden:PALABRA". The placeholder stays part of the name, so
        // the usage has to spell it the same way.
        QString etiqueta = lineas.at(i + 1).section(u' ', 1);
        etiqueta.replace(u"\\-"_s, u"-"_s).remove(u'"');
        for (const QString& nombre : etiqueta.split(u',', Qt::SkipEmptyParts))
            opciones.insert(nombre.trimmed());
    }
    return opciones;
}

} // namespace

// Each test function starts the binary afresh through Ejecutar and judges it by exit status and
// output. The functions share only the working folder, so they can run in any order or singly.
class TestAyuda : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void muestraElUsoSinPantalla_data();
    void muestraElUsoSinPantalla();
    void muestraLaVersion();
    void loDemasArrancaElPrograma_data();
    void loDemasArrancaElPrograma();
    void elUsoYElManualNombranLasMismasOpciones();
    void elManualNombraLasPalabrasDelUso();
    void elGuardadoEsAutomaticoNoSolo();

private:
    QTemporaryDir m_carpeta;
};

void TestAyuda::initTestCase()
{
    // A failure here makes Qt Test skip the remaining functions, so none runs the binary in a
    // folder that was not created.
    QVERIFY(m_carpeta.isValid());
}

void TestAyuda::muestraElUsoSinPantalla_data()
{
    // The column name and type must match the QFETCH in muestraElUsoSinPantalla, which runs once
    // per row.
    QTest::addColumn<QStringList>("argumentos");
    QTest::newRow("--help") << QStringList{u"--help"_s};
    QTest::newRow("-h") << QStringList{u"-h"_s};
    QTest::newRow("-?") << QStringList{u"-?"_s};
    QTest::newRow("any case, like every switch") << QStringList{u"--HELP"_s};
    QTest::newRow("after other switches, before the document")
        << QStringList{u"-debug"_s, u"-h"_s, u"notas.txt"_s};
    QTest::newRow("with a value after the colon") << QStringList{u"-?:x"_s};
    QTest::newRow("before --version") << QStringList{u"--help"_s, u"--version"_s};
}

void TestAyuda::muestraElUsoSinPantalla()
{
    QFETCH(QStringList, argumentos);
    const Resultado r = Ejecutar(argumentos, m_carpeta.path());
    QCOMPARE(r.estado, QProcess::NormalExit);
    QCOMPARE(r.codigo, 0);
    // An empty error output shows that Qt never got as far as complaining about the platform
    // plugin.
    QCOMPARE(r.errores, QString());
    QVERIFY2(r.salida.startsWith(u"Uso: lapsor [opciones] [documento]\n"_s), qPrintable(r.salida));
    for (const QString& s : {u"-debug"_s, u"-noautosave"_s, u"-vista"_s, u"--version"_s})
        QVERIFY2(OpcionesDeAyuda(r.salida).contains(s), qPrintable(s));
    QVERIFY(r.salida.contains(u"\n  documento "_s));
    // Spanish text reaches the terminal as UTF-8, not as replacement marks.
    QVERIFY(r.salida.contains(u"órdenes"_s));
    // fromUtf8 in Ejecutar turns invalid bytes into this character, so output in another encoding
    // is caught here.
    QVERIFY(!r.salida.contains(QChar::ReplacementCharacter));
}

void TestAyuda::muestraLaVersion()
{
    const Resultado r = Ejecutar({u"--version"_s}, m_carpeta.path());
    QCOMPARE(r.estado, QProcess::NormalExit);
    QCOMPARE(r.codigo, 0);
    QCOMPARE(r.errores, QString());
    // The macro must expand to a string literal, since it is joined to its neighbours at compile
    // time. The comparison is exact: one line and nothing after it.
    QCOMPARE(r.salida, u"Lapsor " LAPSOR_VERSION_TEXTO "\n"_s);
}

void TestAyuda::loDemasArrancaElPrograma_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("-debug") << QStringList{u"-debug"_s};
    QTest::newRow("-noautosave") << QStringList{u"-noautosave"_s};
    QTest::newRow("-vista") << QStringList{u"-vista"_s};
    QTest::newRow("all three in any case, and a document")
        << QStringList{u"-DEBUG"_s, u"-NoAutoSave"_s, u"-Vista"_s, u"notas.txt"_s};
    QTest::newRow("an unknown switch with a value is ignored")
        << QStringList{u"-tema:oscuro"_s, u"notas.txt"_s};
    QTest::newRow("a document with a blank") << QStringList{u"mis notas.txt"_s};
    QTest::newRow("--help after the document is a plain argument")
        << QStringList{u"notas.txt"_s, u"--help"_s};
    QTest::newRow("-help is just another switch") << QStringList{u"-help"_s};
    QTest::newRow("-v is not the version") << QStringList{u"-v"_s};
}

void TestAyuda::loDemasArrancaElPrograma()
{
    QFETCH(QStringList, argumentos);
    const Resultado r = Ejecutar(argumentos, m_carpeta.path());
    // Usage and version go to standard output, so an empty one shows that neither was printed.
    QCOMPARE(r.salida, QString());
    QVERIFY2(r.errores.contains(kPlataformaInexistente), qPrintable(r.errores));
    // Qt normally aborts when it finds no platform plugin, which counts as a crash; a plain exit
    // with a nonzero code is accepted too.
    QVERIFY(r.estado == QProcess::CrashExit || r.codigo != 0);
}

void TestAyuda::elUsoYElManualNombranLasMismasOpciones()
{
    const Resultado r = Ejecutar({u"--help"_s}, m_carpeta.path());
    QCOMPARE(r.codigo, 0);
    QFile manual(QStringLiteral(LAPSOR_MANUAL));
    QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(manual.fileName()));
    const QSet<QString> enAyuda = OpcionesDeAyuda(r.salida);
    const QSet<QString> enManual = OpcionesDelManual(QString::fromUtf8(manual.readAll()));
    // Two empty sets would compare equal, so one known option is required first to show that the
    // usage was really parsed.
    QVERIFY(enAyuda.contains(u"-noautosave"_s));
    QCOMPARE(enManual, enAyuda);
}

// The command words of -orden, as the usage lists them, are each in the
// manual's entry for the switch.
void TestAyuda::elManualNombraLasPalabrasDelUso()
{
    const Resultado r = Ejecutar({u"--help"_s}, m_carpeta.path());
    QCOMPARE(r.codigo, 0);
    // Cuts in three steps: past the heading, past the first colon that ends a line, then up to the
    // first full stop. The list must therefore end in a full stop and contain none.
    const QString lista =
        r.salida.section(u"Órdenes de -orden"_s, 1).section(u":\n"_s, 1).section(u'.', 0, 0);
    // simplified() turns line breaks and indentation into single blanks, so a list wrapped after a
    // comma still splits at ", ".
    const QStringList palabras = lista.simplified().split(u", "_s, Qt::SkipEmptyParts);
    // Without this, a list that came out empty would let the loop below pass having checked
    // nothing.
    QVERIFY2(palabras.contains(u"IniciarParar"_s), qPrintable(r.salida));
    QFile manual(QStringLiteral(LAPSOR_MANUAL));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    // The entry runs from its exact tag line to the next .TP.
    const QString entrada = QString::fromUtf8(manual.readAll())
                                .section(u".B \\-orden:PALABRA\n"_s, 1)
                                .section(u".TP\n"_s, 0, 0);
    QVERIFY(!entrada.isEmpty());
    // The blank before and the blank or line end after stop a word from matching inside a longer
    // one. A word at the start of a line, or followed by a comma, does not count.
    for (const QString& palabra : palabras)
        QVERIFY2(entrada.contains(u' ' + palabra + u' ') ||
                     entrada.contains(u' ' + palabra + u'\n'),
                 qPrintable(palabra));
}

// «solo» reads as "only": the saving that needs no one is «automáticamente».
void TestAyuda::elGuardadoEsAutomaticoNoSolo()
{
    const Resultado r = Ejecutar({u"--help"_s}, m_carpeta.path());
    QCOMPARE(r.codigo, 0);
    QFile archivo(QStringLiteral(LAPSOR_MANUAL));
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    const QString manual = QString::fromUtf8(archivo.readAll());
    // Only the usage has its line wraps flattened; in the manual, the phrases required below must
    // each sit unbroken on one source line.
    const QString ayuda = r.salida.simplified();
    QVERIFY2(ayuda.contains(u"se guarda automáticamente"_s), qPrintable(ayuda));
    QVERIFY2(ayuda.contains(u"ni automáticamente ni al cerrar"_s), qPrintable(ayuda));
    QVERIFY(manual.contains(u"Lapsor lo escribe automáticamente"_s));
    QVERIFY(manual.contains(u"ni automáticamente ni al cerrar"_s));
    for (const QString& solo : {u"guarda solo;"_s, u"ni solo ni"_s, u"escribe solo"_s}) {
        QVERIFY2(!ayuda.contains(solo), qPrintable(solo));
        QVERIFY2(!manual.contains(solo), qPrintable(solo));
    }
}

// Creates a QCoreApplication rather than a GUI one, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestAyuda)
#include "packaging_ayuda.moc"
