// SPDX-License-Identifier: GPL-3.0-or-later
// The running-state journal seen from the window: when it is written, what a
// clean close does, and what a start after a crash offers and restores.
#include "tests/mainwindow/VentanaPrueba.h"

#include "core/Carpetas.h"
#include "core/DiarioMarcha.h"
#include "core/Tiempos.h"
#include "core/TiemposFijados.h"
#include "platform/WallClockWatch.h"
#include "tests/support/FakeBootClock.h"
#include "tests/support/FakeWallClock.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int64_t kHora = 3600 * 1000;
const QString kPregunta =
    u"Lapsor no se cerró bien. ¿Seguir contando los lapsores que estaban en marcha?"_s;

const QStringList kTres{u"0:10:00 trabajo"_s, u"1:00:00 parado"_s, u"-5:00:00 horno"_s};

// A state folder and a wall clock of the test's own; declared before the
// window, so they outlive it.
class Entorno {
public:
    Entorno()
    {
        QVERIFY(estado.isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(estado.path()));
    }
    ~Entorno() { qputenv("XDG_STATE_HOME", m_antes); }

    QString Carpeta() const { return QDir(estado.path()).filePath(u"lapsor"_s); }
    QStringList Apartados() const
    {
        return QDir(Carpeta()).entryList({u"*apartado*"_s}, QDir::Files, QDir::Name);
    }

    QTemporaryDir estado;
    FakeWallClock pared;

private:
    const QByteArray m_antes = qgetenv("XDG_STATE_HOME");
};

QByteArray LeerArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Once what the window handed its disk writer is on disk.
QString RutaDiarioDe(const VentanaPrueba& v)
{
    v.EsperarDisco();
    return RutaDiario(v.ruta);
}

std::optional<Diario> DiarioDe(const VentanaPrueba& v)
{
    return LeerDiario(LeerArchivo(RutaDiarioDe(v)));
}

void Alternar(VentanaPrueba& v, int fila)
{
    v.Seleccionar(fila);
    v.Pulsar(Accion::IniciarParar);
}

// Time passes for the window's clocks alike; the wake and the autosave run
// once at the end, as after a busy moment.
void Pasar(VentanaPrueba& v, Entorno& e, int32_t ms)
{
    v.reloj.advance(uint32_t(ms));
    e.pared.advance(ms);
    v->tmrLapsors_Timer();
    v->tmrGuardar_Timer();
    // The window's loop runs meanwhile: the writes' ends are told.
    v.EsperarDisco();
}

// A time of kTres as the autosave due after the start writes it.
QString TextoGuardado(int32_t desde)
{
    return TiempoATexto(desde + kGuardadoDebido);
}

// kTres with «trabajo» and «horno» running, as that autosave writes it.
QByteArray TresGuardados()
{
    return (u"3\r\n"_s + TextoGuardado(600000) + u" trabajo\r\n1:00:00 parado\r\n"_s +
            TextoGuardado(-5 * int32_t(kHora)) + u" horno\r\n"_s)
        .toUtf8();
}

// The program dies without closing (the window is destroyed, nothing more)
// and is started again on the same document after `caido` ms; the tick
// counter starts over, as after a reboot.
void MatarYVolver(VentanaPrueba& v, Entorno& e, int64_t caido)
{
    v.w.reset();
    e.pared.advance(caido);
    v.reloj.set(5000);
    v.Abrir();
    v->show();
}

// Waits until what the window's show queued has run: a zero timer posted
// after it fires after it.
void EsperarArranque(VentanaPrueba& v)
{
    bool listo = false;
    QTimer::singleShot(0, v.w.get(), [&listo] { listo = true; });
    QTRY_VERIFY(listo);
}

QStringList Mensajes(const VentanaPrueba& v)
{
    QStringList m;
    for (const FakeDialogos::Mensaje& x : v.dialogos.Mensajes)
        m << x.Msg;
    return m;
}

} // namespace

class TestDiarioVentana : public QObject {
    Q_OBJECT
private slots:
    void seEscribeSoloMientrasAlgoCorre();
    void noSeEscribeEnCadaDespertar();
    void cierreLimpioLoBorra();
    void cerrarSinContestarLoConserva();
    void finBajoLaPreguntaLaDejaParaLaProxima_data();
    void finBajoLaPreguntaLaDejaParaLaProxima();
    void diarioSinDocumentoSeNombraAlArrancar();
    void reiniciarTrasMatar_data();
    void reiniciarTrasMatar();
    void reabrirTrasMatar_data();
    void reabrirTrasMatar();
    void cuentaAtrasQuePasoDeCeroFinalizaUnaVez();
    void filasMovidasTrasArrancar_data();
    void filasMovidasTrasArrancar();
    void documentoCambiadoMientrasTanto();
    void relojAtrasadoNoQuitaTiempo();
    void relojPuestoEnHoraReescribeElDiario();
    void mismoArranqueCuentaPorSuReloj_data();
    void mismoArranqueCuentaPorSuReloj();
    void rutaConTabYSaltoDeLinea();
    void sigueALaCopiaDeConservarAmbos();
    void sinDiario_data();
    void sinDiario();
    void diarioIlegibleSeApartaYSeDice();
    void diarioMayorQueSuDocumentoSeAparta();
    void errorDeEscrituraSeAvisaUnaVez();
};

