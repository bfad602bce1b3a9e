#include "providers/pasted_id.h"

#include <QRegularExpression>
#include <QUrl>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

// Longer than any link of a title page: searched as text without being parsed.
constexpr qsizetype longestLink = 2048;

// IMDb's ids have seven digits, newer ones eight; a few more leave room to grow.
const QString imdbDigits = u"tt[0-9]{7,10}"_s;
// An optional language before the path, as IMDb's and TMDB's localised pages have it.
const QString language = u"(?:/[a-z]{2}(?:-[a-z]{2})?)?"_s;

std::optional<PastedId> fromLink(const QUrl &url)
{
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    const QString path = url.path(QUrl::FullyEncoded);
    if (host == u"imdb.com" || host == u"www.imdb.com" || host == u"m.imdb.com") {
        static const QRegularExpression title(
            u"^%1/title/(%2)(?:/.*)?$"_s.arg(language, imdbDigits), QRegularExpression::CaseInsensitiveOption);
        if (const QRegularExpressionMatch match = title.match(path); match.hasMatch())
            return PastedId{IdService::imdb, match.captured(1).toLower(), std::nullopt};
    } else if (host == u"themoviedb.org" || host == u"www.themoviedb.org") {
        // "/movie/603-the-matrix", "/tv/1399-game-of-thrones/season/1"
        static const QRegularExpression title(u"^%1/(movie|tv)/([1-9][0-9]{0,9})(?:-[^/]*)?(?:/.*)?$"_s.arg(language));
        if (const QRegularExpressionMatch match = title.match(path); match.hasMatch())
            return PastedId{
                IdService::tmdb, match.captured(2), match.captured(1) == u"tv" ? MediaKind::series : MediaKind::movie};
    } else if (host == u"tvmaze.com" || host == u"www.tvmaze.com") {
        static const QRegularExpression show(u"^/shows/([1-9][0-9]{0,9})(?:/.*)?$"_s);
        if (const QRegularExpressionMatch match = show.match(path); match.hasMatch())
            return PastedId{IdService::tvmaze, match.captured(1), MediaKind::series};
    }
    return std::nullopt;
}

} // namespace

std::optional<PastedId> parsePastedId(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > longestLink)
        return std::nullopt;
    static const QRegularExpression bareImdb(u"^%1$"_s.arg(imdbDigits), QRegularExpression::CaseInsensitiveOption);
    if (bareImdb.match(trimmed).hasMatch())
        return PastedId{IdService::imdb, trimmed.toLower(), std::nullopt};

    // A scheme, or what looks like one ("javascript:", "localhost:8080"), must be http or https;
    // without one the text is taken as an address typed from the host on.
    static const QRegularExpression scheme(u"^([a-z][a-z0-9+.-]*):"_s, QRegularExpression::CaseInsensitiveOption);
    QString address = trimmed;
    if (const QRegularExpressionMatch match = scheme.match(trimmed); match.hasMatch()) {
        const QString name = match.captured(1).toLower();
        if (name != u"http" && name != u"https")
            return std::nullopt;
    } else {
        address.prepend(u"https://"_s);
    }
    const QUrl url(address, QUrl::StrictMode);
    // Another site dressed up as one of these ("https://imdb.com@evil.example/...") has user
    // information or a port the services' own links never carry.
    if (!url.isValid() || !url.userInfo().isEmpty() || url.port() != -1)
        return std::nullopt;
    return fromLink(url);
}

} // namespace vidarium
