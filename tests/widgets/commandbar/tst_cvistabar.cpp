// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Globales.h"
#include "tests/widgets/commandbar/BarFixture.h"
#include "widgets/commandbar/cMouseTrack.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace bartest;

namespace {

// Drives the real bar in a BarWindow and checks it from three sides: the panels' fields, the
// signals it raises and the pixels on the surface. Status runs from 0 (plain) through 1 (hot) and
// 2 (pressed) to 3 (open), and LookAt reads the same numbers back from the image. Panels must be
// laid out by a paint before On() or Where() can find them, which AddMainPanels sees to. Tests
// that open a menu arm a MenuCloser first, because the opening call does not return until the menu
// closes.
constexpr int kNewer = frmRes::kNewerSet;
constexpr int kClassic = frmRes::kClassicSet;
constexpr int kAbout = 0, kOrganizar = 1, kSumar = 2;

// Closes the next popup menu from inside its loop, noting how it looked then.
struct MenuCloser : QObject {
    // Keeps a reference to the window and the position of the panel to observe, so the BarWindow
    // must outlive the closer; declaring the closer after it ensures that.
    explicit MenuCloser(BarWindow& w, int panel) : w(w), panel(panel) {}
    void Arm()
    {
        // A zero timer fires at the next turn of whichever event loop is running. When the armed
        // call opens a menu, that is the menu's own loop. With the closer as context, a shot still
        // pending when the closer is destroyed is dropped.
        QTimer::singleShot(0, this, [this] {
            ++checked;
            QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!open)
                return;
            ++opened;
            menu = open;
            pos = open->pos();
            status = w.bar.Panels(panel)->Status;
            // Column Left + 4 lies on the button's background, before the icon that starts at Left
            // + 6, so the whole column can be compared with the button picture.
            look = LookAt(w.pic->Image(), w.bar.Panels(panel)->Left + 4, lookSet);
            popupIndex = w.bar.PopupIndex();
            open->close();
        });
    }
    BarWindow& w;
    int panel;
    int lookSet = kClassic;
    // checked counts the shots that ran and opened those that found a menu. The two together tell
    // "no menu came up" from "the check has not run yet".
    int checked = 0;
    int opened = 0;
    QMenu* menu = nullptr;
    QPoint pos;
    int status = -1, look = -1, popupIndex = -2;
};

// Counts the leave events a widget is sent, whoever else hears them.
struct LeaveCounter : QObject {
    explicit LeaveCounter(QWidget* w) { w->installEventFilter(this); }
    // Returns false so that the event goes on to the surface and its other listeners; the counter
    // observes without changing what it measures.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Leave)
            ++leaves;
        return false;
    }
    int leaves = 0;
};

// Turns a point of the surface into whole screen pixels, to be compared with the position of an
// open menu.
QPoint Global(const BarWindow& w, double x, double y)
{
    return w.pic->mapToGlobal(QPointF(x, y)).toPoint();
}

} // namespace

class TestVistaBar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void mainPanelsLayout_data();
    void mainPanelsLayout();
    void noImageSetDrawsNothing();
    void imageSetSizesTheSurfaceAndReinitialisesPanels();
    void textColourReachesPanelsWithTheNextImageSet();
    void firstPanelThatDoesNotFitEndsTheBar();
    void where_data();
    void where();
    void removePanelMovesLaterOnesDown();
    void shrinkingRepaintsGrowingDoesNot();

    void hoverMakesHotAndSetsTheTooltip();
    void hoverOffWithoutHighlighting();
    void clickUsesTheButton();
    void pressOnOneReleaseOnAnother();
    void menuOpensOnThePressInTheOpenLook();
    void helpMenuOpensRightAligned();
    void ownerMayReplaceOrDropTheMenu();
    void popupEvent_data();
    void popupEvent();
    void disabledPanelsAreNeverHotPressedOrUsed();
    void doubleClickRepeatsThePress();
    void debugMiddleButtonShowsTheCommand_data();
    void debugMiddleButtonShowsTheCommand();
    void destroyedBarHearsNoLeave();
    void aMoveWithNoButtonClearsALostPress_data();
    void aMoveWithNoButtonClearsALostPress();
};

