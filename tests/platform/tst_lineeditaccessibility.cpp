// SPDX-License-Identifier: GPL-3.0-or-later
// A line edit as a screen reader asks it for characters, words, sentences,
// lines and paragraphs: every offset of every text is answered at once (Qt
// 6.4's own answer never returns for a word at the end), the items tile the
// text, and whatever else a reader asks is still Qt's answer.
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

namespace {

struct Item {
    QString text;
    int start = -1;
    int end = -1;
    bool operator==(const Item&) const = default;
};

QString Describe(const Item& i)
{
    return u"«%1» [%2, %3)"_s.arg(i.text).arg(i.start).arg(i.end);
}

// For QCOMPARE, which frees what it is given.
char* toString(const Item& i)
{
    return QTest::toString(Describe(i));
}

enum class Which { Before, At, After };

Item Ask(QAccessibleTextInterface* t, Which which, int offset, QAccessible::TextBoundaryType kind)
{
    Item i;
    switch (which) {
    case Which::Before:
        i.text = t->textBeforeOffset(offset, kind, &i.start, &i.end);
        break;
    case Which::At:
        i.text = t->textAtOffset(offset, kind, &i.start, &i.end);
        break;
    case Which::After:
        i.text = t->textAfterOffset(offset, kind, &i.start, &i.end);
        break;
    }
    return i;
}

const QList<std::pair<const char*, QAccessible::TextBoundaryType>> kKinds = {
    {"char", QAccessible::CharBoundary},           {"word", QAccessible::WordBoundary},
    {"sentence", QAccessible::SentenceBoundary},   {"line", QAccessible::LineBoundary},
    {"paragraph", QAccessible::ParagraphBoundary},
};

} // namespace

class TestLineEditAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallLineEditAccessibility(); }
    void everyOffsetIsAnsweredAndTheItemsTileTheText_data();
    void everyOffsetIsAnsweredAndTheItemsTileTheText();
    void theItemsAReaderHears_data();
    void theItemsAReaderHears();
    void aHiddenTextSaysNothing();
    void theRestIsQts();
};

void TestLineEditAccessibility::everyOffsetIsAnsweredAndTheItemsTileTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QAccessible::TextBoundaryType>("kind");
    const QList<std::pair<const char*, QString>> texts = {
        {"empty", QString()},
        {"blanks", u"   "_s},
        {"one word", u"Pasta"_s},
        {"a time", u"-0:05:00"_s},
        {"words and blanks", u"  Pasta  al dente "_s},
        {"sentences", u"Uno. Dos dos. Tres"_s},
        {"beyond the basic plane", u"a\U0001F600 b\u0301c"_s},
    };
    for (const auto& [textName, text] : texts) {
        for (const auto& [kindName, kind] : kKinds)
            QTest::addRow("%s, %s", textName, kindName) << text << kind;
    }
}

void TestLineEditAccessibility::everyOffsetIsAnsweredAndTheItemsTileTheText()
{
    QFETCH(QString, text);
    QFETCH(QAccessible::TextBoundaryType, kind);
    QLineEdit edit(text);
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(&edit)->textInterface();
    QVERIFY(t);
    const int length = int(text.size());
    const Item none;
    // Outside the text there is nothing, before, at or after.
    for (int offset : {-2, -1, length + 1, length + 5}) {
        for (Which w : {Which::Before, Which::At, Which::After})
            QCOMPARE(Ask(t, w, offset, kind), none);
    }
    QString tiled;
    int next = 0;
    for (int offset = 0; offset <= length; ++offset) {
        const Item at = Ask(t, Which::At, offset, kind);
        const Item before = Ask(t, Which::Before, offset, kind);
        const Item after = Ask(t, Which::After, offset, kind);
        for (const Item& i : {at, before, after}) {
            if (i == none)
                continue;
            QVERIFY2(i.start >= 0 && i.start < i.end && i.end <= length, qPrintable(Describe(i)));
            QCOMPARE(i.text, text.mid(i.start, i.end - i.start));
        }
        if (at == none) {
            // Only an empty text, and a character at the very end, are none.
            QVERIFY(length == 0 || (kind == QAccessible::CharBoundary && offset == length));
            QCOMPARE(after, none);
        } else {
            QVERIFY2(at.start <= offset && (offset < at.end || offset == length),
                     qPrintable(Describe(at)));
            // Neighbours meet: the item before ends where this one starts.
            QCOMPARE(before == none ? 0 : before.end, at.start);
            QCOMPARE(after == none ? length : after.start, at.end);
            if (at.start == next) {
                tiled += at.text;
                next = at.end;
            }
        }
        // At the end of the text the last item is there to hear: Ctrl+Right
        // leaves the caret there.
        if (offset == length && length > 0)
            QVERIFY(kind == QAccessible::CharBoundary ? before != none : at != none);
    }
    QCOMPARE(tiled, text);
}

