// The 100 ms tick: running time cells, countdowns that finish, the alarm.
#include "VentanaPrueba.h"
#include "WindowEffects.h"

#include <QScopeGuard>

#include "Tiempos.h"
#include "cOwnerDrawnGrid.h"

#include <QSignalSpy>
#include <limits>

namespace {

constexpr int VK_SPACE = 32;
constexpr int VK_DOWN = 40;

// Runs the tick every 100 ms over the given span of fake time.
void Correr(VentanaPrueba& v, uint32_t ms)
{
    for (uint32_t t = 0; t < ms; t += 100) {
        v.reloj.advance(100);
        v->tmrLapsors_Timer();
    }
}

} // namespace

class TestTick : public QObject {
    Q_OBJECT
private slots:
    void cuentaAtrasTerminaEnCero();
    void lapsorPositivoNuncaSuena();
    void dosTerminanEnElMismoTick();
    void minimizadaSeAvisaSinDuena();
    void nombreConDolarNoSeSustituyeOtraVez();
    void cuentaAtrasParadaNoSuenaHastaVolverAEmpezar();
    void sumarAUnaCuentaAtrasQueCorreNoSuena();
    void vueltaDelContadorEnMediaCuentaAtras();
    void suspensionDelEquipo();
    void cercaDelLimiteSeSatura();
    void soloLasFilasQueCorrenSeReescriben();
    void tiempoEscritoAManoSeReescribeAlEmpezar();
    void celdaSigueAlTiempoEnCadaTick_data();
    void celdaSigueAlTiempoEnCadaTick();
    void celdaCambiadaDentroDelMismoSegundoSeReescribe();
    void filaSeReescribeSoloAlCambiarDeSegundo();
};

void TestTick::cuentaAtrasTerminaEnCero()
{
    VentanaPrueba v({QStringLiteral("-0:00:05 Té")});
    SetApplicationActiveSource([] { return true; });
    const auto restaurar = qScopeGuard([] { SetApplicationActiveSource(nullptr); });
    v->show();
    v->Form_KeyDown(VK_SPACE, 0);
    Correr(v, 4900);
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QVERIFY(v->Lapsor(1).IsCounting());
    QCOMPARE(v->Grid().Cell(3, 0), QStringLiteral("-0:00:01"));

    v.reloj.advance(100);
    v->tmrLapsors_Timer();
    QVERIFY(!v->Lapsor(1).IsCounting());
    QVERIFY(v->Grid().Cell(1, 0).isEmpty());
    QCOMPARE(v->Tiempos(0), 0);
    QCOMPARE(v->Grid().Cell(3, 0), QStringLiteral("0:00:00"));
    QCOMPARE(v->TextoBoton(), QStringLiteral("Inicio"));
    QVERIFY(v->Modificado());
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    const FakeDialogos::Notificacion& n = v.dialogos.Notificaciones.first();
    QCOMPARE(n.Msg, QStringLiteral("El lapsor Té ha finalizado."));
    QVERIFY(n.Caption.isEmpty());
    QCOMPARE(n.Parent.data(), v.w.get());
    QVERIFY(n.ConIcono);
    QVERIFY2(v.dialogos.NotificacionesEscritorio.isEmpty(), "the window is on screen");
    QCOMPARE(v.sonido.files, QStringList{frmMain::RutaAlarma()});
    QVERIFY(frmMain::RutaAlarma().endsWith(QStringLiteral("snd/Alarma.wav")));

    // Stopped, it never rings again.
    Correr(v, 2000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v.sonido.files.size(), 1);
}

void TestTick::lapsorPositivoNuncaSuena()
{
    VentanaPrueba v({QStringLiteral("0:59:59 a")});
    v->Form_KeyDown(VK_SPACE, 0);
    for (int i = 0; i < 3; ++i) {
        v.reloj.advance(3600 * 1000);
        v->tmrLapsors_Timer();
    }
    QCOMPARE(v->Grid().Cell(3, 0), QStringLiteral("3:59:59"));
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QVERIFY(v.sonido.files.isEmpty());
}

