// A normal scan of N video files, 20 to a folder, whose titles are all stored (list, stat, parse,
// group, reuse, save), against `find DIR -type f -printf '%p %s %T@\n'` on the same warm tree, the
// two alternating, median of 5 runs each; the longest the event loop had to wait during the scans;
// the scans' peak resident memory above the program just before them, per file, beside find's
// peak; and how the scan's cost grows from one size to the next (the exponent: 1.0 is linear).
// Usage: bench_scan [FILES...]   (default: 10000 100000)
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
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
