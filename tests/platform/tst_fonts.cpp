// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

// Checks the fonts from FontTahoma and FontArial twice: first what they ask for, then which family
// the system really gives. The second result depends on the machine: the wanted family where it is
// installed, otherwise Liberation Sans, which must then be present.
class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void fallsBackToLiberationSans_data();
    void fallsBackToLiberationSans();
};

void TestFonts::fallsBackToLiberationSans_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Tahoma 8.25") << FontTahoma(8.25) << QStringLiteral("Tahoma") << 8.25 << false;
    QTest::newRow("Tahoma 32.25 bold") << FontTahoma(32.25, true) << QStringLiteral("Tahoma")
                                       << 32.25 << true;
    QTest::newRow("Arial 10") << FontArial(10) << QStringLiteral("Arial") << 10.0 << false;
}

void TestFonts::fallsBackToLiberationSans()
{
    QFETCH(QFont, font);
    QFETCH(QString, wanted);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    // A QFont only repeats the request, so these three checks hold whatever is installed.
    QCOMPARE(font.families().value(0), wanted);
    QCOMPARE(font.pointSizeF(), points);
    QCOMPARE(font.bold(), bold);
    // QFontInfo tells the family that was matched, not the one requested.
    const QString got = QFontInfo(font).family();
    if (QFontDatabase::families().contains(wanted))
        QCOMPARE(got, wanted);
    else
        QCOMPARE(got, QStringLiteral("Liberation Sans"));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
