/*
 * Carries out the commands that edit the library: its folders, files, ratings and matches. Each
 * opens the library, which takes its own options out of the arguments, then checks what is left by
 * position. Trashing and fixing scan first, because they look up files or titles in the scanned
 * items; rating reads the stored matches instead, and a folder edit checks the stored settings.
 * Every asynchronous step is waited for before the next begins. Bad arguments throw UsageError,
 * and a request that does not fit the library throws Error, except in trashing, which collects
 * failures per path.
 */
#include "cli/library_commands.h"

#include "async/blocking_wait.h"
#include "cli/cli_library.h"
#include "cli/cli_support.h"
#include "library/folder_listing.h"
#include "models/errors.h"
#include "providers/pasted_id.h"
#include "json/json_writer.h"

#include <QFileInfo>

#include <algorithm>

namespace vidarium::cli {

using namespace Qt::Literals::StringLiterals;

const char foldersUsage[] =
    "Usage: vidarium-cli folders [--data-dir DIR] list | add PATH | remove PATH | strict PATH on|off\n\n"
    "  Lists or edits the library folders; every edit saves and scans as the screens do. PATH is taken\n"
    "  against the working folder and cleaned, so \"Movies/\", \"./Movies\" and \"Movies\" are one "
    "folder.\n" VIDARIUM_DATA_DIR_NOTE;
const char trashUsage[] =
    "Usage: vidarium-cli trash [--data-dir DIR] PATH...\n\n"
    "  Scans, then moves these files of the library to the trash. Prints the files that could not be\n"
    "  moved as one JSON object of path to failure; exit status 1 when there is any.\n" VIDARIUM_DATA_DIR_NOTE;
const char rateUsage[] =
    "Usage: vidarium-cli rate [--data-dir DIR] ID 1-10|none\n\n"
    "  Sets or clears the personal rating of the identified title with this id (its \"id\" in `scan`).\n"
    "  The rating is written in digits without a sign.\n" VIDARIUM_DATA_DIR_NOTE;
const char fixUsage[] =
    "Usage: vidarium-cli fix [--data-dir DIR] KEY CANDIDATE-ID\n\n"
    "  Scans, then matches the title filed under KEY by hand to the search hit CANDIDATE-ID of a search\n"
    "  for its title, and pins it. CANDIDATE-ID may instead be an IMDb id (tt0133093) or the link of a\n"
    "  title's page on IMDb, TMDB (with a TMDB key) or TVmaze: that title is looked up by its id, with\n"
    "  no search.\n" VIDARIUM_DATA_DIR_NOTE;

namespace {

// Demands exactly count positional arguments, so that callers may index args up to count - 1
// afterwards. With too many, the first surplus one is named: for a count of 2 that is args.at(2).
void expectCount(const QStringList &args, qsizetype count, const char *what)
{
    if (args.size() < count)
        throw UsageError(u"missing "_s + QString::fromUtf8(what));
    if (args.size() > count)
        throw UsageError(u"unexpected argument: "_s + args.at(count));
}

} // namespace

int foldersCommand(QStringList args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(foldersUsage));
        return exitOk;
    }
    // Listing only reads: it neither waits for nor blocks an editor.
    const auto library = openLibrary(args, actionOf(args) == u"list" ? LibraryUse::readsOnly : LibraryUse::edits);
    if (args.isEmpty())
        throw UsageError(u"folders needs list, add, remove or strict"_s);
    const QString action = args.takeFirst();
    if (action == u"list") {
        // With a count of 0 nothing can be missing, so the empty description is never shown.
        expectCount(args, 0, "");
        QString out;
        // One compact object per line, in the stored order; a library without folders prints
        // nothing. The strict flag is not kept with the folder but looked up in the separate
        // strictFolders.
        for (const QString &folder : library->store().settings().folders) {
            json::Writer writer(json::Style::compact);
            writer.beginObject();
            writer.key("path");
            writer.value(folder);
            writer.key("strict");
            writer.value(library->store().settings().strictFolders.contains(folder));
            writer.endObject();
            out += QString::fromStdString(writer.text()) + u'\n';
        }
        printOut(out);
        return exitOk;
    }
    if (action != u"add" && action != u"remove" && action != u"strict")
        throw UsageError(u"unknown folders action: "_s + action);
    // The words on and off are checked here, before anything is changed; the call at the end can
    // then treat whatever is not "on" as off.
    if (action == u"strict") {
        expectCount(args, 2, "PATH and on or off");
        if (args[1] != u"on" && args[1] != u"off")
            throw UsageError(u"strict takes on or off"_s);
    } else {
        expectCount(args, 1, "PATH");
    }
    if (args.first().isEmpty())
        throw UsageError(u"PATH is empty"_s);
    // "Movies/", "./Movies" and "Movies" are one folder, as the library keeps it.
    const QString path = cleanFolderPath(args.first());
    // A folder to be added must exist on disk now. To remove one or change its strictness it need
    // only be in the settings, so a folder that was deleted or sits on an unplugged drive can
    // still be taken out.
    if (action == u"add") {
        if (!QFileInfo(path).isDir())
            throw Error(u"Not a folder: "_s + path);
    } else if (!library->store().settings().folders.contains(path)) {
        throw Error(u"Not a library folder: "_s + path);
    }
    // Connected before the edit starts, since the edit itself sets off the scan whose progress is
    // to be shown.
    reportProgress(*library);
    if (action == u"add")
        blockingWait(library->addFolder(path));
    else if (action == u"remove")
        blockingWait(library->removeFolder(path));
    else
        blockingWait(library->setFolderStrict(path, args[1] == u"on"));
    return exitOk;
}

