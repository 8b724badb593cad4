// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/list/cLista.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The list as "text=data" items, so one comparison checks order and pairing.
QStringList Items(const cLista& l)
{
    QStringList out;
    // The loop ends at ListCount, not Capacity, so slots that are allocated but unused never
    // appear in the result.
    for (int32_t i = 0; i < l.ListCount(); ++i)
        out << l.List(i) + u'=' + QString::number(l.ItemData(i));
    return out;
}

// Each text gets the next number as its data, so with the default start the data records the
// one-based position at which an item was added. Tests that reorder or remove items read it to see
// which item went where: the third text added shows as "=3" wherever it ends up. The count
// restarts at firstData on each call.
void Fill(cLista& l, const QStringList& texts, int32_t firstData = 1)
{
    for (const QString& t : texts)
        l.AddItem(t, firstData++);
}

// Text and data both derive from the index, item 3 being "item 3" with 21, so a lost, shifted or
// mispaired entry can be detected without keeping a copy of the expected list.
void FillNumbered(cLista& l, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        l.AddItem(u"item %1"_s.arg(i), i * 7);
}

// Counterpart of FillNumbered: it recomputes each text and data value from the index. It returns a
// bool instead of using QCOMPARE inside, because a failed QCOMPARE leaves only the function it
// stands in and the calling test would run on.
bool NumberedIntact(const cLista& l, int32_t count)
{
    // Checked first, so that the loop below asks only for indexes the list has and extra items at
    // the end also count as a failure.
    if (l.ListCount() != count)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (l.List(i) != u"item %1"_s.arg(i) || l.ItemData(i) != i * 7)
            return false;
    }
    return true;
}

// Sets the program's locale for one test and puts the previous one back.
class LocaleScope {
public:
    // Members are constructed before this body runs, so m_previous has already captured the old
    // default when the new one is set.
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }

private:
    // A default-constructed QLocale takes the current default locale, which is why no initializer
    // is needed. Assigning it after setDefault would save the new locale instead of the old one.
    QLocale m_previous;
};

} // namespace

// Qt Test runs each private slot as a test, and runs a slot with the suffix _data beforehand to
// supply the rows for the test of the same name. The names must therefore stay paired, and each
// QFETCH must match an addColumn in name and type. Every test builds its own lists, so none
// depends on another having run.
class TestCLista : public QObject {
    Q_OBJECT
private slots:
    void newListIsEmpty();
    void addItemAppendsAndNamesTheNewIndex();
    void capacityGrowsInStepsOf100_data();
    void capacityGrowsInStepsOf100();
    void clearBringsCapacityBackTo100();
    void propertiesReadAndWrite();
    void findIgnoresCase_data();
    void findIgnoresCase();
    void findItemDataGivesTheFirstMatch();
    void removeItem_data();
    void removeItem();
    void newIndexFollowsTheCount();
    void sort_data();
    void sort();
    void sortIsSpanishInAnyLocale_data();
    void sortIsSpanishInAnyLocale();
    void sortComparesEveryPair();
    void addFrom();
    void addFromItselfDoublesOnce();
    void copyFromCapacity_data();
    void copyFromCapacity();
    void copyFromReplacesTheContent();
    void copyFromItselfChangesNothing();
    void listsAreIndependentAfterCopying();
};

void TestCLista::newListIsEmpty()
{
    const cLista l;
    QCOMPARE(l.ListCount(), 0);
    QCOMPARE(l.NewIndex(), -1);
    QCOMPARE(l.Capacity(), 100);
    QCOMPARE(l.Find(u"x"_s), -1);
    QCOMPARE(l.Find(QString()), -1);
    // Zero is a likely content for a slot never filled, so a search running over the 100 slots of
    // capacity rather than the count of zero could give a false match here.
    QCOMPARE(l.FindItemData(0), -1);
}

// Equal texts are kept as separate items, each with its own data, and negative data is accepted.
void TestCLista::addItemAppendsAndNamesTheNewIndex()
{
    cLista l;
    l.AddItem(u"nuevo"_s, 5);
    QCOMPARE(l.NewIndex(), 0);
    l.AddItem(u"nuevo"_s, 6);
    QCOMPARE(l.NewIndex(), 1);
    l.AddItem(u"a"_s, -7);
    QCOMPARE(l.NewIndex(), 2);
    QCOMPARE(Items(l), (QStringList{u"nuevo=5"_s, u"nuevo=6"_s, u"a=-7"_s}));
}

