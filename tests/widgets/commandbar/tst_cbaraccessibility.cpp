// SPDX-License-Identifier: GPL-3.0-or-later
// The command bar as screen readers see it, through Qt's accessibility
// interfaces of the real bar surface.
#include "tests/support/AccessibleEvents.h"
#include "tests/widgets/commandbar/BarFixture.h"
#include "widgets/commandbar/cBarAccessibility.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace bartest;
using namespace Qt::StringLiterals;

namespace {

// Checks what the bar tells assistive software, by walking the QAccessible tree of the real
// surface. Each test shows a BarWindow with the three main panels, binds a cBarAccessibility to it
// and compares roles, names, states, actions and focus events with the bar's own panels. These
// constants are panel positions in the order of adding, while accessible children come in screen
// order, so Organizar is panel 1 but child 0, and the about button is panel 0 but child 2.
constexpr int kAbout = 0, kOrganizar = 1, kSumar = 2;

// Folds name, role and popup state into one string, so that a single list comparison covers them
// all and a failure prints them together. A role other than the two button kinds becomes "other"
// and fails the comparison by name.
QString Describe(QAccessibleInterface* b)
{
    QString role = b->role() == QAccessible::ButtonMenu   ? u"menu button"_s
                   : b->role() == QAccessible::PushButton ? u"button"_s
                                                          : u"other"_s;
    return b->text(QAccessible::Name) + u" (" + role + (b->state().hasPopup ? u", popup" : u"") +
           u")";
}

} // namespace

class TestBarAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PinLook();
        frmRes::Load();
    }
    void toolBarOfButtons();
    void pressDoesWhatAClickDoes();
    void keyboardFocusIsTold();
};

void TestBarAccessibility::toolBarOfButtons()
{
    BarWindow w;
    w.AddMainPanels();
    cBarAccessibility binding(w.bar, u"Barra de órdenes"_s);
    QVERIFY(w.Exposed());
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.pic);
    QVERIFY(bar && bar->isValid());
    QCOMPARE(bar->role(), QAccessible::ToolBar);
    QCOMPARE(bar->text(QAccessible::Name), u"Barra de órdenes"_s);
    QStringList buttons;
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface* b = bar->child(i);
        QCOMPARE(b->parent(), bar);
        QCOMPARE(bar->indexOfChild(b), i);
        buttons << Describe(b);
    }
    // In screen order: the about button, added first, stands at the right end.
    QCOMPARE(buttons, (QStringList{u"Organizar (menu button, popup)"_s, u"Sumar tiempo (button)"_s,
                                   u"Acerca de (button)"_s}));
    // Each where it is drawn.
    const cVistaBarPanel* sumar = w.bar.Panels(kSumar);
    // Child 1 is panel 2 here, because the about button stands last on the screen. Accessible
    // rectangles are in global coordinates, hence the mapping of the panel's Left through the
    // surface.
    QCOMPARE(bar->child(1)->rect().left(), w.pic->mapToGlobal(QPoint(int(sumar->Left), 0)).x());
    QCOMPARE(bar->child(1)->rect().width(), int(sumar->Width));
    QCOMPARE(
        bar->childAt(w.pic->mapToGlobal(w.On(kAbout)).x(), w.pic->mapToGlobal(w.On(kAbout)).y()),
        bar->child(2));

    // A button taken off the bar is gone from the tool bar; a disabled one says so.
    w.bar.Panels(kSumar)->Visible = false;
    // The count follows Visible at once, with no repaint in between. Once Sumar is visible again
    // the about button is back at child 2, which the checks below rely on.
    QCOMPARE(bar->childCount(), 2);
    w.bar.Panels(kSumar)->Visible = true;
    w.bar.Panels(kAbout)->Enabled = false;
    QVERIFY(bar->child(2)->state().disabled);
    QCOMPARE(bar->child(2)->actionInterface()->actionNames(), QStringList());
}

void TestBarAccessibility::pressDoesWhatAClickDoes()
{
    BarWindow w;
    w.AddMainPanels();
    cBarAccessibility binding(w.bar, u"Barra"_s);
    QVERIFY(w.Exposed());
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.pic);
    QSignalSpy commands(&w.bar, &cVistaBar::Command);

    QAccessibleActionInterface* sumar = bar->child(1)->actionInterface();
    QCOMPARE(sumar->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // The press is queued rather than run inside the call: the count is still 0 right after it,
    // and QTRY_COMPARE has to run the event loop before the command arrives.
    sumar->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(commands.count(), 0); // after the reader's call has returned
    QTRY_COMPARE(commands.count(), 1);
    QCOMPARE(commands.at(0).at(0).toString(), u"Sumar"_s);

    // Organizar opens its menu, and says so while it is open.
    QAccessibleInterface* organizar = bar->child(0);
    QCOMPARE(organizar->actionInterface()->actionNames(),
             (QStringList{QAccessibleActionInterface::showMenuAction(),
                          QAccessibleActionInterface::pressAction()}));
    bool expanded = false;
    QMenu* shown = nullptr;
    // A repeating timer, because the menu opens some time after doAction and its own event loop
    // then runs until something closes it. Ticks before that find no popup and do nothing; the
    // first one that finds it records the expanded state while the menu is still open, then closes
    // it.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = menu;
            expanded = organizar->state().expanded;
            menu->close();
        }
    });
    closer.start(5);
    organizar->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(shown);
    QCOMPARE(shown, w.menu);
    QVERIFY(expanded);
    QTRY_VERIFY(!organizar->state().expanded);
    // Still the one command from Sumar: opening a menu raises none.
    QCOMPARE(commands.count(), 1);
}

void TestBarAccessibility::keyboardFocusIsTold()
{
    BarWindow w;
    w.AddMainPanels();
    cBarAccessibility binding(w.bar, u"Barra"_s);
    QVERIFY(w.Exposed());
    AccessibleEvents events;
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.pic);
    w.bar.Panels(kOrganizar)->Action = kRaiseCommand; // entering opens no menu
    w.bar.KeyboardEnter(kOrganizar);
    // The arrow key goes to the surface itself and moves the focus from Organizar to its
    // right-hand neighbour, so two focus events are expected in that order.
    QTest::keyClick(w.pic, Qt::Key_Right);
    QCOMPARE(events.Take({QAccessible::Focus}),
             (QStringList{u"focus Organizar"_s, u"focus Sumar tiempo"_s}));
    QVERIFY(bar->child(1)->state().focused);
    QCOMPARE(bar->focusChild(), bar->child(1));
    w.bar.KeyboardLeave();
    QVERIFY(!bar->child(1)->state().focused);
    // The earlier Take emptied the list, so an empty result here means that leaving the bar
    // announces no new focus.
    QCOMPARE(events.Take({QAccessible::Focus}), QStringList());
}

QTEST_MAIN(TestBarAccessibility)
#include "tst_cbaraccessibility.moc"
