#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The ids people and download managers write into folder and file names, such as
// "The Matrix (1999) [imdbid-tt0133093]", "{tmdb-603}" or "(tvdb=81189)": read out and taken away,
// so the rest of the name parses as it would without them.
namespace vidarium {

struct NameIds {
    QString imdb; // "tt" and 7 or 8 digits; empty when none
    qint64 tmdb = 0; // 0 when none, likewise below
    qint64 tvdb = 0;
    qint64 tvmaze = 0;
    // The services a name gives two different ids for: neither id is taken.
    QStringList conflicts;

    bool isEmpty() const { return imdb.isEmpty() && tmdb == 0 && tvdb == 0 && tvmaze == 0; }
    friend bool operator==(const NameIds &, const NameIds &) = default;
};

struct IdTokens {
    QString rest; // the name with each id token replaced by a blank
    NameIds ids;
};

// Tokens in [], () or {}, with "-" or "=" between the service and the id, letters in either case:
// imdb/imdbid, tmdb/tmdbid, tvdb/tvdbid, tvmaze/tvmazeid. A token whose value is no id ("None",
// "0", "tt123") is taken away but gives nothing. Nothing when the name holds no token.
std::optional<IdTokens> takeIdTokens(QStringView name);

} // namespace vidarium