void TestVistaBar::initTestCase()
{
    PinLook();
}

void TestVistaBar::init()
{
    QCursor::setPos(2, 2); // off every window
}

void TestVistaBar::mainPanelsLayout_data()
{
    QTest::addColumn<int>("set");
    QTest::newRow("classic look") << kClassic;
    QTest::newRow("newer look") << kNewer;
}

// Checks the layout by numbers and then by pixels. The bar keeps 4 columns free at both ends, so
// at width 321 the about button of 28 stands at 321 - 4 - 28 = 289, and Organizar starts at 4. A
// panel with icon, caption and menu arrow takes 49 plus the caption's width.
void TestVistaBar::mainPanelsLayout()
{
    QFETCH(int, set);
    BarWindow w(321, set);
    w.AddMainPanels();
    const cVistaBarPanel* about = w.bar.Panels(kAbout);
    const cVistaBarPanel* organizar = w.bar.Panels(kOrganizar);
    const cVistaBarPanel* sumar = w.bar.Panels(kSumar);
    QCOMPARE(about->Width, 28.0);
    QCOMPARE(about->Left, 321.0 - 4 - 28);
    QCOMPARE(organizar->Left, 4.0);
    QCOMPARE(organizar->Width, double(49 + CaptionWidth(QStringLiteral("Organizar"))));
    QCOMPARE(sumar->Left, organizar->Left + organizar->Width);
    // A panel that was left out of the layout would keep this flag false, and the pixel checks
    // below would then look at the bare bar.
    QVERIFY(about->OnScreen && organizar->OnScreen && sumar->OnScreen);

    const QImage img = w.pic->Image();
    // Icons stand 6 columns into their panel and 8 rows down. The last argument is the icon
    // number, which follows neither the panel positions nor the screen order.
    QVERIFY(IconAt(img, 289 + 6, 8, 3));
    QVERIFY(IconAt(img, 4 + 6, 8, 1));
    QVERIFY(IconAt(img, int(sumar->Left) + 6, 8, 2));
    // Bar ends and the free middle.
    for (double x : {0.0, 3.0, sumar->Left + sumar->Width, about->Left - 1, 317.0, 320.0})
        QCOMPARE(LookAt(img, x, set), 0);
}

void TestVistaBar::noImageSetDrawsNothing()
{
    BarWindow w(321, -1);
    // Red is no colour of the bar, so red pixels after the paint prove that nothing was drawn over
    // them.
    w.pic->FillRect(0, 0, 320, 31, QColor(Qt::red));
    w.AddMainPanels();
    QCOMPARE(w.bar.ImgBar(), 0);
    QCOMPARE(w.pic->Image().pixel(10, 10), QColor(Qt::red).rgb());
    QCOMPARE(w.pic->Image().pixel(300, 20), QColor(Qt::red).rgb());
    // Without pictures the panels are not laid out either, and hit testing finds none of them even
    // where Organizar would stand.
    QVERIFY(!w.bar.Panels(kOrganizar)->OnScreen);
    QCOMPARE(w.bar.Where(20, 16), -1);
}

void TestVistaBar::imageSetSizesTheSurfaceAndReinitialisesPanels()
{
    BarWindow w(321, kClassic);
    // The fixture makes the surface 40 high; taking an image set cuts it to the 32 rows of the
    // bar.
    QCOMPARE(w.pic->height(), 32);
    QCOMPARE(w.pic->BorderStyle(), 0);
    QCOMPARE(w.bar.ImgBar(), 18);
    QCOMPARE(w.bar.ImgButton(0), 21);
    // Pictures come in threes for each status, so status 3 starts 3 * 3 = 9 after status 0: 21 + 9
    // = 30. The arrow follows at 33.
    QCOMPARE(w.bar.ImgButton(3), 30);
    QCOMPARE(w.bar.ImgArrow(), 33);
    w.AddMainPanels();
    w.bar.InitImages(kNewer);
    const QImage img = w.pic->Image();
    QCOMPARE(LookAt(img, w.bar.Panels(kOrganizar)->Left + 4, kNewer), 0);
    QCOMPARE(LookAt(img, 1, kNewer), 0);
    // The caption starts at column 32 and the arrow 6 columns after its end, on row 13. Column 29,
    // just before the caption, supplies the background expected around the arrow's shape.
    QVERIFY(ArrowAt(img, 32 + CaptionWidth(QStringLiteral("Organizar")) + 6, 13, kNewer, 29));
}