void TestDiarioVentana::seEscribeSoloMientrasAlgoCorre()
{
    Entorno e;
    VentanaPrueba v(kTres);
    QVERIFY(!QFileInfo::exists(RutaDiarioDe(v)));

    const int64_t inicio = e.pared.now();
    Alternar(v, 0);
    std::optional<Diario> d = DiarioDe(v);
    QVERIFY(d.has_value());
    QCOMPARE(d->Documento, RutaCanonica(v.ruta));
    QCOMPARE(d->Escrito, inicio);
    QCOMPARE(d->Sellos, QStringList{SelloDocumento(v.Leer())});
    QCOMPARE(d->Entradas.size(), 1);
    QCOMPARE(d->Entradas[0].Inicio, inicio);
    QCOMPARE(d->Entradas[0].TiempoInicio, 600000);
    QCOMPARE(d->Entradas[0].Versiones, (QList<FilaDiario>{{0, u"trabajo"_s, u"0:10:00"_s}}));

    v.reloj.advance(2500);
    e.pared.advance(2500);
    Alternar(v, 2);
    d = DiarioDe(v);
    QVERIFY(d.has_value());
    QCOMPARE(d->Entradas.size(), 2);
    // The run of the first still starts when it did.
    QCOMPARE(d->Entradas[0].Inicio, inicio);
    QCOMPARE(d->Entradas[0].TiempoInicio, 600000);
    QCOMPARE(d->Entradas[1].Inicio, inicio + 2500);
    QCOMPARE(d->Entradas[1].Versiones, (QList<FilaDiario>{{2, u"horno"_s, u"-5:00:00"_s}}));

    Alternar(v, 0);
    QCOMPARE(DiarioDe(v)->Entradas.size(), 1);
    Alternar(v, 2);
    QVERIFY2(!QFileInfo::exists(RutaDiarioDe(v)), "nothing runs: no journal");
    QVERIFY(e.Apartados().isEmpty());
}

void TestDiarioVentana::noSeEscribeEnCadaDespertar()
{
    Entorno e;
    VentanaPrueba v(kTres);
    Alternar(v, 0);
    QVERIFY(QFile::remove(RutaDiarioDe(v)));
    // Ticks and autosave checks up to a second before the autosave is due.
    const int32_t ticks = int32_t(kIntervaloAutoguardado.count() - 1000) / 100;
    for (int32_t i = 1; i <= ticks; ++i) {
        v.reloj.advance(100);
        e.pared.advance(100);
        v->tmrLapsors_Timer();
        if (i % 10 == 0)
            v->tmrGuardar_Timer();
    }
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), TiempoATexto(600000 + ticks * 100));
    QVERIFY2(!QFileInfo::exists(RutaDiarioDe(v)), "written by a wake");

    // The autosave writes it before the document, naming both versions.
    const QString antes = SelloDocumento(v.Leer());
    Pasar(v, e, 1100);
    QCOMPARE(v.Leer(), (u"3\r\n"_s + TiempoATexto(600000 + ticks * 100 + 1100) +
                        u" trabajo\r\n1:00:00 parado\r\n-5:00:00 horno\r\n"_s)
                           .toUtf8());
    const std::optional<Diario> d = DiarioDe(v);
    QVERIFY(d.has_value());
    QCOMPARE(d->Sellos, (QStringList{antes, SelloDocumento(v.Leer())}));
    QCOMPARE(d->Entradas.size(), 1);
    QCOMPARE(d->Entradas[0].Versiones,
             (QList<FilaDiario>{{0, u"trabajo"_s, u"0:10:00"_s},
                                {0, u"trabajo"_s, TiempoATexto(600000 + ticks * 100 + 1100)}}));
}

void TestDiarioVentana::cierreLimpioLoBorra()
{
    Entorno e;
    VentanaPrueba v(kTres);
    Alternar(v, 0);
    Pasar(v, e, 3000);
    QVERIFY(QFileInfo::exists(RutaDiarioDe(v)));
    QVERIFY(v->close());
    QVERIFY(!QFileInfo::exists(RutaDiarioDe(v)));
    QCOMPARE(v.Leer(), "3\r\n0:10:03 trabajo\r\n1:00:00 parado\r\n-5:00:00 horno\r\n"_ba);

    MatarYVolver(v, e, kHora);
    EsperarArranque(v);
    QCOMPARE(Mensajes(v), QStringList{});
    QCOMPARE(v.Corriendo(), QList<int>{});
}