// The expected capacity is the count rounded up to a multiple of 100: 250 items need 300. The rows
// for 100 and 101 stand on either side of the boundary, where growing one item too early or too
// late would show.
void TestCLista::capacityGrowsInStepsOf100_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("capacity");
    QTest::newRow("one item") << 1 << 100;
    QTest::newRow("100 items fit the first step") << 100 << 100;
    QTest::newRow("the 101st grows it to 200") << 101 << 200;
    QTest::newRow("200 items") << 200 << 200;
    QTest::newRow("250 items") << 250 << 300;
}

void TestCLista::capacityGrowsInStepsOf100()
{
    QFETCH(int, count);
    QFETCH(int, capacity);
    cLista l;
    FillNumbered(l, count);
    QCOMPARE(l.Capacity(), capacity);
    // Growth must also carry the existing items over, so the contents are checked along with the
    // capacity.
    QVERIFY(NumberedIntact(l, count));
}

void TestCLista::clearBringsCapacityBackTo100()
{
    cLista l;
    FillNumbered(l, 250);
    l.Clear();
    QCOMPARE(l.ListCount(), 0);
    QCOMPARE(l.NewIndex(), -1);
    QCOMPARE(l.Capacity(), 100);
    // "item 0" and data 7, which belonged to item 1, were both in the list before Clear, so
    // finding either would mean the search still reaches old entries.
    QCOMPARE(l.Find(u"item 0"_s), -1);
    QCOMPARE(l.FindItemData(7), -1);
    // The list must be usable again after Clear, with new items starting at index 0.
    FillNumbered(l, 3);
    QVERIFY(NumberedIntact(l, 3));
}

void TestCLista::propertiesReadAndWrite()
{
    cLista l;
    Fill(l, {u"a"_s, u"b"_s, u"c"_s});
    l.setList(1, u"B"_s);
    l.setItemData(2, 99);
    QCOMPARE(Items(l), (QStringList{u"a=1"_s, u"B=2"_s, u"c=99"_s}));
}

void TestCLista::findIgnoresCase_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<int>("index");
    QTest::newRow("other case") << QStringList{u"x"_s, u"ABC"_s} << u"abc"_s << 1;
    QTest::newRow("two matches give the lower index")
        << QStringList{u"x"_s, u"Abc"_s, u"aBC"_s} << u"ABC"_s << 1;
    QTest::newRow("accented capital") << QStringList{u"árbol"_s} << u"ÁRBOL"_s << 0;
    QTest::newRow("no match") << QStringList{u"abc"_s} << u"abd"_s << -1;
    QTest::newRow("a prefix does not match") << QStringList{u"abc"_s} << u"ab"_s << -1;
    // An empty text is an ordinary value to search for: it matches the empty item at index 1, not
    // the "a" before it, and does not mean "not found".
    QTest::newRow("empty text") << QStringList{u"a"_s, QString()} << QString() << 1;
}

void TestCLista::findIgnoresCase()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, wanted);
    QFETCH(int, index);
    cLista l;
    Fill(l, texts);
    QCOMPARE(l.Find(wanted), index);
}

void TestCLista::findItemDataGivesTheFirstMatch()
{
    cLista l;
    Fill(l, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s});
    l.setItemData(2, 42);
    l.setItemData(5, 42);
    QCOMPARE(l.FindItemData(42), 2);
    QCOMPARE(l.FindItemData(1), 0);
    // No item holds -1 here, so the result is the not-found value and not an index.
    QCOMPARE(l.FindItemData(-1), -1);
    // A removed item's data is not found, although its slot still holds it.
    l.RemoveItem(5);
    QCOMPARE(l.FindItemData(6), -1);
}

void TestCLista::removeItem_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("the only item") << QStringList{u"a"_s} << 0 << QStringList();
    QTest::newRow("first of three")
        << QStringList{u"a"_s, u"b"_s, u"c"_s} << 0 << QStringList{u"b=2"_s, u"c=3"_s};
    QTest::newRow("middle") << QStringList{u"a"_s, u"b"_s, u"c"_s} << 1
                            << QStringList{u"a=1"_s, u"c=3"_s};
    QTest::newRow("last") << QStringList{u"a"_s, u"b"_s, u"c"_s} << 2
                          << QStringList{u"a=1"_s, u"b=2"_s};
}