void TestVistaBar::textColourReachesPanelsWithTheNextImageSet()
{
    BarWindow w(321, kClassic, 0);
    cVistaBarPanel* p =
        w.bar.AddPanel(QStringLiteral("Sumar tiempo"), 2, QString(), false, QString());
    // Sets the bar's colour alone. Panels hold their own copy, refreshed by InitImages, so a new
    // colour needs an image set after it to become visible.
    w.bar.setTextColor(RGBColor(0xC0, 0, 0));
    QCOMPARE(w.bar.TextColor(), RGBColor(0xC0, 0, 0));
    QCOMPARE(p->TextColor, OleColor(0)); // copied at the last image set
    QVERIFY(CaptionAt(w.pic->Image(), 32, CaptionTop(), p->Caption, Qt::black, 29));
    w.bar.InitImages(kClassic);
    QCOMPARE(p->TextColor, RGBColor(0xC0, 0, 0));
    QVERIFY(CaptionAt(w.pic->Image(), 32, CaptionTop(), p->Caption, QColor(0xC0, 0, 0), 29));
}

void TestVistaBar::firstPanelThatDoesNotFitEndsTheBar()
{
    const int orgWidth = 49 + CaptionWidth(QStringLiteral("Organizar"));
    // The sum leaves exactly 20 columns after both ends, the about button and Organizar. That is
    // too few for "Sumar tiempo", while the hosted control, 4 wide, is small enough to tempt a
    // layout that merely skips what does not fit.
    const int width = 4 + 28 + orgWidth + 20 + 4; // 20 left over: a gap would fit
    BarWindow w(width, kClassic);
    w.AddMainPanels();
    cVistaBarPanel* gap = w.bar.AddPanel(QString(), 0, QString(), false, QString());
    gap->PanelType = 0;
    auto* control = new QWidget(w.pic);
    control->resize(4, 20);
    cVistaBarPanel* hosted = w.bar.AddPanel(QString(), 0, QString(), false, QString());
    hosted->PanelType = 3;
    hosted->Control = control;
    w.bar.Paint();

    QVERIFY(w.bar.Panels(kAbout)->OnScreen);
    QVERIFY(w.bar.Panels(kOrganizar)->OnScreen);
    // Layout stops at the first panel that does not fit. The smaller ones added after it are
    // dropped too, and the hosted control is hidden along with its panel.
    QVERIFY(!w.bar.Panels(kSumar)->OnScreen);
    QVERIFY(!gap->OnScreen);
    QVERIFY(!hosted->OnScreen);
    QVERIFY(control->isHidden());
    // The free space starts where Organizar ends. It must find no panel and show the plain bar in
    // all 20 columns, with no part of a button drawn there.
    const double freeLeft = 4 + orgWidth;
    QCOMPARE(w.bar.Where(freeLeft + 2, 16), -1);
    for (double x = freeLeft; x < freeLeft + 20; ++x)
        QCOMPARE(LookAt(w.pic->Image(), x, kClassic), 0);
}

void TestVistaBar::where_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("panel");
    // Panels own their left edge but not their right: orgRight itself belongs to Sumar, and 0.1
    // before it to Organizar. Rows work alike, with 4 the first live one and 28 the first dead
    // one; the about button ends at 321 - 4 = 317, which is already off it.
    const double orgRight = 4 + 49 + CaptionWidth(QStringLiteral("Organizar"));
    QTest::newRow("top dead zone") << 20.0 << 3.9 << -1;
    QTest::newRow("first live row") << 20.0 << 4.0 << kOrganizar;
    QTest::newRow("last live row") << 20.0 << 27.9 << kOrganizar;
    QTest::newRow("bottom dead zone") << 20.0 << 28.0 << -1;
    QTest::newRow("bar left end") << 3.9 << 16.0 << -1;
    QTest::newRow("panel left edge") << 4.0 << 16.0 << kOrganizar;
    QTest::newRow("panel right edge belongs to the next") << orgRight << 16.0 << kSumar;
    QTest::newRow("just before it") << orgRight - 0.1 << 16.0 << kOrganizar;
    QTest::newRow("free middle") << 250.0 << 16.0 << -1;
    QTest::newRow("about button") << 300.0 << 16.0 << kAbout;
    QTest::newRow("bar right end") << 317.0 << 16.0 << -1;
}

