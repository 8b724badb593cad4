// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/widgets/commandbar/BarFixture.h"

#include <QTest>

using namespace bartest;

namespace {

// A picture's number is the set's base plus an offset, as in set + 15 for the arrow, so one
// expression serves both looks.
constexpr int kNewer = frmRes::kNewerSet;
constexpr int kClassic = frmRes::kClassicSet;

} // namespace

// Checks one panel of the command bar at a time: its measured width, where its icon, caption,
// arrow or hosted control land, and which background its status gives. Each test builds its own
// BarWindow, adds panels, sets their fields and paints, then compares pixels of the surface's
// image with positions worked out by hand. Apart from the width table, geometry is read only after
// a paint. The background is sampled at x = 8 or Left + 4, inside the 6 pixel margin before the
// icon, where no content covers it.
class TestVistaBarPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void widths_data();
    void widths();
    void workedExample_data();
    void workedExample();
    void pressedContentMovesRightAndDown();
    void disabledCaptionIsGrey();
    void iconWithoutCaptionDrawsNoText();
    void labelGapAndHostedControl();
    void invisiblePanelDrawsNothingAndHidesItsControl();
    void defaultStatusRepaintsOnlyAButtonShowingTheOldDefault();
    void defaultStatusWhileHotShowsAfterTheLeave();
    void statusOutsideItsRange();
};

void TestVistaBarPanel::initTestCase()
{
    PinLook();
}

// Each expected width is the sum of the parts from left to right: 6 before the content, 16 for an
// icon and 6 after it, the caption and 8 after it, 13 for an arrow. A button with everything is
// thus tw + 49.
void TestVistaBarPanel::widths_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("arrow");
    QTest::addColumn<int>("expected");
    const QString text = QStringLiteral("Sumar tiempo");
    // Measured, not written as a number, so the sums follow the font in use.
    const int tw = CaptionWidth(text);
    // A gap is 8 wide whatever caption, icon or arrow it carries.
    QTest::newRow("gap") << 0 << text << 1 << true << 8;
    QTest::newRow("button with icon and caption") << 1 << text << 2 << false << 6 + 16 + 6 + tw + 8;
    // The 8 belongs to the caption: without one the button ends 6 after its icon, at 28.
    QTest::newRow("button with icon only") << 1 << QString() << 3 << false << 6 + 16 + 6;
    QTest::newRow("button without icon") << 1 << text << 0 << false << 6 + tw + 8;
    QTest::newRow("button with everything") << 1 << text << 1 << true << 6 + 16 + 6 + tw + 8 + 13;
    QTest::newRow("icon only with arrow") << 1 << QString() << 1 << true << 6 + 16 + 6 + 13;
    // A label counts neither icon nor arrow, and has 6 on both sides of its text.
    QTest::newRow("text label") << 2 << text << 1 << true << 6 + tw + 6;
    QTest::newRow("hosted control 50 wide") << 3 << text << 1 << true << 6 + 50 + 6;
}

void TestVistaBarPanel::widths()
{
    QFETCH(int, type);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QFETCH(bool, arrow);
    QFETCH(int, expected);
    BarWindow w(321, kNewer);
    QWidget control(w.pic);
    control.resize(50, 20);
    cVistaBarPanel* p = w.bar.AddPanel(caption, icon, QString(), arrow, QString());
    p->PanelType = type;
    // Set for every row, so the rows of other types also show that a control leaves their width
    // alone.
    p->Control = &control;
    p->CalculateWidth();
    QCOMPARE(p->Width, double(expected));
}

void TestVistaBarPanel::workedExample_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("newer look") << kNewer << TranslateColor(kNewerText);
    QTest::newRow("classic look") << kClassic << QColor(Qt::black);
}

void TestVistaBarPanel::workedExample()
{
    QFETCH(int, set);
    QFETCH(QColor, colour);
    BarWindow w(321, set, set == kNewer ? kNewerText : 0);
    const QString caption = QStringLiteral("Organizar");
    cVistaBarPanel* p = w.bar.AddPanel(caption, 1, QString(), true, QString());
    w.bar.Paint();
    const int tw = CaptionWidth(caption);
    // With Left at 4 the icon starts at 4 + 6 = 10 and the caption at 10 + 16 + 6 = 32. The icon's
    // top is (32 - 16) / 2 = 8.
    QCOMPARE(p->Left, 4.0);
    QCOMPARE(p->Width, double(6 + 16 + 6 + tw + 8 + 13));
    const QImage img = w.pic->Image();
    QVERIFY(IconAt(img, 10, 8, 1));
    QVERIFY(CaptionAt(img, 32, CaptionTop(), caption, colour, 29));
    const QImage arrow = frmRes::Instance().picRes(set + 15);
    // The arrow starts 6 after the caption's end and is centred in the 32 pixel height by its own
    // picture's height.
    QVERIFY(ArrowAt(img, 32 + tw + 6, (32 - arrow.height()) / 2, set, 29));
    QCOMPARE(LookAt(img, 8, set), 0);
}

