// SPDX-License-Identifier: GPL-3.0-or-later
// The wake plan on its own: which rows are due when, with no window.
#include "mainwindow/Parametros.h"
#include "mainwindow/PlanDespertar.h"
#include "tests/support/FakeClock.h"

#include <QTest>

#include <limits>
#include <optional>

namespace {

// A row of the fixture: the time its timer is set to, whether it runs (started
// at the fixture's first reading), and whether the user sees it.
struct FilaPrueba {
    int32_t Tiempo;
    bool Corre;
    bool Vista;
};

// Readings just below the counter's wrap, so every plan spans it.
constexpr uint32_t kInicio = std::numeric_limits<uint32_t>::max() - 400;

struct Documento {
    explicit Documento(const QList<FilaPrueba>& filas) : filas(filas)
    {
        for (const FilaPrueba& f : filas) {
            const int32_t fila = estado.Agregar(f.Tiempo);
            if (f.Corre)
                estado.Iniciar(fila);
        }
    }
    void Rehacer()
    {
        plan.Rehacer(reloj.now(), estado, estado.Filas(), [this](int32_t fila) {
            return PlanDespertar::Fila{estado.Slot(fila), filas[fila].Vista};
        });
    }
    // The rows due at the reading, each noted as the window notes it; the
    // rows whose countdown finished there are put in finales.
    QList<int32_t> Despertar(QList<int32_t>* finales = nullptr)
    {
        QList<int32_t> filasVencidas;
        for (const PlanDespertar::Vencida& v : plan.Vencidas(reloj.now(), estado)) {
            filasVencidas.push_back(v.Fila);
            if (estado.Anotar(v.Slot, v.Tiempo) && finales)
                finales->push_back(v.Fila);
        }
        return filasVencidas;
    }
    // The next wake's distance from the fixture's first reading; -1 for none.
    int64_t Siguiente(bool* final = nullptr) const
    {
        const std::optional<PlanDespertar::Proximo> p = plan.Siguiente(estado);
        if (final)
            *final = p && p->Final;
        return p ? int64_t(uint32_t(p->Instante - kInicio)) : -1;
    }

    FakeClock reloj{kInicio};
    QList<FilaPrueba> filas;
    EstadoDocumento estado;
    PlanDespertar plan;
};

} // namespace

Q_DECLARE_METATYPE(QList<FilaPrueba>)

class tst_PlanDespertar : public QObject {
    Q_OBJECT
private slots:
    void primerPlan_data();
    void primerPlan();
    void cadaSegundoYCadaCeroALaHora();
    void despertarTardioOrdenaElAnillo();
    void ceroPasadoSinVerSeFinalizaEnseguida();
    void planLejanoTrasUnSalto();
};