void TestDiarioVentana::cerrarSinContestarLoConserva()
{
    Entorno e;
    VentanaPrueba v(kTres);
    Alternar(v, 0);
    const QByteArray diario = LeerArchivo(RutaDiarioDe(v));
    v.w.reset();
    // Started and closed again before the question was shown (a signal at
    // start-up): the question waits for the next start.
    v.Abrir();
    QVERIFY(v->close());
    QCOMPARE(LeerArchivo(RutaDiarioDe(v)), diario);
    v.Abrir();
    v->show();
    QTRY_COMPARE(Mensajes(v), QStringList{kPregunta});
}

// A signal or the session's end while the question is open: nobody answered
// it, so the journal and the document stay as they were and the next start
// asks again; «Sí» then sets the timer running.
void TestDiarioVentana::finBajoLaPreguntaLaDejaParaLaProxima_data()
{
    QTest::addColumn<bool>("senal");
    QTest::newRow("signal") << true;
    QTest::newRow("session end") << false;
}

void TestDiarioVentana::finBajoLaPreguntaLaDejaParaLaProxima()
{
    QFETCH(bool, senal);
    Entorno e;
    VentanaPrueba v(kTres);
    Alternar(v, 0);
    Pasar(v, e, 3000);
    const QByteArray diario = LeerArchivo(RutaDiarioDe(v));
    v.w.reset();
    const QByteArray documento = v.Leer();
    v.Abrir();
    v.dialogos.AlMostrarMensaje = [&](const FakeDialogos::Mensaje& m) {
        if (m.Msg != kPregunta)
            return;
        if (senal)
            v->SalirPorSenal();
        else
            v->GuardarFinDeSesion();
        v.dialogos.Respuestas.prepend(Respuesta::No);
    };
    v->show();
    QTRY_COMPARE(Mensajes(v), QStringList{kPregunta});
    if (!senal)
        QVERIFY(v->close());
    QCOMPARE(LeerArchivo(RutaDiarioDe(v)), diario);
    QCOMPARE(v.Leer(), documento);
    v.dialogos.AlMostrarMensaje = nullptr;
    v.w.reset();
    v.dialogos.Mensajes.clear();
    v.dialogos.Respuestas = {Respuesta::Si};
    v.Abrir();
    v->show();
    QTRY_COMPARE(Mensajes(v), QStringList{kPregunta});
    QCOMPARE(v.Corriendo(), QList<int>{0});
}

// A crash, then the document moved away: the next start names its journal
// and the timers in it once, and sets it aside.
void TestDiarioVentana::diarioSinDocumentoSeNombraAlArrancar()
{
    Entorno e;
    VentanaPrueba v(kTres);
    Alternar(v, 0);
    v.w.reset();
    QVERIFY(QFile::rename(v.ruta, v.ruta + u".movido"_s));
    const QString movido = v.ruta;
    v.ruta = v.dir.filePath(u"otro.txt"_s);
    for (int vez = 0; vez < 2; ++vez) {
        v.dialogos.Mensajes.clear();
        v.Abrir();
        v->show();
        EsperarArranque(v);
        if (vez == 0) {
            QTRY_COMPARE(v.dialogos.Mensajes.size(), 1);
            QVERIFY2(v.dialogos.Mensajes[0].Msg.contains(QDir::toNativeSeparators(movido)),
                     qPrintable(v.dialogos.Mensajes[0].Msg));
            QVERIFY2(v.dialogos.Mensajes[0].Extended.contains(u"«trabajo» (0:10:00)"_s),
                     qPrintable(v.dialogos.Mensajes[0].Extended));
        } else {
            QVERIFY(v.dialogos.Mensajes.isEmpty());
        }
        QVERIFY(v->close());
    }
    QVERIFY(!QFileInfo::exists(RutaDiario(movido)));
    QCOMPARE(e.Apartados().size(), 1);
}

void TestDiarioVentana::reabrirTrasMatar_data()
{
    QTest::addColumn<int32_t>("respuesta");
    QTest::addColumn<bool>("sigue");
    QTest::newRow("Sí: both go on, the time down counted") << Respuesta::Si << true;
    QTest::newRow("No: both stay as saved") << Respuesta::No << false;
    QTest::newRow("the box closed without an answer is a No") << Respuesta::Cerrado << false;
}

