// SPDX-License-Identifier: GPL-3.0-or-later
// The command bar from the keyboard, with real drop-down menus: as along a
// menu bar, Left and Right walk the buttons, also out of an open menu.
#include "tests/widgets/commandbar/BarFixture.h"

#include <QAction>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace bartest;

namespace {

constexpr int kAbout = 0, kOrganizar = 1, kSumar = 2;

QString Name(const cVistaBarPanel* p)
{
    return !p ? QStringLiteral("none") : p->Caption.isEmpty() ? p->ToolTipText : p->Caption;
}

// Types one key each time the event loop comes round: into the open menu
// when there is one, else into the bar's surface. Before each key it notes
// where the keyboard was: "menu <active item>" or "bar <lit button>".
struct KeyScript : QObject {
    KeyScript(BarWindow& w, QList<int> keys) : w(w), keys(std::move(keys))
    {
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, this, &KeyScript::Step);
        timer.start();
    }
    // Between a menu's closing and the end of its loop the bar has not yet
    // moved on: no key is typed until it has.
    bool Settled() const
    {
        return !waiting && (QApplication::activePopupWidget() || w.bar.PopupIndex() == -1);
    }
    void Step()
    {
        if (keys.isEmpty()) {
            timer.stop();
            return;
        }
        if (!Settled())
            return;
        QWidget* target = w.pic;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            target = menu;
            log << QStringLiteral("menu ") +
                       (menu->activeAction() ? menu->activeAction()->text() : QString());
        } else {
            log << QStringLiteral("bar ") + Name(w.bar.Panels(w.bar.KeyboardIndex()));
        }
        // Posted, not sent: a key that opens a menu runs the menu's loop, in
        // which this timer does not fire again while its slot is running.
        const int key = keys.takeFirst();
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, {}));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, {}));
        // Posted events arrive in order: this one says the key has been handled.
        waiting = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        waiting = false;
        return true;
    }
    bool Done() const { return keys.isEmpty() && Settled() && !QApplication::activePopupWidget(); }

    BarWindow& w;
    QList<int> keys;
    QStringList log;
    QTimer timer;
    bool waiting = false;
};

} // namespace

class TestVistaBarKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PinLook();
        frmRes::Load();
    }
    void keys_data();
    void keys();
    void orderIsTheScreenOrder();
    void focusElsewhereEndsKeyboardUse();
};

void TestVistaBarKeyboard::keys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<bool>("active");
    const QString nuevo = QStringLiteral("menu &Nuevo lapsor");
    QTest::newRow("Right out of the open menu lights the next button, Escape leaves")
        << QList<int>{Qt::Key_Right, Qt::Key_Escape}
        << QStringList{nuevo, QStringLiteral("bar Sumar tiempo")} << QString() << QStringList()
        << false;
    QTest::newRow("Left back onto Organizar lights it; Down opens its menu")
        << QList<int>{Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Escape}
        << QStringList{nuevo, QStringLiteral("bar Sumar tiempo"), QStringLiteral("bar Organizar"),
                       nuevo}
        << QString() << QStringList() << true;
    QTest::newRow("Escape in the menu keeps the button lit; a second leaves")
        << QList<int>{Qt::Key_Escape, Qt::Key_Escape}
        << QStringList{nuevo, QStringLiteral("bar Organizar")} << QString() << QStringList()
        << false;
    QTest::newRow("Down and Enter choose an item and give the keyboard back")
        << QList<int>{Qt::Key_Down, Qt::Key_Return}
        << QStringList{nuevo, QStringLiteral("menu &Editar lapsor")}
        << QStringLiteral("&Editar lapsor") << QStringList() << false;
    QTest::newRow("Left from the first button goes round to Acerca de; Enter uses it")
        << QList<int>{Qt::Key_Left, Qt::Key_Return}
        << QStringList{nuevo, QStringLiteral("bar Acerca de")} << QString()
        << QStringList{QStringLiteral("Info")} << false;
    QTest::newRow("Space on Sumar tiempo raises its command")
        << QList<int>{Qt::Key_Right, Qt::Key_Space}
        << QStringList{nuevo, QStringLiteral("bar Sumar tiempo")} << QString()
        << QStringList{QStringLiteral("Sumar")} << false;
}

