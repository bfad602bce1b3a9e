// Loading and saving a large library.json, against a plain parse and a plain write of the same bytes.
// Also a whole resave (load and save) against reading, writing and flushing the same bytes, and how
// its cost grows from one size to the next (the exponent: 1.0 is linear). And the store's resident
// memory, after loading and at the peak of a resave, against the file's size: each measured in a
// process of its own, less the same process on an empty folder.
// Usage: bench_store [ENTRIES...]   (default: 10000 50000 200000)
//        bench_store --memory DIR   loads DIR's files, saves library.json and prints its memory
//        bench_store --prepare DIR ENTRIES   writes a library of ENTRIES into DIR, for a profiler
#include "async/blocking_wait.h"
#include "bench_support.h"
#include "store/store.h"
#include "json/json_read.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

using namespace vidarium;

namespace {

double millis(QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct Resave {
    int entries = 0;
    double resaveMs = 0; // load and save
    double copyMs = 0; // read, write and fsync of the same bytes
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The child's side: resident memory after loading, and the peak by the end of a save.
int measureMemory(const QString &directory)
{
    auto vault = std::make_shared<bench::NoVault>();
    auto store = blockingWait(Store::at(directory, vault));
    const long loaded = statusKb("VmRSS");
    const long loadPeak = statusKb("VmHWM");
    blockingWait(store->saveLibrary());
    std::printf("%ld %ld %ld\n", loaded, loadPeak, statusKb("VmHWM"));
    return 0;
}

struct Memory {
    double loadedMb = 0; // resident after loading
    double loadPeakMb = 0; // the highest resident by the end of loading
    double peakMb = 0; // the highest resident by the end of a resave
};

Memory childMemory(const QString &directory)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), directory});
    child.waitForFinished(-1);
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || figures.size() != 3) {
        std::fprintf(stderr, "memory child failed\n");
        return {};
    }
    return {figures[0].toDouble() / 1024.0, figures[1].toDouble() / 1024.0, figures[2].toDouble() / 1024.0};
}

// Medians over a few processes of the store's memory in DIR less an empty folder's.
Memory storeMemory(const QString &directory)
{
    constexpr int runs = 3;
    QTemporaryDir empty;
    std::vector<double> loaded;
    std::vector<double> loadPeak;
    std::vector<double> peak;
    for (int run = 0; run < runs; ++run) {
        const Memory base = childMemory(empty.path());
        const Memory full = childMemory(directory);
        loaded.push_back(full.loadedMb - base.loadedMb);
        loadPeak.push_back(full.loadPeakMb - base.loadPeakMb);
        peak.push_back(full.peakMb - base.peakMb);
    }
    return {bench::median(loaded), bench::median(loadPeak), bench::median(peak)};
}

Resave run(int entries)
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

    std::vector<double> load, save, parse, write, copy;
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

        // What a resave cannot beat: the file read, written anew and flushed to the disk.
        timer.restart();
        {
            QFile source(dir.filePath(QStringLiteral("library.json")));
            source.open(QIODevice::ReadOnly);
            const QByteArray read = source.readAll();
            QFile target(dir.filePath(QStringLiteral("copy.json")));
            target.open(QIODevice::WriteOnly | QIODevice::Truncate);
            target.write(read);
            target.flush();
            ::fsync(target.handle());
        }
        copy.push_back(millis(timer));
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
    const double resave = bench::median(load) + bench::median(save);
    std::printf("  resave (load and save) %7.1f ms, read + write + fsync %6.1f ms, x%.2f\n", resave,
        bench::median(copy), resave / bench::median(copy));
    store.reset();
    const Memory memory = storeMemory(dir.path());
    const double fileMb = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
    std::printf("  memory: loaded %7.1f MiB (x%.2f the file), peak of loading %7.1f MiB (x%.2f), peak of the "
                "resave %7.1f MiB (x%.2f)\n",
        memory.loadedMb, memory.loadedMb / fileMb, memory.loadPeakMb, memory.loadPeakMb / fileMb, memory.peakMb,
        memory.peakMb / fileMb);
    return Resave{entries, resave, bench::median(copy)};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--memory") == 0)
        return measureMemory(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "--prepare") == 0) {
        auto store = blockingWait(Store::at(QString::fromLocal8Bit(argv[2]), std::make_shared<bench::NoVault>()));
        bench::fillLibrary(*store, std::atoi(argv[3]), 42);
        blockingWait(store->saveLibrary());
        return 0;
    }
    std::vector<int> sizes;
    for (const QString &arg : QCoreApplication::arguments().mid(1))
        sizes.push_back(arg.toInt());
    if (sizes.empty())
        sizes = {10000, 50000, 200000};
    std::printf("library.json, median of 5 runs each\n");
    std::vector<Resave> all;
    for (int entries : sizes)
        all.push_back(run(entries));
    for (std::size_t i = 1; i < all.size(); ++i) {
        const double step = std::log(double(all[i].entries) / double(all[i - 1].entries));
        std::printf("growth %d -> %d entries: resave x^%.2f, read + write + fsync x^%.2f\n", all[i - 1].entries,
            all[i].entries, std::log(all[i].resaveMs / all[i - 1].resaveMs) / step,
            std::log(all[i].copyMs / all[i - 1].copyMs) / step);
    }
    return 0;
}