void TestDiarioVentana::reabrirTrasMatar()
{
    QFETCH(int32_t, respuesta);
    QFETCH(bool, sigue);
    Entorno e;
    VentanaPrueba v(kTres);
    Alternar(v, 0);
    Alternar(v, 2);
    Pasar(v, e, kGuardadoDebido);
    QCOMPARE(v.Leer(), TresGuardados());
    // Half a second more that no save wrote.
    Pasar(v, e, 500);

    v.dialogos.Respuestas = {respuesta};
    // The question stays open a minute: that minute counts too. Meanwhile
    // the window wakes and saves a change (the session's end saves under a
    // dialog too), and the journal stays as found, for a kill under it.
    const QByteArray encontrado = LeerArchivo(RutaDiarioDe(v));
    QByteArray bajoLaPregunta;
    v.dialogos.AlMostrarMensaje = [&](const FakeDialogos::Mensaje&) {
        v->setTiempos(1, int32_t(kHora) + 1000);
        Pasar(v, e, 60000);
        bajoLaPregunta = LeerArchivo(RutaDiarioDe(v));
    };
    MatarYVolver(v, e, 3 * kHora);
    QTRY_COMPARE(Mensajes(v), QStringList{kPregunta});
    const FakeDialogos::Mensaje& m = v.dialogos.Mensajes.first();
    QCOMPARE(m.Buttons, Botones::SiNo | Icono::Pregunta | PorDefecto::Primero);
    QCOMPARE(m.Caption, u"Lapsor"_s);
    QVERIFY2(m.Extended.startsWith(u"Estaban en marcha: «trabajo», «horno»."_s),
             qPrintable(m.Extended));
    QCOMPARE(bajoLaPregunta, encontrado);

    if (sigue) {
        QCOMPARE(v.Corriendo(), (QList<int>{0, 2}));
        const int32_t caido = int32_t(3 * kHora + 60000);
        QCOMPARE(v->Tiempos(0), 600000 + (kGuardadoDebido + 500) + caido);
        QCOMPARE(v->Tiempos(2), -5 * int32_t(kHora) + (kGuardadoDebido + 500) + caido);
        QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0),
                 TiempoATexto(600000 + kGuardadoDebido + 500 + caido));
        QCOMPARE(v->Tiempos(1), int32_t(kHora) + 1000);
        // Counting on from there by the wake, and the journal current again.
        v.reloj.advance(1000);
        QCOMPARE(v->Tiempos(0), 600000 + (kGuardadoDebido + 500) + caido + 1000);
        const std::optional<Diario> d = DiarioDe(v);
        QVERIFY(d.has_value());
        QCOMPARE(d->Entradas.size(), 2);
        QCOMPARE(d->Entradas[0].TiempoInicio, 600000 + (kGuardadoDebido + 500) + caido);
    } else {
        QCOMPARE(v.Corriendo(), QList<int>{});
        QCOMPARE(v.Filas(), (QStringList{TextoGuardado(600000) + u" trabajo"_s, u"1:00:01 parado"_s,
                                         TextoGuardado(-5 * int32_t(kHora)) + u" horno"_s}));
        QVERIFY(!QFileInfo::exists(RutaDiarioDe(v)));
    }
    QCOMPARE(v.dialogos.Mensajes.size(), 1);
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
    QVERIFY(e.Apartados().isEmpty());
}

void TestDiarioVentana::cuentaAtrasQuePasoDeCeroFinalizaUnaVez()
{
    Entorno e;
    VentanaPrueba v({u"-0:30:00 horno"_s, u"0:00:00 trabajo"_s});
    Alternar(v, 0);
    Alternar(v, 1);
    Pasar(v, e, kGuardadoDebido);
    v.dialogos.Respuestas = {Respuesta::Si};
    MatarYVolver(v, e, 3 * kHora);
    QTRY_COMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v.dialogos.Notificaciones.first().Msg, MensajeFinal(QStringLiteral("horno")));
    QCOMPARE(v.sonido.files, QStringList{frmMain::RutaAlarma()});
    // Stopped at zero, where it would have stopped with the program running.
    QCOMPARE(v.Corriendo(), QList<int>{1});
    QCOMPARE(v->Tiempos(0), 0);
    QCOMPARE(v->Grid().Cell(Columna::Tiempo, 0), u"0:00:00"_s);
    QCOMPARE(v->Tiempos(1), int32_t(kGuardadoDebido + 3 * kHora));

    for (int i = 0; i < 30; ++i)
        Pasar(v, e, 100);
    QCOMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v.sonido.files.size(), 1);
    const std::optional<Diario> d = DiarioDe(v);
    QVERIFY(d.has_value());
    QCOMPARE(d->Entradas.size(), 1);
    QCOMPARE(d->Entradas[0].Versiones.last().Nombre, u"trabajo"_s);

    // «Reiniciar» takes it back to where it was started before the kill.
    v.Seleccionar(0);
    v->Comando(u"reiniciar"_s, {});
    QCOMPARE(v.Corriendo(), (QList<int>{0, 1}));
    QCOMPARE(v->Tiempos(0), -1800000);
}