void TestTick::dosTerminanEnElMismoTick()
{
    VentanaPrueba v({QStringLiteral("-0:00:01 uno"), QStringLiteral("0:10:00 sigue"),
                     QStringLiteral("-0:00:01 dos")});
    v->Form_KeyDown(VK_SPACE, 0);
    v->Form_KeyDown(VK_DOWN, 0);
    v->Form_KeyDown(VK_SPACE, 0);
    v->Form_KeyDown(VK_DOWN, 0);
    v->Form_KeyDown(VK_SPACE, 0);
    Correr(v, 1000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 2);
    QCOMPARE(v.dialogos.Notificaciones[0].Msg, QStringLiteral("El lapsor uno ha finalizado."));
    // The second finds the notice open and joins it.
    QCOMPARE(v.dialogos.Notificaciones[1].Msg,
             QStringLiteral("Los lapsores uno y dos han finalizado."));
    QCOMPARE(v.sonido.files.size(), 2);
    QVERIFY(!v->Lapsor(v->Grid().ODL.ItemData(0)).IsCounting());
    QVERIFY(v->Lapsor(v->Grid().ODL.ItemData(1)).IsCounting());
    QVERIFY(!v->Lapsor(v->Grid().ODL.ItemData(2)).IsCounting());
}

void TestTick::minimizadaSeAvisaSinDuena()
{
    VentanaPrueba v({QStringLiteral("-0:00:01 a")});
    v->show();
    v->Form_KeyDown(VK_SPACE, 0);
    v->showMinimized();
    Correr(v, 1000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QVERIFY(v.dialogos.Notificaciones.first().Parent.isNull());
    QCOMPARE(v.dialogos.NotificacionesEscritorio,
             QStringList{QStringLiteral("El lapsor a ha finalizado.")});
}

void TestTick::nombreConDolarNoSeSustituyeOtraVez()
{
    VentanaPrueba v({QStringLiteral("-0:00:01 $5 y $")});
    v->Form_KeyDown(VK_SPACE, 0);
    Correr(v, 1000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v.dialogos.Notificaciones.first().Msg, QStringLiteral("El lapsor $5 y $ ha finalizado."));
}

void TestTick::cuentaAtrasParadaNoSuenaHastaVolverAEmpezar()
{
    VentanaPrueba v({QStringLiteral("-0:00:02 a")});
    v->Form_KeyDown(VK_SPACE, 0);
    Correr(v, 1000);
    v->Form_KeyDown(VK_SPACE, 0); // stopped at -1 s
    Correr(v, 5000);
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QCOMPARE(v->Tiempos(0), -1000);
    v->Form_KeyDown(VK_SPACE, 0);
    Correr(v, 1000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
}

void TestTick::sumarAUnaCuentaAtrasQueCorreNoSuena()
{
    VentanaPrueba v({QStringLiteral("-0:00:10 a")});
    v->Form_KeyDown(VK_SPACE, 0);
    v.dialogos.AlEditar = [](QString&, int32_t& tiempo) {
        tiempo = 20000;
        return true;
    };
    v->Comando(QStringLiteral("sumar"), {});
    QCOMPARE(v->Tiempos(0), 10000);
    QVERIFY(v->Lapsor(1).IsCounting());
    Correr(v, 2000);
    QCOMPARE(v->Grid().Cell(3, 0), QStringLiteral("0:00:12"));
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QVERIFY(v.sonido.files.isEmpty());
}

void TestTick::vueltaDelContadorEnMediaCuentaAtras()
{
    VentanaPrueba v({QStringLiteral("-0:00:03 a")});
    v.reloj.set(0xFFFFFFFFu - 1000); // the tick counter wraps one second in
    v->Form_KeyDown(VK_SPACE, 0);
    Correr(v, 2900);
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QCOMPARE(v->Tiempos(0), -100);
    Correr(v, 100);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v->Tiempos(0), 0);
    Correr(v, 1000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
}

void TestTick::suspensionDelEquipo()
{
    // The counter keeps running while the machine sleeps: the first tick after
    // waking finds the countdown past zero and rings once.
    VentanaPrueba v({QStringLiteral("-0:10:00 horno"), QStringLiteral("0:00:00 reloj")});
    v->Form_KeyDown(VK_SPACE, 0);
    v->Form_KeyDown(VK_DOWN, 0);
    v->Form_KeyDown(VK_SPACE, 0);
    Correr(v, 1000);
    v.reloj.advance(3600 * 1000);
    v->tmrLapsors_Timer();
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v->Tiempos(0), 0);
    QCOMPARE(v->Grid().Cell(3, 1), QStringLiteral("1:00:01"));
}

void TestTick::cercaDelLimiteSeSatura()
{
    VentanaPrueba v({QStringLiteral("596:31:00 largo")});
    v->Form_KeyDown(VK_SPACE, 0);
    v.reloj.advance(3600 * 1000);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Tiempos(0), std::numeric_limits<int32_t>::max());
    QCOMPARE(v->Grid().Cell(3, 0), QStringLiteral("596:31:23"));
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
}

