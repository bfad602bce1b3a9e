#pragma once

#include "matcher/matcher.h"
#include "net/net.h"

namespace vidarium {

// Titles without any account: IMDb's title suggestions to search, Cinemeta for the details with
// the IMDb rating, TVmaze to complete series.
class KeylessProvider final : public MetadataProvider {
public:
    explicit KeylessProvider(net::Session session = {});

    // Year and kind are accepted and not used: the suggestion service takes only text.
    QCoro::Task<QList<Candidate>> search(
        QString query, std::optional<int> year = std::nullopt, std::optional<MediaKind> kind = std::nullopt) override;
    QCoro::Task<MediaInfo> details(Candidate candidate) override;

private:
    net::Session m_session;
};

// The details of an IMDb title from Cinemeta (and TVmaze for a series), down to what `fallback`
// knows when the services fail: their failures are swallowed, an answer of the wrong shape is not.
QCoro::Task<MediaInfo> imdbDetails(
    QString imdbId, MediaKind kind, std::optional<Candidate> fallback = std::nullopt, net::Session session = {});

// The suggestion service's folder for a query: its first ASCII letter or digit, else "x".
QChar suggestionFolder(const QString &query);

// "45 min": the display text of a running time in minutes.
QString runtimeText(double minutes);

// The poster address sized for lists: 400 pixels wide at quality 75.
QString listPoster(const QString &imageUrl);

} // namespace vidarium
