#pragma once

#include "models/media_info.h"

#include <QString>
#include <QStringList>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

// Making the texts of many stored records at once, with as little memory per record as QString
// allows: repeated texts and lists shared, a record's own texts in one allocation.
namespace vidarium {

QString toQString(std::string_view utf8);

// Genres, rating sources and running times repeat across thousands of titles: one shared copy of
// each saves an allocation per use.
class TextPool {
public:
    QString get(std::string_view utf8);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_pool;
};

// Whole lists repeat too: a few hundred combinations of genres, and ratings with one decimal from
// a handful of sources. Equal lists, told by a signature of their contents, share one copy.
template <typename List>
class ListPool {
public:
    const List *find(const std::string &signature) const
    {
        const auto it = m_pool.find(signature);
        return it == m_pool.end() ? nullptr : &it->second;
    }
    List add(const std::string &signature, List list)
    {
        if (m_pool.size() < 4096)
            m_pool.emplace(signature, list);
        return list;
    }

private:
    std::unordered_map<std::string, List> m_pool;
};

// Up to `capacity` texts of one record (or the keys of a few) made as slices of one shared QString
// allocation:
// every text still behaves as a QString of its own (a change detaches it), but the record pays for
// one header and one allocation instead of one per text. An empty text is a plain empty QString.
class SharedTexts {
public:
    static constexpr std::size_t capacity = 8;

    // Adds a text; its index is what `take` hands it back by.
    std::size_t add(std::string_view utf8);
    // Makes every added text; call once, after the last `add`.
    void make();
    QString take(std::size_t index);

private:
    std::array<std::string_view, capacity> m_utf8{};
    std::array<QString, capacity> m_made{};
    std::size_t m_count = 0;
};

} // namespace vidarium
