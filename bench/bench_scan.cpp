// A normal scan of N video files, 20 to a folder, whose titles are all stored (list, stat, parse,
// group, reuse, save), against `find DIR -type f -printf '%p %s %T@\n'` on the same warm tree, the
// two alternating, median of 5 runs each; the longest the event loop had to wait during the scans;
// the scans' peak resident memory above the program just before them, per file, beside find's
// peak; and how the scan's cost grows from one size to the next (the exponent: 1.0 is linear).
// With --nfo: a normal scan of N files of which M are movies, each in its folder with a movie.nfo
// naming its stored match, against the same scan of the same tree without the .nfo files, the two
// alternating, median of 5 runs each.
// Usage: bench_scan [FILES...]   (default: 10000 100000)
//        bench_scan --nfo [FILES [WITH_NFO]]   (default: 100000 5000)
#include "async/blocking_wait.h"
#include "bench_support.h"
#include "filename_parser/filename_parser.h"
#include "library/library.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace vidarium;

namespace {

constexpr int perFolder = 20;

struct Figures {
    qsizetype files = 0;
    double scanMs = 0;
    double findMs = 0;
    qint64 longestWaitMs = 0;
    double scanPeakKb = 0; // above the program before the scans
    double findPeakKb = 0;
};

// A "VmRSS:" or "VmHWM:" line of this process's status, in kB.
double statusKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// find's own peak, measured by time(1) from a small process of its own: a child of this one would
// count the memory it shares with it before it becomes find. 0 without time(1).
double findPeakKb(const QString &root)
{
    QTemporaryDir out;
    const QString report = out.filePath(QStringLiteral("peak"));
    bench::commandMs(QStringLiteral("/usr/bin/time"),
        {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), report, QStringLiteral("find"), root,
            QStringLiteral("-type"), QStringLiteral("f"), QStringLiteral("-printf"), QStringLiteral("%p %s %T@\n")});
    QFile file(report);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toDouble() : 0;
}

// Makes the peak resident memory start again from what is resident now.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

Figures measure(int wanted)
{
    const int folders = std::max(1, wanted / perFolder);
    QTemporaryDir media;
    QTemporaryDir data;
    const QString root = media.path();

    auto store = blockingWait(Store::at(data.path(), std::make_shared<bench::NoVault>()));
    store->setFolders({root});
    store->setSetupDone(true);
    for (int f = 0; f < folders; ++f) {
        const QString letters = bench::letters(f);
        const QString show = QStringLiteral("Show Title ") + letters;
        const QString folder = root + u'/' + show;
        QDir().mkpath(folder);
        for (int e = 1; e <= perFolder; ++e) {
            QFile file(folder
                + QStringLiteral("/Show.Title.%1.S01E%2.1080p.WEB-DL.mkv")
                      .arg(letters)
                      .arg(e, 2, 10, QLatin1Char('0')));
            file.open(QIODevice::WriteOnly);
        }
        const ParsedName parsed =
            parseFileName(QString(folder + QStringLiteral("/Show.Title.%1.S01E01.mkv").arg(letters)));
        MediaInfo info;
        info.id = QStringLiteral("tt%1").arg(1000000 + f);
        info.title = parsed.title;
        info.kind = MediaKind::series;
        store->setMatch(parsed.queryKey(), std::make_shared<const MediaInfo>(info));
        store->setScore(parsed.queryKey(), 90);
    }
    blockingWait(store->saveLibrary());

    const auto find = [&] {
        return bench::commandMs(QStringLiteral("find"),
            {root, QStringLiteral("-type"), QStringLiteral("f"), QStringLiteral("-printf"),
                QStringLiteral("%p %s %T@\n")});
    };
    find(); // warm the cache

    Library library(store);
    // Freed memory of earlier sizes handed back, so that it does not hide what these scans take.
    ::malloc_trim(0);
    const double before = statusKb("VmRSS:");
    resetPeak();
    bench::LoopWatch watch;
    std::vector<double> scans, finds;
    for (int round = 0; round < 5; ++round) {
        finds.push_back(find());
        QElapsedTimer timer;
        timer.start();
        watch.start();
        blockingWait(library.scan());
        watch.stop();
        scans.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const double peak = statusKb("VmHWM:");
    return Figures{library.groups().size() * perFolder, bench::median(scans), bench::median(finds), watch.longestMs(),
        peak - before, findPeakKb(root)};
}

// A library of `files` videos: `movies` movies, each alone in its folder (with a movie.nfo naming
// its stored match when `nfo`), the rest episodes 20 to a series folder; every title stored.
std::shared_ptr<Store> nfoLibrary(const QString &root, const QString &data, int files, int movies, bool nfo)
{
    auto store = blockingWait(Store::at(data, std::make_shared<bench::NoVault>()));
    store->setFolders({root});
    store->setSetupDone(true);
    const auto stored = [&](const QString &path, const QString &id, MediaKind kind) {
        const ParsedName parsed = parseFileName(path);
        MediaInfo info;
        info.id = id;
        info.imdbId = id;
        info.title = parsed.title;
        info.kind = kind;
        store->setMatch(parsed.queryKey(), std::make_shared<const MediaInfo>(info));
        store->setScore(parsed.queryKey(), 90);
    };
    for (int m = 0; m < movies; ++m) {
        const QString letters = bench::letters(m);
        const QString folder = root + QStringLiteral("/Movie Title %1 (2001)").arg(letters);
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/Movie.Title.%1.2001.1080p.BluRay.mkv").arg(letters);
        QFile(path).open(QIODevice::WriteOnly);
        const QString id = QStringLiteral("tt%1").arg(2000000 + m);
        if (nfo) {
            QFile out(folder + QStringLiteral("/movie.nfo"));
            out.open(QIODevice::WriteOnly);
            out.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<movie>\n  <title>Movie Title "
                                     "%1</title>\n  <year>2001</year>\n  <uniqueid type=\"imdb\" "
                                     "default=\"true\">%2</uniqueid>\n  <plot>A film.</plot>\n</movie>\n")
                          .arg(letters, id)
                          .toUtf8());
        }
        stored(path, id, MediaKind::movie);
    }
    for (int f = 0; f < (files - movies) / perFolder; ++f) {
        const QString letters = bench::letters(f);
        const QString folder = root + QStringLiteral("/Show Title ") + letters;
        QDir().mkpath(folder);
        for (int e = 1; e <= perFolder; ++e)
            QFile(folder
                + QStringLiteral("/Show.Title.%1.S01E%2.1080p.WEB-DL.mkv").arg(letters).arg(e, 2, 10, QLatin1Char('0')))
                .open(QIODevice::WriteOnly);
        stored(folder + QStringLiteral("/Show.Title.%1.S01E01.mkv").arg(letters),
            QStringLiteral("tt%1").arg(1000000 + f), MediaKind::series);
    }
    blockingWait(store->saveLibrary());
    return store;
}

