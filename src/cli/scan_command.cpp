/*
 * Runs one scan of the library and reports it in two streams: titles as JSON lines on standard
 * output, progress and summary on standard error, so the output can be piped. ScanProgress listens
 * to the library's change signal while scanCommand blocks on the scan. Afterwards the items are
 * printed, the groups are counted into a Tally, and the summary line replaces the last progress
 * line. The exit status tells an interrupted scan and one whose lookups all failed from the rest.
 */
#include "cli/scan_command.h"

#include "async/blocking_wait.h"
#include "cli/cli_library.h"
#include "cli/cli_support.h"
#include "cli/interrupt_watch.h"
#include "json/json_writer.h"

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vidarium::cli {

using namespace Qt::Literals::StringLiterals;

const char scanUsage[] =
    "Usage: vidarium-cli scan [--refresh] [--data-dir DIR] [--cache-dir DIR]\n\n"
    "  Scans the configured folders once, whatever the setup flag says, showing progress on standard\n"
    "  error, then prints every title as one JSON line: \"keys\", \"title\", \"kind\", \"status\",\n"
    "  \"error\", \"id\", \"year\", \"files\", and for an identified title \"matchedBy\": \"search\",\n"
    "  \"pinned\", or where an id beside its files was read (\"movie.nfo\", \"tvshow.nfo\", another\n"
    "  .nfo's name, \"folder name\", \"file name\").\n"
    "  --refresh looks up every title that is not pinned.\n"
    "  Ends with a summary line on standard error. Exit status 1 when lookups were needed and not one\n"
    "  succeeded (the services could not be reached). Ctrl+C aborts the lookups, saves what was\n"
    "  identified and exits with status 130.\n" VIDARIUM_DATA_DIR_NOTE
    "  --cache-dir DIR  keep the listing for the next start in DIR (the user's cache folder unless\n"
    "                   --data-dir is given).\n";

namespace {

bool stderrIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

// The progress as the screens show it, each new state once: on a terminal rewriting one line, off
// it a line per state (a log reads better that way).
class ScanProgress {
public:
    explicit ScanProgress(Library &library) : m_terminal(stderrIsTerminal())
    {
        // The lambda keeps a pointer to this object, so it must stay where it was built while the
        // library can still signal. The library is the context object, which ends the connection
        // with it.
        QObject::connect(&library, &Library::changed, &library, [this, &library] {
            if (!library.scanning() || !library.message())
                return;
            QString line = *library.message();
            // The count is left out while there is nothing to look up, which would read "0/0". It
            // is formatted apart from the message, so a percent sign in the message is not taken
            // for a placeholder.
            if (library.total() > 0)
                line += u" %1/%2"_s.arg(library.done()).arg(library.total());
            // The signal may come without a visible change; comparing with the last line keeps a
            // log free of repeats.
            if (line == m_last)
                return;
            m_last = line;
            printErr(m_terminal ? QString(u"\r"_s + line + clearToEnd) : QString(line + u'\n'));
        });
    }

    // The last line, in place of the progress on a terminal.
    void finish(const QString &line) const
    {
        // When no progress was shown there is no line to replace, so the summary is printed
        // plainly even on a terminal.
        printErr(
            m_terminal && !m_last.isEmpty() ? QString(u"\r"_s + line + clearToEnd + u'\n') : QString(line + u'\n'));
    }

private:
    // The terminal sequence that erases from the cursor to the end of the line. A carriage return
    // alone would leave the tail of a longer line standing behind a shorter one.
    static constexpr QStringView clearToEnd = u"\x1b[K";
    bool m_terminal;
    QString m_last;
};

// Counts by outcome. A group in some other state adds to titles alone, so the three outcomes need
// not add up to titles.
struct Tally {
    int titles = 0;
    int identified = 0;
    int unrecognised = 0;
    int failed = 0;
    std::optional<QString> firstFailure;
};

Tally tally(const Library &library)
{
    Tally counts;
    for (const GroupPtr &group : library.groups().values()) {
        ++counts.titles;
        if (group->status == ItemStatus::matched)
            ++counts.identified;
        else if (group->status == ItemStatus::unmatched)
            ++counts.unrecognised;
        else if (group->status == ItemStatus::error) {
            ++counts.failed;
            // Keeps the first error met and ignores later ones. An error without a text is kept as
            // an empty string, so it still counts as the first.
            if (!counts.firstFailure)
                counts.firstFailure = group->error.value_or(QString());
        }
    }
    return counts;
}

QString plural(int count, const QString &one, const QString &many)
{
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

// Puts the summary together, leaving out the parts about missing folders and failures when their
// counts are 0. With 12 titles, 9 identified, 2 unmatched and 1 failed it begins "12 titles: 9
// identified, 2 not recognised, 1 lookup failed (first: ".
QString summaryLine(const Tally &counts, qsizetype missingFolders)
{
    QString line = plural(counts.titles, u"title"_s, u"titles"_s)
        + u": %1 identified, %2 not recognised"_s.arg(counts.identified).arg(counts.unrecognised);
    if (missingFolders > 0)
        line += u", "_s + plural(int(missingFolders), u"library folder not found"_s, u"library folders not found"_s);
    // Both texts go into one arg call, which fills the places in a single pass; a "%2" inside the
    // first or a "%1" inside the error text is left alone.
    if (counts.failed > 0)
        line += u", %1 (first: %2); failed titles are looked up again at the next scan"_s.arg(
            plural(counts.failed, u"lookup failed"_s, u"lookups failed"_s), counts.firstFailure.value_or(QString()));
    return line;
}

void printItems(Library &library)
{
    QString out;
    for (const LibraryItem &item : library.items()) {
        json::Writer writer(json::Style::compact);
        writer.beginObject();
        writer.key("keys");
        writer.beginArray();
        for (const QString &key : item.keys)
            writer.value(key);
        writer.endArray();
        writer.key("title");
        writer.value(item.title());
        writer.key("kind");
        writer.value(kindName(item.kind()));
        writer.key("status");
        writer.value(statusName(item.status));
        writer.key("error");
        writer.optional(item.error);
        writer.key("id");
        // Without details the id is written as null rather than left out, so each line has the
        // key; matchedBy is the one field that may be absent.
        if (item.info)
            writer.value(item.info->id);
        else
            writer.null();
        writer.key("year");
        // An identified title gives the year of its details, even when that is unknown; the year
        // from the file name serves only titles without details.
        writer.optional(item.info ? item.info->year : item.parsed.year);
        writer.key("files");
        writer.beginArray();
        for (const MediaFile &file : item.files)
            writer.value(file.path);
        writer.endArray();
        if (!item.matchedBy.isEmpty()) {
            writer.key("matchedBy");
            writer.value(item.matchedBy);
        }
        writer.endObject();
        out += QString::fromStdString(writer.text()) + u'\n';
    }
    printOut(out);
}

} // namespace

int scanCommand(QStringList args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(scanUsage));
        return exitOk;
    }
    // Taken out before expectNoMore, which would otherwise refuse it. Repeating the option has no
    // further effect.
    const bool refresh = args.removeAll(u"--refresh"_s) > 0;
    const auto library = openLibrary(args);
    expectNoMore(args);
    ScanProgress progress(*library);
    // Set up before the scan starts, so that Ctrl+C cancels the lookups and lets the wait below
    // return instead of ending the process midway.
    const InterruptWatch watch([&library] { library->cancelScan(); });
    blockingWait(library->scan(refresh));
    // An interrupted scan prints no titles, since the list would be incomplete.
    if (watch.interrupted()) {
        progress.finish(u"Cancelled."_s);
        return exitInterrupted;
    }
    printItems(*library);
    const Tally counts = tally(*library);
    progress.finish(summaryLine(counts, library->skippedNames().missingFolders.size()));
    if (const QString skipped = library->skippedNames().message(); !skipped.isEmpty())
        printErr(skipped + u'\n');
    // Lookups were needed and none brought an answer: the services could not be reached.
    const int answered = library->done() - counts.failed;
    // With 5 lookups done and 5 failed, answered is 0 and the status is exitFailure; with 4 failed
    // it is 1 and the status is exitOk. A total of 0 means nothing had to be looked up, which is a
    // success.
    return library->total() > 0 && answered <= 0 ? exitFailure : exitOk;
}

} // namespace vidarium::cli
