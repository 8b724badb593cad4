// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Subclass.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// Records what reaches it; may detach itself on its first delivery.
class Recorder : public ISubclass {
public:
    // The record is made before the detach, so a target that leaves during its own delivery still
    // counts that delivery. The detach runs while the event is being handed out, which is the case
    // targetMayDetachItselfWhileHandling needs.
    void WindowProc(QWidget* window, QEvent* event) override
    {
        seen.push_back({window, event->type()});
        if (detachOnFirst) {
            DetachMessage(this, window, event->type());
            detachOnFirst = false;
        }
    }
    // The window is kept as a plain address to compare with. It is not owned, and the widget may
    // be gone by the time the record is read.
    struct Seen {
        QWidget* window;
        QEvent::Type type;
    };
    std::vector<Seen> seen;
    bool detachOnFirst = false;
};

// Counts the events the widget itself handles.
class CountingWidget : public QWidget {
public:
    int handled = 0;
    bool handledBeforeDelivery = false;
    // Not owned. While it is null, handledBeforeDelivery stays false whatever the order of events.
    Recorder* watch = nullptr;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            ++handled;
            // Written afresh for each User event, so it tells of the last one. Since the
            // recorder's list is not emptied between sends, only the first event can show the
            // widget running ahead of the target.
            handledBeforeDelivery = watch && watch->seen.empty();
        }
        return QWidget::event(e);
    }
};

