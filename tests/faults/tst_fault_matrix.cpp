// vidarium-cli under the faults services and machines show: every command must end, fail with a
// message whenever it did not do what it says, and leave settings.json and library.json whole.
// VIDARIUM_FAULT_FULL=1 runs every command against every fault (the suite's form pairs the slowest
// faults with two commands only); VIDARIUM_FAULT_ROUNDS=N repeats everything N times;
// VIDARIUM_FAULT_VERBOSE=1 prints the last line each run wrote to standard error.
#include "support/local_http_server.h"
#include "support/refused_address.h"
#include "support/test_main.h"

#include "models/media_info.h"
#include "store/file_io.h"
#include "store/store_format.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Far above the slowest designed end (two exchanges of 20 s, the waits between them, the start):
// a run still going then is a hang.
constexpr int watchdogMs = 150000;

// These hits hold the id that the success texts of `identify` and `search` look for. Several
// faults send this same good body with only its delivery spoiled, so what fails there is the
// transfer and never the content.
const QByteArray matrixHits = R"({"d":[{"id":"tt0133093","l":"The Matrix","qid":"movie","rank":1,"y":1999}]})";
// The second video of the media folder needs hits of its own, or a scan under the fault that
// recovers would have one title without a scripted answer.
const QByteArray heatHits = R"({"d":[{"id":"tt0113277","l":"Heat","qid":"movie","rank":2,"y":1995}]})";
const QByteArray matrixMeta = R"({"meta":{"name":"The Matrix","imdbRating":"8.7"}})";
// One key reaches the program by three ways: in settings.json for `key test`, in the environment
// for the second scan, and on standard input for `key set`.
const QByteArray tmdbKey = "0123456789abcdef0123456789abcdef";

// Unset, not a number, zero and negative all give the fallback. Callers rely on a result of at
// least 1: it is a number of rounds, and runAll divides by it.
int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

bool fullMatrix()
{
    return qEnvironmentVariableIntValue("VIDARIUM_FAULT_FULL") > 0;
}

// The file is flushed and closed when `file` goes out of scope, so a process started after the
// call finds all the bytes.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A missing file and an empty one both give an empty array. Callers compare the result with bytes
// known not to be empty, so either case shows up as a difference.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Names that begin with a dot count as hidden and would be left out of the list without
// QDir::Hidden.
QStringList temporaries(const QString &folder)
{
    return QDir(folder).entryList({u"*.tmp"_s}, QDir::Files | QDir::Hidden);
}

// The services of one run, all at one address.
QProcessEnvironment servicesAt(const QUrl &base)
{
    // The child keeps the machine's own environment, such as its library paths, and only what
    // decides where it looks things up is replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL",
             "VIDARIUM_TMDB_API_URL", "VIDARIUM_TMDB_IMAGE_URL"})
        environment.insert(QString::fromLatin1(name), base.toString());
    // A key set in the shell that runs the tests would change the provider. start() puts the
    // test's key back for the commands that ask for it.
    environment.remove(u"VIDARIUM_TMDB_KEY"_s);
    // No keyring: a key another test stored must not choose the provider.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/vidarium-test-no-bus"_s);
    return environment;
}

// A settings.json naming the media folder, as after setup.
QByteArray settingsFor(const QString &media, bool plainKey)
{
    // The path goes into the JSON text unescaped, so it must hold no quote or backslash. For
    // /tmp/m without a key the result is {"folders":["/tmp/m"],"setupDone":true}; a plain key adds
    // a "tmdbKey" member before the closing brace.
    QByteArray text = R"({"folders":[")" + media.toUtf8() + R"("],"setupDone":true)";
    if (plainKey)
        text += R"(,"tmdbKey":")" + tmdbKey + '"';
    return text + '}';
}

// A way for the services to fail, and what the command must then say. Unless `recovers` is set,
// `said` needs at least one text: verdict() looks for any of them, so an empty list would report
// each run as wrong.
struct Fault {
    QString name;
    // Called by start() on the run's own server before the process starts. It is empty for the
    // refused connection, where that server is never asked.
    std::function<void(LocalHttpServer &)> arrange;
    QStringList said; // the failure's text holds one of these
    bool refused = false; // the services' address refuses connections
    bool slow = false; // waits out the request time limits
    bool recovers = false; // the command does its work after all
};

// As the server's fallback, the response serves whatever path a command asks for, so a fault needs
// no list of the requests each command makes.
ScriptedResponse everywhere(ScriptedResponse response, LocalHttpServer &server)
{
    server.setFallback(response);
    return response;
}

