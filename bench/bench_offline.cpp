// Runs that cannot reach the services, with the real time limits: a normal scan of 1,000 titles
// against a local server that never answers (goal: 60 s at most) and against a port where nobody
// listens (goal: 5 s at most), each against one lone lookup of the same kind measured in the same
// run; and the time from Ctrl+C to the end of `vidarium-cli scan` with lookups in flight (goal: 1 s
// at most), against the start-up and end of `vidarium-cli --version`.
#include "async/blocking_wait.h"
#include "bench_support.h"
#include "library/library.h"
#include "net/net.h"
#include "support/local_http_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <vector>

using namespace vidarium;

namespace {

constexpr int titles = 1000;

void pointServicesAt(const QUrl &base)
{
    for (const char *name : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL"})
        qputenv(name, base.toString().toUtf8());
}

QUrl refusedAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
    probe.close();
    return url;
}

// One lookup on its own, as a title took before a run could give a service up.
QCoro::Task<> timeLone(QUrl url, std::shared_ptr<double> ms)
{
    QElapsedTimer timer;
    timer.start();
    try {
        co_await net::getJson(url);
    } catch (const std::exception &) {
        // expected: nothing answers
    }
    *ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct Pair {
    double scanMs = 0;
    double loneMs = 0;
};

// A scan and a lone lookup side by side: both only wait.
Pair scanAgainst(Library &library, const QUrl &base)
{
    pointServicesAt(base);
    auto lone = std::make_shared<double>(-1);
    auto reference = timeLone(base.resolved(QUrl(QStringLiteral("/suggestion/x/lone.json"))), lone);
    QElapsedTimer timer;
    timer.start();
    blockingWait(library.scan());
    const double scanMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    while (*lone < 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    int failed = 0;
    for (const GroupPtr &group : library.groups().values())
        failed += group->status == ItemStatus::error ? 1 : 0;
    if (failed != titles)
        std::fprintf(stderr, "expected %d failed lookups, saw %d\n", titles, failed);
    return {scanMs, *lone};
}

double interruptedScanMs(const QString &dataDir, test::LocalHttpServer &server)
{
    server.clearRequests();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer sinceSignal;
    QObject::connect(&server, &test::LocalHttpServer::requestReceived, &process, [&] {
        if (server.requests().size() == 4 && !sinceSignal.isValid()) {
            sinceSignal.start();
            ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        }
    });
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(VIDARIUM_CLI_PATH), {QStringLiteral("scan"), QStringLiteral("--data-dir"), dataDir});
    loop.exec();
    if (process.exitCode() != 130)
        std::fprintf(stderr, "scan ended with %d, not 130\n", process.exitCode());
    return static_cast<double>(sinceSignal.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int stalledRounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 1;
    QTemporaryDir media;
    QTemporaryDir data;
    for (int t = 0; t < titles; ++t) {
        QFile(media.filePath(QStringLiteral("Film.Title.%1.2001.mkv").arg(bench::letters(t))))
            .open(QIODevice::WriteOnly);
    }
    auto store = blockingWait(Store::at(data.path(), std::make_shared<bench::NoVault>()));
    store->setFolders({media.path()});
    store->setSetupDone(true);
    blockingWait(store->saveSettings());
    Library library(store);

    test::LocalHttpServer stalling;
    auto never = test::ScriptedResponse::status(200);
    never.stall = true;
    stalling.setFallback(never);

    std::vector<double> stalledScans, stalledLone;
    for (int round = 0; round < stalledRounds; ++round) {
        const Pair measured = scanAgainst(library, stalling.baseUrl());
        stalledScans.push_back(measured.scanMs);
        stalledLone.push_back(measured.loneMs);
    }
    std::vector<double> refusedScans, refusedLone;
    for (int round = 0; round < 5; ++round) {
        const Pair measured = scanAgainst(library, refusedAddress());
        refusedScans.push_back(measured.scanMs);
        refusedLone.push_back(measured.loneMs);
    }

    pointServicesAt(stalling.baseUrl());
    std::vector<double> interrupts, startups;
    for (int round = 0; round < 5; ++round) {
        startups.push_back(bench::commandMs(QStringLiteral(VIDARIUM_CLI_PATH), {QStringLiteral("--version")}));
        interrupts.push_back(interruptedScanMs(data.path(), stalling));
    }

    const double stalled = bench::median(stalledScans), stalledOne = bench::median(stalledLone);
    const double refused = bench::median(refusedScans), refusedOne = bench::median(refusedLone);
    const double interrupt = bench::median(interrupts), startup = bench::median(startups);
    std::printf("normal scan of %d titles, every lookup failing, the real limits\n", titles);
    std::printf("  never answered (%d run%s): scan %.1f s, one lookup %.1f s, x%.2f (goal: 60 s)\n", stalledRounds,
        stalledRounds == 1 ? "" : "s", stalled / 1000, stalledOne / 1000, stalled / stalledOne);
    std::printf("  refused (median of 5): scan %.0f ms, one lookup %.0f ms, x%.2f (goal: 5 s)\n", refused, refusedOne,
        refused / refusedOne);
    std::printf("vidarium-cli scan, Ctrl+C with 4 lookups in flight (median of 5): ended after %.0f ms; "
                "--version takes %.0f ms, x%.2f (goal: 1 s)\n",
        interrupt, startup, interrupt / startup);
    std::printf(
        "offline: stalled %.1f s, refused %.2f s, Ctrl+C to end %.0f ms\n", stalled / 1000, refused / 1000, interrupt);
    return 0;
}
