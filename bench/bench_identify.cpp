// 400 identifications by four concurrent tasks through a local server that answers every request
// after 50 ms, as a scan runs them. The ideal wall time is requests x 50 ms / 4; median of 3 runs.
#include "async/blocking_wait.h"
#include "matcher/matcher.h"
#include "providers/keyless/keyless_provider.h"
#include "support/local_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vidarium;

namespace {

constexpr int identifications = 400;
constexpr int workers = 4;
constexpr int delayMs = 50;

// One worker: takes the next title until none is left.
QCoro::Task<> work(Matcher &matcher, int &next, int &identified)
{
    while (next < identifications) {
        ParsedName name;
        name.title = QStringLiteral("Movie Number %1").arg(next++);
        name.year = 1999;
        auto identifying = matcher.identifyScored(name);
        const Identification found = co_await std::move(identifying);
        if (found.info)
            ++identified;
    }
}

QCoro::Task<> runAll(Matcher &matcher, int &identified)
{
    int next = 0;
    std::vector<QCoro::Task<>> running;
    for (int i = 0; i < workers; ++i)
        running.push_back(work(matcher, next, identified));
    for (auto &task : running)
        co_await std::move(task);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    test::LocalHttpServer server;
    // Every search finds a 1999 movie first in line, so each title takes one search and one lookup.
    server.setFallback(
        test::ScriptedResponse::json(R"({"d":[{"id":"tt0000001","l":"Some Movie","qid":"movie","y":1999,"rank":1}]})"));
    server.setExtraDelayMs(delayMs);
    const QByteArray base = server.baseUrl().toEncoded();
    qputenv("VIDARIUM_IMDB_SUGGEST_URL", base);
    qputenv("VIDARIUM_CINEMETA_URL", base);
    qputenv("VIDARIUM_TVMAZE_URL", base);

    std::vector<double> seconds;
    qsizetype requests = 0;
    int identified = 0;
    for (int round = 0; round < 3; ++round) {
        server.clearRequests();
        identified = 0;
        Matcher matcher(std::make_shared<KeylessProvider>());
        QElapsedTimer timer;
        timer.start();
        blockingWait(runAll(matcher, identified));
        seconds.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        requests = server.requests().size();
    }
    std::sort(seconds.begin(), seconds.end());
    const double ideal = static_cast<double>(requests) * delayMs / 1000.0 / workers;
    std::printf("%d identifications (%d found), %lld requests, %d tasks, %d ms per answer, median of 3\n",
        identifications, identified, static_cast<long long>(requests), workers, delayMs);
    std::printf("  wall %.2f s, ideal %.2f s, x%.3f the ideal\n", seconds[1], ideal, seconds[1] / ideal);
    return 0;
}