int nfoMode(int files, int movies)
{
    QTemporaryDir withMedia, withData, withoutMedia, withoutData;
    const auto with = nfoLibrary(withMedia.path(), withData.path(), files, movies, true);
    const auto without = nfoLibrary(withoutMedia.path(), withoutData.path(), files, movies, false);
    Library withLibrary(with);
    Library withoutLibrary(without);
    blockingWait(withLibrary.scan()); // warm both trees
    blockingWait(withoutLibrary.scan());
    std::vector<double> withMs, withoutMs;
    const auto timed = [](Library &library) {
        QElapsedTimer timer;
        timer.start();
        blockingWait(library.scan());
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
    for (int round = 0; round < 5; ++round) {
        withoutMs.push_back(timed(withoutLibrary));
        withMs.push_back(timed(withLibrary));
    }
    int byNfo = 0;
    for (const GroupPtr &group : withLibrary.groups().values())
        byNfo += group->matchedBy == QStringLiteral("movie.nfo") ? 1 : 0;
    std::printf("normal scan of %d files, %d of them movies with a movie.nfo, every title stored, median of 5\n", files,
        movies);
    std::printf("  with the .nfo files %.0f ms, without them %.0f ms, x%.3f (%d titles matched by their .nfo, %d "
                "lookups)\n",
        bench::median(withMs), bench::median(withoutMs), bench::median(withMs) / bench::median(withoutMs), byNfo,
        withLibrary.total());
    return byNfo == movies && withLibrary.total() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--nfo") {
        const int files = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
        const int movies = argc > 3 ? QByteArray(argv[3]).toInt() : 5000;
        return nfoMode(std::max(files, movies), movies);
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(perFolder, QByteArray(argv[i]).toInt()));
    if (sizes.empty())
        sizes = {10000, 100000};
    std::vector<Figures> all;
    for (const int size : sizes) {
        const Figures f = measure(size);
        std::printf("normal scan of %lld files in %lld folders, every title stored, median of 5\n",
            static_cast<long long>(f.files), static_cast<long long>(f.files / perFolder));
        std::printf("  scan %.0f ms, find %.0f ms, x%.2f; longest event-loop wait %lld ms\n", f.scanMs, f.findMs,
            f.scanMs / f.findMs, static_cast<long long>(f.longestWaitMs));
        std::printf("  scan peak memory %.0f MB above the program, %.2f KB per file; find's peak %.0f MB\n",
            f.scanPeakKb / 1024, f.scanPeakKb / double(f.files), f.findPeakKb / 1024);
        std::fflush(stdout);
        all.push_back(f);
    }
    for (std::size_t i = 1; i < all.size(); ++i) {
        const double sizeStep = std::log(double(all[i].files) / double(all[i - 1].files));
        std::printf("growth %lld -> %lld files: scan x^%.2f, find x^%.2f; scan/find ratio x%.2f\n",
            static_cast<long long>(all[i - 1].files), static_cast<long long>(all[i].files),
            std::log(all[i].scanMs / all[i - 1].scanMs) / sizeStep,
            std::log(all[i].findMs / all[i - 1].findMs) / sizeStep,
            (all[i].scanMs / all[i].findMs) / (all[i - 1].scanMs / all[i - 1].findMs));
    }
    return 0;
}
