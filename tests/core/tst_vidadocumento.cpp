// SPDX-License-Identifier: GPL-3.0-or-later
// The open document's life on disk without a window: what is on disk after
// each outside event at each state of the document.
#include "core/Carpetas.h"
#include "core/DiarioMarcha.h"
#include "core/DocumentoTexto.h"
#include "core/EstadoDocumento.h"
#include "core/Tiempos.h"
#include "core/VidaDocumento.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeWallClock.h"
#include "tests/support/Periodos.h"
#include "tests/support/VidaFalsa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <semaphore>

#include <cstdio>

using namespace Qt::StringLiterals;

using namespace vida_falsa;

namespace {

// Every file of a folder and its state folder, to put back as a kill left them.
using Disco = QHash<QString, QByteArray>;

void Listar(const QString& carpeta, Disco* d)
{
    for (const QFileInfo& i : QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile f(i.filePath());
        if (f.open(QIODevice::ReadOnly))
            d->insert(i.filePath(), f.readAll());
    }
}

QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The time of a named timer in a document's bytes; -1 when it holds none.
int32_t TiempoEn(const QByteArray& bytes, const QString& nombre)
{
    int32_t t = INT32_MIN;
    qsizetype lineas = 0;
    LeerDocumento(bytes, &lineas, [&](QStringView tiempo, QStringView n) {
        if (n == nombre)
            t = TextoATiempo(tiempo);
    });
    return t;
}

enum class Estado {
    Reposo,
    GuardadoPendiente,
    PreguntaMios,
    PreguntaSuyos,
    PreguntaAmbos,
    PreguntaSeguir,
    PreguntaFallo,
    Escribiendo,
    EscrituraEnCurso
};
enum class Evento { EnSitio, Reemplaza, Borra, Senal, FinDeSesion, Matar, FalloDeGuardado };

} // namespace

Q_DECLARE_METATYPE(Estado)
Q_DECLARE_METATYPE(Evento)

class TestVidaDocumento : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void entreDosSucesos_data();
    void entreDosSucesos();
    void suyosYReabrirDejanElDiarioAlDia();
    void suyosDeUnBorradoNoDejaDiario();
    void diarioSinDocumentoSeNombraUnaVez();
    void respuestaTrasLaPreguntaMiraOtraVez();
    void escritaSinContarNoEsDeOtroPrograma();
    void tiemposFijadosSiguenAlDocumento();

private:
    QTemporaryDir m_estado; // the state folder, the test's own
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_sub; // the document's folder
    QString m_ruta;
    QList<QByteArray> m_suyas;      // every version another program wrote
    QList<bool> m_reescritaPorElla; // ... and whether it was itself replaced by the next
    void Otro(Evento e);
};

void TestVidaDocumento::initTestCase()
{
    QVERIFY(m_estado.isValid());
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_estado.path()));
}

void TestVidaDocumento::init()
{
    QDir(CarpetaEstado()).removeRecursively();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_sub = m_dir->filePath(u"sub"_s);
    m_ruta = m_sub + u"/doc.txt"_s;
    QVERIFY(QDir().mkpath(m_sub));
    Escribir(m_ruta, "2\r\n0:05:00 Pasta\r\n0:01:00 Arroz\r\n");
    m_suyas.clear();
    m_reescritaPorElla.clear();
}

// Another program writes its own version (in place or by a rename over the
// file), removes the file, or the folder goes with it.
void TestVidaDocumento::Otro(Evento e)
{
    if (e == Evento::Borra || e == Evento::FalloDeGuardado) {
        if (!m_suyas.isEmpty() && Leer(m_ruta) == m_suyas.last())
            m_reescritaPorElla.last() = true;
        if (e == Evento::Borra)
            QFile::remove(m_ruta);
        else
            QDir(m_sub).removeRecursively();
        return;
    }
    QDir().mkpath(m_sub);
    if (!m_suyas.isEmpty() && Leer(m_ruta) == m_suyas.last())
        m_reescritaPorElla.last() = true;
    const QByteArray suya = "1\r\n0:0" + QByteArray::number(m_suyas.size() + 1) + ":00 Suya " +
                            QByteArray::number(m_suyas.size() + 1) + "\r\n";
    m_suyas << suya;
    m_reescritaPorElla << false;
    if (e == Evento::EnSitio) {
        Escribir(m_ruta, suya);
    } else {
        Escribir(m_ruta + u".tmp"_s, suya);
        QVERIFY(QFile::rename(m_ruta + u".tmp"_s, m_ruta) || (QFile::remove(m_ruta) &&
                                                             QFile::rename(m_ruta + u".tmp"_s,
                                                                           m_ruta)));
    }
}