void TestVistaBar::where()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, panel);
    BarWindow w(321, kClassic);
    w.AddMainPanels();
    QCOMPARE(w.bar.Where(x, y), panel);
}

void TestVistaBar::removePanelMovesLaterOnesDown()
{
    BarWindow w(321, kClassic);
    w.AddMainPanels();
    cVistaBarPanel* sumar = w.bar.Panels(kSumar);
    // Removing position 1 moves Sumar from 2 to 1. The panel object stays the same, so the pointer
    // taken before is still good, but its Left changes with a paint, which the test asks for
    // below.
    w.bar.RemovePanel(kOrganizar);
    w.bar.RemovePanel(9); // no such position: nothing happens
    QCOMPARE(w.bar.PanelCount(), 2);
    QCOMPARE(w.bar.Panels(1), sumar);
    QCOMPARE(w.bar.Panels(2), nullptr);
    w.bar.Paint();
    QCOMPARE(sumar->Left, 4.0);
}

void TestVistaBar::shrinkingRepaintsGrowingDoesNot()
{
    BarWindow w(321, kClassic);
    QVERIFY(w.Exposed());
    w.AddMainPanels();
    // Only the bar's own resize rule paints from here on.
    QObject::disconnect(w.pic, &PictureBox::Paint, &w.bar, nullptr);
    w.bar.Resize();
    w.pic->resize(300, 32);
    // 300 - 4 - 28 = 268: the shrink laid the bar out again at once, though the Paint signal no
    // longer reaches it.
    QCOMPARE(w.bar.Panels(kAbout)->Left, 300.0 - 4 - 28);
    QVERIFY(IconAt(w.pic->Image(), 268 + 6, 8, 3));
    w.pic->resize(310, 32);
    // Still 268 and not 278: growing leaves the old layout until a paint comes, and that signal is
    // disconnected here.
    QCOMPARE(w.bar.Panels(kAbout)->Left, 300.0 - 4 - 28);
}

void TestVistaBar::hoverMakesHotAndSetsTheTooltip()
{
    BarWindow w(321, kNewer);
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    QTest::mouseMove(w.pic, w.On(kAbout));
    QCOMPARE(w.bar.Panels(kAbout)->Status, 1);
    QCOMPARE(LookAt(w.pic->Image(), 289 + 4, kNewer), 1);
    QCOMPARE(w.pic->ToolTipText(), QStringLiteral("Acerca de"));
    // Going hot starts the tracker; without it the bar would not learn that the pointer has left
    // the surface and the button would stay lit.
    QVERIFY(w.bar.MouseTracker()->Tracking());

    QTest::mouseMove(w.pic, w.On(kOrganizar));
    QCOMPARE(w.bar.Panels(kAbout)->Status, 0);
    QCOMPARE(w.bar.Panels(kOrganizar)->Status, 1);
    QCOMPARE(LookAt(w.pic->Image(), 289 + 4, kNewer), 0);
    QCOMPARE(LookAt(w.pic->Image(), 8, kNewer), 1);
    // Organizar was added with an empty tooltip, so moving onto it must clear the text left by the
    // about button.
    QCOMPARE(w.pic->ToolTipText(), QString());

    // Leaving the window reaches the bar through its tracker.
    QTest::mouseMove(&w.window, QPoint(150, 150));
    // The leave travels through the window system, so the first check waits; the two after it hold
    // as soon as the status has dropped.
    QTRY_COMPARE(w.bar.Panels(kOrganizar)->Status, 0);
    QCOMPARE(w.bar.HoverIndex(), -1);
    QCOMPARE(LookAt(w.pic->Image(), 8, kNewer), 0);
}

