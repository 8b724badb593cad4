// SPDX-License-Identifier: GPL-3.0-or-later
// The writer's thread: order, a waiting write replaced by a later one of the
// same file, ends told on the owner's thread, and waiting for a write held up
// by a slow disk (a write that blocks until the test lets it go).
#include "core/EscritorDisco.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <mutex>
#include <semaphore>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A disk the test holds: each write waits until it is let go, and the test
// can wait until a write has begun.
class DiscoRetenido {
public:
    DiscoRetenido() = default;
    explicit DiscoRetenido(EscritorDisco& e) { En(e); }
    void En(EscritorDisco& e)
    {
        e.setAntesDeEscribir([this](const QString&) {
            m_empezada.release();
            m_suelta.acquire();
        });
    }
    void EsperarQueEmpiece() { m_empezada.acquire(); }
    void Soltar(int n = 1) { m_suelta.release(n); }

private:
    std::counting_semaphore<> m_empezada{0};
    std::counting_semaphore<> m_suelta{0};
};

// What the writes did, on the writer's thread, and what was told, on the
// owner's thread.
struct Registro {
    std::mutex m;
    QStringList escritas;
    QStringList contadas;
    QList<QThread*> hilosContados;

    EscritorDisco::Escritura Escribe(const QString& que, bool ok = true)
    {
        return [this, que, ok] {
            const std::lock_guard lock(m);
            escritas << que;
            return EscritorDisco::Resultado{ok, ok ? QString() : u"fallo de "_s + que, {}};
        };
    }
    EscritorDisco::Hecho Cuenta(const QString& que)
    {
        return [this, que](const EscritorDisco::Resultado& r) {
            contadas << que + (r.Ok ? u""_s : u" (" + r.Error + u')');
            hilosContados << QThread::currentThread();
        };
    }
    QStringList Escritas()
    {
        const std::lock_guard lock(m);
        return escritas;
    }
};

} // namespace

class TestEscritorDisco : public QObject {
    Q_OBJECT
private slots:
    void ordenYReemplazo_data();
    void ordenYReemplazo();
    void finContadoEnElHiloDelDueno();
    void esperarAguardaLaEscrituraEnCurso();
    void esperarAguardaLoEncargadoAlContar();
    void alIrseAguardaSinContar();
};

void TestEscritorDisco::ordenYReemplazo_data()
{
    // Handed over while the first write ("a") is held: clave=bytes each.
    QTest::addColumn<QStringList>("encargos");
    QTest::addColumn<QStringList>("escritas");
    QTest::addColumn<QStringList>("contadas");
    QTest::newRow("in order") << QStringList{u"b=1"_s, u"c=1"_s}
                              << QStringList{u"a=0"_s, u"b=1"_s, u"c=1"_s}
                              << QStringList{u"a=0"_s, u"b=1"_s, u"c=1"_s};
    // The journal before the document: a newer journal takes the older
    // one's place, ahead of the document still.
    QTest::newRow("replaced in its place")
        << QStringList{u"b=1"_s, u"c=1"_s, u"b=2"_s}
        << QStringList{u"a=0"_s, u"b=2"_s, u"c=1"_s} << QStringList{u"a=0"_s, u"b=2"_s, u"c=1"_s};
    // The write under way is not a waiting one: a new write of it goes after.
    QTest::newRow("under way not replaced")
        << QStringList{u"a=1"_s, u"b=1"_s} << QStringList{u"a=0"_s, u"a=1"_s, u"b=1"_s}
        << QStringList{u"a=0"_s, u"a=1"_s, u"b=1"_s};
    QTest::newRow("replaced twice") << QStringList{u"b=1"_s, u"b=2"_s, u"b=3"_s}
                                    << QStringList{u"a=0"_s, u"b=3"_s}
                                    << QStringList{u"a=0"_s, u"b=3"_s};
}