void TestVidaDocumento::entreDosSucesos_data()
{
    QTest::addColumn<Estado>("estado");
    QTest::addColumn<Evento>("evento");
    const std::pair<Estado, const char*> estados[] = {
        {Estado::Reposo, "idle"},
        {Estado::GuardadoPendiente, "save due"},
        {Estado::PreguntaMios, "outside-change question, mine"},
        {Estado::PreguntaSuyos, "outside-change question, theirs"},
        {Estado::PreguntaAmbos, "outside-change question, both"},
        {Estado::PreguntaSeguir, "restore question"},
        {Estado::PreguntaFallo, "failed close question"},
        {Estado::Escribiendo, "writing"},
        {Estado::EscrituraEnCurso, "write on the disk's thread"},
    };
    const std::pair<Evento, const char*> eventos[] = {
        {Evento::EnSitio, "writes in place"}, {Evento::Reemplaza, "replaces"},
        {Evento::Borra, "deletes"},           {Evento::Senal, "signal"},
        {Evento::FinDeSesion, "session end"}, {Evento::Matar, "kill"},
        {Evento::FalloDeGuardado, "save failure"},
    };
    for (const auto& [estado, ne] : estados)
        for (const auto& [evento, nv] : eventos)
            QTest::addRow("%s: %s", ne, nv) << estado << evento;
}

