// SPDX-License-Identifier: GPL-3.0-or-later
// The wake: running time cells, its schedule, countdowns that finish, the alarm.
#include "platform/WindowEffects.h"
#include "tests/mainwindow/VentanaPrueba.h"

#include <QScopeGuard>

#include "core/Tiempos.h"
#include "platform/PictureBox.h"
#include "widgets/list/cOwnerDrawnGrid.h"

#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Runs the wake every 100 ms over the given span of fake time.
void Correr(VentanaPrueba& v, uint32_t ms)
{
    // The clock moves before each tick, so the last tick falls on the end of the span: 2900 gives
    // 29 ticks, the last at 2,900 ms. A span that is not a multiple of 100 runs up to the next
    // one.
    for (uint32_t t = 0; t < ms; t += 100) {
        v.reloj.advance(100);
        v->tmrLapsors_Timer();
    }
}

// Moves the clock to the planned wake and runs it; false when none is planned.
bool Despertar(VentanaPrueba& v)
{
    const std::optional<uint32_t> cuando = v->ProximoDespertar();
    if (!cuando)
        return false;
    // The clock jumps straight to the planned instant, so a tick there sees neither an early nor a
    // late reading.
    v.reloj.set(*cuando);
    v->tmrLapsors_Timer();
    return true;
}

// The planned wake as milliseconds from a reading; -1 when none is planned.
int64_t EsperaDesde(VentanaPrueba& v, uint32_t desde)
{
    const std::optional<uint32_t> cuando = v->ProximoDespertar();
    // The difference is taken in 32 bits, where it stays right when the counter wraps: from
    // 0xFFFFFF00 to 0x00000100 it is 512. It is widened afterwards, so -1 cannot be confused with
    // a real distance.
    return cuando ? int64_t(uint32_t(*cuando - desde)) : -1;
}

// Tick counters for a wake that waits out its last millisecond itself: one
// that moves a millisecond every hundred reads, and one that never moves.
FakeClock* g_reloj = nullptr;
// Both counters below count their readings here. The tick source is a plain function without
// captures, so its clock and this count have to be globals, set by the test before it installs
// one.
int g_lecturas = 0;
uint32_t LecturaQueAnda()
{
    // Time moves as a result of being read, so a loop waiting for the next millisecond ends after
    // at most a hundred readings instead of hanging on a still clock.
    if (++g_lecturas % 100 == 0)
        g_reloj->advance(1);
    return g_reloj->now();
}
// A wait on this counter can end only by giving up, which is what the test using it needs to
// provoke.
uint32_t LecturaParada()
{
    ++g_lecturas;
    return g_reloj->now();
}

// What a widget is asked to paint, from the moment it is made on.
class Repintados : public QObject {
public:
    // Watches the widget through an event filter, so the widget needs no change. Earlier paints
    // are not seen; pending ones should be flushed before this is created.
    explicit Repintados(QWidget* w) : m_w(w) { w->installEventFilter(this); }
    QRegion Region;
    int Veces = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_w && e->type() == QEvent::Paint) {
            // The regions are united over all paints, so an area stays recorded even if later
            // paints cover other parts.
            Region += static_cast<QPaintEvent*>(e)->region();
            ++Veces;
        }
        // The event is passed on, so the widget still paints as usual.
        return false;
    }

private:
    QWidget* m_w;
};

// What a surface sends to the screen itself, with no paint event.
class Enviados : public QObject {
public:
    explicit Enviados(PictureBox* p)
    {
        connect(p, &PictureBox::Sent, this, [this](const QRegion& r) {
            Region += r;
            ++Veces;
        });
    }
    QRegion Region;
    int Veces = 0;
};

