// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's document: opening, saving, the autosave and its failures.
#include "tests/mainwindow/VentanaPrueba.h"

#include "widgets/list/cOwnerDrawnGrid.h"

#include "core/Carpetas.h"
#include "core/Globales.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Rows are read from the grid cells rather than from the timers' milliseconds, so a comparison
// sees the text the user sees: "0:05:00|Pasta al dente". The bar also makes a name's leading blank
// visible, as in "0:05:00| x".
QStringList Filas(const frmMain& w)
{
    QStringList filas;
    for (int32_t i = 0; i < w.ListCount(); ++i)
        filas << w.Grid().Cell(Columna::Tiempo, i) + u'|' + w.Grid().Cell(Columna::Nombre, i);
    return filas;
}

// A file that can't be opened gives a marker text instead of an empty array, so an absent file and
// an empty one compare as different and a table row can expect absence as plain bytes.
QByteArray LeerRuta(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// QVERIFY and QCOMPARE return from the function they stand in, so a failure here marks the test
// failed but the caller runs on. The file is closed on return, so its bytes are complete before
// Tocar renames it.
void EscribirRuta(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// How another program touches the document while the window has it open.
enum class Otro { Reemplaza, EditaEnSitio, Borra, MismoContenido, Nada };

// The path suyo holds the other program's bytes for a replacement or an edit; mismo is read for
// MismoContenido alone, which is why callers of the other cases may pass {} for it. The window
// isn't told of any of this: it has to find out at its next save.
void Tocar(const QString& ruta, Otro otro, const QByteArray& suyo, const QByteArray& mismo)
{
    switch (otro) {
    case Otro::Reemplaza:
        // The new content is written beside the document and then takes its name, so the path
        // leads to a different file from the one the window opened. EditaEnSitio is the opposite
        // case: same file, other content.
        EscribirRuta(ruta + QStringLiteral(".tmp"), suyo);
        // The POSIX rename replaces an existing target in one step. QFile::rename refuses when the
        // target exists, so it couldn't stand in here.
        QCOMPARE(::rename(QFile::encodeName(ruta + QStringLiteral(".tmp")).constData(),
                          QFile::encodeName(ruta).constData()),
                 0);
        break;
    case Otro::EditaEnSitio: {
        QFile f(ruta);
        // Truncating keeps the file itself and drops its old bytes, so a shorter text leaves no
        // tail behind. The block around f closes it, and so flushes the write, before the function
        // returns.
        QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        f.write(suyo);
        break;
    }
    case Otro::Borra:
        QVERIFY(QFile::remove(ruta));
        break;
    case Otro::MismoContenido:
        // A new file with the old bytes: what the file system says of it differs while the content
        // doesn't. The test that uses this expects no question, so a difference in the file alone
        // must not count as a change.
        EscribirRuta(ruta + QStringLiteral(".tmp"), mismo);
        QCOMPARE(::rename(QFile::encodeName(ruta + QStringLiteral(".tmp")).constData(),
                          QFile::encodeName(ruta).constData()),
                 0);
        break;
    case Otro::Nada:
        break;
    }
}

// Gives bare file names, which callers join to CarpetaEstado() to read them. A folder that doesn't
// exist yields an empty list, so a count of 0 also covers the case where nothing has created it
// yet.
QStringList Rescates()
{
    return QDir(CarpetaEstado()).entryList({QStringLiteral("*.rescate.txt")}, QDir::Files);
}

} // namespace

// QTest::addColumn and QFETCH handle the value through its meta type. The macro specialises a Qt
// template and so has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Otro)

class TestDocumento : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order they are declared. One ending in _data is not a test
    // but fills the table for the slot of the same name, which then runs once for each row.
    void sinDocumentoUnLapsorYNadaSeEscribe();
    void documentoInexistenteSeCreaTrasUnCambio();
    void abreLineasTalCual_data();
    void abreLineasTalCual();
    void idaYVueltaByteAByte();
    void windows1252SeLeeYSeEscribeEnUtf8();
    void tiempoEditadoAManoSeMuestraTalCual();
    void calendarioDelAutoguardado_data();
    void calendarioDelAutoguardado();
    void autoguardadoSigueLosLapsoresEnMarcha();
    void rafagaDeCambiosUnGuardado();
    void relojQueDaLaVuelta();
    void lapsorCorriendoSeGuardaEnSegundosEnterosYVuelveParado();
    void noAutoSaveNuncaEscribe();
    void documentoDanadoSeAvisaYConservaOriginal();
    void fallosDeGuardadoSeAvisanUnaVez_data();
    void fallosDeGuardadoSeAvisanUnaVez();
    void cerrarTrasFallo_data();
    void cerrarTrasFallo();
    void bajoElAvisoNoSeReintentaSinParar();
    void cerrarGuardaLoPendiente();
    void nombreConTabuladorSeGuardaConBlanco();
    void dosVentanasUnDocumento();
    // Qt Test finds initTestCase and init by their names, so their place among the tests has no
    // effect: the first runs once before everything, the second before each test and each table
    // row.
    void initTestCase();
    void init();
    void cambioExterno_data();
    void cambioExterno();
    void cambioJustoTrasGuardarSeVe();
    void conservarAmbosSigueEnLaCopia();
    void senalSinPoderGuardarDejaRescate();
    void senalConCambioExternoDejaRescate();
    void finDeSesionNoPregunta();
    void senalDuranteLaPregunta();
    void segundaSenalTermina();
    void rutaNoRegularNoSeToca();
    void respaldoExistenteSobrevive();
    void documentoDeArranque_data();
    void documentoDeArranque();
    void documentoPropioSeCreaAlPrimerCambio();

private:
    // Holds the state and data folders of the whole run. As a member it outlives every test, and
    // its destructor removes what they left.
    QTemporaryDir m_xdg;
};

void TestDocumento::sinDocumentoUnLapsorYNadaSeEscribe()
{
    auto v = VentanaPrueba::SinDocumento();
    // The first star reaches the VentanaPrueba, the second its window. The reference is good only
    // while v keeps that same window.
    frmMain& w = **v;
    QCOMPARE(Filas(w), QStringList{QStringLiteral("0:00:00|Lapsor 1")});
    QCOMPARE(w.Grid().ODL.ListIndex(), 0);
    QVERIFY(!w.Documento().Modificado());
    QVERIFY(w.RutaDocumento().isEmpty());

    // Twenty seconds is far beyond the one second after which a change is saved, so the autosave
    // is due here and the empty path alone holds it back.
    w.setTiempos(0, 5000);
    QVERIFY(w.Documento().Modificado());
    v->reloj.advance(20000);
    w.tmrGuardar_Timer();
    // With nowhere to save, the change stays pending and nothing is reported.
    QVERIFY(w.Documento().Modificado());
    QVERIFY(v->dialogos.Mensajes.isEmpty());
}