// Whatever happens at whatever moment: every version another program wrote
// is in the document or a backup unless it replaced it itself; the user's
// timers are in the document, a copy or a rescue copy, or the journal brings
// them back at the next start, with no time lost; a clean close leaves no
// journal behind.
void TestVidaDocumento::entreDosSucesos()
{
    QFETCH(Estado, estado);
    QFETCH(Evento, evento);
    FakeClock reloj(1000);
    FakeWallClock pared;
    const auto pasar = [&](int ms) {
        reloj.advance(uint32_t(ms));
        pared.advance(ms);
    };

    auto s = std::make_unique<Sesion>();
    bool terminada = false; // the program ended by the event
    bool matada = false;
    Disco alMatar;
    int32_t esperado = 0;  // Pasta's time when the program ended
    bool suyos = false;    // the user gave this window's timers up

    const auto suceso = [&] {
        switch (evento) {
        case Evento::Senal:
            s->vida.SinDialogos(true);
            esperado = s->estado.Tiempo(s->Fila(u"Pasta"_s));
            s->vida.Cerrar();
            terminada = true;
            break;
        case Evento::FinDeSesion:
            esperado = s->estado.Tiempo(s->Fila(u"Pasta"_s));
            s->vida.FinDeSesion();
            QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit",
                                      Qt::DirectConnection);
            terminada = true;
            break;
        case Evento::Matar:
            // Killed once the disk has what the writer was handed (a kill in
            // the middle of a write is the kill tests'), or with the
            // document's write held.
            if (estado != Estado::EscrituraEnCurso)
                s->vida.EsperarEscrituras();
            esperado = s->estado.Tiempo(s->Fila(u"Pasta"_s));
            Listar(m_sub, &alMatar);
            Listar(CarpetaEstado(), &alMatar);
            matada = terminada = true;
            break;
        default:
            Otro(evento);
        }
    };

    if (estado == Estado::PreguntaSeguir) {
        // An earlier run went down with Pasta running.
        auto antes = std::make_unique<Sesion>();
        antes->vida.Abrir(m_ruta);
        antes->Iniciar(antes->Fila(u"Pasta"_s));
        pasar(2000);
        antes.reset();
        pasar(3000);
        s->usuario.AlPreguntar = [&](const QString&) { suceso(); };
    }
    s->vida.Abrir(m_ruta);
    s->vida.PreguntarDiario();
    if (estado != Estado::PreguntaSeguir)
        s->Iniciar(s->Fila(u"Pasta"_s));
    pasar(3000);

    switch (estado) {
    case Estado::Reposo:
        suceso();
        break;
    case Estado::GuardadoPendiente:
        s->estado.PonerTiempo(s->Fila(u"Arroz"_s), 120000);
        suceso();
        break;
    case Estado::PreguntaMios:
    case Estado::PreguntaSuyos:
    case Estado::PreguntaAmbos:
        s->usuario.cambios << (estado == Estado::PreguntaMios
                                   ? IUsuarioDocumento::Conservar::Mios
                               : estado == Estado::PreguntaSuyos
                                   ? IUsuarioDocumento::Conservar::Suyos
                                   : IUsuarioDocumento::Conservar::Ambos);
        suyos = estado == Estado::PreguntaSuyos;
        Otro(Evento::Reemplaza);
        s->usuario.AlPreguntar = [&](const QString&) {
            pasar(700);
            suceso();
        };
        pasar(kGuardadoDebido);
        s->vida.TemporizadorGuardar();
        QCOMPARE(s->usuario.preguntas.value(0), u"cambio"_s);
        break;
    case Estado::PreguntaFallo:
        QDir(m_sub).removeRecursively();
        s->usuario.AlPreguntar = [&](const QString&) { suceso(); };
        break;
    case Estado::Escribiendo:
        s->estado.PonerTiempo(s->Fila(u"Arroz"_s), 120000);
        s->filas.AlTomarTexto = suceso;
        pasar(1000);
        s->vida.TemporizadorGuardar();
        break;
    case Estado::EscrituraEnCurso: {
        // The document's write held on the disk's thread (a slow sync), the
        // journal written ahead of it; the event comes meanwhile.
        std::binary_semaphore empezada{0};
        std::binary_semaphore suelta{0};
        bool retener = true;
        s->vida.Escritor().setAntesDeEscribir([&](const QString& clave) {
            if (clave != m_ruta || !std::exchange(retener, false))
                return;
            empezada.release();
            suelta.acquire();
        });
        s->estado.PonerTiempo(s->Fila(u"Arroz"_s), 120000);
        pasar(1000);
        s->vida.TemporizadorGuardar();
        empezada.acquire();
        QVERIFY(s->vida.Escribiendo());
        // A close waits for the write: let go first.
        if (evento == Evento::Senal || evento == Evento::FinDeSesion)
            suelta.release();
        suceso();
        if (evento != Evento::Senal && evento != Evento::FinDeSesion)
            suelta.release();
        s->vida.EsperarEscrituras();
        QVERIFY(!s->vida.Escribiendo());
        s->vida.Escritor().setAntesDeEscribir({});
        break;
    }
    case Estado::PreguntaSeguir:
        break;
    }
    if (!terminada) {
        pasar(1000);
        s->vida.TemporizadorGuardar();
        pasar(kGuardadoDebido);
        s->vida.TemporizadorGuardar();
    }
    if (!terminada) {
        esperado = s->estado.Tiempo(s->Fila(u"Pasta"_s));
        s->vida.Cerrar();
        // A clean close, every question answered, leaves no journal behind.
        if (!terminada)
            QVERIFY2(!QFile::exists(RutaDiario(s->vida.Ruta())), "journal left after a close");
    }
    s.reset();
    if (matada) {
        // The disk as the kill left it.
        QDir(m_sub).removeRecursively();
        QDir(CarpetaEstado()).removeRecursively();
        for (auto it = alMatar.cbegin(); it != alMatar.cend(); ++it) {
            QDir().mkpath(QFileInfo(it.key()).path());
            Escribir(it.key(), it.value());
        }
    }

    // Every version of the other program's is kept, unless it replaced it itself.
    QList<QByteArray> guardadas;
    for (const QFileInfo& i : QDir(m_sub).entryInfoList(QDir::Files))
        guardadas << Leer(i.filePath());
    for (qsizetype k = 0; k < m_suyas.size(); ++k)
        if (!m_reescritaPorElla[k])
            QVERIFY2(guardadas.contains(m_suyas[k]), m_suyas[k].constData());

    // The next start: the timers come back, from wherever they were kept.
    pasar(5000);
    // Ended under the outside-change question, never answered: the next
    // start has this window's timers, running, with the time it was down,
    // and the other program's version still in the document until the
    // question, asked again once the running timers are, is answered.
    const bool bajoLaPregunta =
        terminada && (estado == Estado::PreguntaMios || estado == Estado::PreguntaSuyos ||
                      estado == Estado::PreguntaAmbos);
    auto despues = std::make_unique<Sesion>();
    despues->vida.Abrir(m_ruta);
    if (bajoLaPregunta) {
        // The save's timer may fire while the start's notices are open.
        pasar(2000);
        despues->vida.TemporizadorGuardar();
        QVERIFY(despues->usuario.preguntas.isEmpty());
    }
    despues->vida.PreguntarDiario();
    if (bajoLaPregunta) {
        QCOMPARE(despues->usuario.preguntas, QStringList{u"seguir"_s});
        suyos = false;
        const int32_t f = despues->Fila(u"Pasta"_s);
        QVERIFY2(f >= 0, "the timers under the question did not come back");
        QVERIFY2(despues->filas.filas[f].Marcha, "Pasta came back stopped");
        QCOMPARE(despues->estado.Tiempo(f), esperado + 7000);
        QCOMPARE(Leer(m_ruta), m_suyas.last());
        pasar(1000);
        despues->vida.TemporizadorGuardar();
        despues->vida.EsperarEscrituras();
        QCOMPARE(despues->usuario.preguntas, (QStringList{u"seguir"_s, u"cambio"_s}));
        // The document holds whole seconds.
        QCOMPARE(TiempoEn(Leer(m_ruta), u"Pasta"_s), (esperado + 8000) / 1000 * 1000);
        despues->vida.Cerrar();
        QVERIFY(QDir(CarpetaEstado()).entryList({u"*.rescate.txt"_s}, QDir::Files).isEmpty());
        return;
    }
    // In the document the journal counts the time a killed program was
    // down; a copy kept elsewhere holds the time it was written with.
    int32_t enDocumento = INT32_MIN;
    int32_t enCopia = INT32_MIN;
    if (const int32_t f = despues->Fila(u"Pasta"_s); f >= 0) {
        enDocumento = despues->estado.Tiempo(f) - (matada ? 5000 : 0);
        // A kill with the document in place brings the timer back running.
        if (matada && !suyos)
            QVERIFY2(despues->filas.filas[f].Marcha, "a kill brought Pasta back stopped");
    }
    QStringList donde = QDir(CarpetaEstado()).entryList({u"*.rescate.txt"_s}, QDir::Files);
    for (QString& r : donde)
        r = QDir(CarpetaEstado()).filePath(r);
    for (const QFileInfo& i : QDir(m_sub).entryInfoList({u"*(Lapsor*"_s}))
        donde << i.filePath();
    for (const QString& r : donde)
        enCopia = qMax(enCopia, TiempoEn(Leer(r), u"Pasta"_s));
    if (!suyos)
        QVERIFY2(qMax(enDocumento, enCopia) >= esperado - 1000,
                 qPrintable(u"Pasta at %1 in the document, %2 in a copy, expected %3"_s
                                .arg(enDocumento)
                                .arg(enCopia)
                                .arg(esperado)));
    // A restore question never answered is asked again.
    if (estado == Estado::PreguntaSeguir &&
        (evento == Evento::Senal || evento == Evento::FinDeSesion || evento == Evento::Matar))
        QVERIFY(despues->usuario.preguntas.contains(u"seguir"_s));
    despues->vida.Cerrar();
}