// Pressing shifts icon, caption and arrow by one pixel each way: 10, 8 becomes 11, 9 and 32
// becomes 33. The panel itself is painted here, after the bar's first paint has placed it.
void TestVistaBarPanel::pressedContentMovesRightAndDown()
{
    BarWindow w(321, kNewer, kNewerText);
    const QString caption = QStringLiteral("Organizar");
    cVistaBarPanel* p = w.bar.AddPanel(caption, 1, QString(), true, QString());
    w.bar.Paint();
    p->Status = 2;
    p->Paint();
    const QImage img = w.pic->Image();
    QCOMPARE(LookAt(img, 8, kNewer), 2);
    QVERIFY(IconAt(img, 11, 9, 1));
    QVERIFY(CaptionAt(img, 33, CaptionTop() + 1, caption, TranslateColor(kNewerText), 30));
    QVERIFY(ArrowAt(img, 33 + CaptionWidth(caption) + 6, 13 + 1, kNewer, 30));
}

void TestVistaBarPanel::disabledCaptionIsGrey()
{
    BarWindow w(321, kClassic);
    const QString caption = QStringLiteral("Sumar tiempo");
    cVistaBarPanel* p = w.bar.AddPanel(caption, 2, QString(), false, QString());
    p->Enabled = false;
    w.bar.Paint();
    const QImage img = w.pic->Image();
    QVERIFY(IconAt(img, 10, 8, 2));
    QVERIFY(CaptionAt(img, 32, CaptionTop(), caption, kGreyText, 29));
    // The same text must fail to match in black, which shows that the match above depends on
    // colour.
    QVERIFY(!CaptionAt(img, 32, CaptionTop(), caption, Qt::black, 29));
}

void TestVistaBarPanel::iconWithoutCaptionDrawsNoText()
{
    BarWindow w(321, kClassic);
    cVistaBarPanel* p = w.bar.AddPanel(QString(), 3, QString(), false, QString());
    w.bar.Paint();
    QCOMPARE(p->Width, 28.0);
    const QImage img = w.pic->Image();
    // The button covers 28 pixels from 4 and the icon columns 10 to 25, so the columns sampled
    // below lie on both sides of it.
    QVERIFY(IconAt(img, 10, 8, 3));
    // Beside the icon only the button itself shows.
    for (int x : {5, 6, 7, 8, 9, 26, 27, 28})
        QCOMPARE(LookAt(img, x, kClassic), 0);
}

void TestVistaBarPanel::labelGapAndHostedControl()
{
    BarWindow w(321, kClassic);
    const QString text = QStringLiteral("Etiqueta");
    cVistaBarPanel* label = w.bar.AddPanel(text, 0, QString(), false, QString());
    label->PanelType = 2;
    cVistaBarPanel* gap = w.bar.AddPanel(QString(), 0, QString(), false, QString());
    gap->PanelType = 0;
    auto* control = new QWidget(w.pic);
    control->resize(40, 21);
    cVistaBarPanel* hosted = w.bar.AddPanel(QString(), 0, QString(), false, QString());
    hosted->PanelType = 3;
    hosted->Control = control;
    w.bar.Paint();

    const QImage img = w.pic->Image();
    QCOMPARE(label->Left, 4.0);
    const QFontMetricsF metrics(PinnedFont(), &img);
    // Rounds halves to even, as the control's top does below: (32 - 21) / 2 = 5.5 gives 6.
    const int top = int(std::nearbyint((32 - metrics.height()) / 2));
    QVERIFY(CaptionAt(img, 10, top, text, Qt::black, 6));
    QCOMPARE(gap->Left, label->Left + label->Width);
    for (double x = gap->Left; x < gap->Left + 8; ++x)
        QCOMPARE(LookAt(img, x, kClassic), 0);
    QCOMPARE(hosted->Left, gap->Left + 8);
    QCOMPARE(control->pos(), QPoint(int(hosted->Left) + 6, 6)); // (32 - 21) / 2, halves to even
    // isHidden tells the control's own state, independent of whether its window is showing.
    QVERIFY(!control->isHidden());
}