// A path with no file opens with the default row, but that row doesn't count as a change. Only
// after an edit does the file appear, with the number of timers on its first line and 5000 ms
// written as 0:00:05.
void TestDocumento::documentoInexistenteSeCreaTrasUnCambio()
{
    VentanaPrueba v;
    QVERIFY(!QFileInfo::exists(v.ruta));
    QCOMPARE(Filas(*v), QStringList{QStringLiteral("0:00:00|Lapsor 1")});
    v.reloj.advance(kGuardadoDebido);
    v->tmrGuardar_Timer();
    QVERIFY2(!QFileInfo::exists(v.ruta), "an unchanged empty document is not written");

    v->setTiempos(0, 5000);
    v.reloj.advance(kGuardadoDebido);
    v->tmrGuardar_Timer();
    QCOMPARE(v.Leer(), QByteArray("1\r\n0:00:05 Lapsor 1\r\n"));
    QVERIFY(!v->Documento().Modificado());
}

// The first line of a document is the number of timers; each later one is a time, one blank and a
// name. The time ends at the first blank, so "0:05:00  x" gives the name " x" with its second
// blank. The expected rows are in the form Filas returns.
void TestDocumento::abreLineasTalCual_data()
{
    QTest::addColumn<QByteArray>("archivo");
    QTest::addColumn<QStringList>("filas");
    QTest::newRow("names keep inner blanks")
        << QByteArray("2\r\n0:05:00 Pasta al dente\r\n-0:20:00 Horno\r\n")
        << QStringList{QStringLiteral("0:05:00|Pasta al dente"), QStringLiteral("-0:20:00|Horno")};
    QTest::newRow("a second blank starts the name")
        << QByteArray("1\r\n0:05:00  x\r\n") << QStringList{QStringLiteral("0:05:00| x")};
    QTest::newRow("blanks at the end are lost")
        << QByteArray("1\r\n0:05:00 x   \r\n") << QStringList{QStringLiteral("0:05:00|x")};
    QTest::newRow("zero timers") << QByteArray("0\r\n") << QStringList{};
    QTest::newRow("lines past the count are not read")
        << QByteArray("1\r\n0:00:01 a\r\n") << QStringList{QStringLiteral("0:00:01|a")};
    QTest::newRow("line ends of LF alone")
        << QByteArray("2\n0:01:00 a\n0:02:00 b\n")
        << QStringList{QStringLiteral("0:01:00|a"), QStringLiteral("0:02:00|b")};
    QTest::newRow("a timer named Total is a timer")
        << QByteArray("1\r\n0:03:00 Total\r\n") << QStringList{QStringLiteral("0:03:00|Total")};
}

void TestDocumento::abreLineasTalCual()
{
    QFETCH(QByteArray, archivo);
    QFETCH(QStringList, filas);
    VentanaPrueba v;
    // The constructor has already opened a window on a path without a file, so Abrir() has to come
    // after this write for the bytes to be read.
    v.Escribir(archivo);
    v.Abrir();
    QCOMPARE(Filas(*v), filas);
    QVERIFY(!v->Documento().Modificado());
    // The first row is selected on opening; with no rows there is nothing to select and the index
    // is -1.
    QCOMPARE(v->Grid().ODL.ListIndex(), filas.isEmpty() ? -1 : 0);
    for (int32_t i = 0; i < v->ListCount(); ++i) {
        // A document read from disk gives stopped timers with nothing carried over from earlier
        // runs. LapsorDeFila takes a row while TiempoPrevio takes a slot, so the row goes through
        // Slot() first.
        QVERIFY(!v->Documento().LapsorDeFila(i).IsCounting());
        QCOMPARE(v->Documento().TiempoPrevio(v->Documento().Slot(i)), 0);
    }
}

void TestDocumento::idaYVueltaByteAByte()
{
    const QByteArray original = QByteArray("3\r\n0:05:00 Pasta al dente\r\n-0:20:00 Horno\r\n"
                                           "125:00:00 ") +
                                QStringLiteral("Té con «comillas»").toUtf8() + "\r\n";
    VentanaPrueba v;
    v.Escribir(original);
    v.Abrir();
    QCOMPARE(v->ListCount(), 3);
    // The sign applies to the whole time: -0:20:00 is -(20 * 60000) = -1200000 ms. Hours may pass
    // two digits: 125:00:00 is 450000000 ms, still well inside an int32_t.
    QCOMPARE(v->Tiempos(1), -1200000);
    QCOMPARE(v->Tiempos(2), 125 * 3600000);

    // A running timer marks the document changed at the next autosave; the
    // time cell is only rewritten by the wake, so the bytes must not change.
    v.Pulsar(Accion::IniciarParar);
    v.reloj.advance(kAutoguardadoVence);
    v->tmrGuardar_Timer();
    QVERIFY(!v->Documento().Modificado());
    QCOMPARE(v.Leer(), original);
}

void TestDocumento::windows1252SeLeeYSeEscribeEnUtf8()
{
    VentanaPrueba v;
    // The bytes 0xE9, 0x80 and 0x93 are not valid UTF-8 where they stand, so the file can't be
    // taken as such; in Windows-1252 they are é, € and “.
    v.Escribir(QByteArray("2\r\n0:01:00 T\xe9\r\n0:02:00 \x80 y \x93\r\n"));
    v.Abrir();
    QCOMPARE(v->List(0), QStringLiteral("Té"));
    QCOMPARE(v->List(1), QStringLiteral("€ y “"));
    // One second more on the first row makes the document changed. The save then writes the whole
    // file in UTF-8, including the second row, which nobody edited.
    v->setTiempos(0, 61000);
    v->Guardar();
    QCOMPARE(v.Leer(), QStringLiteral("2\r\n0:01:01 Té\r\n0:02:00 € y “\r\n").toUtf8());
}

void TestDocumento::tiempoEditadoAManoSeMuestraTalCual()
{
    // A bare number is read as seconds, so 90 becomes 90000 ms, yet the cell keeps the text as
    // written instead of turning it into 0:01:30.
    VentanaPrueba v({QStringLiteral("90 Té")});
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("90"));
    QCOMPARE(v->Tiempos(0), 90000);
    // The label shows the opened row at once, with no wake armed for it.
    QCOMPARE(v->TextoTiempo(), QStringLiteral("90"));
    QCOMPARE(v->ProximoDespertar(), std::nullopt);
}

void TestDocumento::calendarioDelAutoguardado_data()
{
    QTest::addColumn<bool>("corriendo");
    QTest::addColumn<uint32_t>("espera");
    QTest::addColumn<bool>("escrito");
    // The rows come in pairs one millisecond apart, so they fix the limit itself: at
    // kRetrasoCambio less 1 a change still waits, at exactly kRetrasoCambio it is written, and
    // likewise for running timers at kAutoguardadoVence.
    QTest::newRow("a change, just short of the delay: not yet")
        << false << uint32_t(kRetrasoCambio.count() - 1) << false;
    QTest::newRow("a change, after the delay: saved")
        << false << uint32_t(kRetrasoCambio.count()) << true;
    QTest::newRow("running, just short of the interval: not yet")
        << true << uint32_t(kAutoguardadoVence - 1) << false;
    QTest::newRow("running, just past the interval: saved")
        << true << uint32_t(kAutoguardadoVence) << true;
}