void TestDiarioVentana::reiniciarTrasMatar_data()
{
    QTest::addColumn<bool>("conFijados"); // the side file of set times is there
    QTest::addColumn<int32_t>("desde");
    QTest::newRow("the time it was set to, from the side file") << true << -1800000;
    QTest::newRow("without it, where its last run began") << false << -1200000;
}

// Set to -0:30:00, paused at -0:20:00 and resumed, killed, brought back after
// its zero passed: «Reiniciar» takes the time it was set to.
void TestDiarioVentana::reiniciarTrasMatar()
{
    QFETCH(bool, conFijados);
    QFETCH(int32_t, desde);
    Entorno e;
    VentanaPrueba v({u"-0:30:00 horno"_s});
    Alternar(v, 0);
    Pasar(v, e, 600000);
    Alternar(v, 0);
    Alternar(v, 0);
    Pasar(v, e, kGuardadoDebido);
    if (!conFijados)
        QVERIFY(QFile::remove(RutaTiemposFijados(v.ruta)));
    v.dialogos.Respuestas = {Respuesta::Si};
    MatarYVolver(v, e, kHora);
    QTRY_COMPARE(v.dialogos.Notificaciones.size(), 1);
    QCOMPARE(v->Tiempos(0), 0);
    v.dialogos.Abierta = false;
    v.Seleccionar(0);
    v->Comando(u"reiniciar"_s, {});
    QCOMPARE(v.Corriendo(), QList<int>{0});
    QCOMPARE(v->Tiempos(0), desde);
}

void TestDiarioVentana::filasMovidasTrasArrancar_data()
{
    QTest::addColumn<bool>("guardar");
    QTest::newRow("moved, not saved since") << false;
    QTest::newRow("moved and saved") << true;
}

// The journal names rows as the file on disk holds them, whatever the window
// did with them since.
void TestDiarioVentana::filasMovidasTrasArrancar()
{
    QFETCH(bool, guardar);
    Entorno e;
    VentanaPrueba v({u"-5:00:00 uno"_s, u"-6:00:00 dos"_s, u"0:05:00 tres"_s});
    Alternar(v, 2);
    Alternar(v, 0);
    Pasar(v, e, 1000);
    const QByteArray disco = v.Leer();
    v.Seleccionar(2);
    v->Comando(u"flotar"_s, {}); // «tres» goes above the two countdowns
    QCOMPARE(v.Nombres(), (QStringList{u"tres"_s, u"uno"_s, u"dos"_s}));
    if (guardar)
        Pasar(v, e, kGuardadoDebido);
    QCOMPARE(v.Leer() == disco, !guardar);

    v.dialogos.Respuestas = {Respuesta::Si};
    MatarYVolver(v, e, kHora);
    QTRY_COMPARE(Mensajes(v), QStringList{kPregunta});
    // As the file on disk has them.
    QCOMPARE(v.Nombres(), guardar ? (QStringList{u"tres"_s, u"uno"_s, u"dos"_s})
                                  : (QStringList{u"uno"_s, u"dos"_s, u"tres"_s}));
    QCOMPARE(v.Corriendo(), guardar ? (QList<int>{0, 1}) : (QList<int>{0, 2}));
    const int32_t desde = guardar ? 1000 + kGuardadoDebido : 1000;
    QCOMPARE(v->Tiempos(guardar ? 0 : 2), 300000 + desde + int32_t(kHora));
    QCOMPARE(v->Tiempos(guardar ? 1 : 0), -5 * int32_t(kHora) + desde + int32_t(kHora));
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
}