// «Conservar los suyos» reopens the file: a timer started afterwards is in
// the journal (a kill brings it back running), and a clean close removes it.
void TestVidaDocumento::suyosYReabrirDejanElDiarioAlDia()
{
    FakeClock reloj(1000);
    FakeWallClock pared;
    auto s = std::make_unique<Sesion>();
    s->vida.Abrir(m_ruta);
    s->Iniciar(0);
    Otro(Evento::Reemplaza);
    s->usuario.cambios << IUsuarioDocumento::Conservar::Suyos;
    reloj.advance(kGuardadoDebido);
    s->vida.TemporizadorGuardar();
    s->vida.EsperarEscrituras();
    QCOMPARE(s->filas.filas[0].Nombre, u"Suya 1"_s);
    QVERIFY2(!QFile::exists(RutaDiario(m_ruta)), "nothing of theirs runs");
    s->Iniciar(0);
    s->vida.EsperarEscrituras();
    QVERIFY(QFile::exists(RutaDiario(m_ruta)));
    s.reset(); // killed
    pared.advance(4000);
    auto despues = std::make_unique<Sesion>();
    despues->vida.Abrir(m_ruta);
    despues->vida.PreguntarDiario();
    QCOMPARE(despues->usuario.preguntas, QStringList{u"seguir"_s});
    QVERIFY(despues->filas.filas[0].Marcha);
    QVERIFY(despues->estado.Tiempo(0) >= 64000);
    despues->vida.Cerrar();
    QVERIFY(!QFile::exists(RutaDiario(m_ruta)));
}