void TestDocumento::calendarioDelAutoguardado()
{
    QFETCH(bool, corriendo);
    QFETCH(uint32_t, espera);
    QFETCH(bool, escrito);
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    QVERIFY2(!v->GuardadoProgramado(), "nothing changed, nothing running: no timer armed");
    const QByteArray antes = v.Leer();
    if (corriendo) {
        v.Pulsar(Accion::IniciarParar);
        QVERIFY(v->GuardadoProgramado());
        // A start is governed by the long autosave interval and not by the one-second delay of a
        // change, so more than 14 seconds must still be left.
        QCOMPARE(v->EsperaGuardado() > 14000, true);
        // The wake rewrites the time cell the save writes.
        v.reloj.advance(espera);
        // Without this wake the cell would still read 0:00:00, the saved bytes would equal antes
        // and the last table row would fail. idaYVueltaByteAByte depends on that same effect.
        v->tmrLapsors_Timer();
    } else {
        v->setTiempos(0, 7000);
        QVERIFY(v->GuardadoProgramado());
        QVERIFY(v->EsperaGuardado() <= 1050); // a coarse timer may run 5 % late
        v.reloj.advance(espera);
    }
    v->tmrGuardar_Timer();
    QCOMPARE(v.Leer() != antes, escrito);
    // A run alone doesn't mark the document changed before its autosave is due, so both running
    // rows expect false. Of the two rows with an edit, only the one checked too early still has it
    // pending.
    QCOMPARE(v->Documento().Modificado(), !escrito && !corriendo);
    // Running timers keep the next autosave armed; a saved change leaves none.
    QCOMPARE(v->GuardadoProgramado(), corriendo || !escrito);
}

// The autosave of running timers asks whether any runs: the answer follows
// each start and stop, before and after the wake has planned them.
void TestDocumento::autoguardadoSigueLosLapsoresEnMarcha()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:00:00 b")});
    // Moves the clock far enough for a save to be due, runs the check and waits for the disk.
    // Without the wait GuardadoProgramado() could be asked before the next save is planned.
    const auto guardarLoDebido = [&v] {
        v.reloj.advance(kGuardadoDebido);
        v->tmrGuardar_Timer();
        v.EsperarDisco(); // the write's end plans the next save
    };
    // IniciarParar acts on the selected row and toggles it, so the row is selected first and a
    // second call for the same row stops it.
    const auto pulsar = [&v](int fila) {
        v.Seleccionar(fila);
        v.Pulsar(Accion::IniciarParar);
    };
    pulsar(0);
    pulsar(1);
    QCOMPARE(v.Corriendo(), QList<int>({0, 1}));
    guardarLoDebido();
    QVERIFY(v->GuardadoProgramado());
    v->tmrLapsors_Timer(); // the plan now names both
    pulsar(0);
    guardarLoDebido();
    QVERIFY2(v->GuardadoProgramado(), "b still runs");
    v->tmrLapsors_Timer();
    // The plan made by the last wake still has b in it although b stops here. An answer taken from
    // that plan would leave the autosave armed with nothing running.
    pulsar(1);
    QCOMPARE(v.Corriendo(), QList<int>());
    guardarLoDebido();
    QVERIFY2(!v->GuardadoProgramado(), "nothing runs, nothing changed since the save");
    v->tmrLapsors_Timer();
    guardarLoDebido();
    QVERIFY(!v->GuardadoProgramado());
    // Three line ends are the count and the two timers: after all these saves the file is still
    // whole.
    QCOMPARE(v.Leer().count("\r\n"), 3);
}

// Changes in a burst are saved once, a second after the first of them: later
// changes do not postpone it.
void TestDocumento::rafagaDeCambiosUnGuardado()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    // The edits fall at 0, 100, ... 800 ms and the checks at 100 to 900 ms, all short of the one
    // second counted from the first edit, so the file stays as it was.
    for (int i = 1; i <= 9; ++i) {
        v->setTiempos(0, i * 1000);
        v.reloj.advance(100);
        v->tmrGuardar_Timer();
        QCOMPARE(v.Leer(), QByteArray("1\r\n0:00:00 a\r\n"));
    }
    // Now 1000 ms have passed since the first edit but just 200 since the last. If each edit
    // restarted the delay nothing would be written yet; instead one save takes the latest value,
    // 0:00:09.
    v.reloj.advance(100);
    v->tmrGuardar_Timer();
    QCOMPARE(v.Leer(), QByteArray("1\r\n0:00:09 a\r\n"));
    QVERIFY(!v->GuardadoProgramado());
}

void TestDocumento::relojQueDaLaVuelta()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    // This instant lies 4096 ms before the 32-bit counter returns to zero.
    v.reloj.set(0xFFFFF000u);
    v->Guardar();
    v->tmrGuardar_Timer(); // due: the last save was long ago
    v->setTiempos(0, 7000);
    // From 0xFFFFF000 to 100 an unsigned subtraction gives 4096 + 100 = 4196 ms, more than the
    // one-second delay. Comparing the two instants directly would make time seem to run backwards
    // and the save would wait.
    v.reloj.set(100); // the counter wrapped: due at once
    v->tmrGuardar_Timer();
    QVERIFY(!v->Documento().Modificado());
    QCOMPARE(v.Leer(), QByteArray("1\r\n0:00:07 a\r\n"));
}

void TestDocumento::lapsorCorriendoSeGuardaEnSegundosEnterosYVuelveParado()
{
    VentanaPrueba v({QStringLiteral("-0:00:01 cuenta"), QStringLiteral("0:00:00 b")});
    v.Pulsar(Accion::IniciarParar);
    // The countdown stands at -1000 + 600 = -400 ms. The wake writes it as -0:00:01, because a
    // text of 0:00:00 would lose the sign and read back as a timer that counts up.
    v.reloj.advance(600); // -0.4 s
    v->tmrLapsors_Timer();
    // The rest of the interval passes without a wake, so the cell still holds the text of 600 ms
    // after the start, whatever the clock says by now.
    v.reloj.advance(kAutoguardadoVence - 600);
    v->tmrGuardar_Timer();
    // The file holds what the last wake wrote, in whole seconds; a countdown
    // in its last second is still a countdown when it is read again.
    QCOMPARE(v.Leer(), QByteArray("2\r\n-0:00:01 cuenta\r\n0:00:00 b\r\n"));

    // The document has no field for a running timer, so the countdown is read as stopped at -1000
    // ms: the 600 ms it had run by the last wake are given back to it.
    v.Abrir();
    QCOMPARE(v->Tiempos(0), -1000);
    QVERIFY(!v->Documento().LapsorDeFila(0).IsCounting());
    QVERIFY(v->Grid().Cell(Columna::Estado, 0).isEmpty());
}