// The pixels of an area of a widget as its window's backing store holds
// them, that is, as they were last sent to the screen; and as the widget
// draws them now.
QImage EnPantalla(QWidget* w, const QRect& area)
{
    const QPoint at = w->mapTo(w->window(), area.topLeft());
    return w->screen()
        ->grabWindow(w->window()->winId(), at.x(), at.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
QImage Dibujado(QWidget* w, const QRect& area)
{
    return w->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// A shown window of 30 stopped timers at zero, far more than its list shows.
QStringList TreintaFilas()
{
    QStringList lineas;
    for (int i = 0; i < 30; ++i)
        lineas << QStringLiteral("0:00:00 f%1").arg(i);
    return lineas;
}

// Starts the timer of a row without leaving it selected, and without
// scrolling the list to it.
void EmpezarSinSeleccionar(VentanaPrueba& v, int fila, int seleccion)
{
    v.Seleccionar(fila);
    v.Pulsar(Accion::IniciarParar);
    v.Seleccionar(seleccion);
}

// The wakes of a span of fake time from now, each as milliseconds from a
// reading.
QList<int64_t> Despertares(VentanaPrueba& v, uint32_t desde, uint32_t durante)
{
    QList<int64_t> vistos;
    while (const std::optional<uint32_t> cuando = v->ProximoDespertar()) {
        if (int64_t(uint32_t(*cuando - desde)) > durante)
            break;
        vistos << int64_t(uint32_t(*cuando - desde));
        Despertar(v);
    }
    return vistos;
}

} // namespace

class TestTick : public QObject {
    Q_OBJECT
private slots:
    void cuentaAtrasTerminaEnCero();
    void lapsorPositivoNuncaSuena();
    void dosTerminanEnElMismoDespertar();
    void minimizadaSeAvisaSinDuena();
    void nombreConDolarNoSeSustituyeOtraVez();
    void cuentaAtrasParadaNoSuenaHastaVolverAEmpezar();
    void sumarAUnaCuentaAtrasQueCorreNoSuena();
    void vueltaDelContadorEnMediaCuentaAtras();
    void suspensionDelEquipo();
    void cercaDelLimiteSeSatura();
    void soloLasFilasQueCorrenSeReescriben();
    void tiempoEscritoAManoSeReescribeAlEmpezar();
    void celdaSigueAlTiempoEnCadaDespertar_data();
    void celdaSigueAlTiempoEnCadaDespertar();
    void celdaCambiadaDentroDelMismoSegundoSeReescribe();
    void filaSeReescribeSoloAlCambiarDeSegundo();
    void despertarRepintaSoloLasCeldasQueCambian();
    void despertarSeMuestraAntesDeVolver_data();
    void despertarSeMuestraAntesDeVolver();
    void avisoSeConstruyeUnDespertarAntesDelCero();
    void despertarTempranoEsperaSoloAlCero_data();
    void despertarTempranoEsperaSoloAlCero();
    void proximoDespertarDeUnLapsor_data();
    void proximoDespertarDeUnLapsor();
    void variosDesfasadosDespiertanPorTurno();
    void cuentaAtrasDespiertaEnSuCero();
    void sinNadaCorriendoNoHayDespertar();
    void cambiosSeMuestranAlMomento_data();
    void cambiosSeMuestranAlMomento();
    void tiempoCambiadoAlCorrerCambiaElPlan();
    void tituloMinimizadoSigueAlDespertar();
    void suspensionPoneTodoAlDiaYSigue();
    void vueltaDelContadorEnElPlan();
    void cambiosCercanosEnUnDespertar_data();
    void cambiosCercanosEnUnDespertar();
    void filaFueraDeVistaNoDespiertaYSeVeAlDesplazar();
    void ceroFueraDeVistaEsExacto();
    void minimizadaDespiertaSoloPorElTitulo();
    void filaQueLlegaALaVistaAlOrdenarDespierta();
};

void TestTick::cuentaAtrasTerminaEnCero()
{
    VentanaPrueba v({QStringLiteral("-0:00:05 Té")});
    SetApplicationActiveSource([] { return true; });
    const auto restaurar = qScopeGuard([] { SetApplicationActiveSource(nullptr); });
    v->show();
    v.Pulsar(Accion::IniciarParar);
    Correr(v, 4900);
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QVERIFY(v->Documento().Lapsor(1).IsCounting());
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("-0:00:01"));

    v.reloj.advance(100);
    v->tmrLapsors_Timer();
    QVERIFY(!v->Documento().Lapsor(1).IsCounting());
    QVERIFY(v->Grid().Cell(Columna::Estado, 0).isEmpty());
    QCOMPARE(v->Tiempos(0), 0);
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("0:00:00"));
    QCOMPARE(v->TextoBoton(), QStringLiteral("Inicio"));
    QVERIFY(v->Documento().Modificado());
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    const FakeDialogos::Notificacion& n = v.dialogos.Notificaciones.first();
    QCOMPARE(n.Msg, MensajeFinal(QStringLiteral("Té")));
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

// The notice is prepared one wake ahead, so that the wake at the zero only has to show it.
void TestTick::avisoSeConstruyeUnDespertarAntesDelCero()
{
    VentanaPrueba v({QStringLiteral("-0:00:03 Té"), QStringLiteral("0:00:00 otro")});
    v->show();
    v.Pulsar(Accion::IniciarParar);
    // The start's wake, then the ones that show -0:00:02 and -0:00:01: only
    // the last has the zero next.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(Despertar(v));
        QVERIFY(v.dialogos.Preparaciones.isEmpty());
    }
    QVERIFY(Despertar(v));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("-0:00:01"));
    // Prepared is not shown: there is one preparation but no notice, and the timer is still
    // counting. It already has the parent and the icon of the notice to come.
    QCOMPARE(v.dialogos.Preparaciones.size(), 1);
    QCOMPARE(v.dialogos.Preparaciones.first().Parent.data(), v.w.get());
    QVERIFY(v.dialogos.Preparaciones.first().ConIcono);
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QVERIFY(v->Documento().Lapsor(1).IsCounting());

    QVERIFY(Despertar(v));
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    // The zero uses the notice prepared before and does not prepare a second one.
    QCOMPARE(v.dialogos.Preparaciones.size(), 1);
}

// contadorAnda chooses between the two tick counters and termina says whether the timer must
// finish within the early wake. Only a countdown about to reach zero is worth waiting for, and
// only if the counter moves.
void TestTick::despertarTempranoEsperaSoloAlCero_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<bool>("contadorAnda");
    QTest::addColumn<bool>("termina");
    QTest::newRow("a countdown's zero is waited for") << u"-0:00:01 Té"_s << true << true;
    QTest::newRow("a second's change is not") << u"0:00:00 Té"_s << true << false;
    QTest::newRow("a counter that never moves is not") << u"-0:00:01 Té"_s << false << false;
}

void TestTick::despertarTempranoEsperaSoloAlCero()
{
    QFETCH(QString, linea);
    QFETCH(bool, contadorAnda);
    QFETCH(bool, termina);
    VentanaPrueba v({linea});
    v->show();
    v.Pulsar(Accion::IniciarParar);
    QVERIFY(Despertar(v)); // the start's: the next one is a second ahead
    const std::optional<uint32_t> cuando = v->ProximoDespertar();
    QVERIFY(cuando);

    // The event loop wakes it a millisecond before the planned instant.
    v.reloj.set(*cuando - 1);
    g_reloj = &v.reloj;
    g_lecturas = 0;
    // From here the wake reads the counter chosen by the row. It starts one millisecond short of
    // the plan and, when it waits, needs about a hundred readings to get there.
    SetTickSource(contadorAnda ? &LecturaQueAnda : &LecturaParada);
    const auto restaurar = qScopeGuard([] { SetTickSource(&LecturaParada); });
    v->tmrLapsors_Timer();
    // In the waiting case the countdown finishes within this one call, without a second wake.
    QCOMPARE(v.dialogos.Notificaciones.size(), termina ? 1 : 0);
    QCOMPARE(v->Documento().Lapsor(1).IsCounting(), !termina);
    if (termina) {
        QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), u"0:00:00"_s);
        // The difference is read as a signed number, so "at or after the planned instant" also
        // holds across a wrap of the counter.
        QVERIFY(int32_t(v.reloj.now() - *cuando) >= 0);
    } else if (contadorAnda) {
        // Fewer than a hundred readings and an unmoved clock show that an ordinary change of
        // second did not hold up the wake.
        QVERIFY2(g_lecturas < 100, "no reading beyond the wake's own");
        QCOMPARE(v.reloj.now(), *cuando - 1);
    } else {
        // Given up: the zero is still ahead, planned for its instant.
        QCOMPARE(v->ProximoDespertar(), cuando);
    }
}

// Three ticks an hour apart take 0:59:59 to 3:59:59. A timer that starts above zero has no end to
// reach, so however late the ticks come there is neither notice nor sound.
void TestTick::lapsorPositivoNuncaSuena()
{
    VentanaPrueba v({QStringLiteral("0:59:59 a")});
    v.Pulsar(Accion::IniciarParar);
    for (int i = 0; i < 3; ++i) {
        v.reloj.advance(3600 * 1000);
        v->tmrLapsors_Timer();
    }
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("3:59:59"));
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QVERIFY(v.sonido.files.isEmpty());
}

