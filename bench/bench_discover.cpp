// The search phase of discovery over a generated home of 200,000 files in 20,000 folders (5 % video
// files), against `find HOME -type f` on the same warm tree, median of 5 runs each; and the longest
// the event loop had to wait meanwhile.
#include "async/blocking_wait.h"
#include "bench_support.h"
#include "discovery/discovery.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>
#include <vector>

using namespace vidarium;

namespace {

QCoro::Task<qsizetype> search(QString root)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto searching = QtConcurrent::run(
        Discovery::findVideos, QStringList{root}, cancelled, std::function<void(int, int)>([](int, int) {}));
    const QList<FoundVideo> videos = co_await std::move(searching);
    co_return videos.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    constexpr int folders = 20000;
    constexpr int perFolder = 10;
    for (int f = 0; f < folders; ++f) {
        // Ten folders of ten levels below each of 2,000 top folders.
        const QString folder = home.path() + QStringLiteral("/top%1/sub%2").arg(f / 10).arg(f % 10);
        QDir().mkpath(folder);
        for (int i = 0; i < perFolder; ++i) {
            const bool video = (f * perFolder + i) % 20 == 0;
            QFile file(
                folder + (video ? QStringLiteral("/Film.%1.%2.mkv") : QStringLiteral("/page%1-%2.txt")).arg(f).arg(i));
            file.open(QIODevice::WriteOnly);
        }
    }
    const auto find = [&] {
        return bench::commandMs(QStringLiteral("find"), {home.path(), QStringLiteral("-type"), QStringLiteral("f")});
    };
    find();

    bench::LoopWatch watch;
    std::vector<double> searches, finds;
    qsizetype videos = 0;
    for (int round = 0; round < 5; ++round) {
        finds.push_back(find());
        QElapsedTimer timer;
        timer.start();
        watch.start();
        videos = blockingWait(search(home.path()));
        watch.stop();
        searches.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("discovery search of %d files in %d folders (%lld videos), median of 5\n", folders * perFolder, folders,
        static_cast<long long>(videos));
    std::printf("  search %.0f ms, find %.0f ms, x%.2f; longest event-loop wait %lld ms\n", bench::median(searches),
        bench::median(finds), bench::median(searches) / bench::median(finds),
        static_cast<long long>(watch.longestMs()));
    return 0;
}