// Both ways of writing are tried, the autosave when it is long due and the save on closing. The
// wake before them changes the time cell, so a write by either would show as different bytes.
void TestDocumento::noAutoSaveNuncaEscribe()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a")}, {.NoAutoSave = true});
    const QByteArray antes = v.Leer();
    QVERIFY(v->NoAutoSave());
    v.Pulsar(Accion::IniciarParar);
    v.reloj.advance(60000);
    v->tmrLapsors_Timer();
    v->tmrGuardar_Timer();
    v->close();
    QCOMPARE(v.Leer(), antes);
}

void TestDocumento::documentoDanadoSeAvisaYConservaOriginal()
{
    const QByteArray danado("3\r\n0:01:00 a\r\nsolo\r\n");
    VentanaPrueba v;
    v.Escribir(danado);
    v.Abrir();
    QCOMPARE(Filas(*v), (QStringList{QStringLiteral("0:01:00|a"), QStringLiteral("0:00:00|solo")}));
    QVERIFY(v.dialogos.Mensajes.isEmpty()); // not before the window is on screen
    // The warning is queued by the show and arrives from the event loop, hence the QTRY_COMPARE
    // below rather than a plain comparison.
    v->show();
    QTRY_COMPARE(v.dialogos.Mensajes.size(), 1);
    const FakeDialogos::Mensaje& m = v.dialogos.Mensajes.first();
    QVERIFY2(m.Msg.contains(QStringLiteral("lapsors.txt")), qPrintable(m.Msg));
    QVERIFY2(m.Extended.contains(QStringLiteral("línea 1")), qPrintable(m.Extended));
    // Kept before anything is written, and the message names it.
    QVERIFY2(m.Extended.contains(QStringLiteral("«lapsors.txt.bak»")), qPrintable(m.Extended));
    QFile bak(v.ruta + QStringLiteral(".bak"));
    QVERIFY(bak.open(QIODevice::ReadOnly));
    QCOMPARE(bak.readAll(), danado);
    // The same QFile is opened again after the save, and open() fails on one that is still open.
    bak.close();

    v->setTiempos(0, 120000);
    v->Guardar();
    QVERIFY(bak.open(QIODevice::ReadOnly));
    QCOMPARE(bak.readAll(), danado);
    // The save writes the count anew from the rows the window has, so 3 becomes 2 and the file
    // reads cleanly from then on.
    QCOMPARE(v.Leer(), QByteArray("2\r\n0:02:00 a\r\n0:00:00 solo\r\n"));

    // Later saves leave the kept original alone.
    bak.close();
    v->setTiempos(0, 180000);
    v->Guardar();
    QVERIFY(bak.open(QIODevice::ReadOnly));
    QCOMPARE(bak.readAll(), danado);
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
}

void TestDocumento::fallosDeGuardadoSeAvisanUnaVez_data()
{
    QTest::addColumn<QString>("obstaculo");
    // In one row the folder simply isn't there; in the other a plain file stands where the path
    // needs a folder. The system gives different reasons for the two, but the window has to behave
    // the same.
    QTest::newRow("missing folder") << QStringLiteral("carpeta");
    QTest::newRow("parent is a file") << QStringLiteral("archivo");
}