void TestTick::dosTerminanEnElMismoDespertar()
{
    VentanaPrueba v({QStringLiteral("-0:00:01 uno"), QStringLiteral("0:10:00 sigue"),
                     QStringLiteral("-0:00:01 dos")});
    v.Pulsar(Accion::IniciarParar);
    v.Pulsar(Accion::FilaSiguiente);
    v.Pulsar(Accion::IniciarParar);
    v.Pulsar(Accion::FilaSiguiente);
    v.Pulsar(Accion::IniciarParar);
    Correr(v, 1000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 2);
    QCOMPARE(v.dialogos.Notificaciones[0].Msg, MensajeFinal(QStringLiteral("uno")));
    // The second finds the notice open and joins it.
    QCOMPARE(v.dialogos.Notificaciones[1].Msg,
             MensajeFinal(QStringList{QStringLiteral("uno"), QStringLiteral("dos")}));
    QCOMPARE(v.sonido.files.size(), 2);
    QVERIFY(!v->Documento().LapsorDeFila(0).IsCounting());
    QVERIFY(v->Documento().LapsorDeFila(1).IsCounting());
    QVERIFY(!v->Documento().LapsorDeFila(2).IsCounting());
}

void TestTick::minimizadaSeAvisaSinDuena()
{
    VentanaPrueba v({QStringLiteral("-0:00:01 a")});
    v->show();
    v.Pulsar(Accion::IniciarParar);
    v->showMinimized();
    Correr(v, 1000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QVERIFY(v.dialogos.Notificaciones.first().Parent.isNull());
    QCOMPARE(v.dialogos.NotificacionesEscritorio, QStringList{MensajeFinal(QStringLiteral("a"))});
}

void TestTick::nombreConDolarNoSeSustituyeOtraVez()
{
    VentanaPrueba v({QStringLiteral("-0:00:01 $5 y $")});
    v.Pulsar(Accion::IniciarParar);
    Correr(v, 1000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v.dialogos.Notificaciones.first().Msg, MensajeFinal(QStringLiteral("$5 y $")));
}

// A stopped countdown keeps its remaining time. It runs for 1 s, the 5 s of ticks while stopped
// leave it at -1,000 ms, and 1 s more after restarting brings it to zero.
void TestTick::cuentaAtrasParadaNoSuenaHastaVolverAEmpezar()
{
    VentanaPrueba v({QStringLiteral("-0:00:02 a")});
    v.Pulsar(Accion::IniciarParar);
    Correr(v, 1000);
    v.Pulsar(Accion::IniciarParar); // stopped at -1 s
    Correr(v, 5000);
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QCOMPARE(v->Tiempos(0), -1000);
    v.Pulsar(Accion::IniciarParar);
    Correr(v, 1000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
}

// Adding time can lift a running countdown over zero without its having run out. -10,000 + 20,000
// gives 10,000 ms, from where it counts up like any other timer, with no notice.
void TestTick::sumarAUnaCuentaAtrasQueCorreNoSuena()
{
    VentanaPrueba v({QStringLiteral("-0:00:10 a")});
    v.Pulsar(Accion::IniciarParar);
    // Stands in for the edit dialog: it sets the time to add and returns true, as if accepted. It
    // has to be in place before the command runs.
    v.dialogos.AlEditar = [](QString&, int32_t& tiempo) {
        tiempo = 20000;
        return true;
    };
    v->Comando(QStringLiteral("sumar"), {});
    QCOMPARE(v->Tiempos(0), 10000);
    QVERIFY(v->Documento().Lapsor(1).IsCounting());
    Correr(v, 2000);
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("0:00:12"));
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QVERIFY(v.sonido.files.isEmpty());
}

// Elapsed time must come from an unsigned difference of readings. The counter passes zero about a
// second after the start, yet 2,900 ms later the countdown stands at -100 ms and finishes on time.
void TestTick::vueltaDelContadorEnMediaCuentaAtras()
{
    VentanaPrueba v({QStringLiteral("-0:00:03 a")});
    v.reloj.set(0xFFFFFFFFu - 1000); // the tick counter wraps one second in
    v.Pulsar(Accion::IniciarParar);
    Correr(v, 2900);
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QCOMPARE(v->Tiempos(0), -100);
    Correr(v, 100);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v->Tiempos(0), 0);
    // Another second shows that the finish is not reported again after the wrap.
    Correr(v, 1000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
}

void TestTick::suspensionDelEquipo()
{
    // The counter keeps running while the machine sleeps: the first tick after
    // waking finds the countdown past zero and rings once.
    VentanaPrueba v({QStringLiteral("-0:10:00 horno"), QStringLiteral("0:00:00 reloj")});
    v.Pulsar(Accion::IniciarParar);
    v.Pulsar(Accion::FilaSiguiente);
    v.Pulsar(Accion::IniciarParar);
    Correr(v, 1000);
    v.reloj.advance(3600 * 1000);
    v->tmrLapsors_Timer();
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    // The countdown stops at zero even though it is found some fifty minutes late; the surplus is
    // not counted upwards. The other timer does take the whole sleep: 1 s + 3,600 s is 1:00:01.
    QCOMPARE(v->Tiempos(0), 0);
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 1), QStringLiteral("1:00:01"));
}

// The time is held in 32 signed bits, whose maximum is 2,147,483,647 ms. 596:31:00 is
// 2,147,460,000 ms, so an hour more would overflow; it stays at the maximum, shown as 596:31:23.
// Wrapping to a negative number would make it look like a countdown.
void TestTick::cercaDelLimiteSeSatura()
{
    VentanaPrueba v({QStringLiteral("596:31:00 largo")});
    v.Pulsar(Accion::IniciarParar);
    v.reloj.advance(3600 * 1000);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Tiempos(0), std::numeric_limits<int32_t>::max());
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("596:31:23"));
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
}

// A time written by hand keeps its own form in the cell while its timer is stopped; the ticks
// rewrite the running row and leave "90" as it was.
void TestTick::soloLasFilasQueCorrenSeReescriben()
{
    VentanaPrueba v({QStringLiteral("90 a mano"), QStringLiteral("0:00:00 b")});
    v.Pulsar(Accion::FilaSiguiente);
    v.Pulsar(Accion::IniciarParar);
    Correr(v, 1000);
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("90"));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 1), QStringLiteral("0:00:01"));
}

// Ticks alone do not touch the handwritten 90. Once the timer starts, the cell takes the usual
// form, 90 s as 0:01:30.
void TestTick::tiempoEscritoAManoSeReescribeAlEmpezar()
{
    VentanaPrueba v({QStringLiteral("90 a mano")});
    v->tmrLapsors_Timer();
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("90"));
    v.Pulsar(Accion::IniciarParar);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("0:01:30"));
}