void TestVistaBarKeyboard::keys()
{
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, log);
    QFETCH(QString, chosen);
    QFETCH(QStringList, commands);
    QFETCH(bool, active);
    BarWindow w;
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QSignalSpy left(&w.bar, &cVistaBar::KeyboardLeft);
    QStringList raised;
    connect(&w.bar, &cVistaBar::Command, this, [&](const QString& c) { raised << c; });
    QString triggered;
    connect(w.menu, &QMenu::triggered, this, [&](QAction* a) { triggered = a->text(); });

    KeyScript script(w, keys);
    w.bar.KeyboardEnter(-1);
    QTRY_VERIFY(script.Done());
    QCOMPARE(script.log, log);
    QCOMPARE(triggered, chosen);
    QCOMPARE(raised, commands);
    QCOMPARE(w.bar.KeyboardActive(), active);
    QCOMPARE(left.count(), active ? 0 : 1);
    if (active) {
        // What stays lit looks hot, and only it.
        QCOMPARE(w.bar.Panels(w.bar.KeyboardIndex())->Status, 1);
        QCOMPARE(w.bar.Panels(kSumar)->Status, 0);
        w.bar.KeyboardLeave();
    }
    QCOMPARE(w.bar.Panels(kOrganizar)->Status, 0);
    QCOMPARE(w.bar.Panels(kAbout)->Status, 0);
}

// The right-hand about button comes last, though it was added first; a
// button pushed off a narrow bar is skipped.
void TestVistaBarKeyboard::orderIsTheScreenOrder()
{
    BarWindow w;
    w.AddMainPanels();
    QVERIFY(w.Exposed());
    QCOMPARE(w.bar.FirstMenuPanel(), kOrganizar);
    w.bar.Panels(kOrganizar)->Enabled = false;
    QCOMPARE(w.bar.FirstMenuPanel(), kSumar); // no menu left: the first button
    w.bar.Panels(kOrganizar)->Enabled = true;

    QSignalSpy lit(&w.bar, &cVistaBar::KeyboardFocus);
    w.bar.Panels(kOrganizar)->Action = kRaiseCommand; // a command, so entering opens nothing
    w.bar.KeyboardEnter(kOrganizar);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w.pic, Qt::Key_Right);
    QTest::keyClick(w.pic, Qt::Key_End);
    QTest::keyClick(w.pic, Qt::Key_Home);
    QList<int> order;
    for (const QList<QVariant>& args : lit)
        order << args.at(0).toInt();
    QCOMPARE(order, (QList<int>{kOrganizar, kSumar, kAbout, kOrganizar, kAbout, kOrganizar}));

    BarWindow narrow(130);
    narrow.AddMainPanels();
    QVERIFY(narrow.Exposed());
    QVERIFY(!narrow.bar.Panels(kSumar)->OnScreen);
    narrow.bar.Panels(kOrganizar)->Action = kRaiseCommand;
    narrow.bar.KeyboardEnter(kOrganizar);
    QTest::keyClick(narrow.pic, Qt::Key_Right);
    QCOMPARE(narrow.bar.KeyboardIndex(), kAbout);
}

void TestVistaBarKeyboard::focusElsewhereEndsKeyboardUse()
{
    BarWindow w;
    w.AddMainPanels();
    auto* other = new QWidget(&w.window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(0, 50, 50, 50);
    other->show();
    QVERIFY(w.Exposed());
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.bar.Panels(kOrganizar)->Action = kRaiseCommand;
    QSignalSpy left(&w.bar, &cVistaBar::KeyboardLeft);
    w.bar.KeyboardEnter(kOrganizar);
    QVERIFY(w.pic->hasFocus());
    QCOMPARE(w.bar.Panels(kOrganizar)->Status, 1);
    other->setFocus(Qt::MouseFocusReason);
    QVERIFY(!w.bar.KeyboardActive());
    QCOMPARE(w.bar.Panels(kOrganizar)->Status, 0);
    QCOMPARE(left.count(), 0); // nothing to give back: the focus went on by itself

    // Another window taking the keyboard (a finish's notice): the bar gives
    // it back, so that it comes back to the list and not to the bar.
    QWidget notice;
    notice.setGeometry(200, 200, 80, 40);
    w.bar.KeyboardEnter(kOrganizar);
    notice.show();
    notice.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&notice));
    QVERIFY(!w.bar.KeyboardActive());
    QTRY_COMPARE(left.count(), 1);
    notice.close();
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    left.clear();

    // A click on the bar while it has the keyboard: the mouse takes over.
    QSignalSpy commands(&w.bar, &cVistaBar::Command);
    w.bar.KeyboardEnter(kOrganizar);
    QTest::mouseClick(w.pic, Qt::LeftButton, {}, w.On(kSumar));
    QCOMPARE(left.count(), 1);
    QVERIFY(!w.bar.KeyboardActive());
    QCOMPARE(commands.count(), 1);
    QCOMPARE(w.bar.Panels(kOrganizar)->Status, 0);
}

QTEST_MAIN(TestVistaBarKeyboard)
#include "tst_cvistabar_keyboard.moc"
