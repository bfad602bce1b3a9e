// What the real `vidarium` program costs while it waits for lookups: its CPU time divided by the
// wall time (100 % is one core) during a scan whose every request the local server holds without
// answering, on a virtual X11 display of 2048 × 1900 with the window as large.
//  - waiting: 40 titles, all pending, every card in sight with its spinner (goal 25 %);
//  - reference: 60 titles identified before and one pending, whose card lies below the window.
// Each round starts the program afresh in a home of its own, lets the wall settle and measures a
// few seconds; the scenarios take turns. Medians of the rounds.
// Usage: bench_waiting [RUNS [SECONDS [SNAPSHOT]]]   (default 5 runs of 4 s; SNAPSHOT: where to keep
//        a picture of the screen at the end of the last waiting round, taken with ImageMagick's import)
#include "async/blocking_wait.h"
#include "bench_support.h"
#include "filename_parser/filename_parser.h"
#include "server_thread.h"
#include "settings/settings.h"
#include "store/store.h"
#include "support/local_http_server.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int screenWidth = 2048;
constexpr int screenHeight = 1900;

std::atomic<int> requests{0};

struct Scenario {
    QString name;
    int identified; // stored before the scan, in sight first (their titles sort first)
    int pending; // looked up by the scan, never answered
};

QString fileNameOf(int t, bool pending)
{
    // Pending titles sort after the identified ones.
    return u"%1 %2 (%3).mkv"_s.arg(pending ? u"Waiting"_s : u"Known"_s, bench::letters(t, true)).arg(1950 + t % 70);
}

// A home with the settings done and the library folder in it; `identified` titles matched in
// library.json.
void prepare(const QString &root, const Scenario &scenario)
{
    const QString media = root + u"/media";
    const QString data = root + u"/.local/share/" + settings::companyName() + u'/' + settings::productName();
    for (const QString &dir : QStringList{media, data, root + u"/.cache", root + u"/.config"})
        QDir().mkpath(dir);
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); // XDG_RUNTIME_DIR
    auto store = blockingWait(Store::at(data, std::make_shared<bench::NoVault>()));
    store->setFolders({media});
    store->setSetupDone(true);
    blockingWait(store->saveSettings());
    for (int t = 0; t < scenario.identified + scenario.pending; ++t) {
        const bool pending = t >= scenario.identified;
        const QString path = media + u'/' + fileNameOf(t, pending);
        QFile(path).open(QIODevice::WriteOnly);
        if (pending)
            continue;
        const ParsedName parsed = parseFileName(path);
        MediaInfo info;
        info.id = u"tt%1"_s.arg(1000000 + t);
        info.imdbId = info.id;
        info.title = parsed.title;
        info.year = parsed.year;
        info.kind = MediaKind::movie;
        info.ratings = {{u"IMDb"_s, 5 + t % 50 / 10.0}};
        store->setMatch(parsed.queryKey(), std::make_shared<const MediaInfo>(std::move(info)));
        store->setScore(parsed.queryKey(), 90);
    }
    blockingWait(store->saveLibrary());
}

QProcessEnvironment environmentFor(const QString &home, const QUrl &services, const QString &display)
{
    // On the virtual display, drawn as a window there is drawn.
    QProcessEnvironment environment = bench::programEnvironment(home, services);
    environment.insert(u"DISPLAY"_s, display);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"QT_QUICK_BACKEND"_s);
    return environment;
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits, running events, until `done` holds or `ms` have passed; answers whether it held.
template <typename Done>
bool waitFor(Done done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        runEventsFor(20);
    }
    return true;
}

// The process's user and system time so far, in seconds.
std::optional<double> cpuSeconds(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The fields after the command's name in parentheses, which may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (fields[11].toDouble() + fields[12].toDouble()) / ticks; // utime, stime
}