void TestTick::celdaSigueAlTiempoEnCadaDespertar_data()
{
    QTest::addColumn<QString>("linea");
    QTest::newRow("from zero") << QStringLiteral("0:00:00 a");
    QTest::newRow("countdown through its last second") << QStringLiteral("-0:00:03 a");
    QTest::newRow("hours roll over") << QStringLiteral("9:59:58 a");
    QTest::newRow("up to the limit") << QStringLiteral("596:31:20 a");
}

void TestTick::celdaSigueAlTiempoEnCadaDespertar()
{
    QFETCH(QString, linea);
    VentanaPrueba v({linea});
    v.Pulsar(Accion::IniciarParar);
    // Late and early wakes as a busy machine delivers them.
    const uint32_t pasos[] = {100, 100, 37, 163, 900, 1, 99, 100, 999, 1, 2000, 100, 50, 50};
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        for (const uint32_t paso : pasos) {
            v.reloj.advance(paso);
            v->tmrLapsors_Timer();
            QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), TiempoATexto(v->Tiempos(0)));
        }
    }
}

// Guards against skipping a rewrite because the second seems unchanged. The cell shows 10, the
// time is set to 9,950 ms and the cell to 9, and 100 ms later the time is 10,050 and must read 10
// again.
void TestTick::celdaCambiadaDentroDelMismoSegundoSeReescribe()
{
    VentanaPrueba v({QStringLiteral("0:00:10 a")});
    v.Pulsar(Accion::IniciarParar);
    v.reloj.advance(100);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("0:00:10"));
    // Set back into the second before; the next wake is in the same second
    // as the one before the change, yet the cell must follow the time.
    v->setTiempos(0, 9950);
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("0:00:09"));
    v.reloj.advance(100);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("0:00:10"));
}

void TestTick::filaSeReescribeSoloAlCambiarDeSegundo()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:00:00 b")});
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    v.Pulsar(Accion::IniciarParar);
    // Takes the start's own rewrite out of the way before the counting begins.
    v->tmrLapsors_Timer();
    cOwnerDrawnList& list = v->Grid().ODL;
    // Turned on before the span measured, so that each refreshed row is reported to the spy.
    list.setRefreshWatched(true);
    QSignalSpy filas(&list, &cOwnerDrawnList::ItemRefreshed);
    Correr(v, 900);
    // Nine ticks within the same second rewrite nothing. The tenth crosses into the next second
    // and refreshes row 0 once; row 1 is stopped and is not touched.
    QCOMPARE(filas.count(), 0);
    Correr(v, 100);
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("0:00:01"));
    QCOMPARE(filas.count(), 1);
    QCOMPARE(filas.first().at(0).toInt(), 0);
}

void TestTick::despertarRepintaSoloLasCeldasQueCambian()
{
    VentanaPrueba v(
        {QStringLiteral("0:00:00 a"), QStringLiteral("0:00:00 b"), QStringLiteral("0:00:00 c")});
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    v.Pulsar(Accion::IniciarParar);
    v.Pulsar(Accion::FilaSiguiente);
    v.Pulsar(Accion::FilaSiguiente);
    v.Pulsar(Accion::IniciarParar);
    v.Pulsar(Accion::FilaAnterior);
    QVERIFY(Despertar(v));
    PictureBox* const superficie = v->Grid().ODL.Output();
    QCoreApplication::sendPostedEvents();
    Repintados repintados(superficie);
    Enviados enviados(superficie);

    QVERIFY(Despertar(v));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 2), QStringLiteral("0:00:01"));
    QCoreApplication::sendPostedEvents();
    const QRegion mostrado = repintados.Region + enviados.Region;
    const cOwnerDrawnGrid& g = v->Grid();
    const double x = g.FB.Panel(1).Width + g.FB.Panel(2).Width;
    const double alto = g.ODL.ItemHeight();
    const auto celda = [&](int fila) {
        return QRectF(x, fila * alto, g.FB.Panel(3).Width, alto).toAlignedRect();
    };
    // The two times that changed, and nothing else of the list.
    QVERIFY(mostrado.intersects(celda(0)));
    QVERIFY(mostrado.intersects(celda(2)));
    QCOMPARE(mostrado.subtracted(QRegion(celda(0)) + celda(2)), QRegion());
}

// What a window is asked to bring up to date through a request posted to itself.
class PeticionesDePintar : public QObject {
public:
    explicit PeticionesDePintar(QWidget* w) : m_w(w) { w->installEventFilter(this); }
    int Veces = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_w && e->type() == QEvent::UpdateRequest)
            ++Veces;
        return false;
    }

private:
    QWidget* m_w;
};

void TestTick::despertarSeMuestraAntesDeVolver_data()
{
    QTest::addColumn<bool>("seleccionada");
    QTest::newRow("a row not selected") << false;
    QTest::newRow("the selected row, with the big time") << true;
}

void TestTick::despertarSeMuestraAntesDeVolver()
{
    // A wake shows what it wrote before it returns, with no event of its own
    // left for the loop to serve: a row alone is sent from the list's image
    // straight to the screen; with the big time, both in one paint.
    QFETCH(bool, seleccionada);
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:00:00 b")});
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    v.Pulsar(Accion::FilaSiguiente);
    v.Pulsar(Accion::IniciarParar);
    if (!seleccionada)
        v.Pulsar(Accion::FilaAnterior);
    QVERIFY(Despertar(v));
    QCoreApplication::sendPostedEvents();
    PictureBox* const superficie = v->Grid().ODL.Output();
    const cOwnerDrawnGrid& g = v->Grid();
    const double x = g.FB.Panel(1).Width + g.FB.Panel(2).Width;
    const double alto = g.ODL.ItemHeight();
    const QRect celda = QRectF(x, alto, g.FB.Panel(3).Width, alto).toAlignedRect();
    const QImage antes = EnPantalla(superficie, celda);
    Repintados lista(superficie);
    Enviados enviados(superficie);
    Repintados etiqueta(v->EtiquetaTiempo());
    PeticionesDePintar peticiones(v.w.get());

    QVERIFY(Despertar(v));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 1), QStringLiteral("0:00:01"));
    QCOMPARE(v->TextoTiempo(),
             seleccionada ? QStringLiteral("0:00:01") : QStringLiteral("0:00:00"));
    QCOMPARE(lista.Veces + enviados.Veces, 1);
    QCOMPARE(lista.Veces, seleccionada ? 1 : 0);
    QCOMPARE(etiqueta.Veces, seleccionada ? 1 : 0);
    QVERIFY((lista.Region + enviados.Region).intersects(celda));
    // On the screen already, as the list draws it now.
    const QImage despues = EnPantalla(superficie, celda);
    QVERIFY(despues != antes);

    // Whatever is still posted finds nothing left to paint.
    const int peticionesDelDespertar = peticiones.Veces;
    QCoreApplication::sendPostedEvents();
    QCOMPARE(lista.Veces + enviados.Veces, 1);
    QCOMPARE(etiqueta.Veces, seleccionada ? 1 : 0);
    if (!seleccionada)
        QCOMPARE(peticiones.Veces, peticionesDelDespertar);
    QCOMPARE(despues, Dibujado(superficie, celda));
}