// The flags are given by position after `said`: refused, slow, recovers. So `notComplete, false,
// true` is a slow fault, and `{}, false, false, true` one that recovers.
QList<Fault> faults()
{
    QList<Fault> list;
    // The three slow faults share this text because the limit is on the complete answer, whether
    // nothing comes, only the head comes, or the body comes too slowly.
    const QStringList notComplete{u"No complete answer within 20 s"_s};
    list.append(Fault{u"refused connection"_s, {}, {u"Connection refused"_s}, true});
    list.append(Fault{u"stalled server"_s,
        [](LocalHttpServer &s) {
            auto stalled = ScriptedResponse::status(200);
            stalled.stall = true;
            everywhere(stalled, s);
        },
        notComplete, false, true});
    list.append(Fault{u"head, then nothing"_s,
        [](LocalHttpServer &s) {
            auto head = ScriptedResponse::json(matrixHits);
            head.stallAfterHead = true;
            everywhere(head, s);
        },
        notComplete, false, true});
    list.append(Fault{u"slow trickle"_s,
        [](LocalHttpServer &s) {
            // Bytes keep arriving here, so a limit on silence alone would not end the request; the
            // limit has to cover the whole exchange.
            auto slow = ScriptedResponse::json(matrixHits);
            slow.trickleMs = 1000;
            everywhere(slow, s);
        },
        notComplete, false, true});
    list.append(Fault{u"truncated body"_s,
        [](LocalHttpServer &s) {
            // The body has 17 bytes while the header promises 400, so the connection ends with 383
            // still owed. The message must speak of the closed connection, not of bad JSON.
            auto cut = ScriptedResponse::json(R"({"d":[{"id":"tt01)");
            cut.headers.emplaceBack("Content-Length", "400");
            everywhere(cut, s);
        },
        {u"closed"_s}});
    list.append(Fault{u"oversized body, streamed"_s,
        [](LocalHttpServer &s) {
            // Four times the limit of 16 MiB. With no length to go by, the client has to count
            // what arrives and stop in the middle.
            auto big = ScriptedResponse::json({});
            big.streamedBodySize = 64ll * 1024 * 1024;
            everywhere(big, s);
        },
        {u"larger than 16 MiB"_s}});
    list.append(Fault{u"oversized body, announced"_s,
        [](LocalHttpServer &s) {
            // Only the header claims 64 MiB; the body is the short, valid one. The expected text
            // can therefore come only from judging the announced length.
            auto big = ScriptedResponse::json(matrixHits);
            big.headers.emplaceBack("Content-Length", QByteArray::number(64ll * 1024 * 1024));
            everywhere(big, s);
        },
        {u"larger than 16 MiB"_s}});
    list.append(Fault{u"garbage JSON"_s,
        [](LocalHttpServer &s) { everywhere(ScriptedResponse::json("{\"d\":[{]"), s); }, {u"not valid JSON"_s}});
    list.append(Fault{u"an HTML page"_s,
        [](LocalHttpServer &s) {
            // What a network's sign-in page looks like to a program: status 200 with a body that
            // is no JSON. The status alone must not pass for an answer.
            auto page = ScriptedResponse::status(200);
            page.body = "<html><body>Sign in to the network</body></html>";
            page.headers = {{"Content-Type", "text/html"}};
            everywhere(page, s);
        },
        {u"not valid JSON"_s}});
    list.append(Fault{u"JSON of the wrong shape"_s,
        [](LocalHttpServer &s) {
            // Valid JSON with the fields of several services, each of the wrong type: "d" is a
            // string, "meta" a list, "images" a number. One answer thus serves all commands, and
            // the three texts are the wordings their different readers use.
            everywhere(ScriptedResponse::json(R"({"d":"none","results":7,"meta":[],"images":1})"), s);
        },
        {u"wrong type"_s, u"did not answer with its configuration"_s, u"expected"_s}});
    list.append(Fault{u"429, a short wait asked"_s,
        [](LocalHttpServer &s) {
            // The wait is short enough to be sat out, but the next answer is 429 again, so the
            // command must give up and name the status. The two texts are two wordings of the same
            // status.
            auto busy = ScriptedResponse::status(429);
            busy.headers = {{"Retry-After", "1"}};
            everywhere(busy, s);
        },
        {u"HTTP 429"_s, u"error 429"_s}});
    list.append(Fault{u"429, a long wait asked"_s,
        [](LocalHttpServer &s) {
            // A client that really waited the hour would be stopped by the watchdog after 150 s
            // and count as a hang; the command has to refuse the wait and say how long it was.
            auto busy = ScriptedResponse::status(429);
            busy.headers = {{"Retry-After", "3600"}};
            everywhere(busy, s);
        },
        {u"asks to wait 3600 s"_s}});
    list.append(Fault{u"503 until a date a century away"_s,
        [](LocalHttpServer &s) {
            // Retry-After may also be an HTTP date. Seen from the 2020s this one is about three
            // thousand million seconds away, more than a signed 32-bit number holds. The exact
            // wait depends on the clock, so only the start of the message is compared.
            auto busy = ScriptedResponse::status(503);
            busy.headers = {{"Retry-After", "Fri, 01 Jan 2123 00:00:00 GMT"}};
            everywhere(busy, s);
        },
        {u"asks to wait"_s}});
    list.append(Fault{u"5xx"_s, [](LocalHttpServer &s) { everywhere(ScriptedResponse::status(502), s); },
        {u"HTTP 502"_s, u"error 502"_s}});
    // The target is answered by the fallback too, which redirects to it again, so only the
    // client's own count of redirects ends the chain.
    list.append(Fault{u"redirect loop"_s,
        [](LocalHttpServer &s) { everywhere(ScriptedResponse::redirect("/again"), s); }, {u"Too many redirects"_s}});
    // Following this one would take a file of the machine for a service's answer. The text must be
    // the refusal, not a complaint about what the file holds.
    list.append(Fault{u"redirect to a local file"_s,
        [](LocalHttpServer &s) { everywhere(ScriptedResponse::redirect("file:///etc/passwd"), s); },
        {u"Refused the redirect"_s}});
    list.append(Fault{u"redirect to another scheme"_s,
        [](LocalHttpServer &s) { everywhere(ScriptedResponse::redirect("ftp://127.0.0.1/x.json"), s); },
        {u"Refused the redirect"_s}});
    list.append(Fault{u"deflate bomb"_s,
        [](LocalHttpServer &s) {
            // qCompress puts four bytes with the unpacked size before the zlib stream; mid(4)
            // drops them and leaves what HTTP calls deflate. A small body thus unpacks to 64 MiB
            // of spaces. Being static, it is packed once, not once for each run.
            static const QByteArray bomb = qCompress(QByteArray(64 * 1024 * 1024, ' '), 9).mid(4);
            auto packed = ScriptedResponse::json(bomb);
            packed.headers.emplaceBack("Content-Encoding", "deflate");
            // Either text is right: the unpacking may be stopped as a failed decompression or by
            // the size limit, whichever acts first.
            everywhere(packed, s);
        },
        {u"could not be read: Decompression failed"_s, u"larger than 16 MiB"_s}});
    list.append(Fault{u"broken gzip body"_s,
        [](LocalHttpServer &s) {
            // The length is given because the fourth byte is zero, where a plain string would end:
            // 4 bytes of gzip header and 16 of text make 20. The header announces gzip, and the
            // rest cannot be unpacked.
            auto broken = ScriptedResponse::json(QByteArray("\x1f\x8b\x08\0 not really gzip", 20));
            broken.headers.emplaceBack("Content-Encoding", "gzip");
            everywhere(broken, s);
        },
        {u"could not be read"_s}});
    list.append(Fault{u"busy once, then answers"_s,
        [](LocalHttpServer &s) {
            // Each path has a list of its own, so each kind of lookup meets the 429 once and gets
            // its answer on the next try. A fallback would not do, as the commands need different
            // answers.
            auto busy = ScriptedResponse::status(429);
            busy.headers = {{"Retry-After", "1"}};
            s.route(u"/suggestion/t/the matrix.json"_s, {busy, ScriptedResponse::json(matrixHits)});
            s.route(u"/suggestion/h/heat.json"_s, {busy, ScriptedResponse::json(heatHits)});
            s.route(u"/meta/movie/tt0133093.json"_s, {busy, ScriptedResponse::json(matrixMeta)});
            // An object for "images" is enough for `key test`; the fault with the wrong shape
            // sends a number in the same place.
            s.route(u"/3/configuration"_s, {busy, ScriptedResponse::json(R"({"images":{}})")});
        },
        {}, false, false, true});
    // The list is built anew on each call, so whoever keeps a fault longer has to copy it, as Run
    // does.
    return list;
}