void TestDiarioVentana::documentoCambiadoMientrasTanto()
{
    Entorno e;
    VentanaPrueba v(kTres);
    Alternar(v, 0);
    Alternar(v, 2);
    Pasar(v, e, kGuardadoDebido);
    const QByteArray diario = LeerArchivo(RutaDiarioDe(v));
    v.w.reset();
    // Edited by hand while the program was down: a row on top, the
    // countdown set to another time.
    v.Escribir(QByteArray("4\r\n0:00:00 nueva\r\n") + TextoGuardado(600000).toUtf8() +
               " trabajo\r\n1:00:00 parado\r\n-2:00:00 horno\r\n");
    v.dialogos.Respuestas = {Respuesta::Si};
    MatarYVolver(v, e, kHora);
    QTRY_COMPARE(v.dialogos.Mensajes.size(), 2);
    QCOMPARE(v.dialogos.Mensajes[0].Msg, kPregunta);
    // One timer, one verb in the singular.
    QVERIFY2(v.dialogos.Mensajes[0].Extended.startsWith(u"Estaba en marcha: «trabajo»."_s),
             qPrintable(v.dialogos.Mensajes[0].Extended));
    const FakeDialogos::Mensaje& aviso = v.dialogos.Mensajes[1];
    QVERIFY2(aviso.Msg.contains(u"No se han podido seguir contando"_s), qPrintable(aviso.Msg));
    QVERIFY2(aviso.Extended.contains(u"«horno»"_s), qPrintable(aviso.Extended));

    QCOMPARE(v.Corriendo(), QList<int>{1});
    QCOMPARE(v->Tiempos(1), 600000 + kGuardadoDebido + int32_t(kHora));
    QCOMPARE(v->Tiempos(3), -2 * int32_t(kHora));
    // The journal of then kept aside, whole, and named to the user.
    const QStringList apartados = e.Apartados();
    QCOMPARE(apartados.size(), 1);
    const QString apartado = QDir(e.Carpeta()).filePath(apartados.first());
    QCOMPARE(LeerArchivo(apartado), diario);
    QVERIFY2(aviso.Extended.contains(QDir::toNativeSeparators(apartado)),
             qPrintable(aviso.Extended));
    // The current one names what runs now.
    QCOMPARE(DiarioDe(v)->Entradas.size(), 1);
}

void TestDiarioVentana::relojAtrasadoNoQuitaTiempo()
{
    Entorno e;
    VentanaPrueba v(kTres);
    Alternar(v, 0);
    Pasar(v, e, kGuardadoDebido);
    v.dialogos.Respuestas = {Respuesta::Si};
    MatarYVolver(v, e, -2 * kHora);
    QTRY_COMPARE(v.dialogos.Mensajes.size(), 2);
    QCOMPARE(v.dialogos.Mensajes[0].Msg, kPregunta);
    QVERIFY2(v.dialogos.Mensajes[1].Msg.contains(u"reloj"_s),
             qPrintable(v.dialogos.Mensajes[1].Msg));
    QVERIFY2(v.dialogos.Mensajes[1].Extended.contains(u"«trabajo»"_s),
             qPrintable(v.dialogos.Mensajes[1].Extended));
    // What was counted up to the last write stays; the time down counts 0.
    QCOMPARE(v.Corriendo(), QList<int>{0});
    QCOMPARE(v->Tiempos(0), 600000 + kGuardadoDebido);
}

// The wall clock is set an hour ahead while a count-up and a countdown run;
// the system says so and the journal is written again at once, its start
// instants on the clock as set now. A reboot a few seconds later (no save
// since) restores the times the timers had, not an hour more, and the
// countdown does not finish.
void TestDiarioVentana::relojPuestoEnHoraReescribeElDiario()
{
    Entorno e;
    VentanaPrueba v({u"0:00:30 sube"_s, u"-0:05:00 horno"_s});
    Alternar(v, 0);
    Alternar(v, 1);
    Pasar(v, e, 2000);
    const std::optional<Diario> antes = DiarioDe(v);
    QVERIFY(antes.has_value());
    e.pared.advance(kHora); // set by hand: the tick does not move
    WallClockWatch::FireForTest();
    const std::optional<Diario> despues = DiarioDe(v);
    QVERIFY(despues.has_value());
    QCOMPARE(despues->Escrito, e.pared.now());
    QCOMPARE(despues->Entradas.size(), 2);
    QCOMPARE(despues->Entradas[0].Inicio, antes->Entradas[0].Inicio + kHora);

    v.reloj.advance(3000);
    e.pared.advance(3000);
    v->tmrLapsors_Timer();
    v.dialogos.Respuestas = {Respuesta::Si};
    MatarYVolver(v, e, 60000);
    QTRY_COMPARE(Mensajes(v), QStringList{kPregunta});
    QCOMPARE(v.Corriendo(), (QList<int>{0, 1}));
    QCOMPARE(v->Tiempos(0), 30000 + 5000 + 60000);
    QCOMPARE(v->Tiempos(1), -300000 + 5000 + 60000);
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
}

void TestDiarioVentana::mismoArranqueCuentaPorSuReloj_data()
{
    QTest::addColumn<int64_t>("salto"); // the wall clock set by this much, unreported
    QTest::newRow("the wall clock set an hour ahead") << kHora;
    QTest::newRow("the wall clock set two hours back") << -2 * kHora;
    QTest::newRow("the wall clock left alone") << int64_t(0);
}