// espera is the time from the start to the next change of the text, and celda the text after it. A
// timer paused at 300 ms needs 700 more; a countdown of 3 s that has run 2,400 ms has 600 left and
// goes straight to its zero.
void TestTick::proximoDespertarDeUnLapsor_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<uint32_t>("corridoAntes"); // run, then paused, before the start measured
    QTest::addColumn<int64_t>("espera");
    QTest::addColumn<QString>("celda");
    QTest::newRow("from zero") << QStringLiteral("0:00:00 a") << 0u << int64_t(1000)
                               << QStringLiteral("0:00:01");
    QTest::newRow("paused mid-second")
        << QStringLiteral("0:00:00 a") << 300u << int64_t(700) << QStringLiteral("0:00:01");
    QTest::newRow("paused a millisecond before a second")
        << QStringLiteral("0:00:00 a") << 999u << int64_t(1) << QStringLiteral("0:00:01");
    QTest::newRow("countdown") << QStringLiteral("-0:00:03 a") << 0u << int64_t(1000)
                               << QStringLiteral("-0:00:02");
    QTest::newRow("countdown paused mid-second")
        << QStringLiteral("-0:00:03 a") << 2400u << int64_t(600) << QStringLiteral("0:00:00");
    QTest::newRow("hours") << QStringLiteral("595:59:59 a") << 0u << int64_t(1000)
                           << QStringLiteral("596:00:00");
}

void TestTick::proximoDespertarDeUnLapsor()
{
    QFETCH(QString, linea);
    QFETCH(uint32_t, corridoAntes);
    QFETCH(int64_t, espera);
    QFETCH(QString, celda);
    VentanaPrueba v({linea});
    // Runs the timer for a while and pauses it, so that the start measured below begins inside a
    // second. The tick deals with the stop before the timer is started again.
    if (corridoAntes != 0) {
        v.Pulsar(Accion::IniciarParar);
        v.reloj.advance(corridoAntes);
        v.Pulsar(Accion::IniciarParar);
        v->tmrLapsors_Timer();
    }
    v.Pulsar(Accion::IniciarParar);
    const uint32_t inicio = v.reloj.now();
    // A start is shown at once: the wake is due now.
    QCOMPARE(EsperaDesde(v, inicio), int64_t(0));
    v->tmrLapsors_Timer();
    // The tick has shown the start, so the plan now points to the next change of the text.
    QCOMPARE(EsperaDesde(v, inicio), espera);
    const QString antes = v->Grid().Cell(Columna::Tiempo, 0);

    // Woken early (another timer of the process, a spurious wake-up): nothing
    // changes and the plan stands.
    v.reloj.advance(uint32_t(espera) - 1);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), antes);
    QCOMPARE(EsperaDesde(v, inicio), espera);

    v.reloj.advance(1);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), celda);
    QCOMPARE(v->TextoTiempo(), celda);
    // A running timer plans its next wake one second after the last. A countdown that has just
    // finished is no longer counting, and this check does not apply to it.
    if (v->Documento().Lapsor(1).IsCounting())
        QCOMPARE(EsperaDesde(v, inicio), espera + 1000);
}

// Timers started at different moments change at different moments, and each wake must bring only
// the due rows up to date. The gaps between them are over 100 ms, so none are joined as in
// cambiosCercanosEnUnDespertar().
void TestTick::variosDesfasadosDespiertanPorTurno()
{
    // a and d start together, b 250 ms later, c 600 ms later; e stays stopped.
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:00:00 b"),
                     QStringLiteral("-0:00:05 c"), QStringLiteral("0:00:00 d"),
                     QStringLiteral("0:00:00 e")});
    const uint32_t inicio = v.reloj.now();
    const auto empezar = [&](int fila) {
        v.Seleccionar(fila);
        v.Pulsar(Accion::IniciarParar);
    };
    // After these starts the changes of a and d fall on whole seconds, those of b 250 ms later and
    // those of c 600 ms later.
    empezar(0);
    empezar(3);
    v.reloj.advance(250);
    empezar(1);
    v.reloj.advance(350);
    empezar(2);
    v->tmrLapsors_Timer();

    struct Paso {
        int64_t desdeInicio;
        QStringList filas;
    };
    const QList<Paso> pasos = {
        {1000,
         {QStringLiteral("0:00:01 a"), QStringLiteral("0:00:00 b"), QStringLiteral("-0:00:05 c"),
          QStringLiteral("0:00:01 d")}},
        {1250,
         {QStringLiteral("0:00:01 a"), QStringLiteral("0:00:01 b"), QStringLiteral("-0:00:05 c"),
          QStringLiteral("0:00:01 d")}},
        {1600,
         {QStringLiteral("0:00:01 a"), QStringLiteral("0:00:01 b"), QStringLiteral("-0:00:04 c"),
          QStringLiteral("0:00:01 d")}},
        {2000,
         {QStringLiteral("0:00:02 a"), QStringLiteral("0:00:01 b"), QStringLiteral("-0:00:04 c"),
          QStringLiteral("0:00:02 d")}},
        {2250,
         {QStringLiteral("0:00:02 a"), QStringLiteral("0:00:02 b"), QStringLiteral("-0:00:04 c"),
          QStringLiteral("0:00:02 d")}},
    };
    // The distance is always measured from the first start, so a wake that drifted would show up
    // in a later step. Row e is stopped and must stay at zero throughout.
    for (const Paso& paso : pasos) {
        QCOMPARE(EsperaDesde(v, inicio), paso.desdeInicio);
        QVERIFY(Despertar(v));
        QCOMPARE(v.Filas().mid(0, 4), paso.filas);
        QCOMPARE(v.Filas().at(4), QStringLiteral("0:00:00 e"));
    }
}

