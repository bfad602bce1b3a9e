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

} // namespace vidarium
