#pragma once

#include "models/media_info.h"
#include "models/parsed_name.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Identifying a title online: the interface every metadata service offers, and the matcher that
// searches one and chooses among its hits by score.
namespace vidarium {

// One search hit, as a provider found it.
struct Candidate {
    QString id; // IMDb id, or "tmdb:movie:<n>" / "tmdb:tv:<n>"
    std::optional<QString> imdbId;
    QString title;
    std::optional<int> year;
    MediaKind kind = MediaKind::movie;
    std::optional<QString> posterUrl;
    std::optional<QString> hint; // principal cast, or the original title
    std::optional<int> rank; // 1 is the most popular

    friend bool operator==(const Candidate &, const Candidate &) = default;
};

// An online source of titles.
class MetadataProvider {
public:
    virtual ~MetadataProvider() = default;
    // Hits in the service's order, best first; throws when the service fails.
    virtual QCoro::Task<QList<Candidate>> search(
        QString query, std::optional<int> year = std::nullopt, std::optional<MediaKind> kind = std::nullopt) = 0;
    // The details of a hit this provider's search returned; throws when they cannot be had.
    virtual QCoro::Task<MediaInfo> details(Candidate candidate) = 0;
};

struct ScoredCandidate {
    Candidate candidate;
    double score = 0;
};

struct Identification {
    MediaInfoPtr info; // none when no hit was good enough
    double score = 0;
};

// Chooses the search hit that fits a parsed name and fetches its details. Holds only its provider.
class Matcher {
public:
    explicit Matcher(std::shared_ptr<MetadataProvider> provider);

    // The best hit's details and score; no info and 0 when nothing fits. Failures pass through.
    QCoro::Task<Identification> identifyScored(ParsedName name);
    QCoro::Task<std::optional<ScoredCandidate>> bestCandidate(ParsedName name);

    static double score(const ParsedName &name, const Candidate &candidate);
    // 0 to 50: how well two titles agree.
    static double titleScore(const QString &a, const QString &b);
    static QString stripArticle(const QString &normalizedTitle);

    // A hit's title must score this much to be considered; a best hit this much to be accepted.
    static constexpr double titleThreshold = 24;
    static constexpr double acceptance = 35;

private:
    std::shared_ptr<MetadataProvider> m_provider;
};

} // namespace vidarium