void TestTick::cuentaAtrasDespiertaEnSuCero()
{
    VentanaPrueba v({QStringLiteral("-0:00:02 huevo")});
    v->show();
    v.Pulsar(Accion::IniciarParar);
    // Taken from the clock at the start and not from the plan, so that the plan can be checked
    // against it.
    const uint32_t cero = v.reloj.now() + 2000;
    v->tmrLapsors_Timer();
    QVERIFY(Despertar(v));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("-0:00:01"));
    // The wake is planned for the zero instant itself, not a tick after it.
    QCOMPARE(v->ProximoDespertar(), std::optional<uint32_t>(cero));
    // One millisecond early the tick must not ring. The clock does not move here, so the zero
    // cannot be reached within this call.
    v.reloj.set(cero - 1);
    v->tmrLapsors_Timer();
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QVERIFY(Despertar(v));
    QCOMPARE(v.reloj.now(), cero);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v.sonido.files.size(), 1);
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("0:00:00"));
    QVERIFY(!v->Documento().Lapsor(1).IsCounting());
    // Stopped by its finish, nothing runs: the wake that follows plans none.
    QVERIFY(Despertar(v));
    QCOMPARE(v->ProximoDespertar(), std::nullopt);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
}

// With nothing running, no wake may be planned, or the process would keep waking for nothing. This
// is checked in a new window, after a stop and after deleting the running row.
void TestTick::sinNadaCorriendoNoHayDespertar()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:00:00 b")});
    QCOMPARE(v->ProximoDespertar(), std::nullopt);
    v.Pulsar(Accion::IniciarParar);
    v->tmrLapsors_Timer();
    QVERIFY(v->ProximoDespertar().has_value());
    v.Pulsar(Accion::IniciarParar);
    v->tmrLapsors_Timer();
    QCOMPARE(v->ProximoDespertar(), std::nullopt);
    // A running row deleted leaves nothing planned either.
    v.Pulsar(Accion::IniciarParar);
    v->tmrLapsors_Timer();
    // The answer is queued beforehand because deleting a row asks for confirmation.
    v.dialogos.Respuestas = {Respuesta::Si};
    v->Comando(QStringLiteral("borrar"), {});
    QCOMPARE(v->ListCount(), 1);
    v->tmrLapsors_Timer();
    QCOMPARE(v->ProximoDespertar(), std::nullopt);
}

// cambio picks the action in the switch below, and etiqueta is the text the big time label must
// show right after it.
void TestTick::cambiosSeMuestranAlMomento_data()
{
    QTest::addColumn<int>("cambio");
    QTest::addColumn<QString>("etiqueta");
    QTest::newRow("selection moves down") << 0 << QStringLiteral("0:05:00");
    QTest::newRow("selected time set") << 1 << QStringLiteral("0:01:01");
    QTest::newRow("selection by a click") << 2 << QStringLiteral("0:05:00");
}

void TestTick::cambiosSeMuestranAlMomento()
{
    QFETCH(int, cambio);
    QFETCH(QString, etiqueta);
    VentanaPrueba v({QStringLiteral("0:00:01 a"), QStringLiteral("0:05:00 b")});
    QCOMPARE(v->TextoTiempo(), QStringLiteral("0:00:01"));
    switch (cambio) {
    case 0:
        v.Pulsar(Accion::FilaSiguiente);
        break;
    case 1:
        v->setTiempos(0, 61000);
        break;
    case 2:
        v.Seleccionar(1);
        break;
    }
    // No tick has run since the change, so the label must have been updated by the action itself.
    // Nothing is counting, so waiting for a wake would leave the old text standing.
    QCOMPARE(v->TextoTiempo(), etiqueta);
    QCOMPARE(v->TextoBoton(), QStringLiteral("Inicio"));
    QCOMPARE(v->ProximoDespertar(), std::nullopt);
}

// Changing the time of a running timer makes the old plan wrong. It first expects a change 1,000
// ms after the start; with 9,950 ms set, the next second is only 50 ms away.
void TestTick::tiempoCambiadoAlCorrerCambiaElPlan()
{
    VentanaPrueba v({QStringLiteral("0:00:10 a")});
    v.Pulsar(Accion::IniciarParar);
    v->tmrLapsors_Timer();
    const uint32_t inicio = v.reloj.now();
    QCOMPARE(EsperaDesde(v, inicio), int64_t(1000));
    v.reloj.advance(100);
    v->setTiempos(0, 9950);
    QCOMPARE(v->TextoTiempo(), QStringLiteral("0:00:09"));
    // A change made by hand asks for a wake at once, and the tick then works out the new plan.
    QCOMPARE(EsperaDesde(v, v.reloj.now()), int64_t(0));
    v->tmrLapsors_Timer();
    QCOMPARE(EsperaDesde(v, v.reloj.now()), int64_t(50));
    QVERIFY(Despertar(v));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("0:00:10"));
}

// While minimised the caption shows the time and name of the selected timer. It has to change at
// the planned wake and not a millisecond before, including the step from 0:00:59 to 0:01:00.
void TestTick::tituloMinimizadoSigueAlDespertar()
{
    VentanaPrueba v({QStringLiteral("0:00:58 sopa")});
    v->show();
    v.Pulsar(Accion::IniciarParar);
    v->showMinimized();
    v->tmrLapsors_Timer();
    QCOMPARE(v->windowTitle(), QStringLiteral("0:00:58 - sopa"));
    const uint32_t siguiente = *v->ProximoDespertar();
    v.reloj.set(siguiente - 1);
    v->tmrLapsors_Timer();
    QCOMPARE(v->windowTitle(), QStringLiteral("0:00:58 - sopa"));
    QVERIFY(Despertar(v));
    QCOMPARE(v->windowTitle(), QStringLiteral("0:00:59 - sopa"));
    QVERIFY(Despertar(v));
    QCOMPARE(v->windowTitle(), QStringLiteral("0:01:00 - sopa"));
    v->showNormal();
    // Restoring the window brings the normal caption back without waiting for a tick.
    QCOMPARE(v->windowTitle(), frmMain::kTitulo);
}

