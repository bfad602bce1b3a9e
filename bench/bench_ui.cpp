// The app on screen with a wall of 20,000 titles (or --titles N), posters served as small PNGs by a local server:
//  1. start of the real `vidarium` program (offscreen, a home of its own whose data folder holds
//     the 20,000 identified titles, and whose cache folder the last scan's listing) to its first
//     frame that shows the wall (goal 1 s); reference: the same program's `--version`. The time runs
//     until the snapshot file appears (the grab that saves it draws once more). The same start
//     without the listing kept, as a first start or after the cache was cleared, is told beside it.
//  2. the library page in a view of this process's own while a scan identifies 2,000 of the titles
//     through the local server: the UI thread's handling of each Library notification (the view
//     model's and the grid's, from a slot connected before the model's to one after it that applies
//     the notification at once; goal 5 ms median) and the longest the event loop waited (goal 50 ms);
//     reference: one plain pass over the Library's items.
//  3. the same view scrolled top to bottom, one row of cards per frame: the time between frames
//     (median, 99th percentile) and the resident memory afterwards (goal 400 MB); reference: frames
//     drawn without moving, and the memory before scrolling.
// The page measures (2 and 3) run in a fresh process each round, so that no round inherits
// another's memory.
// Usage: bench_ui [--titles N[,N...]] [--first-frame] [RUNS [SNAPSHOT]]   (default 20,000 titles
//            and 3 runs; several sizes are measured in turn, with the growth from each to the next;
//            --first-frame: measure 1 only; SNAPSHOT: where to keep the last first frame)
//        bench_ui --screen ROOT       one round of the page measures over a parent run's folders
// VIDARIUM_BENCH_ROUND_WRAPPER runs the page rounds under a command (a heap profiler, perf);
// VIDARIUM_BENCH_HEAP=1 has each round tell the heap's use after scrolling.
#include "async/blocking_wait.h"
#include "bench_support.h"
#include "filename_parser/filename_parser.h"
#include "library/library.h"
#include "library/listing_cache.h"
#include "providers/keyless/imdb_suggestions.h"
#include "server_thread.h"
#include "settings/settings.h"
#include "store/store.h"
#include "support/local_http_server.h"
#include "support/temp_home.h"
#include "ui/library_page/library_view_model.h"
#include "ui/poster_cache/poster_cache.h"

#include <QBuffer>
#include <QCoro/QCoroQml>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <optional>
#include <vector>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

// 20,000 titles unless `--titles N` says otherwise; the rounds this program starts of itself learn
// it from the environment.
int titles = 20000;
int newTitles = 2000; // the last tenth: not stored for the page rounds
constexpr int posterKinds = 16;

bool isNew(int t)
{
    return t >= titles - newTitles;
}

QString fileNameOf(int t)
{
    const QString lead = isNew(t) ? u"New Arrival"_s : (t % 3 == 0 ? u"The Film"_s : u"A Picture"_s);
    return u"%1 %2 (%3).mkv"_s.arg(lead, bench::letters(t, true)).arg(1950 + t % 70);
}

QString imdbIdOf(int t)
{
    return u"tt%1"_s.arg(1000000 + t);
}

struct Folders {
    explicit Folders(const QString &root)
        : media(root + u"/media"),
          home(root + u"/home"),
          programData(home + u"/.local/share/" + settings::companyName() + u'/' + settings::productName()),
          programCache(home + u"/.cache/" + settings::companyName() + u'/' + settings::productName()),
          listing(root + u"/listing.cache"),
          screenHome(root + u"/screen-home"),
          screenData(root + u"/screen-data"),
          whole(root + u"/library-whole.json"),
          partial(root + u"/library-partial.json"),
          servicesFile(root + u"/services.txt")
    {
    }
    QString media;
    QString home; // the program's home, for its first frame
    QString programData; // its data folder
    QString programCache; // its cache folder
    QString listing; // the listing a scan of the whole library keeps
    QString screenHome; // HOME of the page rounds
    QString screenData; // their data folder
    QString whole; // library.json with every title identified
    QString partial; // library.json without the new titles
    QString servicesFile; // the local server's address, for the rounds
};

