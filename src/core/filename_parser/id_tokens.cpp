/*
 * Finds bracketed service ids in a name, collects their values and returns the name with those
 * tokens blanked out. One pass from left to right pairs each opening bracket with the next closing
 * one of its kind, asks the key table whether the inside names a service, and checks the value by
 * that service's rules. Ids are gathered per service as text, so that repeats can be compared, and
 * are converted to their final fields after the pass.
 */
#include "filename_parser/id_tokens.h"

#include <algorithm>
#include <array>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

// The values index `found` and `conflicting` in takeIdTokens, so they must run from 0 without gaps
// and match the size of those arrays.
enum class Service { imdb, tmdb, tvdb, tvmaze };

struct Key {
    QStringView word;
    Service service;
};

constexpr std::array<Key, 8> keys{{
    {u"imdbid", Service::imdb},
    {u"imdb", Service::imdb},
    {u"tmdbid", Service::tmdb},
    {u"tmdb", Service::tmdb},
    {u"tvdbid", Service::tvdb},
    {u"tvdb", Service::tvdb},
    {u"tvmazeid", Service::tvmaze},
    {u"tvmaze", Service::tvmaze},
}};

QChar closingOf(QChar open)
{
    return open == u'[' ? u']' : open == u'(' ? u')' : u'}';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

// The service a token's inside names and where its value starts, or nothing.
std::optional<std::pair<Service, qsizetype>> serviceOf(QStringView inside)
{
    // Every key starts with "i" or "t" and is four letters at least; most brackets hold a year.
    if (inside.size() < 5 || ((inside[0].unicode() | 0x20) != u'i' && (inside[0].unicode() | 0x20) != u't'))
        return std::nullopt;
    // The separator must follow the word directly, so "imdbid-..." fails against "imdb" and the
    // order of the table does not matter. "imdb-" still counts as a token, with an empty value.
    for (const Key &key : keys) {
        if (inside.size() > key.word.size() && inside.first(key.word.size()).compare(key.word, Qt::CaseInsensitive) == 0
            && (inside[key.word.size()] == u'-' || inside[key.word.size()] == u'='))
            return std::pair{key.service, key.word.size() + 1};
    }
    return std::nullopt;
}

// The id a value stands for, as text; empty when it is none.
QString idOf(Service service, QStringView value)
{
    if (service == Service::imdb) {
        const bool tt = value.size() >= 2 && value.first(2).compare(u"tt", Qt::CaseInsensitive) == 0;
        const QStringView digits = tt ? value.sliced(2) : QStringView();
        if (!tt || (digits.size() != 7 && digits.size() != 8) || !allDigits(digits))
            return {};
        // The prefix is rebuilt in lower case, so "TT0133093" and "tt0133093" compare equal and
        // raise no conflict.
        return u"tt"_s + digits;
    }
    // Up to 12 digits, never all zeros.
    if (!allDigits(value) || value.size() > 12 || value.toLongLong() == 0)
        return {};
    // Going through a number drops leading zeros: "00603" and "603" are the same id. Twelve digits
    // fit easily in 64 bits.
    return QString::number(value.toLongLong());
}

QString serviceName(Service service)
{
    switch (service) {
        case Service::imdb: return u"imdb"_s;
        case Service::tmdb: return u"tmdb"_s;
        case Service::tvdb: return u"tvdb"_s;
        case Service::tvmaze: return u"tvmaze"_s;
    }
    return {};
}

} // namespace

std::optional<IdTokens> takeIdTokens(QStringView name)
{
    IdTokens result;
    bool any = false;
    std::array<QString, 4> found;
    std::array<bool, 4> conflicting{};
    qsizetype copied = 0;
    // The first closing bracket of each kind after the last search, or -1 when there is none: a
    // run of openings without one would otherwise search to the end once each.
    std::array<qsizetype, 3> nextClosing{0, 0, 0};
    for (qsizetype open = 0; open < name.size(); ++open) {
        const QChar c = name[open];
        if (c != u'[' && c != u'(' && c != u'{')
            continue;
        const std::size_t kind = c == u'[' ? 0 : c == u'(' ? 1 : 2;
        // A cached position still ahead of `open` is reused, and -1 stays for good, which keeps
        // the whole scan linear.
        if (nextClosing[kind] >= 0 && nextClosing[kind] <= open)
            nextClosing[kind] = name.indexOf(closingOf(c), open + 1);
        const qsizetype close = nextClosing[kind];
        if (close < 0)
            continue;
        const QStringView inside = name.sliced(open + 1, close - open - 1);
        const auto service = serviceOf(inside);
        // The scan moves on by one character rather than past the bracket, so a nested token is
        // still found: "[(tmdb-603)]" fails at "[" and matches at "(".
        if (!service)
            continue;
        // Set before the value is checked: a token with an unusable value is still removed from
        // the name.
        any = true;
        result.rest += name.sliced(copied, open - copied);
        // The blank keeps neighbours apart: "Matrix[tmdb-603]1999" becomes "Matrix 1999", where
        // the year still has a word boundary.
        result.rest += u' ';
        copied = close + 1;
        const auto index = static_cast<std::size_t>(service->first);
        const QString id = idOf(service->first, inside.sliced(service->second));
        // The first id is kept for comparison; a repeat of it is harmless, and a different one
        // marks the service for good.
        if (!id.isEmpty()) {
            if (found[index].isEmpty())
                found[index] = id;
            else if (found[index] != id)
                conflicting[index] = true;
        }
        open = close;
    }
    if (!any)
        return std::nullopt;
    result.rest += name.sliced(copied);
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (conflicting[i]) {
            result.ids.conflicts << serviceName(static_cast<Service>(i));
            continue;
        }
        // A service without an id has an empty string here, which converts to 0, the same value as
        // the field's default.
        switch (static_cast<Service>(i)) {
            case Service::imdb: result.ids.imdb = found[i]; break;
            case Service::tmdb: result.ids.tmdb = found[i].toLongLong(); break;
            case Service::tvdb: result.ids.tvdb = found[i].toLongLong(); break;
            case Service::tvmaze: result.ids.tvmaze = found[i].toLongLong(); break;
        }
    }
    return result;
}

} // namespace vidarium
