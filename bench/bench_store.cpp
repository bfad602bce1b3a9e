// Loading and saving a large library.json, against a plain parse and a plain write of the same bytes.
// Usage: bench_store [ENTRIES...]   (default: 50000 200000)
#include "async/blocking_wait.h"
#include "bench_support.h"
#include "store/store.h"
#include "json/json_read.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vidarium;

namespace {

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
        bench::fillLibrary(*store, entries, 42);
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