// A command line of vidarium-cli and how to tell whether it did its work. start() fills in the
// folders and the key; verdict() reads `success`.
struct Command {
    QString name;
    QStringList args; // "{data}" and "{media}" stand for the run's folders
    QByteArray input;
    bool plainKey = false; // settings.json holds a key of an earlier version
    bool keyInEnvironment = false;
    // False leaves the command out of the fault that recovers, whose routes do not cover its
    // requests.
    bool whenRecovering = true; // has answers scripted for the fault that recovers
    // Used both ways: a run that recovers must print it, and a run that fails must not. When
    // empty, only the exit code and the message are judged.
    QByteArray success; // standard output of a run that did its work holds this
};

// After the arguments come, by position, input, plainKey, keyInEnvironment, whenRecovering and
// success. The two scans have the same arguments and differ only in the key in the environment,
// which makes the second one ask TMDB.
QList<Command> commands()
{
    return {
        {u"scan"_s, {u"scan"_s, u"--data-dir"_s, u"{data}"_s}, {}, false, false, true, "\"status\":\"matched\""},
        {u"scan with a TMDB key"_s, {u"scan"_s, u"--data-dir"_s, u"{data}"_s}, {}, false, true, false, {}},
        {u"identify"_s, {u"identify"_s, u"--year"_s, u"1999"_s, u"The Matrix"_s}, {}, false, false, true,
            "\"id\":\"tt0133093\""},
        {u"search"_s, {u"search"_s, u"The Matrix"_s}, {}, false, false, true, "\"id\":\"tt0133093\""},
        {u"fix"_s, {u"fix"_s, u"--data-dir"_s, u"{data}"_s, u"movie|the matrix|1999"_s, u"tt0133093"_s}, {}, false,
            false, true, {}},
        {u"key test"_s, {u"key"_s, u"test"_s, u"--data-dir"_s, u"{data}"_s}, {}, true, false, true, "Key works!"},
        {u"key set"_s, {u"key"_s, u"set"_s, u"--data-dir"_s, u"{data}"_s}, tmdbKey + '\n', false, false, false, {}},
        {u"discover"_s, {u"discover"_s, u"--data-dir"_s, u"{data}"_s, u"--root"_s, u"{media}"_s}, {}, false, false,
            true, {}},
    };
}