void TestVistaBar::hoverOffWithoutHighlighting()
{
    BarWindow w(321, kClassic);
    w.AddMainPanels();
    w.bar.setEnableHover(false);
    // Calls the slot directly with button, shift, x and y, so the window need not be exposed.
    // Column 300 lies on the about button, which covers 289 to 316. Turning hover off stops the
    // hot look but keeps the tooltip.
    w.bar.MouseMove(0, 0, 300, 16);
    QCOMPARE(w.bar.Panels(kAbout)->Status, 0);
    QCOMPARE(w.pic->ToolTipText(), QStringLiteral("Acerca de"));
}

void TestVistaBar::clickUsesTheButton()
{
    BarWindow w(321, kClassic);
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    QSignalSpy commands(&w.bar, &cVistaBar::Command);
    QTest::mouseMove(w.pic, w.On(kSumar));
    QTest::mousePress(w.pic, Qt::LeftButton, {}, w.On(kSumar));
    QCOMPARE(w.bar.Panels(kSumar)->Status, 2);
    QCOMPARE(LookAt(w.pic->Image(), w.bar.Panels(kSumar)->Left + 4, kClassic), 2);
    // The press only changes the look; the command waits for a release on the same button.
    QCOMPARE(commands.count(), 0);
    QTest::mouseRelease(w.pic, Qt::LeftButton, {}, w.On(kSumar));
    QCOMPARE(commands.count(), 1);
    QCOMPARE(commands.at(0).at(0).toString(), QStringLiteral("Sumar"));
    // The button goes back to plain after use although the pointer is still on it; a later move
    // would make it hot again.
    QCOMPARE(w.bar.Panels(kSumar)->Status, 0);
    QCOMPARE(w.bar.LastClicked(), kSumar);
    QCOMPARE(w.bar.PressedIndex(), -1);

    QTest::mouseClick(w.pic, Qt::LeftButton, {}, w.On(kAbout));
    QCOMPARE(commands.count(), 2);
    QCOMPARE(commands.at(1).at(0).toString(), QStringLiteral("Info"));
}

void TestVistaBar::aMoveWithNoButtonClearsALostPress_data()
{
    QTest::addColumn<int>("moveTo"); // a panel, or -1 for no panel
    QTest::addColumn<int>("hot");    // the panel that then looks hot, -1 none
    // With no button held, a move treats the bar as if nothing had been pressed: the panel under
    // the pointer turns hot, be it the pressed one or another, and the others turn plain.
    QTest::newRow("on the pressed button") << int(kSumar) << int(kSumar);
    QTest::newRow("on another button") << int(kAbout) << int(kAbout);
    QTest::newRow("off every button") << -1 << -1;
}

// The release went elsewhere (the window was minimised under the press and
// restored later): the first move with no button held ends the pressed look.
void TestVistaBar::aMoveWithNoButtonClearsALostPress()
{
    QFETCH(int, moveTo);
    QFETCH(int, hot);
    BarWindow w(321, kClassic);
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    QSignalSpy commands(&w.bar, &cVistaBar::Command);
    const QPoint press = w.On(kSumar);
    // The slots are called directly, which allows a press with no release after it, as when the
    // release went to another window.
    w.bar.MouseDown(1, 0, press.x(), press.y());
    QCOMPARE(w.bar.Panels(kSumar)->Status, 2);

    // Row 1 is above every button.
    const QPoint to = moveTo >= 0 ? w.On(moveTo) : QPoint(press.x(), 1);
    w.bar.MouseMove(0, 0, to.x(), to.y());
    QCOMPARE(w.bar.PressedIndex(), -1);
    for (int panel : {int(kAbout), int(kOrganizar), int(kSumar)})
        QCOMPARE(w.bar.Panels(panel)->Status, panel == hot ? 1 : 0);
    QCOMPARE(LookAt(w.pic->Image(), w.bar.Panels(kSumar)->Left + 4, kClassic),
             hot == int(kSumar) ? 1 : 0);
    // A release that turns up later uses nothing: its press is forgotten.
    w.bar.MouseUp(1, 0, press.x(), press.y());
    QCOMPARE(commands.count(), 0);
}

