// The listing a scan keeps for the next start, at 20,000 and 100,000 video files (one movie each,
// every title stored): writing it (W), reading it (R), grouping what was read (C: by query key, F:
// with what the store knows and the items made), and comparing a new grouping with it (D); against
// the disk's own listing of the same folder (L) and parsing every name anew (P), which is what
// keeping the parsed names saves. Medians of 5 rounds each.
#include "async/blocking_wait.h"
#include "bench_support.h"
#include "filename_parser/filename_parser.h"
#include "library/folder_listing.h"
#include "library/grouping.h"
#include "library/listing_cache.h"
#include "store/store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rounds = 5;

// Runs the work once per round, so it must bear repeating; whatever it assigns to outside
// variables is left from the last round.
double medianMs(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return bench::median(times);
}

// For t = 4 the name starts with "A Picture" (4 % 3 is 1) and has the year 1954.
QString fileNameOf(int t)
{
    return u"%1 %2 (%3) 1080p.mkv"_s.arg(t % 3 == 0 ? u"The Film"_s : u"A Picture"_s, bench::letters(t, true))
        .arg(1950 + t % 70);
}

void measure(int files)
{
    // Media, data and cache are separate folders under one root, so the store's files and the
    // cache never appear in the listing being timed. The root is removed when the function
    // returns.
    QTemporaryDir root;
    const QString media = root.filePath(u"media"_s);
    QDir().mkpath(media);
    auto store = blockingWait(Store::at(root.filePath(u"data"_s), std::make_shared<bench::NoVault>()));
    for (int t = 0; t < files; ++t) {
        const QString path = media + u'/' + fileNameOf(t);
        QFile(path).open(QIODevice::WriteOnly);
        const ParsedName parsed = parseFileName(path);
        MediaInfo info;
        info.id = u"tt%1"_s.arg(1000000 + t);
        info.title = parsed.title;
        info.year = parsed.year;
        info.ratings = {{u"IMDb"_s, 5 + t % 50 / 10.0}};
        store->setMatch(parsed.queryKey(), std::make_shared<const MediaInfo>(std::move(info)));
        store->setScore(parsed.queryKey(), 90);
    }
    // Taken once all matches and scores are set, so both groupings below work from the same stored
    // titles.
    const StoredLibrary stored = store->library();

    QList<MediaFile> listed;
    // A new memo each round, so that no round can profit from what an earlier one remembered.
    const double listing = medianMs([&] { listed = listVideos(media, false, std::make_shared<ListingMemo>()); });
    const double parsing = medianMs([&] {
        qsizetype letters = 0;
        for (const MediaFile &file : std::as_const(listed))
            letters += parseFileName(file.path).title.size();
        if (letters == 0)
            std::fprintf(stderr, "no titles\n");
    });
    // One folder and, at the same position, its one list of files; the check after reading looks
    // at list 0 for that reason.
    const CachedListing kept{{media}, {}, {listed}};
    const QString file = root.filePath(u"cache/"_s + QStringView(listingCacheName));
    const double writing = medianMs([&] {
        if (const QString error = writeListingCache(file, kept); !error.isEmpty())
            std::fprintf(stderr, "not written: %s\n", qPrintable(error));
    });
    std::optional<CachedListing> read;
    const double reading = medianMs([&] { read = readListingCache(file); });
    // value(0) yields an empty list when none was read, so that case fails the size test too
    // instead of indexing out of range.
    if (!read || read->listed.value(0).size() != files) {
        std::fprintf(stderr, "the listing did not come back whole\n");
        return;
    }
    CollectedGroups collected;
    const double collecting = medianMs([&] { collected = collectGroups(read->listed); });
    Grouping grouped;
    const double finishing =
        medianMs([&] { grouped = finishGrouping(collectGroups(read->listed), stored, {}, false); }) - collecting;
    if (grouped.groups.size() != files)
        std::fprintf(stderr, "%lld groups, %d expected\n", static_cast<long long>(grouped.groups.size()), files);
    Grouping again;
    // The earlier groups are passed as the previous state and the files come from the disk's
    // listing, not the cache. A difference would therefore mean that something was lost or altered
    // on the way through the file.
    const double diffing =
        medianMs([&] { again = finishGrouping(collectGroups({listed}), stored, grouped.groups, false); }) - collecting;
    if (again.everything || !again.changed.isEmpty())
        std::fprintf(stderr, "the same listing changed %lld titles\n", static_cast<long long>(again.changed.size()));
    // What a start from the cache costs in all. Divided by the disk's listing, a ratio below 1
    // means the cache is ready sooner.
    const double startPart = reading + collecting + finishing;
    std::printf("listing cache %d files (%.1f MB): read %.1f ms + group %.1f ms + store and items %.1f ms = %.1f ms "
                "(x%.2f the disk's listing, %.1f ms); names parsed anew %.1f ms; write %.1f ms; regroup against it "
                "%.1f ms\n",
        files, static_cast<double>(QFileInfo(file).size()) / 1e6, reading, collecting, finishing, startPart,
        startPart / listing, listing, parsing, writing, diffing);
    // Shows the first size's line before the longer second run, even when the output is piped and
    // so buffered in blocks.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    for (const int files : {20000, 100000})
        measure(files);
    return 0;
}