// A removed file given up («Conservar los suyos»): no journal is left for a
// next start to warn about.
void TestVidaDocumento::suyosDeUnBorradoNoDejaDiario()
{
    FakeClock reloj(1000);
    auto s = std::make_unique<Sesion>();
    s->vida.Abrir(m_ruta);
    s->Iniciar(0);
    s->vida.EsperarEscrituras();
    QVERIFY(QFile::exists(RutaDiario(m_ruta)));
    Otro(Evento::Borra);
    s->usuario.cambios << IUsuarioDocumento::Conservar::Suyos;
    reloj.advance(kGuardadoDebido);
    s->vida.TemporizadorGuardar();
    s->vida.EsperarEscrituras();
    QVERIFY(!QFile::exists(RutaDiario(m_ruta)));
    s->vida.Cerrar();
    s.reset();
    auto despues = std::make_unique<Sesion>();
    despues->vida.Abrir(m_ruta);
    despues->vida.AvisarDiariosSinDocumento();
    despues->vida.PreguntarDiario();
    QVERIFY2(despues->usuario.avisos.isEmpty(), qPrintable(despues->usuario.avisos.join(u'\n')));
}

// A crash, then the document is moved: the next start (of any document)
// names the journal and its timers once, and sets it aside.
void TestVidaDocumento::diarioSinDocumentoSeNombraUnaVez()
{
    FakeWallClock pared;
    {
        Sesion s;
        s.vida.Abrir(m_ruta);
        s.Iniciar(0);
    } // killed
    QVERIFY(QFile::rename(m_ruta, m_ruta + u".movido"_s));
    const QString otro = m_dir->filePath(u"otro.txt"_s);
    for (int vez = 0; vez < 2; ++vez) {
        Sesion s;
        s.vida.Abrir(otro);
        s.vida.AvisarDiariosSinDocumento();
        if (vez == 0) {
            QCOMPARE(s.usuario.avisos.size(), 1);
            QVERIFY2(s.usuario.avisos[0].contains(u"«Pasta» (0:05:00)"_s),
                     qPrintable(s.usuario.avisos[0]));
            QVERIFY(s.usuario.avisos[0].contains(QDir::toNativeSeparators(m_ruta)));
        } else {
            QVERIFY(s.usuario.avisos.isEmpty());
        }
        s.vida.Cerrar();
    }
    QVERIFY(!QFile::exists(RutaDiario(m_ruta)));
    QCOMPARE(QDir(CarpetaEstado()).entryList({u"*.apartado-*"_s}, QDir::Files).size(), 1);
}

// The other program writes again while the question is open: «Conservar los
// míos» keeps both of its versions, named to the user, and the document and
// the journal written after the answer hold the times of after it.
void TestVidaDocumento::respuestaTrasLaPreguntaMiraOtraVez()
{
    FakeClock reloj(1000);
    FakeWallClock pared;
    auto s = std::make_unique<Sesion>();
    s->vida.Abrir(m_ruta);
    s->Iniciar(0);
    Otro(Evento::Reemplaza);
    s->usuario.AlPreguntar = [&](const QString&) {
        Otro(Evento::Reemplaza);
        reloj.advance(7000);
        pared.advance(7000);
    };
    reloj.advance(kGuardadoDebido);
    pared.advance(kGuardadoDebido);
    s->vida.TemporizadorGuardar();
    s->vida.EsperarEscrituras();
    QList<QByteArray> baks;
    for (int n = 0; n < 3; ++n)
        if (const QString b = NombreRespaldo(m_ruta, n); QFile::exists(b))
            baks << Leer(b);
    QCOMPARE(baks, m_suyas);
    QCOMPARE(s->usuario.avisos.size(), 1);
    QVERIFY2(s->usuario.avisos[0].contains(QDir::toNativeSeparators(NombreRespaldo(m_ruta, 1))),
             qPrintable(s->usuario.avisos[0]));
    // Written with the time after the answer; a kill now brings Pasta back
    // running from there.
    const int32_t despuesDeContestar = 300000 + kGuardadoDebido + 7000;
    QCOMPARE(TiempoEn(Leer(m_ruta), u"Pasta"_s),
             TextoATiempo(TiempoATexto(despuesDeContestar))); // whole seconds
    s.reset();
    auto despues = std::make_unique<Sesion>();
    despues->vida.Abrir(m_ruta);
    despues->vida.PreguntarDiario();
    QVERIFY2(despues->usuario.avisos.isEmpty(), qPrintable(despues->usuario.avisos.join(u'\n')));
    QVERIFY(despues->filas.filas[0].Marcha);
    QCOMPARE(despues->estado.Tiempo(0), despuesDeContestar);
}