// One command under one fault, in a data folder of its own, against a server of its own.
struct Run {
    // Fault and command are copies, because the lists they come from are gone once the loops that
    // build the runs end.
    Fault fault;
    Command command;
    // Members are destroyed in reverse order, so the process goes before the server it talks to
    // and the folder it writes into.
    std::unique_ptr<QTemporaryDir> data = std::make_unique<QTemporaryDir>();
    std::unique_ptr<LocalHttpServer> server = std::make_unique<LocalHttpServer>();
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    // verdict() compares the file with these bytes after a `key set` that could not test its key.
    QByteArray settingsBefore;
    bool ended = false;
    // A run stopped by its watchdog also ends by a signal. The two flags are kept apart so that a
    // hang is not reported as a crash.
    bool hung = false;
    bool crashed = false;
    // Stays -1 unless the process exited normally, and so can be taken neither for success nor for
    // a failure with a message.
    int exitCode = -1;
    QByteArray out, err;
};

} // namespace

// The service faults run many processes side by side, each in a Run of its own; the kill and full
// disk tests run one at a time, because they act at a chosen moment or compare files byte for
// byte. The media folder is shared and filled once by initTestCase(), while each process gets a
// fresh data folder.
class TestFaultMatrix : public QObject {
    Q_OBJECT

    QTemporaryDir m_media;

    void video(const QString &name)
    {
        // resize() sets the length without writing 50 MiB of data. The file holds no real video,
        // so title and year can come only from its name.
        QFile file(m_media.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(50 * 1024 * 1024)); // large enough for discovery to look it up
    }

    // Starts the runs side by side, at most `parallel` at a time, and waits for every one to end
    // or to be stopped by its watchdog.
    void runAll(std::deque<std::unique_ptr<Run>> &runs, int parallel)
    {
        // Pointers into `runs`, in the order they are to start. `runs` keeps ownership and still
        // holds every result when this returns.
        std::deque<Run *> waiting;
        for (auto &run : runs)
            waiting.push_back(run.get());
        int running = 0;
        std::function<void()> startMore = [&] {
            while (running < parallel && !waiting.empty()) {
                Run *run = waiting.front();
                waiting.pop_front();
                // Counted before start(), because a program that cannot be started may report its
                // end from within that call, and the count would then drop below zero.
                ++running;
                start(*run, [&running, &startMore] {
                    --running;
                    QTimer::singleShot(0, startMore);
                });
            }
        };
        startMore();
        const auto allEnded = [&] { return waiting.empty() && running == 0; };
        // Enough for every place to be filled with hangs again and again. The suite's 140 runs at
        // 12 a time give 140 / 12 = 11, plus 2 for the part the division drops and one to spare:
        // 13 watchdog times, or 1950 s.
        QVERIFY(QTest::qWaitFor(allEnded, watchdogMs * (int(runs.size()) / parallel + 2)));
    }

