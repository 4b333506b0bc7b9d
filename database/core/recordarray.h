#pragma once

#include <QtGlobal>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <type_traits>

// A growable array of small plain records: a material's property values or sizes. Its
// elements lie in storage of its own or, for an array read from a file, where the reader
// keeps the bytes that it hands out (shared with the pages and arrays read with it, so
// that a loaded array costs no allocation of its own). Copies share the storage. Reading
// never copies, so element access is const; the first change to an array whose storage
// is shared gives it storage of its own.
template <typename T>
class RecordArray
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    using value_type = T;
    using const_iterator = const T *;

    RecordArray() = default;
    RecordArray(std::initializer_list<T> values)
    {
        own(qsizetype(values.size()));
        std::copy(values.begin(), values.end(), writable());
        m_size = qint32(values.size());
    }
    // count copies of value.
    RecordArray(qsizetype count, const T &value)
    {
        own(count);
        std::fill_n(writable(), count, value);
        m_size = qint32(count);
    }
    // The count elements at data, whose storage the pointer owns or shares.
    RecordArray(std::shared_ptr<const T> data, qsizetype count) : m_data(std::move(data)), m_size(qint32(count)) {}

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const T *constData() const { return m_data.get(); }
    // Index from 0 to size() - 1.
    const T &at(qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return m_data.get()[i];
    }
    const T &operator[](qsizetype i) const { return at(i); }
    // The element at i, or a value-initialised one outside the array.
    T value(qsizetype i) const { return i >= 0 && i < m_size ? at(i) : T{}; }
    const T *begin() const { return m_data.get(); }
    const T *end() const { return m_data.get() + m_size; }
    const T *cbegin() const { return begin(); }
    const T *cend() const { return end(); }

    // The elements, to change: the storage is made the array's own first.
    T *data()
    {
        detach(m_size);
        return writable();
    }
    void append(const T &value)
    {
        detach(m_size + 1);
        writable()[m_size++] = value;
    }
    void push_back(const T &value) { append(value); }
    RecordArray &operator<<(const T &value)
    {
        append(value);
        return *this;
    }
    void reserve(qsizetype capacity)
    {
        if (capacity > m_size)
            detach(capacity);
    }
    // New elements are value-initialised (all zero).
    void resize(qsizetype size)
    {
        if (size > m_size) {
            detach(size);
            std::fill(writable() + m_size, writable() + size, T{});
        }
        m_size = qint32(size); // a shorter array shares what it shared
        if (m_size == 0)
            clear();
    }
    void clear()
    {
        m_data.reset();
        m_size = 0;
        m_capacity = 0;
    }
    // Removes every element for which pred is true, the others keeping their order;
    // returns how many were removed.
    template <typename Pred>
    qsizetype removeIf(Pred pred)
    {
        const T *first = std::find_if(begin(), end(), pred);
        if (first == end())
            return 0;
        const qsizetype from = first - begin();
        T *items = data();
        T *kept = std::remove_if(items + from, items + m_size, pred);
        const qsizetype removed = (items + m_size) - kept;
        resize(m_size - removed);
        return removed;
    }

    friend bool operator==(const RecordArray &a, const RecordArray &b)
    {
        return a.m_size == b.m_size && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    // Storage of its own (holding the present elements) with room for at least capacity.
    void detach(qsizetype capacity)
    {
        if (m_capacity >= capacity && m_data.use_count() == 1)
            return;
        // Growing by one at a time doubles the room; otherwise the room is what is asked for.
        own(capacity > m_capacity && capacity == m_size + 1 ? std::max<qsizetype>(capacity, 2 * m_size) : capacity);
    }
    void own(qsizetype capacity)
    {
        capacity = std::max<qsizetype>(capacity, m_size);
        if (capacity == 0)
            return;
        std::shared_ptr<T[]> fresh = std::make_shared_for_overwrite<T[]>(size_t(capacity));
        T *items = fresh.get();
        std::copy(begin(), end(), items);
        m_data = std::shared_ptr<const T>(std::move(fresh), items);
        m_capacity = qint32(capacity);
    }
    // Only for storage of its own, which the constructor that shares never gives.
    T *writable() { return const_cast<T *>(m_data.get()); }

    std::shared_ptr<const T> m_data;
    qint32 m_size = 0;
    qint32 m_capacity = 0; // room in storage of its own; 0 in storage that it shares
};
