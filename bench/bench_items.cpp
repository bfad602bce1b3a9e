// The Library's items for a wall of 20,000 identified titles: building items() after one title
// changed (B), a listener that re-filters and re-sorts what each notification names (R), and a
// personal rating from the call to its notification (T); medians of 21 rounds each, against one
// plain pass over the same items reading their sort titles. The listener's start from all items
// is shown beside them.
#include "async/blocking_wait.h"
#include "bench_support.h"
#include "filename_parser/filename_parser.h"
#include "library/library.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vidarium;

namespace {

constexpr int titles = 20000;
// The rounds below pick titles round * 97 and the one after it, so 21 rounds reach index 1941 at
// most and no round picks a title that an earlier one has changed.
constexpr int rounds = 21;

// Answers a fix at once: what is measured is the Library, not a service.
class InstantProvider final : public MetadataProvider {
public:
    QCoro::Task<QList<Candidate>> search(QString, std::optional<int>, std::optional<MediaKind>) override
    {
        // Empty, because the candidates given to fixMatch() below are built by hand and owe
        // nothing to a search.
        co_return QList<Candidate>{};
    }
    QCoro::Task<MediaInfo> details(Candidate candidate) override
    {
        // Echoes the candidate's id and title and finishes without suspending, so no waiting on a
        // service enters the figures. The kind has to be movie: Wall::shows() drops the rest, and
        // a fixed title would vanish from the wall instead of being placed again.
        MediaInfo info;
        info.id = candidate.id;
        info.title = candidate.title;
        info.kind = MediaKind::movie;
        info.ratings = {{QStringLiteral("IMDb"), 7.5}};
        co_return info;
    }
};

// A poster wall's model: the movies, ordered by sort title. It starts from the items once and
// then takes each notification's changed items out and puts them back where they now belong.
class Wall {
public:
    // Sorts once after all rows are in, then fills the index from those same rows, so that both
    // describe the same set of items.
    void reset(Library &library)
    {
        m_rows.clear();
        m_sortTitleOf.clear();
        for (const LibraryItem &item : library.items()) {
            if (shows(item))
                m_rows.push_back(rowOf(item));
        }
        std::sort(m_rows.begin(), m_rows.end(), &Wall::before);
        for (const Row &row : m_rows)
            m_sortTitleOf.insert(row.identity, row.sortTitle);
    }

    // Takes each named item out under its old place and looks it up again in the library. That one
    // path covers items that are new, gone, renamed or no longer movies. Rows not named are left
    // alone, so the wall must have seen every earlier change.
    void apply(Library &library, const LibraryChange &change)
    {
        if (change.everything) {
            reset(library);
            return;
        }
        for (const QString &identity : change.items) {
            if (const auto gone = m_sortTitleOf.find(identity); gone != m_sortTitleOf.end()) {
                // The row still sits where its old sort title put it, so the search uses the
                // remembered title; the item's present one could lead elsewhere. The probe's item
                // stays empty because before() compares only sort title and identity.
                const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), Row{*gone, identity, {}}, &Wall::before);
                if (at != m_rows.end() && at->identity == identity)
                    m_rows.erase(at);
                // Goes last, since the search above still reads the old title through this
                // iterator.
                m_sortTitleOf.erase(gone);
            }
            const std::optional<LibraryItem> item = library.item(identity);
            if (!item || !shows(*item))
                continue;
            Row row = rowOf(*item);
            // The index copies the sort title before the row is moved into the vector.
            m_sortTitleOf.insert(identity, row.sortTitle);
            // std::move is only a cast here: the row keeps its contents until insert() runs, so
            // lower_bound() can still read it whichever argument is evaluated first.
            m_rows.insert(std::lower_bound(m_rows.begin(), m_rows.end(), row, &Wall::before), std::move(row));
        }
    }

    qsizetype size() const { return static_cast<qsizetype>(m_rows.size()); }

private:
    struct Row {
        QString sortTitle;
        QString identity;
        LibraryItem item;
    };
    // An item without info has not been identified and stays off the wall; testing it first also
    // guards the access to its kind.
    static bool shows(const LibraryItem &item) { return item.info && item.info->kind == MediaKind::movie; }
    static Row rowOf(const LibraryItem &item) { return {item.facts->sortTitle, item.identity(), item}; }
    // Identity breaks ties, so two films with the same sort title still have one fixed order, and
    // lower_bound() lands on the exact row and not merely on one with an equal title.
    static bool before(const Row &a, const Row &b)
    {
        return a.sortTitle != b.sortTitle ? a.sortTitle < b.sortTitle : a.identity < b.identity;
    }

    std::vector<Row> m_rows;
    // From identity to the sort title its row is filed under, one entry per row. Change it
    // together with m_rows, or apply() will miss the old row and leave a duplicate.
    QHash<QString, QString> m_sortTitleOf;
};