    // Prepares one run and starts it without waiting. `whenEnded` is called once: from finished(),
    // or from errorOccurred() when the program could not be started, in which case finished()
    // never comes.
    void start(Run &run, std::function<void()> whenEnded)
    {
        // The server must know its answers before the process exists, or the first request could
        // meet an unprepared one.
        if (run.fault.arrange)
            run.fault.arrange(*run.server);
        const QUrl base = run.fault.refused ? refusedUrl() : run.server->baseUrl();
        QProcessEnvironment environment = servicesAt(base);
        if (run.command.keyInEnvironment)
            environment.insert(u"VIDARIUM_TMDB_KEY"_s, QString::fromLatin1(tmdbKey));
        run.settingsBefore = settingsFor(m_media.path(), run.command.plainKey);
        writeFile(run.data->filePath(u"settings.json"_s), run.settingsBefore);
        QStringList args = run.command.args;
        for (QString &arg : args)
            arg.replace(u"{data}"_s, run.data->path()).replace(u"{media}"_s, m_media.path());

        QProcess *process = run.process.get();
        process->setProcessEnvironment(environment);
        // Each process has a limit of its own, counted from its start, so time spent waiting for a
        // place does not count. As a child of the process the timer goes away with it.
        auto *watchdog = new QTimer(process);
        watchdog->setSingleShot(true);
        connect(watchdog, &QTimer::timeout, process, [&run] {
            // Set before kill(), since the finished handler reads it to tell this end from a
            // crash.
            run.hung = true;
            run.process->kill();
        });
        connect(
            process, &QProcess::finished, process, [&run, watchdog, whenEnded](int code, QProcess::ExitStatus status) {
                // The event loop goes on for the other runs; a timer left running would later mark
                // this finished one as hung.
                watchdog->stop();
                run.ended = true;
                run.crashed = status != QProcess::NormalExit && !run.hung;
                run.exitCode = status == QProcess::NormalExit ? code : -1;
                run.out = run.process->readAllStandardOutput();
                run.err = run.process->readAllStandardError();
                whenEnded();
            });
        connect(process, &QProcess::errorOccurred, process, [&run, whenEnded](QProcess::ProcessError error) {
            // Other errors, a crash among them, are followed by finished(). Reporting them here as
            // well would free the same place twice and let too many runs start.
            if (error != QProcess::FailedToStart)
                return;
            run.ended = run.crashed = true;
            whenEnded();
        });
        process->start(QStringLiteral(VIDARIUM_CLI_PATH), args);
        watchdog->start(watchdogMs);
        // QProcess holds the input until the child can take it, and closes the channel after the
        // last byte. Commands without input see the end of it at once and cannot sit waiting for a
        // key.
        process->write(run.command.input);
        process->closeWriteChannel();
    }

    // What went wrong with one run; empty when it ended as it must.
    static QString verdict(const Run &run)
    {
        const QString name = run.command.name + u" under " + run.fault.name;
        // Hangs and crashes come first because the checks below need the exit code of a normal
        // end.
        if (run.hung)
            return name + u": did not end (a hang)"_s;
        if (run.crashed)
            return name + u": crashed"_s;
        const QString err = QString::fromUtf8(run.err);
        // The request was only delayed here, so the command has to end as if nothing had happened.
        if (run.fault.recovers) {
            if (run.exitCode != 0)
                return name + u": exit %1 after a fault it should get over: %2"_s.arg(run.exitCode).arg(err);
            // An exit code of 0 alone would also pass for a command that gave up quietly, so the
            // result itself must be in the output.
            if (!run.command.success.isEmpty() && !run.out.contains(run.command.success))
                return name + u": exit 0 without its result: "_s + QString::fromUtf8(run.out);
            return {};
        }
        if (run.exitCode == 0)
            return name + u": exit 0 although it could not do its work (a false success): "_s + err;
        // 1 is the code for work that failed. Any other means the command ended for some reason
        // other than the fault under test.
        if (run.exitCode != 1)
            return name + u": exit %1: %2"_s.arg(run.exitCode).arg(err);
        // One text is enough, as commands that use different services word the same fault
        // differently.
        if (!std::any_of(
                run.fault.said.begin(), run.fault.said.end(), [&](const QString &text) { return err.contains(text); }))
            return name
                + u": the message does not say what happened (expected one of: %1): %2"_s.arg(
                    run.fault.said.join(u" | "_s), err);
        // For example, an `identify` that exits with 1 but has printed the id of The Matrix would
        // mislead a script that reads only standard output.
        if (!run.command.success.isEmpty() && run.out.contains(run.command.success))
            return name + u": printed a result it did not get: "_s + QString::fromUtf8(run.out);
        // A key TMDB never vouched for is not kept; no command leaves a broken data file.
        const QByteArray settings = readFile(run.data->filePath(u"settings.json"_s));
        // Compared byte for byte, so even a harmless rewrite is reported. For the other commands
        // everyServiceFault() checks only that the data files are whole.
        if (run.command.name == u"key set" && settings != run.settingsBefore)
            return name + u": changed settings.json although the key was not tested: "_s + QString::fromUtf8(settings);
        return {};
    }