void TestVistaBar::pressOnOneReleaseOnAnother()
{
    BarWindow w(321, kClassic);
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    QSignalSpy commands(&w.bar, &cVistaBar::Command);
    QTest::mousePress(w.pic, Qt::LeftButton, {}, w.On(kSumar));
    QTest::mouseMove(w.pic, w.On(kAbout));
    QCOMPARE(w.bar.Panels(kSumar)->Status, 0); // pressed only while the pointer is on it
    // While Sumar holds the press, the other buttons do not turn hot under the pointer. The about
    // button lights up once the release has ended the press, as checked further down.
    QCOMPARE(w.bar.Panels(kAbout)->Status, 0);
    QTest::mouseMove(w.pic, w.On(kSumar));
    QCOMPARE(w.bar.Panels(kSumar)->Status, 2);
    QTest::mouseMove(w.pic, w.On(kAbout));
    QTest::mouseRelease(w.pic, Qt::LeftButton, {}, w.On(kAbout));
    // The release was on another button than the press, so neither of the two is used.
    QCOMPARE(commands.count(), 0);
    QCOMPARE(w.bar.Panels(kAbout)->Status, 1);
    QCOMPARE(w.bar.Panels(kSumar)->Status, 0);
    QCOMPARE(LookAt(w.pic->Image(), 289 + 4, kClassic), 1);
}

void TestVistaBar::menuOpensOnThePressInTheOpenLook()
{
    BarWindow w(321, kNewer);
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    QSignalSpy commands(&w.bar, &cVistaBar::Command);
    int before = 0;
    // Returning the same menu lets it open unchanged; the counter shows how many times the bar
    // asked.
    w.bar.setBeforePopupMenu([&](QMenu* menu) {
        ++before;
        return menu;
    });
    MenuCloser closer(w, kOrganizar);
    closer.lookSet = kNewer;
    // Must come before the press: mousePress stays inside the menu's loop until the closer shuts
    // the menu, so an arm placed after it would not be reached.
    closer.Arm();
    QTest::mousePress(w.pic, Qt::LeftButton, {}, w.On(kOrganizar));

    QCOMPARE(closer.opened, 1);
    QCOMPARE(closer.menu, w.menu);
    QCOMPARE(closer.status, 3);
    QCOMPARE(closer.look, 3);
    QCOMPARE(closer.popupIndex, kOrganizar);
    // The menu hangs from the panel's left edge (4) at row 28, where the live part of the bar
    // ends.
    QCOMPARE(closer.pos, Global(w, 4, 28));
    QCOMPARE(before, 1);
    // By the time the press returns the menu has closed, and the open look and the popup index
    // must already be undone.
    QCOMPARE(w.bar.PopupIndex(), -1);
    QCOMPARE(w.bar.Panels(kOrganizar)->Status, 0);
    QCOMPARE(LookAt(w.pic->Image(), 8, kNewer), 0);
    QCOMPARE(w.bar.LastClicked(), kOrganizar);

    // A release arriving after the menu closed does not open it again.
    closer.Arm();
    QTest::mouseRelease(w.pic, Qt::LeftButton, {}, w.On(kOrganizar));
    QCOMPARE(closer.opened, 1);
    QCOMPARE(before, 1);
    QCOMPARE(commands.count(), 0);
}

void TestVistaBar::helpMenuOpensRightAligned()
{
    BarWindow w(321, kClassic);
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    cVistaBarPanel* about = w.bar.Panels(kAbout);
    about->Action = kOpenMenu;
    about->Menu = w.menu;
    MenuCloser closer(w, kAbout);
    closer.Arm();
    w.bar.Action(kAbout);
    QCOMPARE(closer.opened, 1);
    QCOMPARE(closer.status, 3);
    // A help panel aligns the menu's right edge with its own, at 321 - 4 = 317, so the menu starts
    // its own width to the left of that.
    QCOMPARE(closer.pos, Global(w, 321 - 4 - w.menu->sizeHint().width(), 28));
    QCOMPARE(about->Status, 0);
}