void TestCLista::removeItem()
{
    QFETCH(QStringList, texts);
    QFETCH(int, index);
    QFETCH(QStringList, left);
    cLista l;
    Fill(l, texts);
    l.RemoveItem(index);
    QCOMPARE(Items(l), left);
}

// NewIndex names the last item, not the one appended last.
void TestCLista::newIndexFollowsTheCount()
{
    cLista l;
    Fill(l, {u"a"_s, u"b"_s, u"c"_s});
    l.RemoveItem(0);
    QCOMPARE(l.NewIndex(), 1);
    QCOMPARE(l.List(l.NewIndex()), u"c"_s);
    // Used as the command queue: take from the front until empty.
    QStringList taken;
    // Each removal moves the remaining items down by one, so index 0 is the next item in order
    // until the count reaches zero.
    while (l.ListCount() >= 1) {
        taken << l.List(0);
        l.RemoveItem(0);
    }
    QCOMPARE(taken, (QStringList{u"b"_s, u"c"_s}));
    QCOMPARE(l.NewIndex(), -1);
}

void TestCLista::sort_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("empty") << QStringList() << QStringList();
    QTest::newRow("one item") << QStringList{u"z"_s} << QStringList{u"z=1"_s};
    // The data shows the order among equals: "A" was added second and "a" third, so "A=2" must
    // come before "a=3" although the two compare equal.
    QTest::newRow("equal in any case keep their order")
        << QStringList{u"b"_s, u"A"_s, u"a"_s, u"C"_s}
        << QStringList{u"A=2"_s, u"a=3"_s, u"b=1"_s, u"C=4"_s};
    QTest::newRow("reversed") << QStringList{u"d"_s, u"c"_s, u"b"_s, u"a"_s}
                              << QStringList{u"a=4"_s, u"b=3"_s, u"c=2"_s, u"d=1"_s};
    QTest::newRow("already sorted")
        << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"a=1"_s, u"b=2"_s, u"c=3"_s};
    QTest::newRow("stable among many equals")
        << QStringList{u"x"_s, u"X"_s, u"a"_s, u"x"_s, u"X"_s}
        << QStringList{u"a=3"_s, u"x=1"_s, u"X=2"_s, u"x=4"_s, u"X=5"_s};
    QTest::newRow("prefix sorts first")
        << QStringList{u"abc"_s, u"ab"_s, QString()} << QStringList{u"=3"_s, u"ab=2"_s, u"abc=1"_s};
}

void TestCLista::sort()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, sorted);
    cLista l;
    Fill(l, texts);
    l.Sort();
    QCOMPARE(Items(l), sorted);
}

// Accented letters sort beside their base letter, and "ñ" after "n", as a
// Spanish reader expects; code-point order would put them after "z". The
// program's texts are Spanish, so the locale it starts in changes nothing.
void TestCLista::sortIsSpanishInAnyLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("Swedish (å, ä, ö after z)") << QLocale(QLocale::Swedish, QLocale::Sweden);
    QTest::newRow("Spanish") << QLocale(QLocale::Spanish, QLocale::Spain);
}

void TestCLista::sortIsSpanishInAnyLocale()
{
    QFETCH(QLocale, locale);
    // Declared before the list, so the row's locale is in force while the list is created, filled
    // and sorted, and is put back only after the list is gone, even when a QCOMPARE returns early.
    const LocaleScope scope(locale);
    cLista l;
    Fill(l,
         {u"zorro"_s, u"oso"_s, u"Ñandú"_s, u"nube"_s, u"Élan"_s, u"faro"_s, u"eco"_s, u"ábaco"_s});
    l.Sort();
    QCOMPARE(Items(l), (QStringList{u"ábaco=8"_s, u"eco=7"_s, u"Élan=5"_s, u"faro=6"_s, u"nube=4"_s,
                                    u"Ñandú=3"_s, u"oso=2"_s, u"zorro=1"_s}));
    // Case is ignored, an accent is not.
    QCOMPARE(l.Find(u"ÉLAN"_s), 2);
    QCOMPARE(l.Find(u"elan"_s), -1);
}