void tst_PlanDespertar::primerPlan_data()
{
    QTest::addColumn<QList<FilaPrueba>>("filas");
    // The rows due at the first wake, at once; then the wake after it.
    QTest::addColumn<QList<int32_t>>("vencidas");
    QTest::addColumn<int>("siguiente"); // ms from the start; -1 for none
    QTest::addColumn<bool>("final");
    QTest::addColumn<int>("fueraDelPlan");

    const int fondo = int(kEsperaFueraDeVista.count());
    QTest::newRow("nada corre") << QList<FilaPrueba>{{5000, false, true}, {-300, false, false}}
                                << QList<int32_t>{} << -1 << false << 0;
    QTest::newRow("cuenta vista, al segundo")
        << QList<FilaPrueba>{{0, true, true}} << QList<int32_t>{0} << 1000 << false << 0;
    QTest::newRow("cuenta vista, a mitad de segundo")
        << QList<FilaPrueba>{{2400, true, true}} << QList<int32_t>{0} << 600 << false << 0;
    QTest::newRow("cuenta sin ver: ninguna visita")
        << QList<FilaPrueba>{{2400, true, false}} << QList<int32_t>{} << -1 << false << 1;
    QTest::newRow("atras sin ver: solo su cero")
        << QList<FilaPrueba>{{-5300, true, false}, {100, true, false}} << QList<int32_t>{} << 5300
        << true << 1;
    QTest::newRow("atras sin ver lejos del cero: el respaldo")
        << QList<FilaPrueba>{{-90000, true, false}} << QList<int32_t>{} << fondo << false << 0;
    QTest::newRow("atras vista: su cero exacto")
        << QList<FilaPrueba>{{-300, true, true}} << QList<int32_t>{0} << 300 << true << 0;
    QTest::newRow("dos cercanas se juntan en la ultima")
        << QList<FilaPrueba>{{930, true, true}, {980, true, true}} << QList<int32_t>{0, 1} << 70
        << false << 0;
    QTest::newRow("dos lejanas no se juntan")
        << QList<FilaPrueba>{{700, true, true}, {980, true, true}} << QList<int32_t>{0, 1} << 20
        << false << 0;
    QTest::newRow("un cero en el grupo lo acaba en el cero")
        << QList<FilaPrueba>{{-20, true, true}, {950, true, true}} << QList<int32_t>{0, 1} << 20
        << true << 0;
    QTest::newRow("un cero tras la primera del grupo")
        << QList<FilaPrueba>{{980, true, true}, {-50, true, true}, {910, true, true}}
        << QList<int32_t>{0, 1, 2} << 50 << true << 0;
    QTest::newRow("un cero sin ver dentro del grupo visto")
        << QList<FilaPrueba>{{980, true, true}, {-60, true, false}, {910, true, true}}
        << QList<int32_t>{0, 2} << 60 << true << 0;
    QTest::newRow("un cero sin ver antes que las vistas")
        << QList<FilaPrueba>{{-400, true, false}, {500, true, true}} << QList<int32_t>{1} << 400
        << true << 0;
    QTest::newRow("tope del rango: no cambia mas")
        << QList<FilaPrueba>{{std::numeric_limits<int32_t>::max() - 500, true, true}}
        << QList<int32_t>{0} << -1 << false << 0;
    QTest::newRow("parada vista no cuenta")
        << QList<FilaPrueba>{{-300, false, true}, {0, true, true}} << QList<int32_t>{1} << 1000
        << false << 0;
}

void tst_PlanDespertar::primerPlan()
{
    QFETCH(QList<FilaPrueba>, filas);
    QFETCH(QList<int32_t>, vencidas);
    QFETCH(int, siguiente);
    QFETCH(bool, final);
    QFETCH(int, fueraDelPlan);

    Documento d(filas);
    d.Rehacer();
    QCOMPARE(d.plan.FueraDelPlan(), fueraDelPlan);
    for (int32_t fila = 0; fila < filas.size(); ++fila)
        QCOMPARE(d.plan.Escribe(d.estado.Slot(fila)), filas[fila].Corre && filas[fila].Vista);
    // Whatever is seen is brought up to date at once.
    QCOMPARE(d.Siguiente(), vencidas.isEmpty() ? siguiente : 0);
    QCOMPARE(d.Despertar(), vencidas);
    bool esFinal = false;
    QCOMPARE(d.Siguiente(&esFinal), siguiente);
    QCOMPARE(esFinal, final);
}