void TestVistaBar::ownerMayReplaceOrDropTheMenu()
{
    BarWindow w(321, kClassic);
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    QMenu other;
    other.addAction(QStringLiteral("Otro"));
    QMenu* offered = nullptr;
    QMenu* replacement = &other;
    // The bar shows the menu this returns instead of the panel's own. replacement is captured by
    // reference, so setting it to null later changes the answer without installing a new function.
    w.bar.setBeforePopupMenu([&](QMenu* menu) {
        offered = menu;
        return replacement;
    });
    MenuCloser closer(w, kOrganizar);
    closer.Arm();
    w.bar.Action(kOrganizar);
    QCOMPARE(offered, w.menu);
    QCOMPARE(closer.opened, 1);
    QCOMPARE(closer.menu, &other);

    replacement = nullptr;
    closer.Arm();
    w.bar.Action(kOrganizar);
    QCOMPARE(closer.opened, 1); // none shown
    // With the menu refused, the panel must not stay in the open look, since no closing menu would
    // come to reset it.
    QCOMPARE(w.bar.PopupIndex(), -1);
    QCOMPARE(w.bar.Panels(kOrganizar)->Status, 0);
    // No menu loop ran this time, so the armed shot has to be given a turn of the event loop;
    // otherwise the final check would pass without having looked.
    QTRY_COMPARE(closer.checked, 2); // the armed check ran and found nothing
    QCOMPARE(closer.opened, 1);
}

void TestVistaBar::popupEvent_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<bool>("help");
    QTest::newRow("ordinary panel: its left edge") << kSumar << false;
    QTest::newRow("help panel: its last column") << kAbout << true;
}

void TestVistaBar::popupEvent()
{
    QFETCH(int, panel);
    QFETCH(bool, help);
    BarWindow w(321, kClassic);
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    cVistaBarPanel* p = w.bar.Panels(panel);
    p->Action = kRaisePopup;
    p->PopupID = QStringLiteral("lista");
    QSignalSpy popups(&w.bar, &cVistaBar::Popup);
    QSignalSpy commands(&w.bar, &cVistaBar::Command);
    QTest::mouseClick(w.pic, Qt::LeftButton, {}, w.On(panel));
    QCOMPARE(popups.count(), 1);
    QCOMPARE(commands.count(), 0);
    const QList<QVariant> args = popups.at(0);
    // An ordinary panel reports its left edge. The help panel reports its last column, Left +
    // Width - 1 = 289 + 28 - 1 = 316, from which the owner can align to the right. Both use row
    // 28.
    const QPointF at = w.pic->mapToGlobal(QPointF(help ? p->Left + p->Width - 1 : p->Left, 28));
    QCOMPARE(args.at(0).toString(), QStringLiteral("lista"));
    // The signal gives screen pixels times 15: a global x of 200 arrives as 3000.
    QCOMPARE(args.at(1).toDouble(), at.x() * 15);
    QCOMPARE(args.at(2).toDouble(), at.y() * 15);
    QCOMPARE(args.at(3).toBool(), help);
    // Open until the owner says otherwise.
    QCOMPARE(p->DefaultStatus(), 3);
    QCOMPARE(p->Status, 3);
    QCOMPARE(LookAt(w.pic->Image(), p->Left + 4, kClassic), 3);
    // Unlike a menu, which resets the panel when it closes, this popup belongs to the owner, who
    // must set the default status back. The setter repaints at once, as the next check shows with
    // no paint in between.
    p->setDefaultStatus(0);
    QCOMPARE(LookAt(w.pic->Image(), p->Left + 4, kClassic), 0);
}

void TestVistaBar::disabledPanelsAreNeverHotPressedOrUsed()
{
    BarWindow w(321, kClassic);
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    QSignalSpy commands(&w.bar, &cVistaBar::Command);
    cVistaBarPanel* sumar = w.bar.Panels(kSumar);
    sumar->Enabled = false;
    QTest::mouseMove(w.pic, w.On(kSumar));
    QCOMPARE(sumar->Status, 0);
    QTest::mousePress(w.pic, Qt::LeftButton, {}, w.On(kSumar));
    QCOMPARE(sumar->Status, 0);
    QTest::mouseRelease(w.pic, Qt::LeftButton, {}, w.On(kSumar));
    // Calling Action directly is refused as well, so code that bypasses the mouse cannot use a
    // disabled panel either.
    w.bar.Action(kSumar);
    QCOMPARE(commands.count(), 0);
    QCOMPARE(LookAt(w.pic->Image(), sumar->Left + 4, kClassic), 0);

    // Disabled while under the pointer: it loses its hot look at once.
    cVistaBarPanel* about = w.bar.Panels(kAbout);
    QTest::mouseMove(w.pic, w.On(kAbout));
    QCOMPARE(about->Status, 1);
    about->Enabled = false;
    // Shifted by one pixel so that a fresh move reaches the bar; it is on this move that the
    // disabled panel loses its hot look.
    QTest::mouseMove(w.pic, w.On(kAbout) + QPoint(1, 0));
    QCOMPARE(about->Status, 0);
}