void TestDocumento::fallosDeGuardadoSeAvisanUnaVez()
{
    QFETCH(QString, obstaculo);
    VentanaPrueba v;
    const QString padre = v.dir.filePath(QStringLiteral("sub"));
    if (obstaculo == u"archivo") {
        QFile f(padre);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    v.ruta = padre + QStringLiteral("/lapsors.txt");
    v.Abrir();
    v->setTiempos(0, 3000);
    v.reloj.advance(kGuardadoDebido);
    // The write runs apart from this call, so the message list may still be empty when it returns.
    v->tmrGuardar_Timer();
    v.EsperarDisco(); // the failure is told once the write has ended
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    const FakeDialogos::Mensaje m = v.dialogos.Mensajes.first();
    QVERIFY2(m.Msg.contains(QDir::toNativeSeparators(v.ruta)), qPrintable(m.Msg));
    QVERIFY2(!m.Extended.isEmpty(), "the system's reason is given");
    QCOMPARE(m.Buttons & Icono::Mascara, Icono::Error);
    QVERIFY(v->Documento().Modificado());

    // The same failure is not reported again at every autosave.
    for (int i = 0; i < 3; ++i) {
        v.reloj.advance(kGuardadoDebido);
        v->tmrGuardar_Timer();
        v.EsperarDisco();
    }
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    QVERIFY(v->Documento().Modificado());

    // Once the cause is gone the next autosave writes.
    QFile::remove(padre);
    // In the missing-folder case the removal above finds nothing, which is why its result isn't
    // checked. In the other case it has to happen first, as mkpath can't make a folder where a
    // file stands.
    QVERIFY(QDir().mkpath(padre));
    // No new edit is made: the failed saves left the document marked as changed, and that alone
    // makes this one write.
    v.reloj.advance(kGuardadoDebido);
    v->tmrGuardar_Timer();
    v.EsperarDisco();
    QVERIFY(!v->Documento().Modificado());
    QCOMPARE(v.Leer(), QByteArray("1\r\n0:00:03 Lapsor 1\r\n"));
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
}

// While the failure box is open (a nested loop: the timers go on) no save is
// armed; once it is answered the next try is planned for later, not at once.
void TestDocumento::bajoElAvisoNoSeReintentaSinParar()
{
    VentanaPrueba v;
    v.ruta = v.dir.filePath(QStringLiteral("no/existe.txt"));
    v.Abrir();
    // Starts as true so that the check below also fails if the box never opened and the callback
    // never ran.
    bool armado = true;
    v.dialogos.AlMostrarMensaje = [&](const FakeDialogos::Mensaje&) {
        v->tmrGuardar_Timer(); // the autosave firing under the box
        armado = v->GuardadoProgramado();
    };
    v->setTiempos(0, 3000);
    v.reloj.advance(uint32_t(kRetrasoCambio.count()));
    v->tmrGuardar_Timer();
    // The failure is told when the write ends, so from here on the box has been shown and answered
    // and armado holds what was seen under it.
    v.EsperarDisco();
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    QVERIFY2(!armado, "a save armed under the box would fire again at once");
    QVERIFY(v->GuardadoProgramado());
    // The bound sits one kRetrasoCambio below kReintento, which allows for a part of the wait
    // having already gone by while still ruling out the short delay of an ordinary change.
    QVERIFY2(v->EsperaGuardado() > kReintento.count() - kRetrasoCambio.count(),
             "a failed save is tried again kReintento later");
}

// Closing when the save fails never ends with the timers only in memory: the
// box names the rescue copy written before it opened, and offers to save
// elsewhere (a file dialog starting in the documents folder) or to try again.
void TestDocumento::cerrarTrasFallo_data()
{
    QTest::addColumn<QList<int32_t>>("respuestas"); // 0 elsewhere, 1 try again, 2 close
    QTest::addColumn<bool>("elegido");              // the file dialog gives a path
    QTest::addColumn<bool>("carpetaRepuesta");      // the folder is back before the retry
    QTest::addColumn<QString>("donde");             // where the timers end: doc, otro, rescate
    // The answers are used up one for each box. A cancelled file dialog and a failed retry both
    // bring the box back, so those rows need a closing 2 after the first answer; a save that works
    // ends the matter with one.
    QTest::newRow("close: rescue copy") << QList<int32_t>{2} << false << false << "rescate";
    QTest::newRow("elsewhere") << QList<int32_t>{0} << true << false << "otro";
    QTest::newRow("elsewhere cancelled, close")
        << QList<int32_t>{0, 2} << false << false << "rescate";
    QTest::newRow("try again, folder back") << QList<int32_t>{1} << false << true << "doc";
    QTest::newRow("try again fails, close") << QList<int32_t>{1, 2} << false << false << "rescate";
}

void TestDocumento::cerrarTrasFallo()
{
    QFETCH(QList<int32_t>, respuestas);
    QFETCH(bool, elegido);
    QFETCH(bool, carpetaRepuesta);
    QFETCH(QString, donde);
    VentanaPrueba v;
    const QString carpeta = v.dir.filePath(QStringLiteral("no"));
    v.ruta = carpeta + QStringLiteral("/existe.txt");
    v.Abrir();
    v->setTiempos(0, 3000);
    // This first failure is an ordinary one, told before any closing. It accounts for the 1 in the
    // message count after the close.
    v->Guardar();
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    // The reason is the first line of the text, so everything from the first carriage return on is
    // cut off before comparing.
    QCOMPARE(v.dialogos.Mensajes[0].Extended.section(u'\r', 0, 0),
             QStringLiteral("No existe la carpeta «%1».").arg(QDir::toNativeSeparators(carpeta)));

    const QString otro = v.dir.filePath(QStringLiteral("otro.txt"));
    if (elegido)
        v.dialogos.ArchivosElegidos << otro;
    v.dialogos.Respuestas = respuestas;
    QStringList rescatesEnLaPregunta;
    // Set after the first failure has been told, so these checks apply just to the boxes that the
    // close opens. It runs while such a box is open, before its answer is returned.
    v.dialogos.AlMostrarMensaje = [&](const FakeDialogos::Mensaje& m) {
        rescatesEnLaPregunta = Rescates();
        QVERIFY2(m.ButtonCaptions.contains(QStringLiteral("Guardar en otro sitio")),
                 qPrintable(m.ButtonCaptions));
        // The rescue copy is on disk while the box is open, and named in it.
        QCOMPARE(rescatesEnLaPregunta.size(), 1);
        QVERIFY2(m.Extended.contains(rescatesEnLaPregunta[0]), qPrintable(m.Extended));
        if (carpetaRepuesta)
            QVERIFY(QDir().mkpath(carpeta));
    };
    QSignalSpy cerrada(v.w.get(), &frmMain::Cerrada);
    v->show();
    // The boxes, the file dialog and the retries all run inside close(), which returns true once
    // the timers are somewhere on disk.
    QVERIFY(v->close());
    QCOMPARE(cerrada.size(), 1);
    QVERIFY(!v->isVisible());
    QCOMPARE(v.dialogos.Mensajes.size(), 1 + respuestas.size());
    // Each answer 0 opens the file dialog once, also when it is then cancelled. The dialog
    // proposes the document's own file name.
    QCOMPARE(v.dialogos.IniciosDeArchivo.size(), respuestas.count(0));
    // The documents folder, or the home folder where there is none yet.
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documentos).isDir())
        documentos = QDir::homePath();
    for (const QString& inicio : v.dialogos.IniciosDeArchivo)
        QCOMPARE(inicio, QDir(documentos).filePath(QStringLiteral("existe.txt")));

    const QByteArray esperado("1\r\n0:00:03 Lapsor 1\r\n");
    QCOMPARE(LeerRuta(otro), donde == u"otro" ? esperado : QByteArray("<none>"));
    QCOMPARE(LeerRuta(v.ruta), donde == u"doc" ? esperado : QByteArray("<none>"));
    const QStringList rescates = Rescates();
    // A rescue copy was on disk while each box was open. Once the timers are saved elsewhere or in
    // the document it is removed, so a leftover copy means it is their one place.
    QCOMPARE(rescates.size(), donde == u"rescate" ? 1 : 0);
    if (donde == u"rescate")
        QCOMPARE(LeerRuta(QDir(CarpetaEstado()).filePath(rescates[0])), esperado);
}

void TestDocumento::cerrarGuardaLoPendiente()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    // The clock isn't moved, so the one-second delay has not passed and no autosave is due: the
    // close itself has to write the change.
    v->setTiempos(0, 42000);
    v->show();
    QVERIFY(v->close());
    QCOMPARE(v.Leer(), QByteArray("1\r\n0:00:42 a\r\n"));
    QVERIFY(v.dialogos.Mensajes.isEmpty());
}

void TestDocumento::nombreConTabuladorSeGuardaConBlanco()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    // Stands in for the user in the edit dialog: it fills in the name and returns true to accept
    // it.
    v.dialogos.AlEditar = [](QString& nombre, int32_t&) {
        nombre = QStringLiteral("uno\tdos\r\ntres");
        return true;
    };
    v->Comando(QStringLiteral("nuevo"), {});
    QCOMPARE(v->ListCount(), 2);
    // A name shares its line with the time, so a line break in it would split the row and make the
    // count wrong. Each such character becomes one blank, so the pair \r\n gives two.
    QCOMPARE(v->Grid().Cell(Columna::Nombre, 1), QStringLiteral("uno dos  tres"));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 1), QStringLiteral("0:00:00"));
    v->Guardar();
    QCOMPARE(v.Leer(), QByteArray("2\r\n0:00:00 a\r\n0:00:00 uno dos  tres\r\n"));
}

// The first window to open the document holds it. A later one still reads and shows the rows but
// is put in NoAutoSave, where even a direct call to Guardar() leaves the file alone.
void TestDocumento::dosVentanasUnDocumento()
{
    VentanaPrueba primera({QStringLiteral("0:00:00 a")});
    VentanaPrueba segunda;
    // The second window was built on a path of its own; changing ruta has no effect until Abrir()
    // opens it again.
    segunda.ruta = primera.ruta;
    segunda.Abrir();
    QCOMPARE(segunda->List(0), QStringLiteral("a"));
    QVERIFY(segunda->NoAutoSave());
    QVERIFY(!primera->NoAutoSave());
    segunda->show();
    QTRY_COMPARE(segunda.dialogos.Mensajes.size(), 1);
    QVERIFY2(segunda.dialogos.Mensajes.first().Msg.contains(QStringLiteral("ya está abierto")),
             qPrintable(segunda.dialogos.Mensajes.first().Msg));

    // The second window's changes never reach the file; the first one's do.
    segunda->setTiempos(0, 9000);
    segunda->Guardar();
    QCOMPARE(primera.Leer(), QByteArray("1\r\n0:00:00 a\r\n"));
    primera->setTiempos(0, 5000);
    primera->Guardar();
    QCOMPARE(primera.Leer(), QByteArray("1\r\n0:00:05 a\r\n"));

    // Once the first has closed, the document is free again.
    QVERIFY(primera->close());
    VentanaPrueba tercera;
    tercera.ruta = primera.ruta;
    tercera.Abrir();
    QVERIFY(!tercera->NoAutoSave());
}