void TestTick::soloLasFilasQueCorrenSeReescriben()
{
    VentanaPrueba v({QStringLiteral("90 a mano"), QStringLiteral("0:00:00 b")});
    v->Form_KeyDown(VK_DOWN, 0);
    v->Form_KeyDown(VK_SPACE, 0);
    Correr(v, 1000);
    QCOMPARE(v->Grid().Cell(3, 0), QStringLiteral("90"));
    QCOMPARE(v->Grid().Cell(3, 1), QStringLiteral("0:00:01"));
}

void TestTick::tiempoEscritoAManoSeReescribeAlEmpezar()
{
    VentanaPrueba v({QStringLiteral("90 a mano")});
    v->tmrLapsors_Timer();
    QCOMPARE(v->Grid().Cell(3, 0), QStringLiteral("90"));
    v->Form_KeyDown(VK_SPACE, 0);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Grid().Cell(3, 0), QStringLiteral("0:01:30"));
}

void TestTick::celdaSigueAlTiempoEnCadaTick_data()
{
    QTest::addColumn<QString>("linea");
    QTest::newRow("from zero") << QStringLiteral("0:00:00 a");
    QTest::newRow("countdown through its last second") << QStringLiteral("-0:00:03 a");
    QTest::newRow("hours roll over") << QStringLiteral("9:59:58 a");
    QTest::newRow("up to the limit") << QStringLiteral("596:31:20 a");
}

void TestTick::celdaSigueAlTiempoEnCadaTick()
{
    QFETCH(QString, linea);
    VentanaPrueba v({linea});
    v->Form_KeyDown(VK_SPACE, 0);
    // Late and early ticks as a busy machine delivers them.
    const uint32_t pasos[] = {100, 100, 37, 163, 900, 1, 99, 100, 999, 1, 2000, 100, 50, 50};
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        for (const uint32_t paso : pasos) {
            v.reloj.advance(paso);
            v->tmrLapsors_Timer();
            QCOMPARE(v->Grid().Cell(3, 0), TiempoATexto(v->Tiempos(0)));
        }
    }
}

void TestTick::celdaCambiadaDentroDelMismoSegundoSeReescribe()
{
    VentanaPrueba v({QStringLiteral("0:00:10 a")});
    v->Form_KeyDown(VK_SPACE, 0);
    v.reloj.advance(100);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Grid().Cell(3, 0), QStringLiteral("0:00:10"));
    // Set back into the second before; the next tick is in the same second
    // as the one before the change, yet the cell must follow the time.
    v->setTiempos(0, 9950);
    QCOMPARE(v->Grid().Cell(3, 0), QStringLiteral("0:00:09"));
    v.reloj.advance(100);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Grid().Cell(3, 0), QStringLiteral("0:00:10"));
}

void TestTick::filaSeReescribeSoloAlCambiarDeSegundo()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:00:00 b")});
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    v->Form_KeyDown(VK_SPACE, 0);
    v->tmrLapsors_Timer();
    cOwnerDrawnList& list = v->Grid().ODL;
    QSignalSpy filas(&list, &cOwnerDrawnList::PaintRow);
    Correr(v, 900);
    QCOMPARE(filas.count(), 0);
    Correr(v, 100);
    QCOMPARE(v->Grid().Cell(3, 0), QStringLiteral("0:00:01"));
    QCOMPARE(filas.count(), 1);
    QCOMPARE(filas.first().at(4).toInt(), 0);
}

QTEST_MAIN(TestTick)
#include "tst_frmmain_tick.moc"
