#pragma once

#include "matcher/matcher.h"
#include "net/net.h"

namespace vidarium {

// Titles through TMDB with the user's credential; the IMDb rating still comes from Cinemeta.
class TmdbProvider final : public MetadataProvider {
public:
    explicit TmdbProvider(QString credential, net::Session session = {});

    // A series searches TV only; a movie searches movies, then TV when none were found; without a
    // kind both, movies first. At most ten hits per catalogue.
    QCoro::Task<QList<Candidate>> search(
        QString query, std::optional<int> year = std::nullopt, std::optional<MediaKind> kind = std::nullopt) override;
    QCoro::Task<MediaInfo> details(Candidate candidate) override;

    // Nothing when TMDB accepts the credential, else what to tell the user. Never throws.
    static QCoro::Task<std::optional<QString>> validate(QString credential, net::Session session = {});

    // A read access token (sent as a Bearer header) rather than an API key (sent as "api_key").
    bool isBearer() const;

private:
    QCoro::Task<QList<Candidate>> searchCatalogue(QString query, std::optional<int> year, MediaKind kind);

    QString m_credential;
    net::Session m_session;
};

} // namespace vidarium