    // Runs vidarium-cli to its end; the watchdog reports a hang as a failure of the test.
    struct Ended {
        // -1 after a hang or a crash, so a comparison with 0 or 1 fails in both cases.
        int exitCode = -1;
        QByteArray out, err;
    };
    static Ended runToEnd(const QStringList &args, const QProcessEnvironment &environment)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VIDARIUM_CLI_PATH), args);
        process.closeWriteChannel();
        Ended ended;
        // Waits with the event loop running, because the HTTP server lives in this same process
        // and could not answer the child during a blocking wait.
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, watchdogMs)) {
            process.kill();
            // The killed process must be gone before `process` is destroyed at the return.
            process.waitForFinished();
            qWarning("vidarium-cli %s did not end (a hang)", qPrintable(args.join(u' ')));
            return ended;
        }
        ended.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        ended.out = process.readAllStandardOutput();
        ended.err = process.readAllStandardError();
        return ended;
    }

    // The store reads both files whole again, and an editor can take the folder: a killed one left
    // no lock behind.
    static void checkReadableAfterKill(const QString &folder, const QProcessEnvironment &environment)
    {
        // This must come before the resave, which writes the files anew and could hide what the
        // kill left.
        const QString broken = brokenDataFile(folder);
        QVERIFY2(broken.isEmpty(), qPrintable(broken + u" is broken after the kill"_s));
        const Ended resave = runToEnd({u"store"_s, u"resave"_s, u"--data-dir"_s, folder}, environment);
        QCOMPARE(resave.exitCode, 0);
        // An exit code of 0 is not enough: a warning would mean that the store found something
        // amiss and carried on.
        QVERIFY2(!resave.err.contains("warning"), resave.err.constData());
    }

    // A library.json of many identified titles, so that its save takes a while.
    static QByteArray largeLibrary(int titles)
    {
        // Made with the program's own writer, so the text is a whole document in the current
        // format and any later damage comes from the test.
        StoredLibrary library;
        for (int i = 0; i < titles; ++i) {
            auto info = std::make_shared<MediaInfo>();
            // Padded to seven digits: 7 becomes tt0000007, the title `rate` is given in
            // killMidSave().
            info->id = u"tt%1"_s.arg(i, 7, 10, QChar(u'0'));
            info->imdbId = info->id;
            info->title = u"Title number %1"_s.arg(i);
            info->year = 1950 + i % 70;
            // The bulk of the file: 30000 titles carry 12 million characters of summaries alone,
            // which makes the save long enough to be caught halfway.
            info->summary = QString(400, u'x');
            info->genres = {u"Drama"_s};
            // The key has the title in lower case and the year, as in movie|title number 7|1957,
            // the same form the `fix` command is given.
            const QString key = u"movie|title number %1|%2"_s.arg(i).arg(*info->year);
            library.matches.insert(key, info);
            library.scores.insert(key, 80.5);
        }
        return libraryText(library);
    }

    // Gives the name of the first data file that is there but cannot be read whole, or an empty
    // string. A missing file is no damage: a command may fail, or be killed, before its first
    // save.
    static QString brokenDataFile(const QString &folder)
    {
        for (const QString &name : {u"settings.json"_s, u"library.json"_s}) {
            const fileio::ReadResult read = fileio::readWholeFile(folder + u'/' + name);
            if (!read.exists)
                continue;
            const bool whole = name == u"settings.json" ? parseSettings(read.bytes).state == ReadState::whole
                                                        : parseLibrary(read.bytes).state == ReadState::whole;
            // Both are needed: the read may stop early, and a file read to its end may still hold
            // only part of a document.
            if (!read.complete || !whole)
                return name;
        }
        return {};
    }