// Counts from nanoseconds, as whole milliseconds would round the rating figure, printed to three
// decimals, down to nothing.
double msSince(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir media;
    QTemporaryDir data;
    auto store = blockingWait(Store::at(data.path(), std::make_shared<bench::NoVault>()));
    store->setFolders({media.path()});
    store->setSetupDone(true);
    for (int t = 0; t < titles; ++t) {
        // For t = 71 the name begins with "A" (71 % 3 is 2) and carries the year 1951 (71 % 70 is
        // 1).
        const QString name = QStringLiteral("%1 Film Title %2 (%3).mkv")
                                 .arg(t % 3 == 0 ? QStringLiteral("The") : QStringLiteral("A"), bench::letters(t))
                                 .arg(1950 + t % 70);
        // Opening for writing creates an empty file, and the temporary closes it at the end of the
        // statement.
        QFile(media.filePath(name)).open(QIODevice::WriteOnly);
        const ParsedName parsed = parseFileName(media.filePath(name));
        MediaInfo info;
        info.id = QStringLiteral("tt%1").arg(1000000 + t);
        info.title = parsed.title;
        info.year = parsed.year;
        // The remainder is taken first, then divided as a double: t = 137 gives 37 / 10.0, a
        // rating of 8.7. The range is 5.0 to 9.9.
        info.ratings = {{QStringLiteral("IMDb"), 5 + t % 50 / 10.0}};
        // Match and score go under the key parsed from the very path that the scan will meet.
        store->setMatch(parsed.queryKey(), std::make_shared<const MediaInfo>(info));
        store->setScore(parsed.queryKey(), 90);
    }
    blockingWait(store->saveLibrary());

    Library library(store);
    auto provider = std::make_shared<InstantProvider>();
    library.setProviderFactory([provider](const QString &, net::Session) { return provider; });
    blockingWait(library.scan());
    if (library.items().size() != titles)
        std::fprintf(stderr, "expected %d items, saw %lld\n", titles, static_cast<long long>(library.items().size()));

    Wall wall;
    // Besides the timing, these rounds leave the wall filled, which the first apply() below relies
    // on.
    std::vector<double> resets;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        wall.reset(library);
        resets.push_back(msSince(timer));
    }
    std::vector<double> builds, refreshes, ratings, references;
    for (int round = 0; round < rounds; ++round) {
        // One title changes: fixed by hand to another id, which saves and notifies.
        const LibraryItem item = library.items()[round * 97 % titles];
        Candidate candidate;
        // A new id each round, "tt93" in round 3, unlike the stored ones that start at tt1000000,
        // so the fix is a real change.
        candidate.id = QStringLiteral("tt9%1").arg(round);
        candidate.title = item.title();
        double refreshMs = -1;
        // The timer runs inside the slot, so the figure holds the wall's work and not the fix or
        // its saving. If no notification comes, -1 remains.
        const QMetaObject::Connection listening =
            QObject::connect(&library, &Library::changed, [&](const LibraryChange &change) {
                QElapsedTimer timer;
                timer.start();
                wall.apply(library, change);
                refreshMs = msSince(timer);
            });
        blockingWait(library.fixMatch(item, candidate));
        // The slot refers to this round's locals, and it must not touch the library during the
        // next fix, whose first reader is to be the timed items() call.
        QObject::disconnect(listening);
        refreshes.push_back(refreshMs);

        // items() as the first caller after that change sees it.
        blockingWait(library.fixMatch(library.items()[(round * 97 + 1) % titles], candidate));
        QElapsedTimer built;
        built.start();
        const QList<LibraryItem> items = library.items();
        builds.push_back(msSince(built));
        wall.reset(library); // the listener missed that change

        // A personal rating, from the call to the notification.
        double ratedMs = -1;
        QElapsedTimer rated;
        const QMetaObject::Connection timing =
            QObject::connect(&library, &Library::changed, [&] { ratedMs = msSince(rated); });
        rated.start();
        // The task is kept and the slot disconnected before anything waits on it, so only a
        // notification sent before setMyRating() returns is timed. Otherwise -1 is recorded.
        auto rating = library.setMyRating(item.info->id, 1 + round % 10);
        QObject::disconnect(timing);
        ratings.push_back(ratedMs);
        // Lets the rest of the rating finish, so that it cannot run into the next round's timings.
        blockingWait(std::move(rating));

        QElapsedTimer plain;
        plain.start();
        // The sum is tested below, which keeps the compiler from dropping the loop as unused.
        qsizetype letters = 0;
        for (const LibraryItem &each : items)
            letters += each.facts->sortTitle.size();
        references.push_back(msSince(plain));
        if (letters == 0)
            std::fprintf(stderr, "no sort titles\n");
    }

    const double build = bench::median(builds), refresh = bench::median(refreshes);
    const double rating = bench::median(ratings), reference = bench::median(references);
    std::printf("%d identified titles, median of %d rounds; one plain pass over the items %.2f ms\n", titles, rounds,
        reference);
    std::printf("  items() after one title changed %.2f ms (x%.1f the pass; goal 3 ms)\n", build, build / reference);
    std::printf("  a listener re-filtering and re-sorting what one notification names %.2f ms (x%.1f; goal 5 ms)\n",
        refresh, refresh / reference);
    std::printf("  the same listener starting from all items (filter, sort) %.2f ms (x%.1f)\n", bench::median(resets),
        bench::median(resets) / reference);
    // An empty wall would make the refresh and reset figures meaningless, as nothing was sorted or
    // placed.
    if (wall.size() == 0)
        std::fprintf(stderr, "the wall shows nothing\n");
    std::printf("  a personal rating, call to notification %.3f ms (goal 1 ms)\n", rating);
    std::printf("items %d titles: build %.2f ms, refresh %.2f ms, rating %.3f ms\n", titles, build, refresh, rating);
    return 0;
}
