// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCollator>
#include <QList>
#include <QString>
#include <cstdint>

// An ordered list of texts, each with one 32-bit item data. Storage grows in
// steps of 100 slots. Texts compare case-insensitively in Spanish order.
class cLista {
public:
    cLista();

    void AddItem(const QString& Item, int32_t ItemData = 0);
    void Clear();
    void AddFrom(const cLista& List);
    void CopyFrom(const cLista& List);
    int32_t Find(const QString& Item) const;
    int32_t FindItemData(int32_t ItemData) const;
    void RemoveItem(int32_t Index);
    int32_t ItemData(int32_t Index) const;
    void setItemData(int32_t Index, int32_t NewValue);
    QString List(int32_t Index) const;
    void setList(int32_t Index, const QString& NewValue);
    int32_t ListCount() const { return m_count; }
    int32_t NewIndex() const { return m_count - 1; }
    void Sort();

    int32_t Capacity() const { return m_capacity; }

    // The comparison Find and Sort use: negative, zero or positive.
    static int CompareText(const QString& a, const QString& b);
    // The full Spanish order: letters first, ignoring case and accents; then
    // accents; then case. Zero for texts a reader cannot tell apart.
    static int CollateText(const QString& a, const QString& b);
    // A collator that orders as CollateText, for a caller that makes sort
    // keys or works on another thread (a collator is not shared across them).
    static QCollator TextCollator();

private:
    void Grow(int32_t newCapacity, bool keep);

    // Slot 0 is unused; item i lives in slot i + 1.
    QList<QString> m_texts;
    QList<int32_t> m_itemData;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};