void TestEscritorDisco::ordenYReemplazo()
{
    QFETCH(QStringList, encargos);
    QFETCH(QStringList, escritas);
    QFETCH(QStringList, contadas);
    Registro r;
    EscritorDisco e;
    DiscoRetenido disco(e);
    e.Encargar(u"a"_s, r.Escribe(u"a=0"_s), r.Cuenta(u"a=0"_s));
    disco.EsperarQueEmpiece();
    for (const QString& x : encargos) {
        const QString clave = x.section(u'=', 0, 0);
        e.Encargar(clave, r.Escribe(x), r.Cuenta(x));
    }
    QVERIFY(e.Pendiente(u"a"_s));
    QVERIFY(e.Pendiente(u"b"_s));
    QVERIFY(!e.Pendiente(u"z"_s));
    disco.Soltar(int(escritas.size()));
    e.Esperar();
    QCOMPARE(r.Escritas(), escritas);
    QCOMPARE(r.contadas, contadas);
    QVERIFY(!e.Ocupado());
    QVERIFY(!e.Pendiente(u"a"_s));
}

void TestEscritorDisco::finContadoEnElHiloDelDueno()
{
    Registro r;
    EscritorDisco e;
    DiscoRetenido disco(e);
    e.Encargar(u"doc"_s, r.Escribe(u"doc"_s, false), r.Cuenta(u"doc"_s));
    e.Encargar(u"diario"_s, r.Escribe(u"diario"_s), r.Cuenta(u"diario"_s));
    disco.Soltar(2);
    // Never told from inside the hand-over, nor from the writer's thread:
    // the owner learns of it from its own event loop.
    QVERIFY(r.contadas.isEmpty());
    QTRY_COMPARE(r.contadas, (QStringList{u"doc (fallo de doc)"_s, u"diario"_s}));
    QCOMPARE(r.hilosContados, (QList<QThread*>{QThread::currentThread(), QThread::currentThread()}));
    QVERIFY(!e.Ocupado());
    // Nothing is told twice once the queued calls arrive.
    QCoreApplication::processEvents();
    QCOMPARE(r.contadas.size(), 2);
}

void TestEscritorDisco::esperarAguardaLaEscrituraEnCurso()
{
    Registro r;
    EscritorDisco e;
    DiscoRetenido disco(e);
    e.Encargar(u"doc"_s, r.Escribe(u"doc"_s), r.Cuenta(u"doc"_s));
    disco.EsperarQueEmpiece();
    QVERIFY(e.Ocupado());
    // The disk lets go from elsewhere while the owner waits.
    std::thread suelta([&disco] { disco.Soltar(); });
    e.Esperar();
    // Done and told by the time the wait ends, not later from the loop.
    QCOMPARE(r.Escritas(), QStringList{u"doc"_s});
    QCOMPARE(r.contadas, QStringList{u"doc"_s});
    QVERIFY(!e.Ocupado());
    suelta.join();
}

void TestEscritorDisco::esperarAguardaLoEncargadoAlContar()
{
    // A failed write's end hands over the next try (a rescue, a retry): the
    // wait covers it too.
    Registro r;
    EscritorDisco e;
    e.Encargar(u"doc"_s, r.Escribe(u"doc"_s, false), [&](const EscritorDisco::Resultado& res) {
        r.Cuenta(u"doc"_s)(res);
        e.Encargar(u"rescate"_s, r.Escribe(u"rescate"_s), r.Cuenta(u"rescate"_s));
    });
    e.Esperar();
    QCOMPARE(r.Escritas(), (QStringList{u"doc"_s, u"rescate"_s}));
    QCOMPARE(r.contadas, (QStringList{u"doc (fallo de doc)"_s, u"rescate"_s}));
}

void TestEscritorDisco::alIrseAguardaSinContar()
{
    // Whoever would be told is going away: the writes still reach the disk.
    Registro r;
    DiscoRetenido disco;
    std::thread suelta;
    {
        EscritorDisco e;
        disco.En(e);
        e.Encargar(u"doc"_s, r.Escribe(u"doc"_s), r.Cuenta(u"doc"_s));
        e.Encargar(u"diario"_s, r.Escribe(u"diario"_s), r.Cuenta(u"diario"_s));
        disco.EsperarQueEmpiece();
        suelta = std::thread([&disco] { disco.Soltar(2); });
    }
    suelta.join();
    QCOMPARE(r.Escritas(), (QStringList{u"doc"_s, u"diario"_s}));
    QCoreApplication::processEvents();
    QVERIFY(r.contadas.isEmpty());
}

QTEST_GUILESS_MAIN(TestEscritorDisco)
#include "tst_escritordisco.moc"
