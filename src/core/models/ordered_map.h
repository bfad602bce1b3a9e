#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

// A map from text that keeps its entries in the order they came, for data whose order means
// something: groups in the order of their first file, stored entries in the order they were written.
namespace vidarium {

// Hash of a text for the maps below: fast, and good enough for keys that are not chosen to collide.
inline std::uint64_t textHash(QStringView text)
{
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(text.size());
    const char16_t *p = text.utf16();
    qsizetype left = text.size();
    for (; left >= 4; left -= 4, p += 4) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, sizeof chunk);
        hash = (hash ^ chunk) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 29;
    }
    for (; left > 0; --left, ++p)
        hash = (hash ^ *p) * 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 32;
    return hash * 0x9E3779B97F4A7C15ull;
}

// A map from text that keeps insertion order, with hashed lookup. Replacing a value keeps the
// entry's place; removal leaves a gap that later compaction closes, so removing stays cheap.
// The entries are implicitly shared: a copy for a background save costs next to nothing until one
// side changes. Lookup goes through an open-addressing table of our own, which is several times
// faster to build than QHash for the library's tens of thousands of keys.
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

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    bool contains(const QString &key) const { return locate(key, textHash(key)).found; }

    const V *find(const QString &key) const
    {
        const Place place = locate(key, textHash(key));
        return place.found ? &m_slots[m_table.at(static_cast<qsizetype>(place.bucket)).slot]->value : nullptr;
    }

    V value(const QString &key, const V &fallback = V()) const
    {
        const V *found = find(key);
        return found ? *found : fallback;
    }

    // Adds the entry at the end, or replaces the value in place when the key is already there.
    void insert(const QString &key, V value)
    {
        const std::uint64_t hash = textHash(key);
        Place place = locate(key, hash);
        if (place.found) {
            m_slots[std::as_const(m_table).at(static_cast<qsizetype>(place.bucket)).slot]->value = std::move(value);
            return;
        }
        if ((m_count + 1) * 2 > m_table.size()) {
            grow(m_count + 1);
            place = locate(key, hash);
        }
        m_table[static_cast<qsizetype>(place.bucket)] = {static_cast<std::uint32_t>(m_slots.size()), tag(hash)};
        m_slots.append(Entry{key, std::move(value)});
        ++m_count;
    }

    // The value under `key` to change in place, made at the end with V() when missing. Named apart
    // from find: a map that shares its entries with a copy is copied first.
    V &valueToChange(const QString &key)
    {
        const std::uint64_t hash = textHash(key);
        Place place = locate(key, hash);
        if (!place.found) {
            if ((m_count + 1) * 2 > static_cast<qsizetype>(m_table.size())) {
                grow(m_count + 1);
                place = locate(key, hash);
            }
            m_table[place.bucket] = {static_cast<std::uint32_t>(m_slots.size()), tag(hash)};
            m_slots.append(Entry{key, V()});
            ++m_count;
        }
        return m_slots[m_table[place.bucket].slot]->value;
    }
    V *findToChange(const QString &key)
    {
        const Place place = locate(key, textHash(key));
        return place.found ? &m_slots[m_table[place.bucket].slot]->value : nullptr;
    }

    bool remove(const QString &key)
    {
        const Place place = locate(key, textHash(key));
        if (!place.found)
            return false;
        m_slots[std::as_const(m_table).at(static_cast<qsizetype>(place.bucket)).slot].reset();
        --m_count;
        erase(place.bucket);
        if (m_slots.size() > 32 && m_count < m_slots.size() / 2)
            compact();
        return true;
    }

    void clear()
    {
        m_slots.clear();
        m_table.clear();
        m_count = 0;
    }

    void reserve(qsizetype count)
    {
        m_slots.reserve(count);
        if (count * 2 > m_table.size())
            grow(count);
    }

    QStringList keys() const
    {
        QStringList result;
        result.reserve(size());
        for (const Entry &entry : *this)
            result.append(entry.key);
        return result;
    }

    // The values in order, as a copy that later edits of the map leave alone.
    QList<V> values() const
    {
        QList<V> result;
        result.reserve(size());
        for (const Entry &entry : *this)
            result.append(entry.value);
        return result;
    }

    friend bool operator==(const OrderedMap &a, const OrderedMap &b)
    {
        if (a.size() != b.size())
            return false;
        return std::equal(a.begin(), a.end(), b.begin(),
            [](const Entry &x, const Entry &y) { return x.key == y.key && x.value == y.value; });
    }

private:
    static constexpr std::uint32_t emptySlot = 0xFFFFFFFFu;
    struct Bucket {
        std::uint32_t slot = emptySlot;
        std::uint32_t tag = 0; // high bits of the hash, to skip most key comparisons
    };
    struct Place {
        std::size_t bucket;
        bool found;
    };

    static std::uint32_t tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

    Place locate(const QString &key, std::uint64_t hash) const
    {
        if (m_table.empty())
            return {0, false};
        const auto mask = static_cast<std::size_t>(m_table.size() - 1);
        for (std::size_t bucket = hash & mask;; bucket = (bucket + 1) & mask) {
            const Bucket &b = m_table.at(static_cast<qsizetype>(bucket));
            if (b.slot == emptySlot)
                return {bucket, false};
            if (b.tag == tag(hash) && m_slots[b.slot]->key == key)
                return {bucket, true};
        }
    }

    // Removal without tombstones: later members of the probe run move back into the hole.
    void erase(std::size_t hole)
    {
        const auto mask = static_cast<std::size_t>(m_table.size() - 1);
        std::size_t next = hole;
        for (;;) {
            next = (next + 1) & mask;
            const Bucket b = m_table.at(static_cast<qsizetype>(next));
            if (b.slot == emptySlot)
                break;
            const std::size_t home = textHash(m_slots[b.slot]->key) & mask;
            // Move it back unless its home lies cyclically within (hole, next].
            const bool stays = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (!stays) {
                m_table[static_cast<qsizetype>(hole)] = b;
                hole = next;
            }
        }
        m_table[static_cast<qsizetype>(hole)] = Bucket();
    }

    void grow(qsizetype count)
    {
        std::size_t capacity = 16;
        while (capacity < static_cast<std::size_t>(count) * 2)
            capacity *= 2;
        rebuild(capacity);
    }

    void rebuild(std::size_t capacity)
    {
        m_table = QList<Bucket>(static_cast<qsizetype>(capacity));
        const std::size_t mask = capacity - 1;
        for (qsizetype i = 0; i < m_slots.size(); ++i) {
            if (!m_slots[i])
                continue;
            const std::uint64_t hash = textHash(m_slots[i]->key);
            std::size_t bucket = hash & mask;
            while (m_table.at(static_cast<qsizetype>(bucket)).slot != emptySlot)
                bucket = (bucket + 1) & mask;
            m_table[static_cast<qsizetype>(bucket)] = {static_cast<std::uint32_t>(i), tag(hash)};
        }
    }

    void compact()
    {
        QList<std::optional<Entry>> kept;
        kept.reserve(m_count);
        for (auto &slot : m_slots) {
            if (slot)
                kept.append(std::move(slot));
        }
        m_slots = std::move(kept);
        rebuild(static_cast<std::size_t>(m_table.size()));
    }

    QList<std::optional<Entry>> m_slots;
    // Shared by copies until one changes, like the entries: a snapshot of the map copies neither.
    QList<Bucket> m_table;
    qsizetype m_count = 0;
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