// The document's write has ended on the disk's thread but its end is not told
// yet: the file is this program's own, not another's, and a change made
// meanwhile is saved after it, with no question and no backup.
void TestVidaDocumento::escritaSinContarNoEsDeOtroPrograma()
{
    FakeClock reloj(1000);
    FakeWallClock pared;
    std::counting_semaphore<> escritas{0};
    Sesion s;
    s.vida.Abrir(m_ruta);
    s.vida.Escritor().setTrasEscribir([&](const QString& clave) {
        if (clave == m_ruta)
            escritas.release();
    });
    s.estado.PonerTiempo(0, 120000);
    reloj.advance(1000);
    s.vida.TemporizadorGuardar();
    escritas.acquire(); // on disk; this thread has not been told
    QCOMPARE(TiempoEn(Leer(m_ruta), u"Pasta"_s), 120000);
    QVERIFY(s.vida.Escribiendo());
    s.estado.PonerTiempo(1, 7000);
    QVERIFY(s.vida.Guardar());
    QCOMPARE(TiempoEn(Leer(m_ruta), u"Arroz"_s), 7000);
    QCOMPARE(TiempoEn(Leer(m_ruta), u"Pasta"_s), 120000);
    QVERIFY2(s.usuario.preguntas.isEmpty(), qPrintable(s.usuario.preguntas.join(u", ")));
    QVERIFY(!QFile::exists(NombreRespaldo(m_ruta, 0)));
    QVERIFY(!s.estado.Modificado());
    s.vida.Cerrar();
}

// The time a countdown was set to is kept beside the document by its life:
// written after a save, read at the next open, gone once no countdown has one.
void TestVidaDocumento::tiemposFijadosSiguenAlDocumento()
{
    FakeClock reloj(1000);
    FakeWallClock pared;
    Escribir(m_ruta, "2\r\n-0:05:00 Pasta\r\n0:01:00 Arroz\r\n");
    {
        Sesion s;
        s.vida.Abrir(m_ruta);
        const int32_t pasta = s.Fila(u"Pasta"_s);
        QVERIFY(!s.vida.Fijados().Fijado(s.estado.Slot(pasta)));
        s.vida.Fijados().AlIniciar(s.estado.Slot(pasta), -300000);
        s.estado.MarcarModificado();
        QVERIFY(s.vida.Guardar());
        QVERIFY(QFile::exists(RutaTiemposFijados(m_ruta)));
        s.vida.Cerrar();
    }
    {
        Sesion s;
        s.vida.Abrir(m_ruta);
        const int32_t pasta = s.Fila(u"Pasta"_s);
        QCOMPARE(s.vida.Fijados().Fijado(s.estado.Slot(pasta)), std::optional<int32_t>(-300000));
        QVERIFY(!s.vida.Fijados().Fijado(s.estado.Slot(s.Fila(u"Arroz"_s))));
        s.vida.Fijados().Olvidar(s.estado.Slot(pasta));
        s.estado.MarcarModificado();
        QVERIFY(s.vida.Guardar());
        QVERIFY(!QFile::exists(RutaTiemposFijados(m_ruta)));
        s.vida.Cerrar();
    }
}

QTEST_GUILESS_MAIN(TestVidaDocumento)
#include "tst_vidadocumento.moc"