// These variables must be set before init() runs, since init() deletes both folders with all they
// hold: with the variables left alone, that could be the user's own state and data. If a check
// fails here Qt Test runs none of the tests, so init() isn't reached either.
void TestDocumento::initTestCase()
{
    QVERIFY(m_xdg.isValid());
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_xdg.filePath(QStringLiteral("estado"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_xdg.filePath(QStringLiteral("datos"))));
}

// Rescue copies left by one test or row would upset the counts of the next and could make a window
// show a notice about them. A folder that isn't there is no error, so the results are ignored.
void TestDocumento::init()
{
    QDir(CarpetaEstado()).removeRecursively();
    QDir(CarpetaDatos()).removeRecursively();
}

void TestDocumento::cambioExterno_data()
{
    QTest::addColumn<Otro>("otro");
    QTest::addColumn<int>("respuesta"); // -1: no question expected
    QTest::addColumn<QByteArray>("documento");
    QTest::addColumn<QByteArray>("respaldo"); // of the other program's version
    QTest::addColumn<QString>("nombre0");     // the window's first row afterwards

    // The window's version is the one after the edit to 7000 ms, not the one it opened. The
    // absent-file text matches what LeerRuta returns.
    const QByteArray mios("1\r\n0:00:07 a\r\n"), suyos("1\r\n0:09:00 suyo\r\n");
    const QByteArray nada("<none>");
    QTest::newRow("replaced, keep mine: theirs kept as .bak")
        << Otro::Reemplaza << 0 << mios << suyos << QStringLiteral("a");
    QTest::newRow("edited in place, keep mine")
        << Otro::EditaEnSitio << 0 << mios << suyos << QStringLiteral("a");
    QTest::newRow("replaced, keep theirs: the window opens them")
        << Otro::Reemplaza << 1 << suyos << nada << QStringLiteral("suyo");
    QTest::newRow("edited in place, keep theirs")
        << Otro::EditaEnSitio << 1 << suyos << nada << QStringLiteral("suyo");
    // With the file gone there is no version of theirs to put aside, so no .bak is expected
    // although the user keeps the window's timers.
    QTest::newRow("removed, keep mine: made again")
        << Otro::Borra << 0 << mios << nada << QStringLiteral("a");
    // Keeping theirs means accepting the removal: the file isn't made again, while the window goes
    // on showing the row it had.
    QTest::newRow("removed, keep theirs: stays removed")
        << Otro::Borra << 1 << nada << nada << QStringLiteral("a");
    QTest::newRow("same content rewritten: nothing to ask")
        << Otro::MismoContenido << -1 << mios << nada << QStringLiteral("a");
    QTest::newRow("untouched: nothing to ask")
        << Otro::Nada << -1 << mios << nada << QStringLiteral("a");
}

// Another program's change is never written over unseen: the user is asked
// once and neither version is lost unless the user gives it up.
void TestDocumento::cambioExterno()
{
    QFETCH(Otro, otro);
    QFETCH(int, respuesta);
    QFETCH(QByteArray, documento);
    QFETCH(QByteArray, respaldo);
    QFETCH(QString, nombre0);
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    const QByteArray original = v.Leer();
    // The change is made after the window has read the document and before it saves, which is the
    // gap in which a plain save would overwrite it.
    Tocar(v.ruta, otro, "1\r\n0:09:00 suyo\r\n", original);
    if (respuesta >= 0)
        v.dialogos.Respuestas = {respuesta};
    v->setTiempos(0, 7000);
    v->Guardar();

    QCOMPARE(v.dialogos.Mensajes.size(), respuesta >= 0 ? 1 : 0);
    if (respuesta >= 0) {
        const FakeDialogos::Mensaje& m = v.dialogos.Mensajes.first();
        QVERIFY2(m.Msg.contains(QStringLiteral("Otro programa")), qPrintable(m.Msg));
        QCOMPARE(m.Buttons & Botones::Mascara, Botones::Propios);
        QCOMPARE(m.ButtonCaptions,
                 QStringLiteral("Conservar los míos|Conservar los suyos|-Conservar ambos"));
    }
    QCOMPARE(LeerRuta(v.ruta), documento);
    QCOMPARE(LeerRuta(v.ruta + QStringLiteral(".bak")), respaldo);
    QCOMPARE(v->List(0), nombre0);
    // Holds for every row: after any of the answers, and also where nothing was asked, no change
    // is left pending that a later autosave would bring up again.
    QVERIFY(!v->Documento().Modificado());

    // Asked once: the next save goes on without a word.
    if (v->NoAutoSave())
        return;
    // Reached only by a window that still saves; one that its answer left in NoAutoSave has no
    // next save to check.
    v->setTiempos(0, 8000);
    v->Guardar();
    QCOMPARE(v.dialogos.Mensajes.size(), respuesta >= 0 ? 1 : 0);
    // The name shows which version the window went on with: after keeping theirs it is suyo, so
    // the new time is saved on the other program's row.
    QCOMPARE(LeerRuta(v.ruta), QByteArray("1\r\n0:00:08 ") + nombre0.toUtf8() + "\r\n");
}

// A change of the same size made right after the window's save leaves the
// file system's times as they were; the content still tells.
void TestDocumento::cambioJustoTrasGuardarSeVe()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    v->setTiempos(0, 7000);
    v->Guardar();
    QCOMPARE(v.Leer(), QByteArray("1\r\n0:00:07 a\r\n"));
    // Both texts are 14 bytes long and differ in one letter, and the edit is made in the same
    // file, so neither size nor file identity gives the change away.
    Tocar(v.ruta, Otro::EditaEnSitio, "1\r\n0:00:07 b\r\n", {});
    v.dialogos.Respuestas = {1};
    v->setTiempos(0, 9000);
    v->Guardar();
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    // Keeping theirs gives up the edit to 9000 ms: the other program's 0:00:07 stays in the file
    // and the window takes over its row.
    QCOMPARE(v.Leer(), QByteArray("1\r\n0:00:07 b\r\n"));
    QCOMPARE(v->List(0), QStringLiteral("b"));
}

