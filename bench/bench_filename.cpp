// File-name analysis over 100,000 varied paths, one thread, median of 5 runs:
//  - what a scan pays per path (the UTF-8 name decoded, parseFileName with its id tokens, the
//    query key, looksPersonal), and each step on its own, in microseconds and (where the kernel
//    lets a process count its own instructions) instructions per path, against a reference pass
//    that only lower-cases each path's stem;
//  - the whole `vidarium-cli parse` process over the same paths as lines, against `wc -l`;
//  - growth on adversarial names of 10,000 and 100,000 characters (linear time shows as x10).
// Pin it to one core for steady figures: taskset -c 2 bench_filename. Where the processor counts
// no instructions for a process (virtual machines), they are counted under callgrind instead.
//
// `bench_filename --dump FILE [PATHS]` writes instead everything the parser says about the corpus,
// a generated mix of hostile names and the lines of PATHS, with the year pinned: two dumps from
// before and after a change must be equal.
#include "bench_support.h"
#include "clock/clock.h"
#include "filename_parser/filename_parser.h"
#include "filename_parser/id_tokens.h"
#include "media_filter/media_filter.h"
#include "path_corpus.h"
#include "platform/native_text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#ifdef Q_OS_LINUX
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rounds = 5;

// Counts the instructions this thread runs in user space; -1 where the kernel does not allow it.
class InstructionCounter {
public:
    InstructionCounter()
    {
#ifdef Q_OS_LINUX
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        m_fd = static_cast<int>(::syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
#endif
    }
    ~InstructionCounter()
    {
#ifdef Q_OS_LINUX
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    InstructionCounter(const InstructionCounter &) = delete;
    InstructionCounter &operator=(const InstructionCounter &) = delete;

    void start() const
    {
#ifdef Q_OS_LINUX
        if (m_fd >= 0) {
            ::ioctl(m_fd, PERF_EVENT_IOC_RESET, 0);
            ::ioctl(m_fd, PERF_EVENT_IOC_ENABLE, 0);
        }
#endif
    }
    long long stop() const
    {
#ifdef Q_OS_LINUX
        if (m_fd >= 0) {
            ::ioctl(m_fd, PERF_EVENT_IOC_DISABLE, 0);
            long long count = 0;
            if (::read(m_fd, &count, sizeof count) == sizeof count)
                return count;
        }
#endif
        return -1;
    }

private:
    int m_fd = -1;
};

struct Figure {
    double seconds; // median
    double instructions; // median, or -1
};

Figure measured(const std::function<void()> &work)
{
    static InstructionCounter counter;
    std::vector<double> seconds;
    std::vector<double> instructions;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        counter.start();
        timer.start();
        work();
        const qint64 elapsed = timer.nsecsElapsed();
        instructions.push_back(static_cast<double>(counter.stop()));
        seconds.push_back(static_cast<double>(elapsed) / 1e9);
    }
    return {bench::median(seconds), bench::median(instructions)};
}

double timed(const std::function<void()> &work)
{
    return measured(work).seconds;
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

void printFigure(const char *label, const Figure &figure, const Figure &reference, double count)
{
    std::printf("  %-34s %6.3f us/path", label, figure.seconds / count * 1e6);
    if (figure.instructions >= 0)
        std::printf("  %7.0f instructions/path", figure.instructions / count);
    std::printf("  (x%.1f the reference time)\n", figure.seconds / reference.seconds);
}

// The passes, each a function of its own so that a profiler can count one alone
// (valgrind --tool=callgrind --toggle-collect='*passWhole*' bench_filename --quick).
Q_NEVER_INLINE std::size_t passReference(const QStringList &paths)
{
    std::size_t sink = 0;
    for (const QString &path : paths)
        sink += static_cast<std::size_t>(stem(path).toString().toLower().size());
    return sink;
}

Q_NEVER_INLINE std::size_t passDecode(const std::vector<QByteArray> &native)
{
    std::size_t sink = 0;
    for (const QByteArray &bytes : native)
        sink += static_cast<std::size_t>(platform::strictUtf8(bytes)->size());
    return sink;
}

Q_NEVER_INLINE std::size_t passParse(const QStringList &paths)
{
    std::size_t sink = 0;
    for (const QString &path : paths)
        sink += static_cast<std::size_t>(parseFileName(path).queryKey().size());
    return sink;
}

Q_NEVER_INLINE std::size_t passVideo(const QStringList &paths)
{
    std::size_t sink = 0;
    for (const QString &path : paths)
        sink += isVideoFile(path) ? 1 : 0;
    return sink;
}

Q_NEVER_INLINE std::size_t passPersonal(const QStringList &paths)
{
    std::size_t sink = 0;
    for (const QString &path : paths)
        sink += looksPersonal(path) ? 1 : 0;
    return sink;
}

// What a scan of a strict folder pays per listed name.
Q_NEVER_INLINE std::size_t passWhole(const std::vector<QByteArray> &native)
{
    std::size_t sink = 0;
    for (const QByteArray &bytes : native) {
        const QString path = *platform::strictUtf8(bytes);
        sink += static_cast<std::size_t>(parseFileName(path).queryKey().size());
        sink += looksPersonal(path) ? 1 : 0;
    }
    return sink;
}

// Instructions per path of each pass where the processor's counters are out of reach (virtual
// machines): the benchmark again under callgrind, counting that pass alone. -1 without valgrind.
double callgrindInstructions(const QString &pass, int paths)
{
    QProcess process;
    process.start(QStringLiteral("valgrind"),
        {QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=/dev/null"),
            u"--toggle-collect=*"_s + pass + u'*', QCoreApplication::applicationFilePath(), QStringLiteral("--quick"),
            QStringLiteral("--paths"), QString::number(paths)});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    // "==pid== Collected : 123"
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        if (const qsizetype at = line.indexOf("Collected : "); at >= 0)
            return line.mid(at + 12).trimmed().toDouble() / rounds / paths;
    }
    return -1;
}

// Names made of the pieces the parser reacts to, in random order: markers, years, brackets, ids,
// separators, release tokens, letters that fold or lower-case specially, white space of every kind.
QStringList hostileNames(int count)
{
    static const char16_t *const pieces[] = {u"S01", u"s1", u"E02", u"e", u"x", u"3x07", u"Season", u"season ",
        u"SEASON_", u"Episode", u"episode.", u"Series", u" - ", u"-", u"--", u"[", u"]", u"(", u")", u"{", u"}", u".",
        u"..", u"_", u" ", u"  ", u"\t", u"\u00a0", u"\u2028", u"\u3000", u"\ufeff", u"1999", u"2024", u"2026", u"2099",
        u"1900", u"19", u"20", u"7", u"12", u"0007", u"v2", u"123", u"12345", u"1080p", u"WEB", u"DL", u"web-dl",
        u"x264", u"H 264", u"5.1", u"ts", u"TS", u"dts hd", u"Directors Cut", u"GROUP", u"The", u"Matrix", u"Movie",
        u"movie", u"film", u"title01", u"VIDEO", u"vts 01 1", u"cd1", u"Disc 2", u"part 3", u"main", u"é", u"Ä", u"ß",
        u"İ", u"Æ", u"ﬁ", u"\U0001F600", u"’", u"'", u"&", u",", u":", u";", u"imdbid-tt0133093", u"imdb-tt1234567",
        u"tmdb=603", u"TMDBID-0", u"tvdb-81189", u"tvmaze=1", u"imdb-none", u"IMG_", u"img", u"DSCN", u"gh01", u"PXL_",
        u"vid-", u"clip", u"20230101", u"2023-01-01", u"Screen Recording", u"Skärminspelning", u"WhatsApp Video",
        u"signal-", u"Camera Roll", u"how to", u"How To", u"Wedding", u"course", u"Tutorials", u"obs", u"Home Videos",
        u"/", u"//", u"\\", u"C:", u"c:\\", u"\\\\server\\share\\", u".mkv", u".MP4", u".srt", u".mpeg"};
    QRandomGenerator random(20270104);
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString name;
        for (int n = 1 + static_cast<int>(random.bounded(16)); n > 0; --n)
            name += QString::fromUtf16(pieces[random.bounded(static_cast<int>(std::size(pieces)))]);
        names << name;
    }
    return names;
}