void tst_PlanDespertar::cadaSegundoYCadaCeroALaHora()
{
    // Five rows started apart, seen or not, two of them countdowns: following
    // the plan wake by wake shows every second of every row seen at its
    // instant, and finishes every countdown at its zero, once. The plan made
    // anew after a finish is not counted as a change.
    Documento d({{0, true, true},
                 {-1220, true, true},
                 {560, true, true},
                 {-2660, true, false},
                 {120, true, false}});
    d.Rehacer();
    QMap<int32_t, QList<int64_t>> vistas; // row: ms from the start of each write
    QList<std::pair<int32_t, int64_t>> finales;
    d.Despertar();
    for (int wakes = 0; wakes < 60; ++wakes) {
        const int64_t cuando = d.Siguiente();
        if (cuando < 0 || cuando > 4000)
            break;
        d.reloj.set(kInicio + uint32_t(cuando));
        QList<int32_t> terminadas;
        for (int32_t fila : d.Despertar(&terminadas))
            vistas[fila].push_back(cuando);
        // The window stops what finished and plans anew, writing the rows
        // seen again at once.
        for (int32_t fila : terminadas) {
            finales.push_back({fila, cuando});
            d.estado.Parar(fila);
        }
        if (!terminadas.isEmpty()) {
            d.Rehacer();
            d.Despertar();
        }
    }
    // Joined within kAgruparDespertares: never more than that after the change.
    const auto cerca = [](const QList<int64_t>& escritas, const QList<int64_t>& cambios) {
        if (escritas.size() != cambios.size())
            return false;
        for (qsizetype i = 0; i < cambios.size(); ++i)
            if (escritas[i] < cambios[i] || escritas[i] - cambios[i] > kAgruparDespertares.count())
                return false;
        return true;
    };
    QVERIFY(cerca(vistas[0], {1000, 2000, 3000, 4000}));
    QVERIFY(cerca(vistas[1], {220, 1220}));
    QCOMPARE(vistas[1].last(), 1220); // its zero, to the millisecond
    QVERIFY(cerca(vistas[2], {440, 1440, 2440, 3440}));
    QCOMPARE(vistas[3], QList<int64_t>{2660}); // unseen: its zero only
    QVERIFY(!vistas.contains(4));
    QCOMPARE(finales, (QList<std::pair<int32_t, int64_t>>{{1, 1220}, {3, 2660}}));
}

void tst_PlanDespertar::despertarTardioOrdenaElAnillo()
{
    // A wake 1.7 s late (a loaded machine) takes every row, and the plan goes
    // on in the order of their next seconds.
    Documento d({{100, true, true}, {900, true, true}, {500, true, true}});
    d.Rehacer();
    d.Despertar();
    d.reloj.set(kInicio + 1700);
    QCOMPARE(d.Despertar(), (QList<int32_t>{1, 2, 0}));
    // Shown at 1700: 1800, 2600 and 2200 ms.
    QCOMPARE(d.Siguiente(), 1900);
    d.reloj.set(kInicio + 1900);
    QCOMPARE(d.Despertar(), QList<int32_t>{0});
    QCOMPARE(d.Siguiente(), 2100);
    d.reloj.set(kInicio + 2100);
    QCOMPARE(d.Despertar(), QList<int32_t>{1});
    QCOMPARE(d.Siguiente(), 2500);
}

void tst_PlanDespertar::ceroPasadoSinVerSeFinalizaEnseguida()
{
    // A countdown that passed its zero while nobody planned it (the plan made
    // after a suspend) is due at once, and finishes.
    Documento d({{-100, true, false}, {0, true, false}});
    d.reloj.advance(250);
    d.Rehacer();
    QList<int32_t> finales;
    QCOMPARE(d.Siguiente(), 250);
    QCOMPARE(d.Despertar(&finales), QList<int32_t>{0});
    QCOMPARE(finales, QList<int32_t>{0});
    QCOMPARE(d.Siguiente(), -1);
}

void tst_PlanDespertar::planLejanoTrasUnSalto()
{
    Documento d({{0, true, true}});
    d.Rehacer();
    d.Despertar();
    QVERIFY(!d.plan.Lejano(d.reloj.now()));
    // The counter read far back from the plan: it jumped past half its range.
    QVERIFY(d.plan.Lejano(d.reloj.now() - 5000));
    Documento cero({{-120000, true, false}});
    cero.Rehacer();
    QVERIFY(!cero.plan.Lejano(cero.reloj.now()));
    QVERIFY(cero.plan.Lejano(cero.reloj.now() - 1000));
}

QTEST_GUILESS_MAIN(tst_PlanDespertar)
#include "tst_plandespertar.moc"
