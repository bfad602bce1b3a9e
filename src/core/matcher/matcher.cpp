/*
 * Finds the online title that best fits a parsed file name and fetches its details. identifyScored
 * waits for bestCandidate, then asks the provider for the details of that one winner.
 * bestCandidate sends its queries one at a time and stops at the first whose best hit reaches
 * acceptance, so the shorter queries cost a request only when the earlier ones fail. Scoring is
 * static and keeps no state between calls.
 */
#include "matcher/matcher.h"

#include "filename_parser/filename_parser.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

// The queries for one name, most specific first; never shortened below two words.
QStringList queriesFor(const ParsedName &name)
{
    QStringList queries{name.title};
    if (name.year)
        queries << name.title + u' ' + QString::number(*name.year);
    const QStringList words = name.title.split(u' ');
    const qsizetype n = words.size();
    // Four words give a three-word and a two-word query, three words only a two-word one, and
    // shorter titles none.
    if (n - 1 >= 2)
        queries << words.first(n - 1).join(u' ');
    if (n - 2 >= 2)
        queries << words.first(n - 2).join(u' ');
    return queries;
}

} // namespace

Matcher::Matcher(std::shared_ptr<MetadataProvider> provider) : m_provider(std::move(provider))
{
}

QString Matcher::stripArticle(const QString &normalizedTitle)
{
    // The trailing space keeps whole words intact: "theory" stays as it is. One article at most is
    // removed.
    for (const QStringView article : {u"the ", u"a ", u"an "}) {
        if (normalizedTitle.startsWith(article))
            return normalizedTitle.mid(article.size());
    }
    return normalizedTitle;
}

double Matcher::titleScore(const QString &a, const QString &b)
{
    const QString na = normalizeTitle(a);
    const QString nb = normalizeTitle(b);
    if (na == nb)
        return 50;
    if (stripArticle(na) == stripArticle(nb))
        return 45;
    // The added space makes the shorter title end at a word boundary: "alien" opens "alien
    // romulus" but not "aliens".
    if (!na.isEmpty() && (nb.startsWith(na + u' ') || na.startsWith(nb + u' ')))
        return 30;
    const QStringList wordsA = na.split(u' ');
    const QStringList wordsB = nb.split(u' ');
    const QSet<QString> setA(wordsA.begin(), wordsA.end());
    const QSet<QString> setB(wordsB.begin(), wordsB.end());
    const qsizetype shared =
        std::count_if(setA.begin(), setA.end(), [&](const QString &w) { return setB.contains(w); });
    // Shared words over all distinct words, times 40: "red blue green" and "red blue black" share
    // 2 of 4, giving 20. Never zero, since splitting even an empty title yields one element.
    const qsizetype either = setA.size() + setB.size() - shared;
    return static_cast<double>(shared * 40) / static_cast<double>(either);
}

double Matcher::score(const ParsedName &name, const Candidate &candidate)
{
    double total = titleScore(name.title, candidate.title);
    if (name.year && candidate.year) {
        const int apart = std::abs(*name.year - *candidate.year);
        total += apart == 0 ? 30 : apart == 1 ? 15 : -25;
    }
    if (name.kind == MediaKind::series)
        total += candidate.kind == MediaKind::series ? 20 : -30;
    else if (candidate.kind == MediaKind::movie)
        total += 5;
    // Rank 1 adds 10, rank 100 adds 6, and from 100000 on nothing. Ranks below 1 are passed over
    // because the logarithm of 0 would make the score infinite.
    if (candidate.rank && *candidate.rank >= 1)
        total += std::max(0.0, 10 - 2 * std::log10(static_cast<double>(*candidate.rank)));
    return total;
}

QCoro::Task<std::optional<ScoredCandidate>> Matcher::bestCandidate(ParsedName name)
{
    if (name.title.isEmpty())
        co_return std::nullopt;
    bool firstQuery = true;
    for (const QString &query : queriesFor(name)) {
        auto searching = m_provider->search(query, name.year, name.kind);
        const QList<Candidate> hits = co_await std::move(searching);
        QList<ScoredCandidate> kept;
        for (qsizetype i = 0; i < hits.size(); ++i) {
            // The service's own first answer to the plainest query is always weighed.
            const bool exempt = firstQuery && i == 0;
            // The exempt hit skips only this title test and must still reach acceptance: a title
            // score of 10 with the same year (30) and both movies (5) makes 45.
            if (!exempt && titleScore(name.title, hits[i].title) < titleThreshold)
                continue;
            kept.append({hits[i], score(name, hits[i])});
        }
        firstQuery = false;
        // Stable, so hits with equal scores stay in the service's order.
        std::stable_sort(kept.begin(), kept.end(),
            [](const ScoredCandidate &a, const ScoredCandidate &b) { return a.score > b.score; });
        if (!kept.isEmpty() && kept.first().score >= acceptance)
            co_return kept.first();
    }
    co_return std::nullopt;
}

QCoro::Task<Identification> Matcher::identifyScored(ParsedName name)
{
    auto choosing = bestCandidate(name);
    const std::optional<ScoredCandidate> best = co_await std::move(choosing);
    if (!best)
        co_return Identification{};
    auto fetching = m_provider->details(best->candidate);
    MediaInfo info = co_await std::move(fetching);
    co_return Identification{std::make_shared<const MediaInfo>(std::move(info)), best->score};
}

} // namespace vidarium