void TestLineEditAccessibility::theItemsAReaderHears_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QAccessible::TextBoundaryType>("kind");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("after");
    const auto W = QAccessible::WordBoundary;
    const auto C = QAccessible::CharBoundary;
    // Orca's Ctrl+Right at the end of «Tiempo» asks for the word there.
    QTest::newRow("word at the end")
        << u"Pasta al dente"_s << W << 14 << u"al "_s << u"dente"_s << QString();
    QTest::newRow("word in a word")
        << u"Pasta al dente"_s << W << 2 << QString() << u"Pasta "_s << u"al "_s;
    QTest::newRow("word on a blank")
        << u"Pasta al dente"_s << W << 5 << QString() << u"Pasta "_s << u"al "_s;
    QTest::newRow("word at a word's start")
        << u"Pasta al dente"_s << W << 6 << u"Pasta "_s << u"al "_s << u"dente"_s;
    QTest::newRow("word, leading blanks") << u"  al"_s << W << 1 << QString() << u"  "_s << u"al"_s;
    QTest::newRow("word of blanks") << u"   "_s << W << 3 << QString() << u"   "_s << QString();
    QTest::newRow("word of a time") << u"0:05:00"_s << W << 7 << u"05:"_s << u"00"_s << QString();
    QTest::newRow("char at the end") << u"abc"_s << C << 3 << u"c"_s << QString() << QString();
    QTest::newRow("char, a pair") << u"a\U0001F600b"_s << C << 1 << u"a"_s << u"\U0001F600"_s
                                  << u"b"_s;
    QTest::newRow("sentence") << u"Uno. Dos dos. Tres"_s << QAccessible::SentenceBoundary << 7
                              << u"Uno. "_s << u"Dos dos. "_s << u"Tres"_s;
    QTest::newRow("line at the end")
        << u"ab c"_s << QAccessible::LineBoundary << 4 << QString() << u"ab c"_s << QString();
    QTest::newRow("paragraph") << u"ab c"_s << QAccessible::ParagraphBoundary << 0 << QString()
                               << u"ab c"_s << QString();
}

void TestLineEditAccessibility::theItemsAReaderHears()
{
    QFETCH(QString, text);
    QFETCH(QAccessible::TextBoundaryType, kind);
    QFETCH(int, offset);
    QLineEdit edit(text);
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(&edit)->textInterface();
    QFETCH(QString, before);
    QFETCH(QString, at);
    QFETCH(QString, after);
    QCOMPARE(Ask(t, Which::Before, offset, kind).text, before);
    QCOMPARE(Ask(t, Which::At, offset, kind).text, at);
    QCOMPARE(Ask(t, Which::After, offset, kind).text, after);
}

void TestLineEditAccessibility::aHiddenTextSaysNothing()
{
    QLineEdit edit(u"secreto clave"_s);
    edit.setEchoMode(QLineEdit::Password);
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(&edit)->textInterface();
    for (const auto& [name, kind] : kKinds) {
        for (int offset = 0; offset <= 13; ++offset)
            QCOMPARE(Ask(t, Which::At, offset, kind), Item());
    }
}

// Only the items are ours: the field's name (from its label), role, state,
// value, selection and editing are what Qt says of a line edit, and a field
// of a derived class is answered the same way. The widget going away takes
// both interfaces with it.
void TestLineEditAccessibility::theRestIsQts()
{
    QWidget form;
    auto* label = new QLabel(u"&Tiempo:"_s, &form);
    struct Derived : QLineEdit {
        using QLineEdit::QLineEdit;
    };
    QLineEdit* edit = new Derived(u"0:05:00"_s, &form);
    label->setBuddy(edit);
    edit->setSelection(2, 2);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit);
    QCOMPARE(QAccessible::queryAccessibleInterface(edit), a);
    QCOMPARE(a->object(), edit);
    QCOMPARE(a->role(), QAccessible::EditableText);
    QCOMPARE(a->text(QAccessible::Name), u"Tiempo:"_s);
    QCOMPARE(a->text(QAccessible::Value), u"0:05:00"_s);
    QVERIFY(a->state().editable);
    QCOMPARE(a->parent(), QAccessible::queryAccessibleInterface(&form));
    QAccessibleTextInterface* t = a->textInterface();
    QCOMPARE(t->characterCount(), 7);
    QCOMPARE(t->text(2, 4), u"05"_s);
    int start = -1, end = -1;
    t->selection(0, &start, &end);
    QCOMPARE((std::pair{start, end}), (std::pair{2, 4}));
    QVERIFY(a->editableTextInterface());
    a->editableTextInterface()->replaceText(0, 1, u"1"_s);
    QCOMPARE(edit->text(), u"1:05:00"_s);
    QCOMPARE(t->textAtOffset(7, QAccessible::WordBoundary, &start, &end), u"00"_s);

    const QAccessible::Id id = QAccessible::uniqueId(a);
    delete edit;
    QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
}

QTEST_MAIN(TestLineEditAccessibility)
#include "tst_lineeditaccessibility.moc"
