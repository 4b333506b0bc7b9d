#pragma once

#include "dberrors.h"

#include <QString>
#include <QList>
#include <memory>
#include <utility>
#include <vector>

// An ordered list of (text, owned object) entries. Deleting an entry or clearing the
// list frees its objects. Every index outside 0 to Count() - 1 raises EListError.
template <typename T>
class TOwnedStringList
{
public:
    struct Entry
    {
        QString Text;
        std::unique_ptr<T> Object;
    };

    TOwnedStringList() = default;
    TOwnedStringList(TOwnedStringList &&) noexcept = default;
    TOwnedStringList &operator=(TOwnedStringList &&) noexcept = default;
    TOwnedStringList(const TOwnedStringList &) = delete;
    TOwnedStringList &operator=(const TOwnedStringList &) = delete;

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    const QString &Strings(int index) const { return at(index).Text; }
    void SetString(int index, const QString &text) { at(index).Text = text; }
    T *Objects(int index) const { return at(index).Object.get(); }

    // Appends and returns the new entry's index.
    int Add(const QString &text, std::unique_ptr<T> object)
    {
        m_items.push_back(Entry{text, std::move(object)});
        return Count() - 1;
    }
    // Inserts before index (index == Count() appends).
    void Insert(int index, const QString &text, std::unique_ptr<T> object)
    {
        if (index < 0 || index > Count())
            throw EListError(index);
        m_items.insert(m_items.begin() + index, Entry{text, std::move(object)});
    }
    void Delete(int index)
    {
        at(index);
        m_items.erase(m_items.begin() + index);
    }
    // Removes the entry and hands its object to the caller.
    std::unique_ptr<T> Extract(int index)
    {
        std::unique_ptr<T> object = std::move(at(index).Object);
        m_items.erase(m_items.begin() + index);
        return object;
    }
    void Clear() { m_items.clear(); }
    // Takes the entry at fromIndex out and inserts it at toIndex of the shortened list.
    void Move(int fromIndex, int toIndex)
    {
        at(fromIndex);
        at(toIndex);
        Entry e = std::move(m_items[fromIndex]);
        m_items.erase(m_items.begin() + fromIndex);
        m_items.insert(m_items.begin() + toIndex, std::move(e));
    }
    void Exchange(int a, int b) { std::swap(at(a), at(b)); }
    // First entry whose text equals text without regard to case; -1 when none.
    int IndexOf(const QString &text) const
    {
        for (int i = 0; i < Count(); ++i)
            if (m_items[i].Text.compare(text, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    int IndexOfObject(const T *object) const
    {
        for (int i = 0; i < Count(); ++i)
            if (m_items[i].Object.get() == object)
                return i;
        return -1;
    }
    void Reserve(qsizetype count) { m_items.reserve(size_t(count)); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    Entry &at(int index)
    {
        if (index < 0 || index >= Count())
            throw EListError(index);
        return m_items[size_t(index)];
    }
    const Entry &at(int index) const
    {
        if (index < 0 || index >= Count())
            throw EListError(index);
        return m_items[size_t(index)];
    }

    std::vector<Entry> m_items;
};