void TestTick::suspensionPoneTodoAlDiaYSigue()
{
    VentanaPrueba v({QStringLiteral("-0:10:00 horno"), QStringLiteral("0:00:00 reloj"),
                     QStringLiteral("-2:00:00 pan")});
    v.Pulsar(Accion::IniciarParar);
    v.Pulsar(Accion::FilaSiguiente);
    v.reloj.advance(300);
    v.Pulsar(Accion::IniciarParar);
    v.Pulsar(Accion::FilaSiguiente);
    v.Pulsar(Accion::IniciarParar);
    v->tmrLapsors_Timer();
    const uint32_t antes = *v->ProximoDespertar();
    // Asleep for an hour and a bit: the first wake finds every row late.
    v.reloj.set(antes + 3600 * 1000 + 123);
    v->tmrLapsors_Timer();
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v.dialogos.Notificaciones.first().Msg, MensajeFinal(QStringLiteral("horno")));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 1), TiempoATexto(v->Tiempos(1)));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 2), TiempoATexto(v->Tiempos(2)));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 2), QStringLiteral("-1:00:00"));
    // The plan goes on from the new time: each row at its own next second.
    for (int i = 0; i < 4; ++i) {
        const uint32_t ahora = v.reloj.now();
        QVERIFY(Despertar(v));
        QVERIFY(v.reloj.now() - ahora <= 1000);
        QCOMPARE(v->Grid().Cell(Columna::Tiempo, 1), TiempoATexto(v->Tiempos(1)));
        QCOMPARE(v->Grid().Cell(Columna::Tiempo, 2), TiempoATexto(v->Tiempos(2)));
    }
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);

    // Asleep for 30 days, past half the counter's range: the plan made
    // before seems to lie in the future, yet every row is brought up to date.
    v.reloj.advance(30u * 24 * 3600 * 1000);
    v->tmrLapsors_Timer();
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 1), TiempoATexto(v->Tiempos(1)));
    QCOMPARE(v.dialogos.Notificaciones.size(), 2);
    QVERIFY(uint32_t(*v->ProximoDespertar() - v.reloj.now()) <= 1000);
}

// The counter starts 1,500 ms before it wraps, so a's first second falls before the wrap and its
// zero after it. The plan must stay in the right order although the later instants are smaller
// numbers.
void TestTick::vueltaDelContadorEnElPlan()
{
    VentanaPrueba v({QStringLiteral("-0:00:02 a"), QStringLiteral("0:00:00 b")});
    v.reloj.set(0xFFFFFFFFu - 1499);
    v.Pulsar(Accion::IniciarParar);
    v.reloj.advance(700);
    v.Pulsar(Accion::FilaSiguiente);
    v.Pulsar(Accion::IniciarParar);
    v->tmrLapsors_Timer();
    // Planned across the wrap: a's second is due 1,000 ms after its start.
    QCOMPARE(v->ProximoDespertar(), std::optional<uint32_t>(0xFFFFFFFFu - 499));
    QVERIFY(Despertar(v));
    QCOMPARE(v.Filas(), (QStringList{QStringLiteral("-0:00:01 a"), QStringLiteral("0:00:00 b")}));
    // b started 700 ms after a, so its second comes 1,700 ms after a's start, 200 past the wrap.
    QCOMPARE(v->ProximoDespertar(), std::optional<uint32_t>(200)); // b, past the wrap
    QVERIFY(Despertar(v));
    QCOMPARE(v.Filas(), (QStringList{QStringLiteral("-0:00:01 a"), QStringLiteral("0:00:01 b")}));
    // a's zero comes 2,000 ms after its start, which is 500 on the wrapped counter.
    QCOMPARE(v->ProximoDespertar(), std::optional<uint32_t>(500));
    QVERIFY(Despertar(v));
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v.Filas(), (QStringList{QStringLiteral("0:00:00 a"), QStringLiteral("0:00:01 b")}));
}

void TestTick::cambiosCercanosEnUnDespertar_data()
{
    // Two timers started some milliseconds apart: when (from the first's
    // start) the wake comes and which rows it brings up to date.
    QTest::addColumn<QString>("primero");
    QTest::addColumn<QString>("segundo");
    QTest::addColumn<uint32_t>("separacion");
    QTest::addColumn<int64_t>("despertar");
    QTest::addColumn<QStringList>("filas");
    // The change due at 1,000 waits 40 ms for the other, and one wake then serves both rows.
    QTest::newRow("40 ms apart: one wake at the later")
        << QStringLiteral("0:00:00 a") << QStringLiteral("0:00:00 b") << 40u << int64_t(1040)
        << QStringList{QStringLiteral("0:00:01 a"), QStringLiteral("0:00:01 b")};
    QTest::newRow("100 ms apart: still one")
        << QStringLiteral("0:00:00 a") << QStringLiteral("0:00:00 b") << 100u << int64_t(1100)
        << QStringList{QStringLiteral("0:00:01 a"), QStringLiteral("0:00:01 b")};
    // One millisecond over the limit the changes are no longer joined: the wake comes at 1,000 and
    // b, only 899 ms old, still shows zero.
    QTest::newRow("101 ms apart: each at its own")
        << QStringLiteral("0:00:00 a") << QStringLiteral("0:00:00 b") << 101u << int64_t(1000)
        << QStringList{QStringLiteral("0:00:01 a"), QStringLiteral("0:00:00 b")};
    // An alarm must not be late, so a countdown's zero is served at its own instant even with
    // another change close behind.
    QTest::newRow("a zero first is not put off")
        << QStringLiteral("-0:00:01 a") << QStringLiteral("0:00:00 b") << 40u << int64_t(1000)
        << QStringList{QStringLiteral("0:00:00 a"), QStringLiteral("0:00:00 b")};
    // The reverse order may be joined: the ordinary change waits up to the zero and the alarm is
    // still on time.
    QTest::newRow("a zero later ends the wait at it")
        << QStringLiteral("0:00:00 a") << QStringLiteral("-0:00:01 b") << 40u << int64_t(1040)
        << QStringList{QStringLiteral("0:00:01 a"), QStringLiteral("0:00:00 b")};
}

// Starts the second timer separacion ms after the first and checks the instant planned for the
// next wake, then the rows once that wake has run.
void TestTick::cambiosCercanosEnUnDespertar()
{
    QFETCH(QString, primero);
    QFETCH(QString, segundo);
    QFETCH(uint32_t, separacion);
    QFETCH(int64_t, despertar);
    QFETCH(QStringList, filas);
    VentanaPrueba v({primero, segundo});
    const uint32_t inicio = v.reloj.now();
    v.Pulsar(Accion::IniciarParar);
    v.reloj.advance(separacion);
    v.Pulsar(Accion::FilaSiguiente);
    v.Pulsar(Accion::IniciarParar);
    v->tmrLapsors_Timer();
    QCOMPARE(EsperaDesde(v, inicio), despertar);
    QVERIFY(Despertar(v));
    QCOMPARE(v.Filas(), filas);
}

