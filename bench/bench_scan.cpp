// A normal scan of 100,000 video files in 5,000 folders whose titles are all stored (list, stat,
// parse, group, reuse, save), against `find DIR -type f -printf '%s %T@\n'` on the same warm tree,
// median of 5 runs each; and the longest the event loop had to wait during the scans.
#include "async/blocking_wait.h"
#include "bench_support.h"
#include "filename_parser/filename_parser.h"
#include "library/library.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vidarium;

namespace {

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int folders = 5000;
    constexpr int perFolder = 20;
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
                QStringLiteral("%s %T@\n")});
    };
    find(); // warm the cache

    Library library(store);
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
    const qsizetype files = library.groups().size() * perFolder;
    std::printf("normal scan of %lld files in %d folders, %lld titles all stored, median of 5\n",
        static_cast<long long>(files), folders, static_cast<long long>(library.groups().size()));
    std::printf("  scan %.0f ms, find %.0f ms, x%.2f; longest event-loop wait %lld ms\n", bench::median(scans),
        bench::median(finds), bench::median(scans) / bench::median(finds), static_cast<long long>(watch.longestMs()));
    return 0;
}