int dump(const QString &target, const QString &extra)
{
    const clock::ScopedYear year(2025);
    QStringList paths = bench::pathCorpus(100000) + hostileNames(300000);
    if (!extra.isEmpty()) {
        QFile file(extra);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(extra));
            return 1;
        }
        for (const QByteArray &line : file.readAll().split('\n'))
            paths << QString::fromUtf8(line);
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
        return 1;
    }
    for (const QString &path : std::as_const(paths)) {
        QString line = path;
        for (const PathStyle style : {PathStyle::posix, PathStyle::windows}) {
            const ParsedName parsed = parseFileName(path, style);
            const ParsedName own = parseName(stem(path, style));
            line += u'\t' + parsed.toString() + u'\t' + parsed.queryKey() + u'\t' + own.toString()
                + (isVideoFile(path, style) ? u"\tvideo" : u"\t-")
                + (looksPersonal(path, style) ? u"\tpersonal" : u"\t-")
                + (hasReleaseTokens(stem(path, style)) ? u"\ttokens" : u"\t-");
        }
        line += u'\t' + normalizeTitle(path);
        if (const auto ids = takeIdTokens(path)) {
            line += u'\t' + ids->rest + u'\t' + ids->ids.imdb + u'\t' + QString::number(ids->ids.tmdb) + u'\t'
                + QString::number(ids->ids.tvdb) + u'\t' + QString::number(ids->ids.tvmaze) + u'\t'
                + ids->ids.conflicts.join(u',');
        }
        const std::optional<filename_detail::YearSplit> found = filename_detail::findYear(path);
        line += u'\t' + (found ? found->prefix.toString() + u'|' + QString::number(found->year) : QStringLiteral("-"))
            + u'\t' + filename_detail::cleanTitle(path) + u'\t' + filename_detail::cleanTitle(path, true);
        const QByteArray utf8 = path.toUtf8();
        const std::optional<QString> decoded = platform::strictUtf8(utf8);
        line += u'\t' + (decoded ? *decoded : QStringLiteral("<invalid>")) + u'\t' + platform::lenientUtf8(utf8);
        out.write(line.replace(u'\n', QStringLiteral("\\n")).toUtf8() + '\n');
    }
    // Bytes that are not all UTF-8: the decoders' three answers.
    QRandomGenerator random(7);
    for (int i = 0; i < 100000; ++i) {
        QByteArray bytes;
        for (int n = static_cast<int>(random.bounded(24)); n > 0; --n) {
            const int pick = static_cast<int>(random.bounded(4));
            bytes += pick == 0 ? char(random.bounded(256)) : pick == 1 ? 'a' : pick == 2 ? char(0xC3) : char(0xA9);
        }
        const std::optional<QString> strict = platform::strictUtf8(bytes);
        const QString line = QString::fromLatin1(bytes.toHex()) + u'\t'
            + (strict ? *strict : QStringLiteral("<invalid>")) + u'\t' + platform::lenientUtf8(bytes) + u'\t'
            + platform::readableBytes(bytes);
        out.write(QString(line).replace(u'\n', QStringLiteral("\\n")).toUtf8() + '\n');
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args[1] == u"--dump")
        return dump(args[2], args.value(3));

    // --paths N: a smaller corpus, for a run under a profiler.
    const qsizetype sizeAt = args.indexOf(u"--paths"_s);
    const int size = sizeAt > 0 ? args.value(sizeAt + 1).toInt() : 100000;
    const QStringList paths = bench::pathCorpus(size);
    std::vector<QByteArray> native; // as a folder listing reads them
    native.reserve(static_cast<std::size_t>(paths.size()));
    for (const QString &path : paths)
        native.push_back(path.toUtf8());
    const auto count = static_cast<double>(paths.size());
    std::size_t sink = 0;

    const Figure reference = measured([&] { sink += passReference(paths); });
    const Figure decoding = measured([&] { sink += passDecode(native); });
    const Figure parsing = measured([&] { sink += passParse(paths); });
    const Figure personal = measured([&] { sink += passPersonal(paths); });
    const Figure video = measured([&] { sink += passVideo(paths); });
    const Figure whole = measured([&] { sink += passWhole(native); });
    std::printf("%d paths, one thread, median of %d runs\n", size, rounds);
    printFigure("reference (stem, lower-case)", reference, reference, count);
    printFigure("decoding (strictUtf8)", decoding, reference, count);
    printFigure("parseFileName + queryKey", parsing, reference, count);
    printFigure("looksPersonal", personal, reference, count);
    printFigure("isVideoFile (before all of them)", video, reference, count);
    printFigure("whole: decode, parse, key, personal", whole, reference, count);
    if (args.contains(u"--quick"))
        return sink == 42 ? 1 : 0;
    if (whole.instructions < 0) {
        constexpr int counted = 10000;
        std::printf("  instructions/path under callgrind (%d paths; no hardware counter here):\n", counted);
        for (const char *pass :
            {"passReference", "passDecode", "passParse", "passPersonal", "passVideo", "passWhole"}) {
            const double instructions = callgrindInstructions(QString::fromLatin1(pass), counted);
            if (instructions < 0) {
                std::printf("    (valgrind is not at hand)\n");
                break;
            }
            std::printf("    %-14s %7.0f\n", pass, instructions);
        }
    }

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
