// Peak resident memory of `vidarium-cli scan` over a data folder whose library.json holds 30,000
// entries, with 3,200 new episode files (160 series of 20) in the library folder, against a local
// server that identifies every series (goal: 200 MB at most). References measured in the same run:
// the same scan with an empty library, and one `vidarium-cli store resave` of the big folder.
// Every answer comes after 100 ms, as from a distant service: saves then overlap the lookups.
// Usage: bench_memory [RUNS [CLI]]    (default 3 runs of this build's vidarium-cli; medians printed)
//        bench_memory --prepare DIR   builds the folders in DIR and serves the answers until killed,
//                                     for looking at one scan with a profiler
#include "async/blocking_wait.h"
#include "bench_support.h"
#include "server_thread.h"
#include "store/store.h"
#include "support/local_http_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <future>
#include <string>
#include <vector>

extern char **environ;

using namespace vidarium;

namespace {

constexpr int storedEntries = 30000;
constexpr int seriesCount = 160;
constexpr int episodesEach = 20;
constexpr int answerDelayMs = 100;

QString letters(int n)
{
    return bench::letters(n, true);
}

QString seriesTitle(int s)
{
    return QStringLiteral("Show Name %1").arg(letters(s + 26));
}

void makeMedia(const QString &root)
{
    for (int s = 0; s < seriesCount; ++s) {
        const QString title = seriesTitle(s);
        const QString folder = root + u'/' + title;
        QDir().mkpath(folder);
        const QString dotted = QString(title).replace(u' ', u'.');
        for (int e = 1; e <= episodesEach; ++e)
            QFile(folder + u'/' + dotted + QStringLiteral(".S01E%1.mkv").arg(e, 2, 10, QLatin1Char('0')))
                .open(QIODevice::WriteOnly);
    }
}

// The answers that identify every series: a suggestion and a Cinemeta record each, so that TVmaze
// is not needed.
void identifyAll(test::LocalHttpServer &server)
{
    for (int s = 0; s < seriesCount; ++s) {
        const QString title = seriesTitle(s);
        const QString id = QStringLiteral("tt%1").arg(9000000 + s);
        server.route(QStringLiteral("/suggestion/s/%1.json").arg(title.toLower()),
            {test::ScriptedResponse::json(QStringLiteral(R"({"d":[{"id":"%1","l":"%2","qid":"tvSeries","rank":40,)"
                                                         R"("y":2010,"s":"Actor One, Actor Two"}]})")
                                              .arg(id, title)
                                              .toUtf8())});
        server.route(QStringLiteral("/meta/series/%1.json").arg(id),
            {test::ScriptedResponse::json(
                QStringLiteral(R"({"meta":{"name":"%1","description":"The long story of %1, season after season.",)"
                               R"("imdbRating":"7.9","poster":"https://images.example.org/%2.jpg",)"
                               R"("genres":["Drama","Crime"],"runtime":"45 min","year":"2010–"}})")
                    .arg(title, id)
                    .toUtf8())});
    }
}

void answer(test::LocalHttpServer &server, bool identifying)
{
    if (identifying)
        identifyAll(server);
    else
        server.setFallback(test::ScriptedResponse::status(400)); // fails at once, with no second try
    server.setExtraDelayMs(answerDelayMs);
}

struct Folders {
    explicit Folders(const QString &root)
        : media(root + u"/media"),
          big(root + u"/data"),
          empty(root + u"/empty-data"),
          home(root + u"/home"),
          original(root + u"/library.json")
    {
    }
    QString media;
    QString big; // data folder with the large library
    QString empty; // data folder with the same settings and no library
    QString home;
    QString original; // the large library.json as first written
};

void makeDataFolder(const QString &dir, const QString &media, bool withLibrary)
{
    auto store = blockingWait(Store::at(dir, std::make_shared<bench::NoVault>()));
    store->setFolders({media});
    store->setSetupDone(true);
    blockingWait(store->saveSettings());
    if (withLibrary) {
        bench::fillLibrary(*store, storedEntries, 7);
        blockingWait(store->saveLibrary());
    }
}

void generate(const Folders &folders)
{
    for (const QString &dir : {folders.media, folders.big, folders.empty, folders.home})
        QDir().mkpath(dir);
    makeMedia(folders.media);
    makeDataFolder(folders.big, folders.media, true);
    makeDataFolder(folders.empty, folders.media, false);
    QFile::copy(folders.big + u"/library.json", folders.original);
}

// Every run starts from the same files.
void reset(const Folders &folders)
{
    QFile::remove(folders.empty + u"/library.json");
    QFile::remove(folders.big + u"/library.json");
    QFile::copy(folders.original, folders.big + u"/library.json");
}

qint64 ownPeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

struct Child {
    double peakMb = 0;
    int status = -1;
    QString lastLine; // of its standard error
};

// Runs a program to its end; its peak resident memory as the kernel counted it. That count starts
// from this process's own peak (the child shares its memory until it execs), which is why the big
// folders are made by a process of their own.
Child run(const std::string &program, const QStringList &arguments, const Folders &folders, const QUrl &services)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("VIDARIUM_TMDB_KEY"));
    environment.insert(QStringLiteral("HOME"), folders.home);
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(QString::fromLatin1(name), folders.home + u'/' + QString::fromLatin1(name).toLower());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    for (const char *name : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL"})
        environment.insert(QString::fromLatin1(name), services.toString());

    std::vector<std::string> texts;
    for (const QString &entry : environment.toStringList())
        texts.push_back(entry.toStdString());
    std::vector<char *> envp;
    for (std::string &text : texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> command{program};
    for (const QString &argument : arguments)
        command.push_back(argument.toStdString());
    std::vector<char *> argv;
    for (std::string &word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::string errors = QString(folders.home + u"/stderr.txt").toStdString();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Child child;
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        std::fprintf(stderr, "could not start %s\n", argv[0]);
        return child;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    child.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    child.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    if (usage.ru_maxrss <= ownPeakKb())
        std::fprintf(stderr, "%s: its peak may be this process's own\n", argv[0]);
    QFile log(QString::fromStdString(errors));
    log.open(QIODevice::ReadOnly);
    const QStringList lines = QString::fromUtf8(log.readAll()).trimmed().split(u'\n');
    child.lastLine = lines.last();
    return child;
}

double scanPeak(const std::string &cli, const Folders &folders, const QString &dataDir, const QUrl &services,
    const QString &expected)
{
    reset(folders);
    const Child child = run(cli, {QStringLiteral("scan"), QStringLiteral("--data-dir"), dataDir}, folders, services);
    if (!child.lastLine.startsWith(expected))
        std::fprintf(stderr, "unexpected end of scan (status %d): %s\n", child.status, qPrintable(child.lastLine));
    return child.peakMb;
}

int serve(const QString &root)
{
    const Folders folders(root);
    generate(folders);
    test::LocalHttpServer server;
    answer(server, true);
    std::printf("data folder %s (library.json as first written: %s)\nservices %s\n", qPrintable(folders.big),
        qPrintable(folders.original), qPrintable(server.baseUrl().toString()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray first = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (argc > 2 && first == "--prepare")
        return serve(QString::fromLocal8Bit(argv[2]));
    if (argc > 2 && first == "--generate") {
        generate(Folders(QString::fromLocal8Bit(argv[2])));
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, first.toInt()) : 3;
    const std::string cli = argc > 2 ? std::string(argv[2]) : std::string(VIDARIUM_CLI_PATH);

    QTemporaryDir root;
    const Folders folders(root.path());
    QDir().mkpath(folders.home);
    run(QCoreApplication::applicationFilePath().toStdString(), {QStringLiteral("--generate"), root.path()}, folders,
        {});
    std::printf("library.json: %d entries, %.1f MB; %d new episode files; answers after %d ms\n", storedEntries,
        static_cast<double>(QFileInfo(folders.original).size()) / 1e6, seriesCount * episodesEach, answerDelayMs);

    const QString identified = QStringLiteral("%1 titles: %1 identified").arg(seriesCount);
    const QString failed = QStringLiteral("%1 titles: 0 identified").arg(seriesCount);
    std::vector<double> big, empty, resave, failing;
    {
        const bench::ServerThread answering([](test::LocalHttpServer &s) { answer(s, true); });
        for (int round = 0; round < runs; ++round) {
            big.push_back(scanPeak(cli, folders, folders.big, answering.url(), identified));
            empty.push_back(scanPeak(cli, folders, folders.empty, answering.url(), identified));
            reset(folders);
            const QStringList resaving{
                QStringLiteral("store"), QStringLiteral("resave"), QStringLiteral("--data-dir"), folders.big};
            resave.push_back(run(cli, resaving, folders, answering.url()).peakMb);
        }
    }
    {
        const bench::ServerThread refusing([](test::LocalHttpServer &s) { answer(s, false); });
        for (int round = 0; round < runs; ++round)
            failing.push_back(scanPeak(cli, folders, folders.big, refusing.url(), failed));
    }

    const double peak = bench::median(big), emptyPeak = bench::median(empty), resavePeak = bench::median(resave);
    const double failingPeak = bench::median(failing);
    std::printf("medians of %d runs; goal: 200 MB at most for the scan\n", runs);
    std::printf("  every lookup failing (HTTP 400): peak %.0f MB, x%.2f the empty library's\n", failingPeak,
        failingPeak / emptyPeak);
    std::printf("  every series identified: peak %.0f MB, x%.2f the empty library's, x%.2f the resave's\n", peak,
        peak / emptyPeak, peak / resavePeak);
    std::printf("memory scan %d entries + %d new: peak %.0f MB (empty library %.0f MB, resave %.0f MB)\n",
        storedEntries, seriesCount * episodesEach, peak, emptyPeak, resavePeak);
    return 0;
}