void TestTick::filaFueraDeVistaNoDespiertaYSeVeAlDesplazar()
{
    VentanaPrueba v(TreintaFilas());
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    cOwnerDrawnList& list = v->Grid().ODL;
    QVERIFY(!list.InView(25));
    EmpezarSinSeleccionar(v, 25, 0);
    QVERIFY(Despertar(v)); // the start's, which plans nothing more
    QCOMPARE(v->ProximoDespertar(), std::nullopt);

    // Not woken, yet up to date whenever it is read: the running autosave
    // finds its time.
    // The first instant past the autosave's interval 300 ms into a second:
    // the row's seconds change 700 ms after each whole one from then on.
    const int32_t guardado = (kAutoguardadoVence - 300 + 999) / 1000 * 1000 + 300;
    v.reloj.advance(uint32_t(guardado));
    v->tmrGuardar_Timer();
    QVERIFY(v.Leer().contains((TiempoATexto(guardado) + u" f25").toUtf8()));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 25), TiempoATexto(guardado));
    QCOMPARE(v->ProximoDespertar(), std::nullopt);

    // Scrolled into view: drawn as it is now, and woken from then on at its
    // own seconds.
    v.reloj.advance(1000);
    QList<int> pintadas;
    QObject::connect(
        &list, &cOwnerDrawnList::PaintRow, &list,
        [&](PictureBox*, double, double, double, int32_t fila, bool) { pintadas << fila; });
    list.setTopIndex(20);
    QVERIFY(pintadas.contains(25));
    const uint32_t desplazado = v.reloj.now();
    QCOMPARE(EsperaDesde(v, desplazado), int64_t(0));
    QVERIFY(Despertar(v));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 25), TiempoATexto(guardado + 1000));
    QCOMPARE(Despertares(v, desplazado, 2000), (QList<int64_t>{700, 1700}));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 25), TiempoATexto(guardado + 3000));

    // Out of view again: no wake.
    list.setTopIndex(0);
    QVERIFY(Despertar(v));
    QCOMPARE(v->ProximoDespertar(), std::nullopt);
}

void TestTick::ceroFueraDeVistaEsExacto()
{
    QStringList lineas = TreintaFilas();
    lineas[25] = QStringLiteral("-0:00:03 huevo");
    VentanaPrueba v(lineas);
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    QVERIFY(!v->Grid().ODL.InView(25));
    const uint32_t inicio = v.reloj.now();
    EmpezarSinSeleccionar(v, 25, 0);
    // A count-up in view, 40 ms behind: its seconds come just after the zero.
    v.reloj.advance(40);
    EmpezarSinSeleccionar(v, 1, 0);
    QVERIFY(Despertar(v));

    // Woken for the row in view every second, and for the countdown only at
    // its zero, to the millisecond, before the row that falls 40 ms later.
    QCOMPARE(Despertares(v, inicio, 2999), (QList<int64_t>{1040, 2040}));
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 25), QStringLiteral("-0:00:01"));
    QCOMPARE(EsperaDesde(v, inicio), int64_t(3000));
    v.reloj.set(inicio + 2999);
    v->tmrLapsors_Timer();
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QVERIFY(Despertar(v));
    QCOMPARE(v.reloj.now(), inicio + 3000);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v.dialogos.Notificaciones.first().Msg, MensajeFinal(QStringLiteral("huevo")));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 25), QStringLiteral("0:00:00"));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 1), QStringLiteral("0:00:02"));
    QVERIFY(Despertar(v)); // the finish stopped a timer: the plan is made anew
    QCOMPARE(EsperaDesde(v, inicio), int64_t(3040));
    QVERIFY(Despertar(v));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 1), QStringLiteral("0:00:03"));
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
}

void TestTick::minimizadaDespiertaSoloPorElTitulo()
{
    VentanaPrueba v({QStringLiteral("0:00:00 a"), QStringLiteral("0:00:00 b"),
                     QStringLiteral("0:00:00 c"), QStringLiteral("0:00:00 d"),
                     QStringLiteral("0:00:00 sopa")});
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    // Five started 200 ms apart, the last one selected.
    const uint32_t inicio = v.reloj.now();
    for (int i = 0; i < 5; ++i) {
        if (i != 0)
            v.reloj.advance(200);
        v.Seleccionar(i);
        v.Pulsar(Accion::IniciarParar);
    }
    QVERIFY(Despertar(v));
    QCOMPARE(Despertares(v, inicio, 1999), (QList<int64_t>{1000, 1200, 1400, 1600, 1800}));

    // Minimised, only the caption is seen: one wake a second, at its seconds.
    v->showMinimized();
    QVERIFY(Despertar(v));
    QCOMPARE(v->windowTitle(), QStringLiteral("0:00:01 - sopa"));
    QCOMPARE(Despertares(v, inicio, 4999), (QList<int64_t>{2800, 3800, 4800}));
    QCOMPARE(v->windowTitle(), QStringLiteral("0:00:04 - sopa"));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("0:00:04"));

    // Shown again, every row is up to date at once and woken at its seconds.
    v->showNormal();
    QCOMPARE(v->windowTitle(), frmMain::kTitulo);
    QCOMPARE(EsperaDesde(v, v.reloj.now()), int64_t(0));
    QVERIFY(Despertar(v));
    QCOMPARE(Despertares(v, inicio, 5999), (QList<int64_t>{5000, 5200, 5400, 5600, 5800}));
}

void TestTick::filaQueLlegaALaVistaAlOrdenarDespierta()
{
    VentanaPrueba v(TreintaFilas());
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    const uint32_t inicio = v.reloj.now();
    EmpezarSinSeleccionar(v, 25, 0);
    QVERIFY(Despertar(v));
    QCOMPARE(v->ProximoDespertar(), std::nullopt);
    v.reloj.advance(3500);
    // Sorted by time, largest first: the running timer comes to the top, in
    // view, and is woken at its seconds from then on.
    v.Pulsar(Accion::OrdenarPorTiempo);
    QCOMPARE(v->Grid().Cell(Columna::Nombre, 0), QStringLiteral("f25"));
    QVERIFY(v->Grid().ODL.InView(0));
    QVERIFY(Despertar(v));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("0:00:03"));
    QCOMPARE(Despertares(v, inicio, 5999), (QList<int64_t>{4000, 5000}));
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), QStringLiteral("0:00:05"));
}

QTEST_MAIN(TestTick)
#include "tst_frmmain_tick.moc"