// Sorts the given paths into files the library knows and failures, moves the known ones in a
// single call and merges the failures of that call into the same map. One bad path therefore does
// not stop the others: with one known and one unknown path, the known file is still handed to
// trashFiles, the unknown one is reported, and the exit status is exitFailure.
int trashCommand(QStringList args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(trashUsage));
        return exitOk;
    }
    const auto library = openLibrary(args);
    if (args.isEmpty())
        throw UsageError(u"missing PATH"_s);
    blockingWait(library->scan());
    QList<MediaFile> files;
    OrderedMap<QString> failures;
    for (const QString &path : args) {
        bool found = false;
        for (const LibraryItem &item : library->items()) {
            for (const MediaFile &file : item.files) {
                // Paths are compared exactly as typed, without the cleaning that folder paths get,
                // so "./a.mkv" does not find a file listed under its full path.
                if (file.path == path) {
                    files.append(file);
                    found = true;
                }
            }
        }
        if (!found)
            failures.insert(path, u"Not a file of the library: "_s + path);
    }
    const OrderedMap<QString> trashFailures = blockingWait(library->trashFiles(files));
    for (const auto &entry : trashFailures)
        failures.insert(entry.key, entry.value);
    // The object is printed even when there were no failures, so a script can parse the output in
    // either case.
    json::Writer writer(json::Style::compact);
    writer.beginObject();
    for (const auto &entry : failures) {
        writer.key(entry.key);
        writer.value(entry.value);
    }
    writer.endObject();
    printOut(QString::fromStdString(writer.text()) + u'\n');
    return failures.isEmpty() ? exitOk : exitFailure;
}

int rateCommand(QStringList args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(rateUsage));
        return exitOk;
    }
    const auto library = openLibrary(args);
    expectCount(args, 2, "ID and a rating");
    const QString &id = args[0];
    // Stays empty for "none", which is how the rating is cleared.
    std::optional<int> rating;
    if (args[1] != u"none") {
        // Digits only: "+5" and "-3" are no ratings; leading zeros are ("05" is 5).
        const QString &text = args[1];
        const bool digits =
            !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        // The length limit keeps toInt far from overflow. Whatever fails the digit or length test
        // becomes 0 and is refused by the range check below: "0010" has four characters and gives
        // 10, while "00010" has five and is refused, as are "11" and an empty text.
        const int value = digits && text.size() <= 4 ? text.toInt() : 0;
        if (value < 1 || value > 10)
            throw UsageError(u"the rating is a whole number from 1 to 10, or none"_s);
        rating = value;
    }
    // Ratings follow identified titles; a mistyped id would keep a rating nothing ever shows.
    const auto &matches = library->store().library().matches;
    // An entry without a value is a key with no match, so it is tested before its id is read.
    const bool identified = std::any_of(
        matches.begin(), matches.end(), [&](const auto &entry) { return entry.value && entry.value->id == id; });
    if (!identified)
        throw Error(u"No identified title has the id "_s + id);
    blockingWait(library->setMyRating(id, rating));
    return exitOk;
}

// Finds the title by its key, then the match in one of two ways. A second argument that parses as
// a pasted id or link is looked up directly; anything else must equal the id of a hit in a search
// for the title's parsed name. Both ways end in fixMatch.
int fixCommand(QStringList args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(fixUsage));
        return exitOk;
    }
    const auto library = openLibrary(args);
    expectCount(args, 2, "KEY and CANDIDATE-ID");
    blockingWait(library->scan());
    const QList<LibraryItem> items = library->items(); // held: the chosen item points into it
    const LibraryItem *item = nullptr;
    for (const LibraryItem &candidateItem : items) {
        // Compares the whole key against each key of the item; there is no partial matching.
        if (candidateItem.keys.contains(args[0]))
            item = &candidateItem;
    }
    if (!item)
        throw Error(u"No title of the library is filed under "_s + args[0]);
    const LibraryItem chosen = *item;
    if (parsePastedId(args[1])) {
        const Library::FoundTitles found = blockingWait(library->findTitles(args[1], chosen.parsed.kind));
        blockingWait(library->fixMatch(chosen, found.named));
        return exitOk;
    }
    // The search uses the title read from the file name, not a title matched earlier, so a wrong
    // match does not steer it. A candidate id taken from a search for other words may therefore be
    // absent from these hits.
    const QList<Candidate> hits = blockingWait(library->search(chosen.parsed.title));
    for (const Candidate &hit : hits) {
        if (hit.id == args[1]) {
            blockingWait(library->fixMatch(chosen, hit));
            return exitOk;
        }
    }
    throw Error(u"No search hit with the id %1 for \"%2\""_s.arg(args[1], chosen.parsed.title));
}

} // namespace vidarium::cli