private slots:
    // Runs once before the tests, and Qt Test skips them all if it fails, so a missing folder or
    // refused address is not reported as dozens of failed commands.
    void initTestCase()
    {
        QVERIFY(m_media.isValid());
        video(u"The.Matrix.1999.1080p.BluRay.x264-GROUP.mkv"_s);
        video(u"Heat.1995.720p.WEB.mkv"_s);
        QVERIFY(refusedUrl().isValid());
    }

    // Every command against every fault of the services: it ends, and fails with a message
    // saying what happened unless it got over the fault and did its work.
    void everyServiceFault()
    {
        const int rounds = envNumber("VIDARIUM_FAULT_ROUNDS", 1);
        const bool full = fullMatrix();
        std::deque<std::unique_ptr<Run>> runs;
        for (int round = 0; round < rounds; ++round) {
            for (const Fault &fault : faults()) {
                for (const Command &command : commands()) {
                    // Without scripted answers the command would fail for want of them, not
                    // because of the fault.
                    if (fault.recovers && !command.whenRecovering)
                        continue;
                    // The slowest faults cost two whole time limits a run; the suite's form pairs
                    // them with one command of each provider.
                    if (fault.slow && !full && command.name != u"scan" && command.name != u"key test")
                        continue;
                    auto run = std::make_unique<Run>();
                    run->fault = fault;
                    run->command = command;
                    runs.push_back(std::move(run));
                }
            }
        }
        runAll(runs, envNumber("VIDARIUM_FAULT_PARALLEL", 12));

        // Problems are gathered and reported together at the end, so one bad pair does not hide
        // the others.
        QStringList problems;
        int hangs = 0, falseSuccesses = 0, crashes = 0, corrupt = 0;
        for (const auto &run : runs) {
            hangs += run->hung;
            crashes += run->crashed;
            // Counted only for the summary line; the test passes or fails by `problems`, where
            // verdict() reports the same runs.
            falseSuccesses += !run->hung && !run->crashed && !run->fault.recovers && run->exitCode == 0;
            if (const QString problem = verdict(*run); !problem.isEmpty())
                problems << problem;
            if (qEnvironmentVariableIntValue("VIDARIUM_FAULT_VERBOSE") > 0) {
                // split() gives one empty element for empty text, so last() has something to
                // return even when the run wrote nothing.
                const QList<QByteArray> lines = run->err.trimmed().split('\n');
                qInfo("%s under %s: exit %d: %s", qPrintable(run->command.name), qPrintable(run->fault.name),
                    run->exitCode, lines.last().constData());
            }
            // Checked apart from verdict(), so a run that failed as it should still counts as a
            // problem if it damaged a file.
            if (const QString broken = brokenDataFile(run->data->path()); !broken.isEmpty()) {
                ++corrupt;
                problems << run->command.name + u" under " + run->fault.name + u": left a broken " + broken;
            }
        }
        qInfo("service faults: %d runs, %d hangs, %d false successes, %d crashes, %d broken data files",
            int(runs.size()), hangs, falseSuccesses, crashes, corrupt);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    }

    // SIGKILL while a scan identifies titles and saves library.json every ten lookups: the files are
    // the old ones or the new ones, never a part of one.
    void killMidScan_data()
    {
        QTest::addColumn<int>("killAtRequest");
        // From the very first lookup, before anything is saved, to well after several saves. The
        // highest number must stay below the requests a whole scan makes, or the scan ends first
        // and the check for the kill fails.
        for (const int request : {1, 20, 40, 60, 80, 100})
            QTest::addRow("at request %d", request) << request;
    }

    void killMidScan()
    {
        QFETCH(int, killAtRequest);
        QTemporaryDir media;
        // Forty different titles and years, from Movie.Number.1.1981.mkv to
        // Movie.Number.40.2020.mkv, so that no two files share a lookup.
        for (int i = 1; i <= 40; ++i)
            writeFile(media.filePath(u"Movie.Number.%1.%2.mkv"_s.arg(i).arg(1980 + i)), "x");
        const int rounds = envNumber("VIDARIUM_FAULT_ROUNDS", 1);
        int saved = 0;
        for (int round = 0; round < rounds; ++round) {
            QTemporaryDir data;
            writeFile(data.filePath(u"settings.json"_s), settingsFor(media.path(), false));
            LocalHttpServer server;
            // One body answers both the search, which reads "d", and the details, which read
            // "meta". All titles get the same hit; whether it fits does not matter, only that the
            // scan keeps asking and saving.
            server.setFallback(ScriptedResponse::json(
                R"({"d":[{"id":"tt0000001","l":"Movie Number 1","qid":"movie","y":1981}],"meta":{"name":"Movie Number 1"}})"));
            server.setExtraDelayMs(25); // lookups slow enough that saves come between them
            const QProcessEnvironment environment = servicesAt(server.baseUrl());
            QProcess process;
            process.setProcessEnvironment(environment);
            int requests = 0;
            // Counting requests ties the kill to the scan's progress and not to the clock, so it
            // falls at a similar point on fast and slow machines.
            connect(&server, &LocalHttpServer::requestReceived, &process, [&] {
                if (++requests == killAtRequest)
                    process.kill();
            });
            process.start(QStringLiteral(VIDARIUM_CLI_PATH), {u"scan"_s, u"--data-dir"_s, data.path()});
            QVERIFY(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, watchdogMs));
            QCOMPARE(process.exitStatus(), QProcess::CrashExit); // the kill came before the scan ended
            // Adds 1 when the file is there. After an early kill it may be missing, which is
            // allowed.
            saved += QFile::exists(data.filePath(u"library.json"_s));
            checkReadableAfterKill(data.path(), environment);
        }
        // Only reported, since how many saves come before the kill depends on timing.
        qInfo("%d of %d kills came after a save of library.json", saved, rounds);
    }

    // SIGKILL while a save writes a large library.json: the file is the old document or the new one.
    void killMidSave_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("rated"); // the new document holds a rating
        QTest::newRow("store resave") << QStringList{u"store"_s, u"resave"_s} << false;
        // tt0000007 is one of the titles largeLibrary() makes. The flag tells the new document
        // from one that was merely written again.
        QTest::newRow("rate") << QStringList{u"rate"_s, u"tt0000007"_s, u"8"_s} << true;
    }

    void killMidSave()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, rated);
        // Built once and written afresh for each round, so each kill meets the same starting
        // point.
        const QByteArray before = largeLibrary(30000);
        const Parsed<StoredLibrary> old = parseLibrary(before);
        // Three tries for each round asked for, because a single kill can easily miss the moment
        // of writing.
        const int rounds = envNumber("VIDARIUM_FAULT_ROUNDS", 1) * 3;
        int midWrite = 0;
        for (int round = 0; round < rounds; ++round) {
            QTemporaryDir data;
            QTemporaryDir media;
            writeFile(data.filePath(u"settings.json"_s), settingsFor(media.path(), false));
            writeFile(data.filePath(u"library.json"_s), before);
            const QProcessEnvironment environment = servicesAt(refusedUrl());
            QProcess process;
            process.setProcessEnvironment(environment);
            const QStringList all = args + QStringList{u"--data-dir"_s, data.path()};
            process.start(QStringLiteral(VIDARIUM_CLI_PATH), all);
            // The temporary file's appearance shows that the save has begun. A process that has
            // already ended stops the wait too, as the file may come and go between two looks.
            const auto writing = [&] {
                return process.state() == QProcess::NotRunning
                    || !QDir(data.path()).entryList({u"library.json.*.tmp"_s}, QDir::Files).isEmpty();
            };
            QVERIFY(QTest::qWaitFor(writing, watchdogMs));
            // A save that was too quick is not killed and not counted, but its result is still
            // checked below.
            if (process.state() != QProcess::NotRunning) {
                ++midWrite;
                process.kill();
            }
            QVERIFY(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, watchdogMs));
            // Killed, or ended having done its work: no usage error passes for a survived kill.
            QVERIFY2(process.exitStatus() == QProcess::CrashExit || process.exitCode() == 0,
                process.readAllStandardError().constData());

            // Unchanged bytes are the old document and need no further check. Anything else must
            // be the complete new one: whole, with all the titles, and with the rating only if the
            // command sets one.
            const QByteArray after = readFile(data.filePath(u"library.json"_s));
            if (after != before) {
                const Parsed<StoredLibrary> now = parseLibrary(after);
                QCOMPARE(now.state, ReadState::whole);
                QCOMPARE(now.data.matches.size(), old.data.matches.size());
                QCOMPARE(now.data.myRatings.contains(u"tt0000007"_s), rated);
            }
            // A temporary file left by the kill is allowed here; it must only not keep the next
            // save from working.
            checkReadableAfterKill(data.path(), environment);
        }
        qInfo("%d of %d kills landed while the file was being written", midWrite, rounds);
    }

    // A full disk: the save fails with the system's reason, and both files stay as they were.
    void fullDisk_data()
    {
        QTest::addColumn<QStringList>("args"); // "{other}" is a second folder
        QTest::newRow("store resave") << QStringList{u"store"_s, u"resave"_s};
        QTest::newRow("rate") << QStringList{u"rate"_s, u"tt0000003"_s, u"6"_s};
        // This one changes the settings, while `rate` changes the library, so a failed save is
        // tried for both files.
        QTest::newRow("folders add") << QStringList{u"folders"_s, u"add"_s, u"{other}"_s};
    }

    void fullDisk()
    {
        QFETCH(QStringList, args);
        QTemporaryDir data;
        QTemporaryDir other;
        const QByteArray settings = settingsFor(m_media.path(), false);
        // Five titles, tt0000000 to tt0000004, so the one `rate` is given exists.
        const QByteArray library = largeLibrary(5);
        writeFile(data.filePath(u"settings.json"_s), settings);
        writeFile(data.filePath(u"library.json"_s), library);
        for (QString &arg : args)
            arg.replace(u"{other}"_s, other.path());
        args << u"--data-dir"_s << data.path();

        QProcessEnvironment environment = servicesAt(refusedUrl());
        // A copy, so the plain environment is still there for the second run. The preloaded
        // library acts in the child only, and this test can go on writing to the same folder.
        QProcessEnvironment full = environment;
        full.insert(u"LD_PRELOAD"_s, QStringLiteral(VIDARIUM_FULL_DISK_SHIM));
        // The preloaded write() compares this with the target of a /proc/self/fd link, where
        // symbolic links are already resolved. A path through a link would match nothing, and the
        // disk would never seem full.
        full.insert(u"VIDARIUM_FULL_DISK_FOLDER"_s, QDir(data.path()).canonicalPath());
        // A sanitizer's runtime must otherwise come first.
        full.insert(u"ASAN_OPTIONS"_s, full.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s);
        const Ended failed = runToEnd(args, full);
        QCOMPARE(failed.exitCode, 1);
        QVERIFY2(failed.err.contains("No space left on device"), failed.err.constData());
        qInfo("%s", failed.err.trimmed().constData());
        // Byte for byte, since even a whole but rewritten file would mean that the failed save had
        // touched it.
        QCOMPARE(readFile(data.filePath(u"settings.json"_s)), settings);
        QCOMPARE(readFile(data.filePath(u"library.json"_s)), library);
        // The failed save also has to remove its own temporary file, which on a really full disk
        // would go on taking up room.
        QCOMPARE(temporaries(data.path()), QStringList());

        // Nothing was lost: with room again the same command does its work.
        const Ended done = runToEnd(args, environment);
        // The arguments and the folder are the same and only the fault is gone, which also shows
        // that the first failure was not caused by the command line.
        QCOMPARE(done.exitCode, 0);
        QVERIFY(brokenDataFile(data.path()).isEmpty());
    }
};

VIDARIUM_TEST_MAIN(TestFaultMatrix)
#include "tst_fault_matrix.moc"
