#include "Tiempos.h"

#include <QTest>

class TestTiempos : public QObject {
    Q_OBJECT
private slots:
    void tiempoATexto_data();
    void tiempoATexto();
};

void TestTiempos::tiempoATexto_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << QStringLiteral("0:00:00");
    QTest::newRow("below a second is cut") << 999 << QStringLiteral("0:00:00");
    QTest::newRow("hours without limit") << 90000000 << QStringLiteral("25:00:00");
    QTest::newRow("countdown above -1 s keeps its sign") << -1 << QStringLiteral("-0:00:00");
    QTest::newRow("largest") << 2147483647 << QStringLiteral("596:31:23");
    QTest::newRow("smallest has a text too") << int(-2147483647 - 1)
                                             << QStringLiteral("-596:31:23");
}

void TestTiempos::tiempoATexto()
{
    QFETCH(int, ms);
    QFETCH(QString, text);
    QCOMPARE(TiempoATexto(ms), text);
}

QTEST_GUILESS_MAIN(TestTiempos)
#include "tst_tiempos.moc"
