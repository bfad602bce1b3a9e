// File-name analysis over 100,000 varied paths, one thread, median of 5 runs:
//  - parseFileName + queryKey and looksPersonal, in paths per second, against a reference pass
//    that only lower-cases each path's stem;
//  - the whole `vidarium-cli parse` process over the same paths as lines, against `wc -l`;
//  - growth on adversarial names of 10,000 and 100,000 characters (linear time shows as x10).
#include "bench_support.h"
#include "filename_parser/filename_parser.h"
#include "media_filter/media_filter.h"
#include "path_corpus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vidarium;

namespace {

constexpr int rounds = 5;

// Median seconds of `work`.
double timed(const std::function<void()> &work)
{
    std::vector<double> seconds;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        seconds.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    return bench::median(seconds);
}

double processSeconds(const QString &program, const QStringList &args, const QString &input)
{
    return timed([&] {
        QProcess process;
        process.setStandardInputFile(input);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, args);
        process.waitForFinished(-1);
        if (process.exitCode() != 0)
            std::fprintf(stderr, "%s failed\n", qPrintable(program));
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList paths = bench::pathCorpus(100000);
    const double count = static_cast<double>(paths.size());
    std::size_t sink = 0;

    const double reference = timed([&] {
        for (const QString &path : paths)
            sink += static_cast<std::size_t>(stem(path).toString().toLower().size());
    });
    const double parsing = timed([&] {
        for (const QString &path : paths)
            sink += static_cast<std::size_t>(parseFileName(path).queryKey().size());
    });
    const double personal = timed([&] {
        for (const QString &path : paths)
            sink += looksPersonal(path) ? 1 : 0;
    });
    std::printf("100000 paths, one thread, median of %d runs\n", rounds);
    std::printf("  reference (stem, lower-case)  %9.0f paths/s\n", count / reference);
    std::printf("  parseFileName + queryKey      %9.0f paths/s  (x%.1f the reference time)\n", count / parsing,
        parsing / reference);
    std::printf("  looksPersonal                 %9.0f paths/s  (x%.1f the reference time)\n", count / personal,
        personal / reference);

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("paths.txt"));
    {
        QFile file(input);
        file.open(QIODevice::WriteOnly);
        file.write(paths.join(u'\n').toUtf8() + '\n');
    }
    const double cli = processSeconds(QStringLiteral(VIDARIUM_CLI_PATH), {QStringLiteral("parse")}, input);
    const double wc = processSeconds(QStringLiteral("wc"), {QStringLiteral("-l")}, input);
    std::printf("  vidarium-cli parse, whole process  %.3f s  (wc -l: %.3f s)\n", cli, wc);

    // Names built to make backtracking patterns blow up.
    const auto adversarial = [](int n) {
        return QStringList{
            u'[' + QString(n, u' '),
            QString(n, u'('),
            u'a' + QString(n, u' ') + u'b',
            u'[' + QString(n / 2, u'x') + QString(n / 2, u'-'),
            QStringLiteral("Season1") + QString(n, u'.'),
            QStringLiteral("s01 - ").repeated(n / 6),
            QString(n, u'1'),
        };
    };
    const QStringList small = adversarial(10000);
    const QStringList large = adversarial(100000);
    std::printf("  names of 10,000 and 100,000 characters (ms, growth):\n");
    for (qsizetype i = 0; i < small.size(); ++i) {
        const double a = timed([&] { sink += static_cast<std::size_t>(parseFileName(small[i]).title.size()); });
        const double b = timed([&] { sink += static_cast<std::size_t>(parseFileName(large[i]).title.size()); });
        std::printf("    shape %lld: %7.2f -> %8.2f  x%.1f\n", static_cast<long long>(i), a * 1e3, b * 1e3, b / a);
    }
    return sink == 42 ? 1 : 0;
}