// sendEvent() runs the handlers before it returns, so the tests can check their counts on the next
// line without an event loop. The event lives on this stack frame, so a target may not keep its
// address.
void Send(QWidget* w, QEvent::Type type)
{
    QEvent e(type);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

class TestSubclass : public QObject {
    Q_OBJECT
private slots:
    void deliversBeforeTheWidgetAndTheWidgetStillHandles();
    void deliversOnlyTheAttachedTypeOfTheAttachedWidget();
    void attachingTwiceDeliversOnce();
    void everyAttachedTargetIsReached();
    void detachStopsDelivery();
    void targetMayDetachItselfWhileHandling();
    void nullArgumentsAreRefused();
    void widgetWithOtherChildObjects();
    void widgetDestroyedWhileAttached();
};

void TestSubclass::deliversBeforeTheWidgetAndTheWidgetStillHandles()
{
    CountingWidget w;
    Recorder r;
    w.watch = &r;
    QVERIFY(AttachMessage(&r, &w, QEvent::User));
    // One event serves both checks: the recorder must have it, and the widget's count must still
    // reach 1, so delivery to a target does not use the event up.
    Send(&w, QEvent::User);
    QCOMPARE(r.seen.size(), size_t(1));
    QCOMPARE(r.seen[0].window, &w);
    QCOMPARE(r.seen[0].type, QEvent::User);
    QCOMPARE(w.handled, 1);
    QVERIFY(!w.handledBeforeDelivery);
    DetachMessage(&r, &w, QEvent::User);
}

void TestSubclass::deliversOnlyTheAttachedTypeOfTheAttachedWidget()
{
    QWidget a, b;
    Recorder r;
    AttachMessage(&r, &a, QEvent::User);
    // Each of the two misses differs from the attachment in one thing only: first the type, on the
    // right widget, then the widget, with the right type.
    Send(&a, QEvent::Type(QEvent::User + 1));
    Send(&b, QEvent::User);
    QVERIFY(r.seen.empty());
    // Shows that the attachment was working all along, so the silence above was not just a failed
    // attach.
    Send(&a, QEvent::User);
    QCOMPARE(r.seen.size(), size_t(1));
    DetachMessage(&r, &a, QEvent::User);
}

void TestSubclass::attachingTwiceDeliversOnce()
{
    QWidget w;
    Recorder r;
    AttachMessage(&r, &w, QEvent::User);
    AttachMessage(&r, &w, QEvent::User);
    Send(&w, QEvent::User);
    QCOMPARE(r.seen.size(), size_t(1));
    // One detach undoes both attaches.
    DetachMessage(&r, &w, QEvent::User);
    // Were attachments counted, one would be left after a single detach and this send would bring
    // the size to 2.
    Send(&w, QEvent::User);
    QCOMPARE(r.seen.size(), size_t(1));
}

void TestSubclass::everyAttachedTargetIsReached()
{
    QWidget w;
    Recorder first, second;
    AttachMessage(&first, &w, QEvent::User);
    AttachMessage(&second, &w, QEvent::User);
    Send(&w, QEvent::User);
    QCOMPARE(first.seen.size(), size_t(1));
    QCOMPARE(second.seen.size(), size_t(1));
    // Only the first target goes. The next send leaves it at 1 and takes the second to 2.
    DetachMessage(&first, &w, QEvent::User);
    Send(&w, QEvent::User);
    QCOMPARE(first.seen.size(), size_t(1));
    QCOMPARE(second.seen.size(), size_t(2));
    DetachMessage(&second, &w, QEvent::User);
}

void TestSubclass::detachStopsDelivery()
{
    QWidget w;
    Recorder r;
    DetachMessage(&r, &w, QEvent::User); // never attached: ignored
    AttachMessage(&r, &w, QEvent::User);
    // The same target and widget now have two attachments that differ in type. Detaching the first
    // type must leave the other, which the last send checks.
    AttachMessage(&r, &w, QEvent::Type(QEvent::User + 1));
    DetachMessage(&r, &w, QEvent::User);
    Send(&w, QEvent::User);
    QVERIFY(r.seen.empty());
    Send(&w, QEvent::Type(QEvent::User + 1));
    QCOMPARE(r.seen.size(), size_t(1));
    DetachMessage(&r, &w, QEvent::Type(QEvent::User + 1));
}

void TestSubclass::targetMayDetachItselfWhileHandling()
{
    QWidget w;
    Recorder quitter, stayer;
    quitter.detachOnFirst = true;
    // The quitter is attached ahead of the stayer on purpose: its removal in the middle of a
    // delivery must not make the stayer miss that same event. After two sends the quitter has 1
    // and the stayer 2.
    AttachMessage(&quitter, &w, QEvent::User);
    AttachMessage(&stayer, &w, QEvent::User);
    Send(&w, QEvent::User);
    Send(&w, QEvent::User);
    QCOMPARE(quitter.seen.size(), size_t(1));
    QCOMPARE(stayer.seen.size(), size_t(2));
    DetachMessage(&stayer, &w, QEvent::User);
}

void TestSubclass::nullArgumentsAreRefused()
{
    QWidget w;
    Recorder r;
    QVERIFY(!AttachMessage(nullptr, &w, QEvent::User));
    QVERIFY(!AttachMessage(&r, nullptr, QEvent::User));
    // There is no result to check here; the call only has to return without harm.
    DetachMessage(&r, nullptr, QEvent::User);
    Send(&w, QEvent::User);
    QVERIFY(r.seen.empty());
}

void TestSubclass::widgetWithOtherChildObjects()
{
    // The widget's own children (a timer, a child widget) must not be taken
    // for the object that delivers its events.
    QWidget w;
    // Both children exist before the attach, so they are already among the widget's children when
    // the delivery is set up.
    auto* timer = new QTimer(&w);
    auto* child = new QWidget(&w);
    Q_UNUSED(timer);
    Recorder r;
    AttachMessage(&r, &w, QEvent::User);
    Send(&w, QEvent::User);
    // An event sent to the child is not the parent's: the count must stay at 1, from the send to
    // the widget itself.
    Send(child, QEvent::User);
    QCOMPARE(r.seen.size(), size_t(1));
    QCOMPARE(r.seen[0].window, &w);
    DetachMessage(&r, &w, QEvent::User);
}

void TestSubclass::widgetDestroyedWhileAttached()
{
    // Declared before the widgets so that it outlives them both.
    Recorder r;
    auto w = std::make_unique<QWidget>();
    AttachMessage(&r, w.get(), QEvent::User);
    w.reset();
    // The new widget may be given the address just freed. An attachment remembered by address
    // alone and left behind would then deliver to the recorder.
    auto fresh = std::make_unique<QWidget>();
    Send(fresh.get(), QEvent::User);
    QVERIFY(r.seen.empty());
}

// Widgets need a QApplication, which this main creates; the guiless one makes only a
// QCoreApplication.
QTEST_MAIN(TestSubclass)
#include "tst_subclass.moc"