void TestVistaBar::doubleClickRepeatsThePress()
{
    BarWindow w(321, kClassic);
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    QSignalSpy commands(&w.bar, &cVistaBar::Command);
    QTest::mouseMove(w.pic, w.On(kSumar));
    QTest::mouseClick(w.pic, Qt::LeftButton, {}, w.On(kSumar));
    QTest::mouseDClick(w.pic, Qt::LeftButton, {}, w.On(kSumar));
    // The double click stands for a second press, which stays pending until a release comes. If it
    // were ignored, quick repeated clicks would lose half of their commands; with it, the release
    // below raises the second one.
    QCOMPARE(w.bar.PressedIndex(), kSumar);
    QCOMPARE(w.bar.Panels(kSumar)->Status, 2);
    QTest::mouseRelease(w.pic, Qt::LeftButton, {}, w.On(kSumar));
    QCOMPARE(commands.count(), 2);
}

void TestVistaBar::debugMiddleButtonShowsTheCommand_data()
{
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<bool>("shown");
    // The point (-1, -1) stands for "on the Sumar panel", whose place is known once the bar is
    // laid out. (250, 16) is the free middle, and (20, 2) is above Organizar, in the dead rows
    // before row 4.
    QTest::newRow("debug, over a panel") << true << QPoint(-1, -1) << true;
    QTest::newRow("debug, outside every panel") << true << QPoint(250, 16) << false;
    QTest::newRow("debug, in a dead zone") << true << QPoint(20, 2) << false;
    QTest::newRow("no debug") << false << QPoint(-1, -1) << false;
    QTest::newRow("no debug, outside every panel") << false << QPoint(250, 16) << false;
}

void TestVistaBar::debugMiddleButtonShowsTheCommand()
{
    QFETCH(bool, debug);
    QFETCH(QPoint, where);
    QFETCH(bool, shown);
    BarWindow w(321, kClassic);
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    w.bar.setDebugMode(debug);
    QCOMPARE(w.bar.DebugMode(), debug);
    // The owner's door shows the box; the bar hands it the text and waits.
    QStringList boxes;
    // Collects the texts instead of showing a box, which would block the test until somebody
    // closed it.
    w.bar.setMessageRunner([&](const QString& text) { boxes << text; });
    QSignalSpy commands(&w.bar, &cVistaBar::Command);
    QTest::mouseClick(w.pic, Qt::MiddleButton, {}, where.x() < 0 ? w.On(kSumar) : where);
    QCOMPARE(boxes, shown ? QStringList{QStringLiteral("Sumar")} : QStringList{});
    // The middle button shows the command's name but does not raise it, with or without debug
    // mode.
    QCOMPARE(commands.count(), 0);
}

void TestVistaBar::destroyedBarHearsNoLeave()
{
    BarWindow w(321, kClassic);
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    QTest::mouseMove(w.pic, w.On(kSumar));
    QCOMPARE(w.bar.Panels(kSumar)->Status, 1);
    // Destroy stops the bar from listening while the surface lives on. The hot status from the
    // hover is left as it is.
    w.bar.Destroy();
    LeaveCounter surface(w.pic);
    QTest::mouseMove(&w.window, QPoint(150, 150));
    QTRY_VERIFY(surface.leaves > 0); // the surface was told; the bar no longer listens
    // Checked after the surface has received its leave: a bar still listening would have put the
    // status back to 0, so the 1 shows that it did not hear it.
    QCOMPARE(w.bar.Panels(kSumar)->Status, 1);
}

QTEST_MAIN(TestVistaBar)
#include "tst_cvistabar.moc"