// A comparison that lied about texts equal but for case would show here as a
// broken order of equals, so check a larger mixed list.
void TestCLista::sortComparesEveryPair()
{
    cLista l;
    const QStringList texts = {u"b"_s, u"B"_s, u"a"_s, u"c"_s, u"A"_s, u"b"_s, u"C"_s, u"a"_s};
    Fill(l, texts);
    l.Sort();
    // Within each letter the data must rise: the a's were added third, fifth and eighth, the b's
    // first, second and sixth, the c's fourth and seventh.
    QCOMPARE(Items(l), (QStringList{u"a=3"_s, u"A=5"_s, u"a=8"_s, u"b=1"_s, u"B=2"_s, u"b=6"_s,
                                    u"c=4"_s, u"C=7"_s}));
}

void TestCLista::addFrom()
{
    cLista a, b;
    Fill(a, {u"x"_s});
    FillNumbered(b, 150);
    a.AddFrom(b);
    // One item plus 150 makes 151, which takes the capacity to 200. The source's item 149 lands at
    // index 150, behind "x", with its data 1043 unchanged.
    QCOMPARE(a.ListCount(), 151);
    QCOMPARE(a.Capacity(), 200);
    QCOMPARE(a.List(0), u"x"_s);
    QCOMPARE(a.List(150), u"item 149"_s);
    QCOMPARE(a.ItemData(150), 149 * 7);
    QVERIFY(NumberedIntact(b, 150));
}

void TestCLista::addFromItselfDoublesOnce()
{
    cLista l;
    // Exactly 100 items fill the first step, so the list has to grow while it is its own source. A
    // loop that reread the growing count as its limit would never end.
    FillNumbered(l, 100);
    l.AddFrom(l);
    QCOMPARE(l.ListCount(), 200);
    QCOMPARE(l.Capacity(), 200);
    for (int32_t i = 0; i < 100; ++i) {
        QCOMPARE(l.List(i + 100), l.List(i));
        QCOMPARE(l.ItemData(i + 100), l.ItemData(i));
    }
}

void TestCLista::copyFromCapacity_data()
{
    QTest::addColumn<int>("targetItems");
    QTest::addColumn<int>("sourceItems");
    QTest::addColumn<int>("capacity");
    QTest::newRow("150 items into capacity 100") << 0 << 150 << 200;
    QTest::newRow("100 items fit capacity 100") << 5 << 100 << 100;
    // Copying grows the target when needed but does not shrink it: 350 old items had taken it to
    // 400, and it stays there even for an empty source.
    QTest::newRow("empty source keeps a large capacity") << 350 << 0 << 400;
    QTest::newRow("small source keeps a large capacity") << 350 << 3 << 400;
}

void TestCLista::copyFromCapacity()
{
    QFETCH(int, targetItems);
    QFETCH(int, sourceItems);
    QFETCH(int, capacity);
    cLista target, source;
    // The old items differ from the numbered ones in text and data, so any that survived the copy
    // would fail NumberedIntact.
    Fill(target, QStringList(targetItems, u"viejo"_s), 1000);
    FillNumbered(source, sourceItems);
    target.CopyFrom(source);
    QCOMPARE(target.Capacity(), capacity);
    QVERIFY(NumberedIntact(target, sourceItems));
}

void TestCLista::copyFromReplacesTheContent()
{
    cLista target, source;
    Fill(target, {u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    Fill(source, {u"x"_s, u"y"_s}, 50);
    target.CopyFrom(source);
    QCOMPARE(Items(target), (QStringList{u"x=50"_s, u"y=51"_s}));
    QCOMPARE(target.Find(u"c"_s), -1);
    // Appending after a copy goes right after the copied items.
    target.AddItem(u"z"_s, 52);
    QCOMPARE(Items(target), (QStringList{u"x=50"_s, u"y=51"_s, u"z=52"_s}));
}

void TestCLista::copyFromItselfChangesNothing()
{
    cLista l;
    FillNumbered(l, 120);
    // Emptying the target before reading the source would lose everything here, as both are the
    // same list.
    l.CopyFrom(l);
    QCOMPARE(l.Capacity(), 200);
    QVERIFY(NumberedIntact(l, 120));
}

void TestCLista::listsAreIndependentAfterCopying()
{
    cLista a, b;
    Fill(a, {u"uno"_s, u"dos"_s});
    b.CopyFrom(a);
    // One text and one data value are changed after the copy, so sharing of either between the two
    // lists would show in b.
    a.setList(0, u"cambiado"_s);
    a.setItemData(1, 0);
    QCOMPARE(Items(b), (QStringList{u"uno=1"_s, u"dos=2"_s}));
}

QTEST_GUILESS_MAIN(TestCLista)
#include "tst_clista.moc"
