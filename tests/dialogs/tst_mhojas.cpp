// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/mHojas.h"

#include <QTest>
#include <QWidget>

// Checks where a sheet is placed over its owner and which window counts as that owner. Two
// data-driven tests take rows from their _data twins: one compares PosicionHoja on bare
// rectangles, the other runs ColocarComoHoja on a real widget before showing it and then compares
// frame geometries. The remaining two cover the owner lookup and a sheet that has no owner.
class TestHojas : public QObject {
    Q_OBJECT
private slots:
    void posicion_data();
    void posicion();
    void hangsFromItsOwner_data();
    void hangsFromItsOwner();
    void duenaDeHojaIsTheTopOfTheOwnerChain();
    void withoutOwnerOnlyTheTranslucency();
};

void TestHojas::posicion_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("narrower sheet is centred")
        << QRect(100, 50, 400, 300) << 300 << QPoint(150, 74);
    QTest::newRow("same width lines up") << QRect(100, 50, 400, 300) << 400 << QPoint(100, 74);
    QTest::newRow("wider sheet overhangs both sides")
        << QRect(100, 50, 300, 300) << 400 << QPoint(50, 74);
    // Half the difference is 0.5 here and 1.5 in the next row. A tie goes to the even integer,
    // giving 0 and 2, where truncation would give 0 and 1.
    QTest::newRow("half pixel rounds down to the even neighbour")
        << QRect(0, 0, 301, 100) << 300 << QPoint(0, 24);
    QTest::newRow("half pixel rounds up to the even neighbour")
        << QRect(0, 0, 303, 100) << 300 << QPoint(2, 24);
    QTest::newRow("near the screen edge it is not clamped")
        << QRect(-200, -30, 300, 200) << 500 << QPoint(-300, -6);
}

void TestHojas::posicion()
{
    QFETCH(QRect, owner);
    QFETCH(int, width);
    QFETCH(QPoint, expected);
    QCOMPARE(PosicionHoja(owner, width), expected);
}

void TestHojas::hangsFromItsOwner_data()
{
    QTest::addColumn<bool>("throughADialog");
    QTest::addColumn<int>("width");
    QTest::newRow("wider than its owner: overhangs both sides") << false << 520;
    // Centred on main, the sheet starts near 300 + (320 - 160) / 2 = 380; centred on the dialog it
    // would start near 40, so the test can tell the owners apart.
    QTest::newRow("owned by a dialog: hangs from the main window") << true << 160;
}

void TestHojas::hangsFromItsOwner()
{
    QFETCH(bool, throughADialog);
    QFETCH(int, width);
    QWidget main;
    main.setGeometry(300, 200, 320, 240);
    main.show();
    QWidget dialog(&main, Qt::Dialog);
    dialog.setGeometry(20, 30, 200, 100); // far from where a sheet of main goes
    if (throughADialog)
        dialog.show();

    QWidget sheet(throughADialog ? &dialog : &main, Qt::Dialog);
    sheet.resize(width, 100);
    ColocarComoHoja(&sheet);
    sheet.show();

    const QRect owner = main.frameGeometry();
    const QRect placed = sheet.frameGeometry();
    QCOMPARE(owner.left() - placed.left(), placed.right() - owner.right());
    QCOMPARE(placed.top(), owner.top() + kHojaBajada);
    // A widget keeps its opacity in 255 steps, so the value read back may be off by less than one
    // step.
    QVERIFY(qAbs(sheet.windowOpacity() - kHojaAlfa / 255.0) < 1.0 / 255);
}

void TestHojas::duenaDeHojaIsTheTopOfTheOwnerChain()
{
    QWidget main;
    auto* inside = new QWidget(&main);
    QWidget dialog(&main, Qt::Dialog);
    QWidget box(&dialog, Qt::Dialog);
    QWidget fromInside(inside, Qt::Dialog);
    QWidget alone(nullptr, Qt::Dialog);
    QCOMPARE(DuenaDeHoja(&dialog), &main);
    QCOMPARE(DuenaDeHoja(&box), &main);
    QCOMPARE(DuenaDeHoja(&fromInside), &main);
    QCOMPARE(DuenaDeHoja(&alone), nullptr);
    QCOMPARE(DuenaDeHoja(nullptr), nullptr);
}

void TestHojas::withoutOwnerOnlyTheTranslucency()
{
    QWidget sheet(nullptr, Qt::Dialog);
    // A position set beforehand shows that an ownerless sheet stays where it was.
    sheet.move(40, 60);
    ColocarComoHoja(&sheet);
    QCOMPARE(sheet.pos(), QPoint(40, 60));
    QVERIFY(qAbs(sheet.windowOpacity() - kHojaAlfa / 255.0) < 1.0 / 255);
}

QTEST_MAIN(TestHojas)
#include "tst_mhojas.moc"
