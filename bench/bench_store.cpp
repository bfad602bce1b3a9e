// Loading and saving a large library.json, against a plain parse and a plain write of the same bytes.
// Usage: bench_store [ENTRIES...]   (default: 50000 200000)
#include "async/blocking_wait.h"
#include "bench_support.h"
#include "store/store.h"
#include "json/json_read.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vidarium;

namespace {

const char *const words[] = {"the", "dark", "night", "matrix", "breaking", "bad", "lord", "rings", "star", "wars",
    "return", "king", "lost", "city", "blade", "runner", "alien", "love", "story", "north"};
const char *const genres[] = {"Drama", "Action", "Comedy", "Sci-Fi", "Thriller", "Crime", "Animation", "Documentary"};

// A library shaped like a real one: every title matched, some pinned and rated, a few without match.
void fill(Store &store, int entries)
{
    QRandomGenerator random(42);
    for (int i = 0; i < entries; ++i) {
        QString title;
        for (int w = 0, n = 1 + static_cast<int>(random.bounded(4)); w < n; ++w)
            title += (w ? QStringLiteral(" ") : QString()) + QString::fromLatin1(words[random.bounded(20)]);
        title += QStringLiteral(" %1").arg(i);
        const bool series = random.bounded(4) == 0;
        const int year = 1950 + static_cast<int>(random.bounded(75));
        const QString key = (series ? QStringLiteral("series|") : QStringLiteral("movie|")) + title + u'|'
            + (series ? QString() : QString::number(year));
        if (random.bounded(50) == 0) {
            store.setMatch(key, nullptr);
            continue;
        }
        MediaInfo info;
        info.id = QStringLiteral("tt%1").arg(1000000 + i, 7, 10, QLatin1Char('0'));
        info.imdbId = info.id;
        info.title = title;
        info.year = year;
        info.kind = series ? MediaKind::series : MediaKind::movie;
        info.posterUrl = QStringLiteral("https://images.example.org/M/%1._V1_SX300.jpg").arg(info.id);
        info.ratings.append({QStringLiteral("IMDb"), static_cast<double>(random.bounded(100)) / 10.0});
        if (series)
            info.ratings.append({QStringLiteral("TVmaze"), static_cast<double>(random.bounded(100)) / 10.0});
        info.summary = QStringLiteral("A story about %1 that spans many years, told with care by people who "
                                      "love the form, across continents and generations.")
                           .arg(title);
        info.genres = {QString::fromLatin1(genres[random.bounded(8)]), QString::fromLatin1(genres[random.bounded(8)])};
        info.runtime = QStringLiteral("%1 min").arg(80 + random.bounded(90));
        store.setMatch(key, std::make_shared<const MediaInfo>(std::move(info)));
        store.setScore(key, 35.0 + static_cast<double>(random.bounded(6500)) / 100.0);
        if (random.bounded(20) == 0)
            store.pin(key);
        if (random.bounded(10) == 0)
            store.setMyRating(QStringLiteral("tt%1").arg(1000000 + i, 7, 10, QLatin1Char('0')),
                1 + static_cast<int>(random.bounded(10)));
    }
}

double millis(QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void run(int entries)
{
    constexpr int rounds = 5;
    QTemporaryDir dir;
    auto vault = std::make_shared<bench::NoVault>();
    {
        auto store = blockingWait(Store::at(dir.path(), vault));
        fill(*store, entries);
        blockingWait(store->saveLibrary());
    }
    QFile file(dir.filePath(QStringLiteral("library.json")));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.close();

    std::vector<double> load, save, parse, write;
    std::shared_ptr<Store> store;
    for (int round = 0; round < rounds; ++round) {
        store.reset(); // the previous round's store goes outside the measurement
        QElapsedTimer timer;
        timer.start();
        store = blockingWait(Store::at(dir.path(), vault));
        load.push_back(millis(timer));

        timer.restart();
        blockingWait(store->saveLibrary());
        save.push_back(millis(timer));

        // References: the JSON parse alone, and writing the same bytes with a flush to disk.
        timer.restart();
        const auto document = json::parse(bytes);
        parse.push_back(millis(timer));

        timer.restart();
        QFile plain(dir.filePath(QStringLiteral("plain.json")));
        plain.open(QIODevice::WriteOnly | QIODevice::Truncate);
        plain.write(bytes);
        plain.flush();
        plain.close();
        write.push_back(millis(timer));
        if (!document)
            std::fprintf(stderr, "reference parse failed\n");
    }
    if (store->library().matches.size() != entries)
        std::fprintf(
            stderr, "loaded %lld of %d entries\n", static_cast<long long>(store->library().matches.size()), entries);
    std::printf("%7d entries, %6.1f MB: load %7.1f ms (parse alone %6.1f ms, x%.2f)  save %7.1f ms (plain write %6.1f "
                "ms, x%.2f)\n",
        entries, static_cast<double>(bytes.size()) / 1e6, bench::median(load), bench::median(parse),
        bench::median(load) / bench::median(parse), bench::median(save), bench::median(write),
        bench::median(save) / bench::median(write));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (const QString &arg : QCoreApplication::arguments().mid(1))
        sizes.push_back(arg.toInt());
    if (sizes.empty())
        sizes = {50000, 200000};
    std::printf("library.json, median of 5 runs each\n");
    for (int entries : sizes)
        run(entries);
    return 0;
}