QByteArray posterPng(int kind)
{
    QImage image(100, 150, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(kind * 360 / posterKinds, 160, 200));
    QPainter painter(&image);
    painter.fillRect(10, 10, 80, 40, QColor::fromHsv((kind * 360 / posterKinds + 180) % 360, 200, 120));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The services' answers, made as the requests come: a poster for every /posters/ path, and for each
// new title a suggestion and a Cinemeta record.
void answerAll(test::LocalHttpServer &server)
{
    QList<QByteArray> posters;
    for (int kind = 0; kind < posterKinds; ++kind)
        posters.append(posterPng(kind));
    QHash<QString, int> newByQuery; // the lower-case title a scan searches for
    for (int t = titles - newTitles; t < titles; ++t)
        newByQuery.insert(parseFileName(fileNameOf(t)).title.toLower(), t);
    const QUrl base = server.baseUrl();
    QObject::connect(&server, &test::LocalHttpServer::requestReceived, &server,
        [&server, posters, newByQuery, base](const test::RecordedRequest &request) {
            const QString &path = request.path;
            if (path.startsWith(u"/posters/")) {
                test::ScriptedResponse png;
                png.body = posters[int(qHash(path) % posterKinds)];
                png.headers = {{"Content-Type", "image/png"}};
                server.route(path, {png});
                return;
            }
            if (path.startsWith(u"/suggestion/")) {
                const QString query = path.section(u'/', -1).chopped(5); // less ".json"
                const auto found = newByQuery.constFind(query);
                QByteArray body = R"({"d":[]})";
                if (found != newByQuery.cend()) {
                    const ParsedName parsed = parseFileName(fileNameOf(*found));
                    body = uR"({"d":[{"id":"%1","l":"%2","qid":"movie","rank":12,"y":%3}]})"_s
                               .arg(imdbIdOf(*found), parsed.title)
                               .arg(parsed.year.value_or(2000))
                               .toUtf8();
                }
                server.route(path, {test::ScriptedResponse::json(body)});
                return;
            }
            if (path.startsWith(u"/meta/movie/")) {
                const QString id = path.section(u'/', -1).chopped(5);
                const int t = id.mid(2).toInt() - 1000000;
                if (t < 0 || t >= titles)
                    return;
                const ParsedName parsed = parseFileName(fileNameOf(t));
                const QString poster = base.resolved(QUrl(u"/posters/%1.png"_s.arg(id))).toString();
                server.route(path,
                    {test::ScriptedResponse::json(
                        uR"({"meta":{"name":"%1","description":"A new arrival.","imdbRating":"6.8","poster":"%2",)"
                        R"("genres":["Drama"],"runtime":"101 min","year":"%3"}})"_s.arg(parsed.title, poster)
                            .arg(parsed.year.value_or(2000))
                            .toUtf8())});
            }
        });
}

void writeSettings(const QString &dataDir, const QString &media)
{
    auto store = blockingWait(Store::at(dataDir, std::make_shared<bench::NoVault>()));
    store->setFolders({media});
    store->setSetupDone(true);
    blockingWait(store->saveSettings());
}

void storeMatch(Store &store, const Folders &folders, const QUrl &services, int t)
{
    const ParsedName parsed = parseFileName(QString(folders.media + u'/' + fileNameOf(t)));
    MediaInfo info;
    info.id = imdbIdOf(t);
    info.imdbId = info.id;
    info.title = parsed.title;
    info.year = parsed.year;
    info.kind = MediaKind::movie;
    info.posterUrl = services.resolved(QUrl(u"/posters/%1.png"_s.arg(info.id))).toString();
    info.ratings = {{u"IMDb"_s, 5 + t % 50 / 10.0}};
    info.genres = {u"Drama"_s};
    store.setMatch(parsed.queryKey(), std::make_shared<const MediaInfo>(std::move(info)));
    store.setScore(parsed.queryKey(), 90);
}

// The media files, and the two library.json: without the new titles, and with every title.
void generate(const Folders &folders, const QUrl &services)
{
    for (const QString &dir : {folders.media, folders.programData, folders.screenHome, folders.screenData})
        QDir().mkpath(dir);
    for (const QString &runtime : {folders.home, folders.screenHome}) // XDG_RUNTIME_DIR is the owner's alone
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeSettings(folders.programData, folders.media);
    writeSettings(folders.screenData, folders.media);
    auto store = blockingWait(Store::at(folders.screenData, std::make_shared<bench::NoVault>()));
    for (int t = 0; t < titles; ++t) {
        QFile(folders.media + u'/' + fileNameOf(t)).open(QIODevice::WriteOnly);
        if (!isNew(t))
            storeMatch(*store, folders, services, t);
    }
    blockingWait(store->saveLibrary());
    QFile::copy(folders.screenData + u"/library.json", folders.partial);
    for (int t = titles - newTitles; t < titles; ++t)
        storeMatch(*store, folders, services, t);
    blockingWait(store->saveLibrary());
    QFile::rename(folders.screenData + u"/library.json", folders.whole);
}

// The listing the program's last scan would have kept: a scan of the whole library, which finds
// every title stored and looks nothing up.
bool keepListing(const Folders &folders)
{
    QTemporaryDir data;
    QFile::copy(folders.whole, data.filePath(u"library.json"_s));
    writeSettings(data.path(), folders.media);
    auto store = blockingWait(Store::at(data.path(), std::make_shared<bench::NoVault>()));
    Library library(store);
    library.setListingCache(folders.listing);
    blockingWait(library.scan());
    const std::optional<CachedListing> kept = readListingCache(folders.listing);
    return kept && kept->listed.value(0).size() == titles;
}

void replaceFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    QFile::copy(from, to);
}