void TestVistaBarPanel::invisiblePanelDrawsNothingAndHidesItsControl()
{
    BarWindow w(321, kClassic);
    auto* control = new QWidget(w.pic);
    control->resize(40, 20);
    cVistaBarPanel* p = w.bar.AddPanel(QStringLiteral("Oculto"), 1, QString(), true, QString());
    p->Control = control;
    w.bar.Paint();
    // Establishes that the control was not hidden before, so the later check sees the effect of
    // the second paint.
    QVERIFY(!control->isHidden());
    p->Visible = false;
    w.bar.Paint();
    QVERIFY(!p->OnScreen);
    QVERIFY(control->isHidden());
    const QImage img = w.pic->Image();
    // Samples every third column from 4 to 316, which would cross a button left behind anywhere
    // along the bar.
    for (int x = 4; x < 317; x += 3)
        QCOMPARE(LookAt(img, x, kClassic), 0);
}

void TestVistaBarPanel::defaultStatusRepaintsOnlyAButtonShowingTheOldDefault()
{
    BarWindow w(321, kNewer, kNewerText);
    cVistaBarPanel* p = w.bar.AddPanel(QStringLiteral("Sumar tiempo"), 2, QString(), false, QString());
    w.bar.Paint();
    const double x = p->Left + 4;

    // The same value again: nothing is drawn (the scribble stays).
    w.pic->FillRect(x, 0, x, 31, QColor(Qt::red));
    // Row 16 is halfway down the red line; a repaint of the button would have covered it.
    p->setDefaultStatus(0);
    QCOMPARE(w.pic->Image().pixel(int(x), 16), QColor(Qt::red).rgb());

    // The button shows status 0, the old default, so it takes the new one and is redrawn without a
    // call to Paint.
    p->setDefaultStatus(3);
    QCOMPARE(p->DefaultStatus(), 3);
    QCOMPARE(p->Status, 3);
    QCOMPARE(LookAt(w.pic->Image(), x, kNewer), 3);

    p->setDefaultStatus(0);
    QCOMPARE(p->Status, 0);
    QCOMPARE(LookAt(w.pic->Image(), x, kNewer), 0);
}

// A hot button has status 1, not the old default 0, so a new default is only stored. Leaving then
// goes to the default of that moment, 3, not to the one in force when the mouse came.
void TestVistaBarPanel::defaultStatusWhileHotShowsAfterTheLeave()
{
    BarWindow w(321, kNewer, kNewerText);
    cVistaBarPanel* p = w.bar.AddPanel(QStringLiteral("Sumar tiempo"), 2, QString(), false, QString());
    w.bar.Paint();
    w.bar.MouseMove(0, 0, p->Left + 10, 16);
    QCOMPARE(p->Status, 1);
    p->setDefaultStatus(3);
    QCOMPARE(p->Status, 1);
    QCOMPARE(LookAt(w.pic->Image(), p->Left + 4, kNewer), 1);
    w.bar.MouseLeave();
    QCOMPARE(p->Status, 3);
    QCOMPARE(LookAt(w.pic->Image(), p->Left + 4, kNewer), 3);
}

void TestVistaBarPanel::statusOutsideItsRange()
{
    BarWindow w(321, kClassic);
    cVistaBarPanel* p = w.bar.AddPanel(QStringLiteral("Sumar tiempo"), 2, QString(), false, QString());
    // 4 and -1 lie just outside 0 to 3, the statuses the other tests use.
    p->setDefaultStatus(4);
    p->setDefaultStatus(-1);
    QCOMPARE(p->DefaultStatus(), 0);
    // A status set from outside the range is drawn as a normal button, never
    // with pictures of another set.
    p->Status = 7;
    w.bar.Paint();
    QCOMPARE(LookAt(w.pic->Image(), p->Left + 4, kClassic), 0);
    QVERIFY(IconAt(w.pic->Image(), 10, 8, 2));
}

// Runs initTestCase first, then each test slot, once for every row where a matching _data slot
// exists.
QTEST_MAIN(TestVistaBarPanel)
#include "tst_cvistabarpanel.moc"
