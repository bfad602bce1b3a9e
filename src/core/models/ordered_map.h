#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>

namespace vidarium {

// A map from text that keeps insertion order, with hashed lookup. Replacing a value keeps the
// entry's place; removal leaves a gap that later compaction closes, so removing stays cheap.
// Copies share their data until one side changes (Qt's implicit sharing): a snapshot for a
// background save costs next to nothing.
template <typename V>
class OrderedMap {
public:
    struct Entry {
        QString key;
        V value;
    };

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry *;
        using reference = const Entry &;

        const_iterator() = default;
        reference operator*() const { return *(*m_slots)[m_index]; }
        pointer operator->() const { return &**this; }
        const_iterator &operator++()
        {
            ++m_index;
            skipGaps();
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_index == b.m_index; }

    private:
        friend class OrderedMap;
        const_iterator(const QList<std::optional<Entry>> *entries, qsizetype index) : m_slots(entries), m_index(index)
        {
            skipGaps();
        }
        void skipGaps()
        {
            while (m_index < m_slots->size() && !(*m_slots)[m_index])
                ++m_index;
        }
        const QList<std::optional<Entry>> *m_slots = nullptr;
        qsizetype m_index = 0;
    };

    const_iterator begin() const { return const_iterator(&m_slots, 0); }
    const_iterator end() const { return const_iterator(&m_slots, m_slots.size()); }

    qsizetype size() const { return m_index.size(); }
    bool isEmpty() const { return m_index.isEmpty(); }
    bool contains(const QString &key) const { return m_index.contains(key); }

    const V *find(const QString &key) const
    {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? nullptr : &m_slots[*it]->value;
    }

    V value(const QString &key, const V &fallback = V()) const
    {
        const V *found = find(key);
        return found ? *found : fallback;
    }

    // Adds the entry at the end, or replaces the value in place when the key is already there.
    void insert(const QString &key, V value)
    {
        const auto it = m_index.constFind(key);
        if (it != m_index.cend()) {
            m_slots[*it]->value = std::move(value);
            return;
        }
        m_index.insert(key, m_slots.size());
        m_slots.append(Entry{key, std::move(value)});
    }

    bool remove(const QString &key)
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.cend())
            return false;
        m_slots[*it].reset();
        m_index.erase(it);
        if (m_slots.size() > 32 && m_index.size() < m_slots.size() / 2)
            compact();
        return true;
    }

    void clear()
    {
        m_slots.clear();
        m_index.clear();
    }

    void reserve(qsizetype count)
    {
        m_slots.reserve(count);
        m_index.reserve(count);
    }

    QStringList keys() const
    {
        QStringList result;
        result.reserve(size());
        for (const Entry &entry : *this)
            result.append(entry.key);
        return result;
    }

    friend bool operator==(const OrderedMap &a, const OrderedMap &b)
    {
        if (a.size() != b.size())
            return false;
        return std::equal(a.begin(), a.end(), b.begin(), [](const Entry &x, const Entry &y) {
            return x.key == y.key && x.value == y.value;
        });
    }

private:
    void compact()
    {
        QList<std::optional<Entry>> kept;
        kept.reserve(m_index.size());
        for (auto &slot : m_slots) {
            if (slot) {
                m_index[slot->key] = kept.size();
                kept.append(std::move(slot));
            }
        }
        m_slots = std::move(kept);
    }

    QList<std::optional<Entry>> m_slots;
    QHash<QString, qsizetype> m_index;
};

// A set of text that keeps insertion order; adding a member twice keeps its first place.
class OrderedSet {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = std::ptrdiff_t;
        using pointer = const QString *;
        using reference = const QString &;

        const_iterator() = default;
        explicit const_iterator(OrderedMap<bool>::const_iterator it) : m_it(it) {}
        reference operator*() const { return m_it->key; }
        pointer operator->() const { return &m_it->key; }
        const_iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_it;
            return before;
        }
        friend bool operator==(const const_iterator &, const const_iterator &) = default;

    private:
        OrderedMap<bool>::const_iterator m_it;
    };

    OrderedSet() = default;
    OrderedSet(std::initializer_list<QString> members)
    {
        for (const QString &member : members)
            insert(member);
    }

    const_iterator begin() const { return const_iterator(m_members.begin()); }
    const_iterator end() const { return const_iterator(m_members.end()); }
    qsizetype size() const { return m_members.size(); }
    bool isEmpty() const { return m_members.isEmpty(); }
    bool contains(const QString &member) const { return m_members.contains(member); }

    // False when it was already a member.
    bool insert(const QString &member)
    {
        if (m_members.contains(member))
            return false;
        m_members.insert(member, true);
        return true;
    }
    bool remove(const QString &member) { return m_members.remove(member); }
    void clear() { m_members.clear(); }
    void reserve(qsizetype count) { m_members.reserve(count); }
    QStringList values() const { return m_members.keys(); }

    friend bool operator==(const OrderedSet &, const OrderedSet &) = default;

private:
    OrderedMap<bool> m_members;
};

} // namespace vidarium
