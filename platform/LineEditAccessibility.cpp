// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>
#include <QPointer>
#include <QTextBoundaryFinder>

#include <vector>

namespace {

// Where each item of a kind starts in the text, the text's end last: the
// items are the spans between neighbours. A word runs to the start of the
// next one (its trailing blanks are its own, as readers expect of a word
// start); blanks before the first word are an item of their own. A line
// edit holds one line, so a line and a paragraph are the whole text.
std::vector<int> Starts(const QString& text, QAccessible::TextBoundaryType kind)
{
    const int length = int(text.size());
    std::vector<int> starts{0};
    QTextBoundaryFinder::BoundaryType finderType;
    switch (kind) {
    case QAccessible::CharBoundary:
        finderType = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        break;
    default:
        starts.push_back(length);
        return starts;
    }
    QTextBoundaryFinder finder(finderType, text);
    // The finder gives -1 past the end; the count bounds the walk whatever it does.
    for (int n = 0; n <= length; ++n) {
        const int p = int(finder.toNextBoundary());
        if (p <= starts.back() || p >= length)
            break;
        if (kind != QAccessible::WordBoundary ||
            finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
            starts.push_back(p);
    }
    starts.push_back(length);
    return starts;
}

// The item of the kind that holds offset, moved by step items (-1 the one
// before, +1 the one after). The end of the text belongs to the last item,
// except for a character: there is none there. No item: empty, both ends -1.
QString ItemNear(const QString& text, QAccessible::TextBoundaryType kind, int offset, int step,
                 int* start, int* end)
{
    *start = *end = -1;
    const int length = int(text.size());
    if (length == 0 || offset < 0 || offset > length)
        return {};
    const std::vector<int> starts = Starts(text, kind);
    const int items = int(starts.size()) - 1;
    int item = items - 1;
    for (int i = 0; i < items; ++i) {
        if (offset < starts[size_t(i) + 1]) {
            item = i;
            break;
        }
    }
    if (offset == length && kind == QAccessible::CharBoundary)
        item = items; // past the last character
    item += step;
    if (item < 0 || item >= items)
        return {};
    *start = starts[size_t(item)];
    *end = starts[size_t(item) + 1];
    return text.mid(*start, *end - *start);
}

// A line edit as Qt describes it, but for the text items, which it answers
// itself. Everything else is asked of Qt's own interface for the widget.
class LineEditAccessible final : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    LineEditAccessible(QLineEdit* edit, QAccessibleInterface* qt)
        : m_edit(edit), m_qt(qt), m_qtId(QAccessible::uniqueId(qt))
    {}
    ~LineEditAccessible() override { QAccessible::deleteAccessibleInterface(m_qtId); }

    bool isValid() const override { return m_edit && m_qt->isValid(); }
    QObject* object() const override { return m_edit; }
    QWindow* window() const override { return m_qt->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return m_qt->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return m_qt->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return m_qt->childAt(x, y); }
    QAccessibleInterface* parent() const override { return m_qt->parent(); }
    QAccessibleInterface* child(int index) const override { return m_qt->child(index); }
    int childCount() const override { return m_qt->childCount(); }
    int indexOfChild(const QAccessibleInterface* c) const override { return m_qt->indexOfChild(c); }
    QString text(QAccessible::Text t) const override { return m_qt->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { m_qt->setText(t, text); }
    QRect rect() const override { return m_qt->rect(); }
    QAccessible::Role role() const override { return m_qt->role(); }
    QAccessible::State state() const override { return m_qt->state(); }
    QColor foregroundColor() const override { return m_qt->foregroundColor(); }
    QColor backgroundColor() const override { return m_qt->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return m_qt->interface_cast(t);
    }

    // The text items, ours.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                             int* end) const override
    {
        return ItemNear(Shown(), kind, offset, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                            int* end) const override
    {
        return ItemNear(Shown(), kind, offset, +1, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* start,
                         int* end) const override
    {
        return ItemNear(Shown(), kind, offset, 0, start, end);
    }

    // The rest of the text, Qt's.
    void selection(int i, int* start, int* end) const override { Qt()->selection(i, start, end); }
    int selectionCount() const override { return Qt()->selectionCount(); }
    void addSelection(int start, int end) override { Qt()->addSelection(start, end); }
    void removeSelection(int i) override { Qt()->removeSelection(i); }
    void setSelection(int i, int start, int end) override { Qt()->setSelection(i, start, end); }
    int cursorPosition() const override { return Qt()->cursorPosition(); }
    void setCursorPosition(int position) override { Qt()->setCursorPosition(position); }
    QString text(int start, int end) const override { return Qt()->text(start, end); }
    int characterCount() const override { return Qt()->characterCount(); }
    QRect characterRect(int offset) const override { return Qt()->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return Qt()->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { Qt()->scrollToSubstring(start, end); }
    QString attributes(int offset, int* start, int* end) const override
    {
        return Qt()->attributes(offset, start, end);
    }

private:
    QAccessibleTextInterface* Qt() const { return m_qt->textInterface(); }
    // What a reader may hear of the text: nothing of a hidden one.
    QString Shown() const
    {
        if (!m_edit || m_edit->echoMode() != QLineEdit::Normal)
            return {};
        return m_edit->text();
    }

    QPointer<QLineEdit> m_edit;
    QAccessibleInterface* m_qt;
    QAccessible::Id m_qtId;
};

// Set while Qt's own interface for a line edit is being made, so that this
// factory lets Qt's answer.
const QObject* s_asking = nullptr;

QAccessibleInterface* LineEditFactory(const QString& className, QObject* object)
{
    if (className != u"QLineEdit" || object == s_asking)
        return nullptr;
    auto* edit = qobject_cast<QLineEdit*>(object);
    if (!edit)
        return nullptr;
    s_asking = object;
    QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(object);
    s_asking = nullptr;
    if (!qt || !qt->textInterface())
        return nullptr;
    // Qt's interface is kept under its own id; the widget is described by
    // ours from now on, and ours deletes it.
    return new LineEditAccessible(edit, qt);
}

} // namespace

void InstallLineEditAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(LineEditFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