int run(const QStringList &program, const QProcessEnvironment &environment, QString *output = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program.first(), program.mid(1));
    process.waitForFinished(30'000);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// One round: the program started on the display, its window made as large as the screen, the scan
// under way with its requests held; then the CPU share over `seconds`. -1 when it went wrong.
double round(
    const Scenario &scenario, const QUrl &services, const QString &display, int seconds, const QString &snapshot = {})
{
    QTemporaryDir home;
    prepare(home.path(), scenario);
    const QProcessEnvironment environment = environmentFor(home.path(), services, display);
    requests = 0;
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(home.filePath(u"program.log"_s));
    program.start(QStringLiteral(VIDARIUM_PROGRAM_PATH), {});
    if (!program.waitForStarted()) {
        std::fprintf(stderr, "the program did not start\n");
        return -1;
    }
    const auto stop = [&program] {
        program.terminate();
        if (!program.waitForFinished(10'000)) {
            program.kill();
            program.waitForFinished(-1);
        }
    };
    QString window;
    const bool shown = waitFor(
        [&] {
            run({u"xdotool"_s, u"search"_s, u"--name"_s, u"^Vidarium$"_s}, environment, &window);
            return !window.isEmpty();
        },
        30'000);
    window = window.section(u'\n', 0, 0);
    if (!shown || run({u"xdotool"_s, u"windowmove"_s, u"--sync"_s, window, u"0"_s, u"0"_s}, environment) != 0
        || run({u"xdotool"_s, u"windowsize"_s, u"--sync"_s, window, QString::number(screenWidth),
                   QString::number(screenHeight)},
               environment)
            != 0) {
        std::fprintf(stderr, "no window to size\n");
        stop();
        return -1;
    }
    // Every lookup the scan can have in flight asked (four at once), then the wall laid out anew.
    const int asked = std::min(scenario.pending, 4);
    if (!waitFor([&] { return requests >= asked; }, 30'000)) {
        std::fprintf(stderr, "the scan asked %d of %d lookups\n", int(requests), asked);
        stop();
        return -1;
    }
    runEventsFor(1500);
    const std::optional<double> before = cpuSeconds(program.processId());
    QElapsedTimer wall;
    wall.start();
    runEventsFor(seconds * 1000);
    const std::optional<double> after = cpuSeconds(program.processId());
    const double elapsed = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const bool running = program.state() == QProcess::Running;
    if (!snapshot.isEmpty())
        run({u"import"_s, u"-window"_s, u"root"_s, snapshot}, environment);
    stop();
    if (!before || !after || !running) {
        std::fprintf(stderr, "the program ended while measured\n");
        return -1;
    }
    return 100 * (*after - *before) / elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    const test::TempHome home; // nothing reaches the real user's files
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    const int seconds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 4;
    const QString snapshot = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    // A virtual display of its own; it says its number once it serves.
    QProcess display;
    display.start(u"Xvfb"_s,
        {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-screen"_s, u"0"_s,
            u"%1x%2x24"_s.arg(screenWidth).arg(screenHeight)});
    if (!display.waitForStarted() || !display.waitForReadyRead(30'000)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    const QString displayName = u":"_s + QString::fromLatin1(display.readLine()).trimmed();

    // Every request is held: the titles stay pending for as long as a round lasts.
    const bench::ServerThread server([](test::LocalHttpServer &local) {
        test::ScriptedResponse held;
        held.stall = true;
        local.setFallback(held);
        QObject::connect(&local, &test::LocalHttpServer::requestReceived, [] { ++requests; });
    });

    const Scenario waiting{u"waiting"_s, 0, 40};
    const Scenario reference{u"reference"_s, 60, 1};
    std::printf("the program on a %d x %d virtual display, every lookup held; medians of %d rounds of %d s\n",
        screenWidth, screenHeight, runs, seconds);
    std::fflush(stdout);
    std::vector<double> waitingShares, referenceShares;
    for (int r = 0; r < runs; ++r) {
        for (const Scenario *scenario : {&reference, &waiting}) {
            const bool last = r == runs - 1 && scenario == &waiting;
            const double share = round(*scenario, server.url(), displayName, seconds, last ? snapshot : QString());
            if (share < 0)
                continue;
            (scenario == &waiting ? waitingShares : referenceShares).push_back(share);
        }
    }
    display.terminate();
    display.waitForFinished(10'000);
    if (waitingShares.empty() || referenceShares.empty())
        return 1;
    const double waited = bench::median(waitingShares), still = bench::median(referenceShares);
    // The clock counts in ticks: a reference below one tick over the round reads as 0.
    const double tick = 100.0 / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
    std::printf("  40 pending cards in sight: %.1f %% of a core (goal 25 %%); reference, 60 identified cards and the "
                "one pending out of sight: %.1f %% (%s; one clock tick is %.2f %%)\n",
        waited, still, still > 0 ? qPrintable(u"x%1"_s.arg(waited / still, 0, 'f', 1)) : "below one tick", tick);
    std::printf("waiting: pending %.1f %%, reference %.1f %%\n", waited, still);
    return 0;
}