// A home of its own, no keyring, no TMDB key, and every service at the local server.

double msSince(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// From the start of the program to the moment its first frame with the wall is on disk; -1 when
// it never came.
double firstFrameMs(const Folders &folders, const QUrl &services, const QString &snapshot, bool withListing)
{
    replaceFile(folders.whole, folders.programData + u"/library.json");
    QDir(folders.home + u"/.cache").removeRecursively(); // no poster is at hand yet
    if (withListing) {
        QDir().mkpath(folders.programCache);
        QFile::copy(folders.listing, folders.programCache + u'/' + QStringView(listingCacheName));
    }
    QFile::remove(snapshot);
    QProcessEnvironment environment = bench::programEnvironment(folders.home, services);
    environment.insert(u"VIDARIUM_FIRST_FRAME_SNAPSHOT"_s, snapshot);
    environment.insert(u"VIDARIUM_FIRST_FRAME_WAIT_FOR"_s, u"wall"_s);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(VIDARIUM_PROGRAM_PATH), {});
    double shown = -1;
    while (!program.waitForFinished(1) && program.state() != QProcess::NotRunning) {
        if (shown < 0 && QFileInfo::exists(snapshot))
            shown = msSince(timer);
        if (timer.elapsed() > 120'000) {
            program.kill();
            program.waitForFinished(-1);
        }
    }
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0 || QImage(snapshot).isNull()) {
        std::fprintf(stderr, "the program ended without its first frame (exit %d):\n%s\n", program.exitCode(),
            program.readAllStandardError().constData());
        return -1;
    }
    return shown;
}

QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findIn(child, name))
            return found;
    }
    return nullptr;
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double residentMb()
{
    QFile status(u"/proc/self/status"_s);
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// The time between frames while each frame moves the grid `step` further down, to its end; with no
// step, `stillFrames` frames drawn where it is.
std::vector<double> frameIntervals(QQuickView &view, QQuickItem *grid, double step, int stillFrames = 0)
{
    std::vector<double> intervals;
    const double end =
        grid->property("originY").toDouble() + grid->property("contentHeight").toDouble() - grid->height();
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = -1;
    const QMetaObject::Connection drawing = QObject::connect(
        &view, &QQuickWindow::frameSwapped, &loop,
        [&] {
            const qint64 now = clock.nsecsElapsed();
            if (last >= 0)
                intervals.push_back(static_cast<double>(now - last) / 1e6);
            last = now;
            if (step <= 0) {
                if (static_cast<int>(intervals.size()) >= stillFrames)
                    loop.quit();
                else
                    view.update();
                return;
            }
            const double y = grid->property("contentY").toDouble();
            if (y >= end)
                loop.quit();
            else
                grid->setProperty("contentY", std::min(end, y + step));
        },
        Qt::QueuedConnection);
    QTimer::singleShot(600'000, &loop, &QEventLoop::quit);
    clock.start();
    view.update();
    loop.exec();
    QObject::disconnect(drawing);
    return intervals;
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// One page round: the scan, then the scroll; its figures on one line of standard output.
int screenRound(const QString &root)
{
    const Folders folders(root);
    QQuickStyle::setStyle(u"Material"_s); // as the program has it
    auto store = blockingWait(Store::at(folders.screenData, std::make_shared<bench::NoVault>()));
    auto library = std::make_shared<Library>(store);

    // Connected before the view model's own slot, and another after it: together they time all the
    // UI thread does for one notification.
    std::vector<double> handling;
    double everything = 0; // the longest of those that said the whole list may differ
    bool saysEverything = false;
    QElapsedTimer handlingTimer;
    QObject::connect(library.get(), &Library::changed, [&](const LibraryChange &change) {
        saysEverything = change.everything;
        handlingTimer.start();
    });

    QQuickView view;
    QCoro::Qml::registerTypes();
    view.engine()->addImportPath(u"qrc:/qt/qml"_s);
    usePosterCache(*view.engine());
    view.setInitialProperties({{u"library"_s, QVariant::fromValue(library.get())}});
    view.setColor(QColor::fromRgba(0xFF15110F));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 820);
    view.setSource(QUrl(u"qrc:/qt/qml/Vidarium/ui/library_page/LibraryPage.qml"_s));
    auto *model = view.rootObject() ? view.rootObject()->findChild<LibraryViewModel *>(u"libraryViewModel"_s) : nullptr;
    if (view.status() != QQuickView::Ready || model == nullptr) {
        std::fprintf(stderr, "the library page did not load\n");
        for (const QQmlError &error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    view.show();
    runEventsFor(200);
    // Applied at once rather than on the next turn of the loop, so that its cost lands here.
    QObject::connect(library.get(), &Library::changed, [&] {
        model->flush();
        handling.push_back(msSince(handlingTimer));
        if (saysEverything)
            everything = std::max(everything, handling.back());
    });

    bench::LoopWatch watch;
    watch.start();
    blockingWait(library->scan());
    watch.stop();
    runEventsFor(500);

    const QList<LibraryItem> items = library->items();
    const auto identified =
        std::count_if(items.begin(), items.end(), [](const LibraryItem &item) { return item.info; });
    if (items.size() != titles || identified != titles)
        std::fprintf(stderr, "%lld titles, %lld identified; %d expected\n", static_cast<long long>(items.size()),
            static_cast<long long>(identified), titles);
    std::vector<double> passes;
    for (int pass = 0; pass < 7; ++pass) {
        QElapsedTimer plain;
        plain.start();
        qsizetype letters = 0;
        for (const LibraryItem &each : library->items())
            letters += each.facts->sortTitle.size();
        passes.push_back(msSince(plain));
        if (letters == 0)
            std::fprintf(stderr, "no sort titles\n");
    }

    QQuickItem *grid = findIn(view.rootObject(), u"wall"_s);
    if (grid == nullptr || !grid->isVisible() || handling.empty()) {
        std::fprintf(stderr, "no wall after the scan\n");
        return 1;
    }
    grid->setProperty("contentY", grid->property("originY"));
    runEventsFor(300);
    const double before = residentMb();
    const std::vector<double> still = frameIntervals(view, grid, 0, 120);
    const std::vector<double> scroll = frameIntervals(view, grid, grid->property("cellHeight").toDouble());
    runEventsFor(500);
    const double after = residentMb();
    if (qEnvironmentVariableIsSet("VIDARIUM_BENCH_HEAP")) {
        const struct mallinfo2 heap = mallinfo2();
        malloc_trim(0);
        std::fprintf(stderr, "heap: in use %.1f MB, free %.1f MB, mapped %.1f MB; RSS after trim %.1f MB\n",
            double(heap.uordblks) / 1048576, double(heap.fordblks) / 1048576, double(heap.hblkhd) / 1048576,
            residentMb());
        if (qEnvironmentVariableIsSet("VIDARIUM_BENCH_HEAP_EXIT"))
            _exit(0); // what is still allocated now is what a heap profiler reports as leaked
    }
    if (scroll.size() < 2) {
        std::fprintf(stderr, "the wall did not scroll\n");
        return 1;
    }

    std::printf("round %.3f %.3f %.3f %zu %lld %.3f %.3f %.3f %.3f %zu %.1f %.1f\n", everything,
        bench::median(handling), *std::max_element(handling.begin(), handling.end()), handling.size(),
        static_cast<long long>(watch.longestMs()), bench::median(passes), bench::median(still), bench::median(scroll),
        percentile(scroll, 0.99), scroll.size(), before, after);
    return 0;
}

struct Round {
    double everything = 0, median = 0, longest = 0, count = 0, wait = 0, pass = 0, still = 0, scroll = 0, p99 = 0,
           frames = 0, before = 0, after = 0;
};

std::optional<Round> runRound(const Folders &folders, const QString &root, const QUrl &services)
{
    replaceFile(folders.partial, folders.screenData + u"/library.json");
    QDir(folders.screenHome + u"/.cache").removeRecursively();
    QProcess child;
    child.setProcessEnvironment(bench::programEnvironment(folders.screenHome, services));
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // VIDARIUM_BENCH_ROUND_WRAPPER: a command the rounds run under, such as a heap profiler.
    QStringList command =
        QString::fromLocal8Bit(qgetenv("VIDARIUM_BENCH_ROUND_WRAPPER")).split(u' ', Qt::SkipEmptyParts);
    command << QCoreApplication::applicationFilePath() << u"--screen"_s << root;
    child.start(command.takeFirst(), command);
    child.waitForFinished(-1);
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (child.exitCode() != 0 || words.size() != 13 || words.first() != "round")
        return std::nullopt;
    Round round;
    double *fields[] = {&round.everything, &round.median, &round.longest, &round.count, &round.wait, &round.pass,
        &round.still, &round.scroll, &round.p99, &round.frames, &round.before, &round.after};
    for (int i = 0; i < 12; ++i)
        *fields[i] = words[i + 1].toDouble();
    return round;
}

template <typename Field>
double medianOf(const std::vector<Round> &rounds, Field field)
{
    std::vector<double> values;
    for (const Round &round : rounds)
        values.push_back(round.*field);
    return bench::median(values);
}

} // namespace

struct Figures {
    double notification = 0, longest = 0;
};

bool firstFrameOnly = false; // --first-frame

// Everything at the current number of titles.
std::optional<Figures> measure(int runs, const QString &kept)
{
    QTemporaryDir root;
    const Folders folders(root.path());
    const bench::ServerThread server(answerAll);
    generate(folders, server.url());
    std::printf("%d titles, %d of them identified through the local server by the page rounds' scan; "
                "medians of %d runs\n",
        titles, newTitles, runs);
    std::fflush(stdout);

    if (!keepListing(folders)) {
        std::fprintf(stderr, "the scan kept no listing of the library\n");
        return std::nullopt;
    }
    const QString snapshot = root.filePath(u"first-frame.png"_s);
    std::vector<double> frames, unlisted, versions;
    for (int run = 0; run < runs; ++run) {
        if (const double shown = firstFrameMs(folders, server.url(), snapshot, false); shown >= 0)
            unlisted.push_back(shown);
        if (const double shown = firstFrameMs(folders, server.url(), snapshot, true); shown >= 0)
            frames.push_back(shown);
        versions.push_back(bench::commandMs(QStringLiteral(VIDARIUM_PROGRAM_PATH), {u"--version"_s}));
    }
    if (frames.empty() || unlisted.empty())
        return std::nullopt;
    if (!kept.isEmpty())
        replaceFile(snapshot, kept);
    const double frame = bench::median(frames), version = bench::median(versions);
    const double unlistedFrame = bench::median(unlisted);
    std::printf("  start to the first frame with the wall %.0f ms with the last listing kept (x%.1f the --version's "
                "%.1f ms; goal 1000 ms); without it %.0f ms (x%.1f)\n",
        frame, frame / version, version, unlistedFrame, unlistedFrame / version);
    std::fflush(stdout);
    if (firstFrameOnly) {
        std::printf(
            "ui %d titles: first frame %.0f ms (without the listing kept %.0f ms)\n", titles, frame, unlistedFrame);
        return Figures{};
    }

    std::vector<Round> rounds;
    for (int run = 0; run < runs; ++run) {
        if (const std::optional<Round> round = runRound(folders, root.path(), server.url()))
            rounds.push_back(*round);
        else
            std::fprintf(stderr, "a round of the library page failed\n");
    }
    if (rounds.empty())
        return std::nullopt;
    const double notification = medianOf(rounds, &Round::median), pass = medianOf(rounds, &Round::pass);
    const double wait = medianOf(rounds, &Round::wait);
    const double scroll = medianOf(rounds, &Round::scroll), p99 = medianOf(rounds, &Round::p99);
    const double memory = medianOf(rounds, &Round::after);
    std::printf("  a notification during the scan: median %.2f ms (x%.1f one plain pass over the items, %.2f ms; goal "
                "5 ms), the longest %.1f ms, the one with every title listed %.1f ms; %.0f notifications\n",
        notification, notification / pass, pass, medianOf(rounds, &Round::longest),
        medianOf(rounds, &Round::everything), medianOf(rounds, &Round::count));
    std::printf("  the event loop's longest wait during the scan %.0f ms (goal 50 ms)\n", wait);
    std::printf("  scrolling top to bottom, one row of cards per frame, %.0f frames: median %.2f ms, 99th percentile "
                "%.2f ms (frames drawn without moving: %.2f ms)\n",
        medianOf(rounds, &Round::frames), scroll, p99, medianOf(rounds, &Round::still));
    std::printf("  resident memory after scrolling %.0f MB (before scrolling %.0f MB; goal 400 MB)\n", memory,
        medianOf(rounds, &Round::before));
    std::printf("ui %d titles: first frame %.0f ms, notification median %.2f ms (longest %.1f ms), loop wait %.0f ms, "
                "scroll median %.2f ms (p99 %.2f ms), RSS %.0f MB\n",
        titles, frame, notification, medianOf(rounds, &Round::longest), wait, scroll, p99, memory);
    std::fflush(stdout);
    return Figures{notification, medianOf(rounds, &Round::longest)};
}

int main(int argc, char *argv[])
{
    // Nothing here needs a display; the rounds and the program are started offscreen, too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const test::TempHome home; // nothing reaches the real user's files
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
    std::vector<int> sizes;
    if (argc > 2 && QByteArray(argv[1]) == "--titles") {
        for (const QByteArray &size : QByteArray(argv[2]).split(','))
            sizes.push_back(size.toInt());
        qputenv("VIDARIUM_BENCH_TITLES", QByteArray::number(sizes.front()));
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    if (const int asked = qEnvironmentVariableIntValue("VIDARIUM_BENCH_TITLES"); asked >= 10) {
        titles = asked;
        newTitles = asked / 10;
    }
    if (sizes.empty() || sizes.front() < 10)
        sizes = {titles};
    if (argc > 1 && QByteArray(argv[1]) == "--first-frame") {
        firstFrameOnly = true;
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    QGuiApplication app(argc, argv);
    const QByteArray first = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (argc > 2 && first == "--screen")
        return screenRound(QString::fromLocal8Bit(argv[2]));
    const int runs = argc > 1 ? std::max(1, first.toInt()) : 3;
    const QString kept = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    // "--titles 5000,20000,100000": each size in turn, then the growth from one to the next.
    std::vector<std::pair<int, Figures>> measured;
    for (const int size : sizes) {
        titles = size;
        newTitles = size / 10;
        qputenv("VIDARIUM_BENCH_TITLES", QByteArray::number(size)); // for the rounds
        const std::optional<Figures> figures = measure(runs, kept);
        if (!figures)
            return 1;
        measured.emplace_back(size, *figures);
    }
    for (size_t i = 1; i < measured.size() && !firstFrameOnly; ++i) {
        const auto &[small, a] = measured[i - 1];
        const auto &[large, b] = measured[i];
        std::printf("growth %d -> %d titles (x%.1f): notification median x%.2f, longest x%.2f\n", small, large,
            double(large) / small, b.notification / a.notification, b.longest / a.longest);
    }
    return 0;
}
