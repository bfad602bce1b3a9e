/*
 * Runs a folder search to its end and prints each proposal as one JSON line. Results go to
 * standard output, while progress, skipped names and the reason for an empty result go to standard
 * error, so the output can be piped. The options are taken first, then the progress handler and
 * the Ctrl+C watch are set up, and only then does the wait begin. The exit status tells an
 * interrupted run and one whose lookups all failed from a run that simply found nothing.
 */
#include "cli/discover_command.h"

#include "async/blocking_wait.h"
#include "cli/cli_library.h"
#include "cli/cli_support.h"
#include "cli/interrupt_watch.h"
#include "discovery/discovery.h"
#include "json/json_writer.h"

namespace vidarium::cli {

using namespace Qt::Literals::StringLiterals;

const char discoverUsage[] =
    "Usage: vidarium-cli discover [--data-dir DIR] [--root DIR]...\n\n"
    "  Searches for folders with movies or TV episodes and prints the proposals as JSON lines, largest first:\n"
    "  \"path\", \"strict\", \"mediaCount\", \"otherCount\", \"titles\", \"inLibrary\". Progress goes to standard "
    "error.\n"
    "  Only videos of 30 MiB or more are looked up; phone clips, screen recordings and tutorials are left out.\n"
    "  When nothing is proposed, a line on standard error says what was found and checked.\n"
    "  Exit status 1 when titles were looked up and not one lookup succeeded. Ctrl+C aborts the\n"
    "  lookups, saves what was identified and exits with status 130.\n\n"
    "  --root DIR        search only below DIR (repeatable) instead of the home folder and the other volumes.\n"
    "  --data-dir DIR    use DIR instead of this user's data folder.\n";

namespace {

// Only 1 takes the singular, so zero reads "0 videos".
QString plural(int count, const QString &one, const QString &many)
{
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

// Why a run proposed nothing, in one line.
QString nothingProposed(const DiscoverySummary &summary)
{
    QString line = u"No folder to propose: %1 found, %2 large enough to check (files under 30 MiB, phone clips, "
                   "screen recordings and tutorials are left out), %3 checked"_s.arg(
                       plural(summary.videosFound, u"video"_s, u"videos"_s), QString::number(summary.videosChecked),
                       plural(summary.titlesChecked, u"title"_s, u"titles"_s));
    // The failure count and the first failure's text are added only when a lookup failed, so a
    // network problem is not mistaken for an empty disk.
    if (summary.lookupsFailed > 0)
        line += u", %1 (first: %2)"_s.arg(plural(summary.lookupsFailed, u"lookup failed"_s, u"lookups failed"_s),
            summary.firstFailure.value_or(QString()));
    return line + u'\n';
}

} // namespace

int discoverCommand(QStringList args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(discoverUsage));
        return exitOk;
    }
    // Opened with the default use, as an editor, because the run saves what it identifies.
    const auto library = openLibrary(args);
    QStringList roots;
    // Each pass removes one occurrence: "--root A --root=B" gives A and B, in that order.
    while (const auto root = takeOption(args, u"--root"_s))
        roots.append(*root);
    expectNoMore(args);

    Discovery discovery(*library);
    // With no --root the search keeps its own default places.
    if (!roots.isEmpty())
        discovery.setRoots(roots);
    // Connected before run() so that the first steps are reported too. The phase is compared by
    // its full text, ellipsis included; any other phase gets the folder wording.
    QObject::connect(&discovery, &Discovery::progressChanged, &discovery, [&discovery] {
        const DiscoveryProgress &p = discovery.progress();
        if (p.phase == u"Checking titles…")
            printErr(u"%1 %2 of %3 possible titles checked (%4 videos found)\n"_s.arg(p.phase)
                         .arg(p.titlesChecked)
                         .arg(p.titlesTotal)
                         .arg(p.videosFound));
        else
            printErr(
                u"%1 %2 folders searched, %3 videos found\n"_s.arg(p.phase).arg(p.foldersSearched).arg(p.videosFound));
    });
    // Must exist before the wait, since its timer is what passes Ctrl+C on to cancel() while the
    // search runs.
    const InterruptWatch watch([&discovery] { discovery.cancel(); });
    const QList<DiscoveredFolder> folders = blockingWait(discovery.run());
    // An interrupted run prints no proposals, even if some folders came back.
    if (watch.interrupted()) {
        printErr(u"Cancelled.\n"_s);
        return exitInterrupted;
    }
    if (const QString skipped = discovery.skippedNames().message(); !skipped.isEmpty())
        printErr(skipped + u'\n');
    if (folders.isEmpty())
        printErr(nothingProposed(discovery.summary()));

    QString out;
    for (const DiscoveredFolder &folder : folders) {
        json::Writer writer(json::Style::compact);
        writer.beginObject();
        writer.key("path");
        writer.value(folder.path);
        writer.key("strict");
        writer.value(folder.strict);
        writer.key("mediaCount");
        writer.value(folder.mediaCount);
        writer.key("otherCount");
        writer.value(folder.otherCount);
        writer.key("titles");
        writer.beginArray();
        for (const QString &title : folder.titles)
            writer.value(title);
        writer.endArray();
        writer.key("inLibrary");
        writer.value(folder.inLibrary);
        writer.endObject();
        out += QString::fromStdString(writer.text()) + u'\n';
    }
    printOut(out);
    // Looked up and not one title answered: the services could not be reached, which is no result.
    const DiscoverySummary &summary = discovery.summary();
    // With 5 titles checked, 5 failures give exitFailure and 4 give exitOk. The first test matters
    // when nothing was checked: 0 >= 0 alone would report a failure.
    return summary.lookupsFailed > 0 && summary.lookupsFailed >= summary.titlesChecked ? exitFailure : exitOk;
}

} // namespace vidarium::cli