void TestDocumento::conservarAmbosSigueEnLaCopia()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    Tocar(v.ruta, Otro::Reemplaza, "1\r\n0:09:00 suyo\r\n", {});
    // Answer 2 keeps both: the other program's version stays under the document's name, the
    // window's goes into a new file beside it, and the window works on that file from then on.
    v.dialogos.Respuestas = {2};
    v->setTiempos(0, 7000);
    v->Guardar();
    const QString copia = v.dir.filePath(QStringLiteral("lapsors (Lapsor).txt"));
    QCOMPARE(v.Leer(), QByteArray("1\r\n0:09:00 suyo\r\n"));
    QCOMPARE(LeerRuta(copia), QByteArray("1\r\n0:00:07 a\r\n"));
    QCOMPARE(v->RutaDocumento(), copia);
    QTRY_COMPARE(v.dialogos.Mensajes.size(), 2); // where the timers now go
    QVERIFY2(v.dialogos.Mensajes.last().Msg.contains(QStringLiteral("lapsors (Lapsor).txt")),
             qPrintable(v.dialogos.Mensajes.last().Msg));

    v->setTiempos(0, 8000);
    v->Guardar();
    QCOMPARE(LeerRuta(copia), QByteArray("1\r\n0:00:08 a\r\n"));
    QCOMPARE(v.Leer(), QByteArray("1\r\n0:09:00 suyo\r\n"));

    // A second conflict on the same name takes the next free one.
    VentanaPrueba w({QStringLiteral("0:00:00 b")});
    w.ruta = v.ruta;
    w.Abrir();
    // The first window has moved to its copy and no longer holds the original, so this one may
    // save there. In NoAutoSave it would not write and no conflict could arise.
    QVERIFY(!w->NoAutoSave());
    Tocar(w.ruta, Otro::Reemplaza, "0\r\n", {});
    w.dialogos.Respuestas = {2};
    w->setTiempos(0, 1000);
    w->Guardar();
    // The plain copy name was taken by the first conflict, and that file belongs to a window still
    // in use, so the name gets a number, starting at 2.
    QCOMPARE(w->RutaDocumento(), v.dir.filePath(QStringLiteral("lapsors (Lapsor 2).txt")));
}

void TestDocumento::senalSinPoderGuardarDejaRescate()
{
    VentanaPrueba v;
    const QString carpeta = v.dir.filePath(QStringLiteral("sub"));
    QVERIFY(QDir().mkpath(carpeta));
    v.ruta = carpeta + QStringLiteral("/lapsors.txt");
    v.Escribir("1\r\n0:00:00 a\r\n");
    v.Abrir();
    v->setTiempos(0, 5000);
    // Removed after the window has read the document, so the save at the signal has no folder to
    // write into.
    QVERIFY(QDir(carpeta).removeRecursively());
    QSignalSpy cerrada(v.w.get(), &frmMain::Cerrada);
    v->show();
    v->SalirPorSenal();

    // The exit is complete when SalirPorSenal() returns, without waiting for the event loop.
    QCOMPARE(cerrada.size(), 1);
    QVERIFY2(v.dialogos.Mensajes.isEmpty(), "nobody may be there to answer a box");
    const QStringList rescates = Rescates();
    QCOMPARE(rescates.size(), 1);
    const QString rescate = QDir(CarpetaEstado()).filePath(rescates.first());
    QCOMPARE(LeerRuta(rescate), QByteArray("1\r\n0:00:05 a\r\n"));
    // What a box would have said is left as text for whoever ends the program to pass on: the full
    // path of the rescue copy and the reason the save failed.
    QVERIFY2(v->AvisoDeSalida().contains(rescate), qPrintable(v->AvisoDeSalida()));
    QVERIFY2(v->AvisoDeSalida().contains(QStringLiteral("borrado")),
             qPrintable(v->AvisoDeSalida()));

    // The next start on that document says where the timers are.
    VentanaPrueba otra;
    // Neither the document nor its folder exists any more, so the notice can come only from the
    // rescue copy kept in the state folder for this path.
    otra.ruta = v.ruta;
    otra.Abrir();
    otra->show();
    QTRY_COMPARE(otra.dialogos.Mensajes.size(), 1);
    QVERIFY2(otra.dialogos.Mensajes.first().Msg.contains(QStringLiteral("copia de rescate")),
             qPrintable(otra.dialogos.Mensajes.first().Msg));
    QVERIFY2(otra.dialogos.Mensajes.first().Extended.contains(rescate),
             qPrintable(otra.dialogos.Mensajes.first().Extended));
}

void TestDocumento::senalConCambioExternoDejaRescate()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    // A save here would need the user's decision, and a signal can't wait for one. So the other
    // program's version stays in the document and the window's goes to a rescue copy, with no box.
    Tocar(v.ruta, Otro::Reemplaza, "1\r\n0:09:00 suyo\r\n", {});
    v->setTiempos(0, 5000);
    v->SalirPorSenal();
    QVERIFY(v.dialogos.Mensajes.isEmpty());
    QCOMPARE(v.Leer(), QByteArray("1\r\n0:09:00 suyo\r\n"));
    QCOMPARE(Rescates().size(), 1);
    QCOMPARE(LeerRuta(QDir(CarpetaEstado()).filePath(Rescates().first())),
             QByteArray("1\r\n0:00:05 a\r\n"));
}

// A signal while the question about the other program's change is open: the
// box closes with the program, its answer is nobody's; neither version is lost.
void TestDocumento::senalDuranteLaPregunta()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a")});
    Tocar(v.ruta, Otro::Reemplaza, "1\r\n0:09:00 suyo\r\n", {});
    v.dialogos.Respuestas = {Respuesta::Cerrado}; // what a box closed under it would return
    // The exit runs inside the box, while Guardar() is still waiting for the answer below it on
    // the stack.
    v.dialogos.AlMostrarMensaje = [&](const FakeDialogos::Mensaje&) { v->SalirPorSenal(); };
    v->setTiempos(0, 5000);
    v->Guardar();
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    QCOMPARE(v.Leer(), QByteArray("1\r\n0:09:00 suyo\r\n"));
    // A .bak would mean the closed box had been taken as keeping the window's version. Guardar()
    // goes on after the exit, and must neither do that nor leave a second rescue copy.
    QVERIFY(!QFileInfo::exists(v.ruta + QStringLiteral(".bak")));
    QCOMPARE(Rescates().size(), 1);
    QCOMPARE(LeerRuta(QDir(CarpetaEstado()).filePath(Rescates().first())),
             QByteArray("1\r\n0:00:05 a\r\n"));
}

void TestDocumento::finDeSesionNoPregunta()
{
    VentanaPrueba v;
    v.ruta = v.dir.filePath(QStringLiteral("no/existe.txt"));
    v.Abrir();
    v->setTiempos(0, 3000);
    v->GuardarFinDeSesion();
    QVERIFY(v.dialogos.Mensajes.isEmpty());
    QCOMPARE(Rescates().size(), 1);
    // The rescue copy counts as a save at the session's end, so nothing is pending. A new edit is
    // needed before the next Guardar() tries again, and that one may show its failure in a box.
    QVERIFY(!v->Documento().Modificado());
    // The session may go on: the window still works and asks again later.
    v->setTiempos(0, 4000);
    v->Guardar();
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
}