// Killed and started again within one boot: the time down is what the boot
// clock counted, whatever was done to the wall clock after the last write.
void TestDiarioVentana::mismoArranqueCuentaPorSuReloj()
{
    QFETCH(int64_t, salto);
    Entorno e;
    FakeBootClock arranque;
    VentanaPrueba v({u"0:00:30 sube"_s, u"-0:05:00 horno"_s});
    Alternar(v, 0);
    Alternar(v, 1);
    Pasar(v, e, 2000);
    arranque.advance(2000);
    v.dialogos.Respuestas = {Respuesta::Si};
    e.pared.advance(salto);
    arranque.advance(180000);
    MatarYVolver(v, e, 180000);
    QTRY_COMPARE(Mensajes(v), QStringList{kPregunta});
    QCOMPARE(v.Corriendo(), (QList<int>{0, 1}));
    QCOMPARE(v->Tiempos(0), 30000 + 2000 + 180000);
    QCOMPARE(v->Tiempos(1), -300000 + 2000 + 180000);
    QVERIFY(v.dialogos.Notificaciones.isEmpty());
}

// A document whose path holds a TAB and a line break: its journal reads back
// after a kill, and the timer runs on.
void TestDiarioVentana::rutaConTabYSaltoDeLinea()
{
    Entorno e;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString carpeta = dir.filePath(u"con\ttab\ny salto"_s);
    QVERIFY(QDir().mkpath(carpeta));
    VentanaPrueba v(kTres);
    v.ruta = QDir(carpeta).filePath(u"notas\\\t.txt"_s);
    v.Escribir("1\r\n0:10:00 trabajo\r\n");
    v.Abrir();
    Alternar(v, 0);
    Pasar(v, e, kGuardadoDebido);
    const std::optional<Diario> d = DiarioDe(v);
    QVERIFY(d.has_value());
    QCOMPARE(d->Documento, RutaCanonica(v.ruta));
    v.dialogos.Respuestas = {Respuesta::Si};
    MatarYVolver(v, e, kHora);
    QTRY_COMPARE(Mensajes(v), QStringList{kPregunta});
    QCOMPARE(v.Corriendo(), QList<int>{0});
    QCOMPARE(v->Tiempos(0), 600000 + kGuardadoDebido + int32_t(kHora));
}

// Another program replaced the document and the user kept both: the timers
// live in the copy now, and so does their journal.
void TestDiarioVentana::sigueALaCopiaDeConservarAmbos()
{
    Entorno e;
    VentanaPrueba v({u"0:00:00 a"_s, u"0:00:00 b"_s});
    Alternar(v, 0);
    const QString original = RutaDiarioDe(v);
    QVERIFY(QFileInfo::exists(original));
    {
        QFile otro(v.ruta + u".tmp"_s);
        QVERIFY(otro.open(QIODevice::WriteOnly));
        otro.write("1\r\n0:09:00 suyo\r\n");
    }
    QCOMPARE(::rename(QFile::encodeName(v.ruta + u".tmp"_s).constData(),
                      QFile::encodeName(v.ruta).constData()),
             0);
    v.dialogos.Respuestas = {2}; // «Conservar ambos»
    v.reloj.advance(3000);
    e.pared.advance(3000);
    v->setTiempos(1, 5000);
    v->Guardar();
    const QString copia = v->RutaDocumento();
    QVERIFY(copia != v.ruta);
    // The old journal is removed in turn with the journal's writes.
    v.EsperarDisco();
    QVERIFY2(!QFileInfo::exists(original), "the journal stayed with the other program's file");
    const std::optional<Diario> d = LeerDiario(LeerArchivo(RutaDiario(copia)));
    QVERIFY(d.has_value());
    QCOMPARE(d->Documento, RutaCanonica(copia));
    QCOMPARE(d->Entradas.size(), 1);
    QCOMPARE(d->Entradas[0].Versiones, (QList<FilaDiario>{{0, u"a"_s, u"0:00:00"_s}}));

    // Killed, started again on the copy: «a» goes on.
    v.ruta = copia;
    v.dialogos.Respuestas = {Respuesta::Si};
    MatarYVolver(v, e, kHora);
    QTRY_VERIFY(Mensajes(v).contains(kPregunta));
    QCOMPARE(v.Corriendo(), QList<int>{0});
    QCOMPARE(v->Tiempos(0), 3000 + int32_t(kHora));
}

void TestDiarioVentana::sinDiario_data()
{
    QTest::addColumn<bool>("otroLapsor"); // else -noautosave
    QTest::newRow("-noautosave") << false;
    QTest::newRow("another Lapsor holds the document") << true;
}

