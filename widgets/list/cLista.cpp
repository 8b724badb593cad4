// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/list/cLista.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace {
// Slots gained at each growth, and the size an emptied list goes back to: the 101st item takes the
// capacity from 100 to 200.
constexpr int32_t kStep = 100;

// Every text the program shows is Spanish, so its texts sort as a Spanish
// reader expects (accents beside their letter, "ñ" after "n") whatever the
// locale the program was started in.
QCollator SpanishCollator(Qt::CaseSensitivity cs)
{
    QCollator c{QLocale(QLocale::Spanish, QLocale::Spain)};
    c.setCaseSensitivity(cs);
    return c;
}

} // namespace

cLista::cLista()
{
    Clear();
}

int cLista::CompareText(const QString& a, const QString& b)
{
    // Built once: a collator costs far more to make than a comparison.
    static const QCollator collator = SpanishCollator(Qt::CaseInsensitive);
    return collator.compare(a, b);
}

int cLista::CollateText(const QString& a, const QString& b)
{
    // Kept apart from the collator in CompareText because case counts here: "ana" and "Ana" are
    // equal there but not here.
    static const QCollator collator = TextCollator();
    return collator.compare(a, b);
}

QCollator cLista::TextCollator()
{
    return SpanishCollator(Qt::CaseSensitive);
}

// Both arrays get one slot more than the capacity, since slot 0 is unused. With keep false the old
// contents are dropped while m_count stays as it was, so the caller must set it.
void cLista::Grow(int32_t newCapacity, bool keep)
{
    if (!keep) {
        m_texts = QList<QString>(newCapacity + 1);
        m_itemData = QList<int32_t>(newCapacity + 1, 0);
    } else {
        m_texts.resize(newCapacity + 1);
        m_itemData.resize(newCapacity + 1);
    }
    m_capacity = newCapacity;
}

void cLista::AddItem(const QString& Item, int32_t ItemData)
{
    if (m_count == m_capacity)
        Grow(m_capacity + kStep, true);
    ++m_count;
    m_texts[m_count] = Item;
    m_itemData[m_count] = ItemData;
}

void cLista::Clear()
{
    // A list that had grown to 300 slots gives them up here and starts again at 100.
    Grow(kStep, false);
    m_count = 0;
}

void cLista::AddFrom(const cLista& List)
{
    // The count is read once, so adding a list to itself copies it once.
    const int32_t n = List.ListCount();
    for (int32_t i = 0; i < n; ++i)
        AddItem(List.List(i), List.ItemData(i));
}

void cLista::CopyFrom(const cLista& List)
{
    if (&List == this)
        return;
    // The capacity rises in whole steps and never shrinks here: 100 slots and a source of 250
    // items give 300. Nothing needs keeping, as each slot up to the new count is written below.
    int32_t capacity = m_capacity;
    while (capacity < List.ListCount())
        capacity += kStep;
    if (capacity != m_capacity)
        Grow(capacity, false);
    m_count = List.ListCount();
    for (int32_t i = 0; i < m_count; ++i) {
        m_texts[i + 1] = List.List(i);
        m_itemData[i + 1] = List.ItemData(i);
    }
}

int32_t cLista::Find(const QString& Item) const
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (CompareText(m_texts[i + 1], Item) == 0)
            return i;
    }
    return -1;
}

int32_t cLista::FindItemData(int32_t ItemData) const
{
    // The first match wins, and items added without a data value are found under 0.
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_itemData[i + 1] == ItemData)
            return i;
    }
    return -1;
}

void cLista::RemoveItem(int32_t Index)
{
    if (Index < 0 || Index >= m_count)
        return;
    // Lowered first, so the last slot the loop reads is the old last item. Removing index 0 of 3
    // leaves a count of 2, and slots 1 and 2 take over from 2 and 3.
    --m_count;
    for (int32_t slot = Index + 1; slot <= m_count; ++slot) {
        m_texts[slot] = m_texts[slot + 1];
        m_itemData[slot] = m_itemData[slot + 1];
    }
}

int32_t cLista::ItemData(int32_t Index) const
{
    // An index out of range reads as 0, which a caller cannot tell from an item whose data is 0.
    return Index >= 0 && Index < m_count ? m_itemData[Index + 1] : 0;
}

void cLista::setItemData(int32_t Index, int32_t NewValue)
{
    if (Index >= 0 && Index < m_count)
        m_itemData[Index + 1] = NewValue;
}

QString cLista::List(int32_t Index) const
{
    return Index >= 0 && Index < m_count ? m_texts[Index + 1] : QString();
}

void cLista::setList(int32_t Index, const QString& NewValue)
{
    if (Index >= 0 && Index < m_count)
        m_texts[Index + 1] = NewValue;
}

void cLista::Sort()
{
    struct Entry {
        QString text;
        int32_t data;
    };
    // Text and data travel as one entry, so each item keeps its own data through the sort.
    std::vector<Entry> entries;
    entries.reserve(size_t(m_count));
    for (int32_t i = 1; i <= m_count; ++i)
        entries.push_back({std::move(m_texts[i]), m_itemData[i]});
    // Stable: texts equal but for case keep the order they were added in.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return CompareText(a.text, b.text) < 0;
    });
    // Entries count from 0 and slots from 1, so entry 0 goes back to slot 1.
    for (int32_t i = 1; i <= m_count; ++i) {
        m_texts[i] = std::move(entries[size_t(i - 1)].text);
        m_itemData[i] = entries[size_t(i - 1)].data;
    }
}