// The first signal's exit is under way (here: a box the user left open); a
// second one ends the program, its timers in a rescue copy.
void TestDocumento::segundaSenalTermina()
{
    VentanaPrueba v;
    v.ruta = v.dir.filePath(QStringLiteral("no/existe.txt"));
    v.Abrir();
    v->setTiempos(0, 3000);
    // Lets the two signals be sent once: a box opened by the exit would call this again from
    // within and send them without end.
    bool dentro = false;
    v.dialogos.AlMostrarMensaje = [&](const FakeDialogos::Mensaje&) {
        if (dentro)
            return;
        dentro = true;
        v->SalirPorSenal(); // closes: the save under the box is refused, so a rescue
        v->SalirPorSenal(); // insists
    };
    v->Guardar();
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    // The second signal ends the program with the copy the first one made, not with another.
    QCOMPARE(Rescates().size(), 1);
}

void TestDocumento::rutaNoRegularNoSeToca()
{
    VentanaPrueba v;
    v.ruta = v.dir.filePath(QStringLiteral("tuberia"));
    // Opening a FIFO to read waits until some program opens it to write, and here none does. The
    // window therefore has to look at what kind of file the path names before opening it.
    QCOMPARE(::mkfifo(QFile::encodeName(v.ruta).constData(), 0600), 0);
    v.Abrir(); // must not block on the FIFO
    QVERIFY(v->NoAutoSave());
    v->show();
    QTRY_COMPARE(v.dialogos.Mensajes.size(), 1);
    QVERIFY2(v.dialogos.Mensajes.first().Extended.contains(QStringLiteral("tubería")),
             qPrintable(v.dialogos.Mensajes.first().Extended));
    v->setTiempos(0, 3000);
    v->Guardar();
    QVERIFY(v->close());
    QVERIFY(QFileInfo(v.ruta).exists());
    // A save that renamed a new file over the path would leave a regular file here. The edit is
    // given up instead, and close() returns true with no further box.
    QVERIFY(!QFileInfo(v.ruta).isFile());
}

// The user's own «.bak» and an earlier kept original stay; the message names
// the file actually used; the same damaged original is not kept twice.
void TestDocumento::respaldoExistenteSobrevive()
{
    const QByteArray danado("2\r\n0:01:00 a\r\nbasura aquí\r\n");
    VentanaPrueba v;
    // The usual name for the kept original is already taken by other content, so the next one,
    // .1.bak, has to be used.
    EscribirRuta(v.ruta + QStringLiteral(".bak"), "del usuario");
    v.Escribir(danado);
    v.Abrir();
    QCOMPARE(Filas(*v), (QStringList{QStringLiteral("0:01:00|a"), QStringLiteral("0:00:00|aquí")}));
    v->show();
    QTRY_COMPARE(v.dialogos.Mensajes.size(), 1);
    const QString ext = v.dialogos.Mensajes.first().Extended;
    QVERIFY2(ext.contains(QStringLiteral("línea 3")), qPrintable(ext));
    QVERIFY2(ext.contains(QStringLiteral("«lapsors.txt.1.bak»")), qPrintable(ext));
    QCOMPARE(LeerRuta(v.ruta + QStringLiteral(".bak")), QByteArray("del usuario"));
    QCOMPARE(LeerRuta(v.ruta + QStringLiteral(".1.bak")), danado);

    // Nothing has been saved, so the document is still damaged and the warning comes again. Its
    // bytes equal those in .1.bak, so that file is named once more and no .2.bak is made.
    v.Abrir();
    v->show();
    QTRY_VERIFY(v.dialogos.Mensajes.size() == 2);
    QVERIFY(v.dialogos.Mensajes.last().Extended.contains(QStringLiteral("«lapsors.txt.1.bak»")));
    QVERIFY(!QFileInfo::exists(v.ruta + QStringLiteral(".2.bak")));

    v->setTiempos(0, 120000);
    v->Guardar();
    QCOMPARE(v.Leer(), QByteArray("2\r\n0:02:00 a\r\n0:00:00 aquí\r\n"));
    QCOMPARE(LeerRuta(v.ruta + QStringLiteral(".1.bak")), danado);
}

void TestDocumento::documentoDeArranque_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("documento");
    // A mark for the user's own document. The test replaces it with lapsors.txt inside
    // CarpetaDatos() before comparing.
    const QString propio = QStringLiteral("<propio>");
    QTest::newRow("none: no document") << QStringList{} << QString();
    QTest::newRow("a file") << QStringList{QStringLiteral("a.txt")} << QStringLiteral("a.txt");
    QTest::newRow("menu switch alone: the user's own")
        << QStringList{QStringLiteral("-personal")} << propio;
    QTest::newRow("menu switch in any case") << QStringList{QStringLiteral("-PERSONAL")} << propio;
    // A menu entry can carry the switch and a file at once; the file is then the one to open, and
    // the switch counts only when no file is given.
    QTest::newRow("a file given by the desktop wins")
        << QStringList{QStringLiteral("-personal"), QStringLiteral("/x/b.txt")}
        << QStringLiteral("/x/b.txt");
    QTest::newRow("a name with quotes and blanks, as given")
        << QStringList{QStringLiteral("-personal"), QStringLiteral("my \"doc\" x.txt")}
        << QStringLiteral("my \"doc\" x.txt");
}

void TestDocumento::documentoDeArranque()
{
    QFETCH(QStringList, argumentos);
    QFETCH(QString, documento);
    // The parsed arguments are kept outside this test, where OpcionesDeLineaDeOrdenes() finds
    // them. Each row has to read its own first, the empty list included, or it would see those of
    // the row before.
    LeerArgumentos(argumentos);
    if (documento == u"<propio>")
        documento = QDir(CarpetaDatos()).filePath(QStringLiteral("lapsors.txt"));
    QCOMPARE(frmMain::DocumentoDeArranque(OpcionesDeLineaDeOrdenes()), documento);
}

void TestDocumento::documentoPropioSeCreaAlPrimerCambio()
{
    auto v = VentanaPrueba::SinDocumento({.Personal = true});
    const QString propio = QDir(CarpetaDatos()).filePath(QStringLiteral("lapsors.txt"));
    QCOMPARE((*v)->RutaDocumento(), propio);
    // Opening makes neither the document nor its folder, and init() has removed any folder left by
    // an earlier test. The save below therefore has to create both.
    QVERIFY(!QFileInfo::exists(CarpetaDatos()));
    QVERIFY(v->dialogos.Mensajes.isEmpty());
    (*v)->setTiempos(0, 5000);
    // Exactly the delay after which a change is saved, as rafagaDeCambiosUnGuardado also shows.
    v->reloj.advance(1000);
    (*v)->tmrGuardar_Timer();
    v->EsperarDisco();
    QCOMPARE(LeerRuta(propio), QByteArray("1\r\n0:00:05 Lapsor 1\r\n"));
}

QTEST_MAIN(TestDocumento)
#include "tst_frmmain_document.moc"