// A window that does not save keeps no journal, and leaves alone the one it
// finds: it belongs to the program that saves, or to a later start.
void TestDiarioVentana::sinDiario()
{
    QFETCH(bool, otroLapsor);
    Entorno e;
    VentanaPrueba primera(kTres);
    Alternar(primera, 0);
    if (!otroLapsor)
        primera.w.reset();
    const QByteArray diario = LeerArchivo(RutaDiarioDe(primera));
    QVERIFY(!diario.isEmpty());

    VentanaPrueba v;
    v.ruta = primera.ruta;
    v.Abrir({.NoAutoSave = !otroLapsor});
    QVERIFY(v->NoAutoSave());
    v->show();
    EsperarArranque(v);
    QVERIFY(!Mensajes(v).contains(kPregunta));
    Alternar(v, 1);
    Pasar(v, e, kGuardadoDebido);
    Alternar(v, 1);
    QCOMPARE(LeerArchivo(RutaDiarioDe(v)), diario);
    QVERIFY(v->close());
    QCOMPARE(LeerArchivo(RutaDiarioDe(v)), diario);
    QVERIFY(e.Apartados().isEmpty());

    // Without a document there is nothing to name a journal after.
    auto sin = VentanaPrueba::SinDocumento();
    Alternar(*sin, 0);
    QCOMPARE(QDir(e.Carpeta()).entryList(QDir::Files),
             QStringList{QFileInfo(RutaDiarioDe(v)).fileName()});
}

void TestDiarioVentana::diarioIlegibleSeApartaYSeDice()
{
    Entorno e;
    VentanaPrueba v(kTres);
    Alternar(v, 0);
    v.w.reset();
    const QByteArray basura("Lapsor diario 1\n\x01\x02 roto\n");
    QFile f(RutaDiarioDe(v));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(basura);
    f.close();

    MatarYVolver(v, e, kHora);
    QTRY_COMPARE(v.dialogos.Mensajes.size(), 1);
    QVERIFY2(v.dialogos.Mensajes[0].Msg.contains(u"No se ha podido leer el registro"_s),
             qPrintable(v.dialogos.Mensajes[0].Msg));
    QCOMPARE(v.Corriendo(), QList<int>{});
    QCOMPARE(e.Apartados().size(), 1);
    QCOMPARE(LeerArchivo(QDir(e.Carpeta()).filePath(e.Apartados().first())), basura);
    QVERIFY(!QFileInfo::exists(RutaDiarioDe(v)));
}

// A journal of the right form but far larger than its three-line document
// could need is not read at all: it is set aside and the user told, as one
// that does not read.
void TestDiarioVentana::diarioMayorQueSuDocumentoSeAparta()
{
    Entorno e;
    VentanaPrueba v(kTres);
    Alternar(v, 0);
    Pasar(v, e, kGuardadoDebido);
    std::optional<Diario> d = DiarioDe(v);
    QVERIFY(d.has_value());
    v.w.reset();
    d->Documento = QString(1024 * 1024, u'x');
    const QByteArray grande = EscribirDiario(*d);
    QVERIFY(LeerDiario(grande).has_value());
    QFile f(RutaDiarioDe(v));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(grande);
    f.close();

    v.dialogos.Respuestas = {Respuesta::Si};
    MatarYVolver(v, e, kHora);
    QTRY_COMPARE(v.dialogos.Mensajes.size(), 1);
    QVERIFY2(v.dialogos.Mensajes[0].Msg.contains(u"No se ha podido leer el registro"_s),
             qPrintable(v.dialogos.Mensajes[0].Msg));
    QCOMPARE(v.Corriendo(), QList<int>{});
    QCOMPARE(e.Apartados().size(), 1);
    QCOMPARE(LeerArchivo(QDir(e.Carpeta()).filePath(e.Apartados().first())), grande);
}

void TestDiarioVentana::errorDeEscrituraSeAvisaUnaVez()
{
    Entorno e;
    // The state folder's place is taken by a file: nothing can go there.
    QFile tapon(QDir(e.estado.path()).filePath(u"lapsor"_s));
    QVERIFY(tapon.open(QIODevice::WriteOnly));
    tapon.close();
    VentanaPrueba v(kTres);
    v->show();
    Alternar(v, 0);
    Alternar(v, 2);
    Pasar(v, e, kGuardadoDebido);
    EsperarArranque(v);
    QTRY_COMPARE(v.dialogos.Mensajes.size(), 1);
    const FakeDialogos::Mensaje& m = v.dialogos.Mensajes.first();
    QVERIFY2(m.Msg.contains(u"registro de los lapsores en marcha"_s), qPrintable(m.Msg));
    QVERIFY2(m.Extended.contains(u"volverán parados"_s), qPrintable(m.Extended));
    // The timers and the document go on as before.
    QCOMPARE(v.Corriendo(), (QList<int>{0, 2}));
    QCOMPARE(v.Leer(), TresGuardados());
}

QTEST_MAIN(TestDiarioVentana)
#include "tst_frmmain_diario.moc"
