/*
 * Turns file paths into JSON lines that say what the names reveal, judging by the path text. Paths
 * come from the arguments or, without any, from standard input, which is read in blocks and cut
 * into lines. Both ways meet in emitLines, which formats a batch in parallel and keeps its order,
 * and in flush, which sends the batch out. The path style chosen by the options is handed down to
 * every step, so Windows paths can be taken apart on another system.
 */
#include "cli/parse_command.h"

#include "async/parallel.h"
#include "cli/cli_support.h"
#include "filename_parser/filename_parser.h"
#include "media_filter/media_filter.h"
#include "platform/native_text.h"
#include "json/json_writer.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vidarium::cli {

using namespace Qt::Literals::StringLiterals;

const char parseUsage[] = R"(Usage: vidarium-cli parse [--windows-paths] [--] [PATH...]

  Reads what each file path says and prints one JSON object per path, one per line:
  "path", "title", "year", "kind", "season", "episode", "key", "video", "personal",
  "releaseTokens" (absent numbers are null). Without PATH arguments each line of standard input
  (UTF-8) is one path, an empty line too; output follows the input as it arrives.

  --windows-paths   Take the paths apart by Windows rules (drives, shares, both separators)
                    instead of this system's.
)";

namespace {

// Writes one object for a path. The fields come from two sources: the parsed name, and separate
// tests on the path itself for video, personal and release tokens. The last of these looks at the
// stem rather than the whole path.
void describe(json::Writer &writer, const QString &path, PathStyle style)
{
    const ParsedName parsed = parseFileName(path, style);
    writer.beginObject();
    writer.key("path");
    writer.value(path);
    writer.key("title");
    writer.value(parsed.title);
    writer.key("year");
    writer.optional(parsed.year);
    writer.key("kind");
    writer.value(kindName(parsed.kind));
    writer.key("season");
    writer.optional(parsed.season);
    writer.key("episode");
    writer.optional(parsed.episode);
    writer.key("key");
    writer.value(parsed.queryKey());
    writer.key("video");
    writer.value(isVideoFile(path, style));
    writer.key("personal");
    writer.value(looksPersonal(path, style));
    writer.key("releaseTokens");
    writer.value(hasReleaseTokens(stem(path, style)));
    writer.endObject();
}

std::string lineFor(const QString &path, PathStyle style)
{
    json::Writer writer(json::Style::compact);
    writer.text().reserve(
        256 + 3 * static_cast<std::size_t>(path.size())); // the path, its title and its key, and the rest
    describe(writer, path, style);
    writer.text() += '\n';
    // text() refers to a member of the local writer, which a plain return would copy; the move
    // hands over the buffer instead.
    return std::move(writer.text());
}

// The answers to many lines at once are worked out on all cores and written in input order.
void emitLines(std::string &out, const std::vector<QString> &paths, PathStyle style)
{
    // Sized in advance so that each index has its own slot: the chunks run at the same time but
    // never touch the same string, which makes a lock unnecessary. Joining the slots afterwards
    // restores the input order.
    std::vector<std::string> lines(paths.size());
    parallelChunks(static_cast<qsizetype>(paths.size()), 256, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            lines[static_cast<std::size_t>(i)] = lineFor(paths[static_cast<std::size_t>(i)], style);
    });
    for (const std::string &line : lines)
        out += line;
}

// Standard output to a pipe is normally held back until its buffer fills; the fflush lets a
// waiting reader have the answers now. The string is emptied for the next batch.
void flush(std::string &out)
{
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    out.clear();
}

// Returns as soon as some bytes are there, where fread would wait for a full buffer and stall a
// program that sends one path and waits for its answer. Zero means the end of the input.
long readSome(char *buffer, unsigned size)
{
#ifdef Q_OS_WIN
    return _read(0, buffer, size);
#else
    return static_cast<long>(::read(0, buffer, size));
#endif
}

QString lineText(const char *begin, const char *end)
{
    // Takes off one carriage return, so "a.mkv\r\n" and "a.mkv\n" name the same path. The length
    // test keeps an empty line from reading the byte before it.
    if (end > begin && end[-1] == '\r')
        --end;
    return platform::lenientUtf8(QByteArrayView(begin, end - begin)); // a leading U+FEFF is part of the path
}

// Lines as they arrive: everything complete in one read is answered before the next read, so a
// program feeding paths one at a time gets each answer at once.
void parseStandardInput(PathStyle style)
{
    // Holds the unfinished last line between reads. If one read brings "a.mkv\nb.m" and the next
    // "kv\n", the first answers a.mkv and leaves "b.m" here, and the second completes b.mkv.
    // Decoding waits for whole lines, so a UTF-8 character split between two reads stays intact.
    std::string pending;
    std::string out;
    std::vector<char> buffer(1 << 18);
    std::vector<QString> paths;
    for (;;) {
        const long got = readSome(buffer.data(), static_cast<unsigned>(buffer.size()));
        if (got <= 0)
            break;
        pending.append(buffer.data(), static_cast<std::size_t>(got));
        std::size_t start = 0;
        paths.clear();
        for (std::size_t newline; (newline = pending.find('\n', start)) != std::string::npos; start = newline + 1)
            paths.push_back(lineText(pending.data() + start, pending.data() + newline));
        // Comes after the lines were decoded into strings of their own, as erasing moves the bytes
        // they were read from.
        pending.erase(0, start);
        emitLines(out, paths, style);
        flush(out);
    }
    // A last line without a newline is a path too; input that ends in a newline adds no empty one.
    if (!pending.empty())
        out += lineFor(lineText(pending.data(), pending.data() + pending.size()), style);
    flush(out);
}

} // namespace

int parseCommand(QStringList args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(parseUsage));
        return exitOk;
    }
    // Options come first; "--" ends them, for paths that begin with a dash.
    PathStyle style = nativePathStyle();
    // Only a double dash marks an option, so "-x.mkv" is already taken as a path. The first
    // argument without one ends the options, and a later "--windows-paths" is then a path as well.
    while (!args.isEmpty() && args.first().startsWith(u"--")) {
        const QString option = args.takeFirst();
        if (option == u"--")
            break;
        if (option != u"--windows-paths")
            throw UsageError(u"unknown option: "_s + option);
        style = PathStyle::windows;
    }
    if (args.isEmpty()) {
        parseStandardInput(style);
        return exitOk;
    }
    std::string out;
    emitLines(out, std::vector<QString>(args.begin(), args.end()), style);
    flush(out);
    return exitOk;
}

} // namespace vidarium::cli
