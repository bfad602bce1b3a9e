#include "cli/library_commands.h"

#include "async/blocking_wait.h"
#include "cli/cli_library.h"
#include "cli/cli_support.h"
#include "models/errors.h"
#include "json/json_writer.h"

namespace vidarium::cli {

using namespace Qt::Literals::StringLiterals;

const char foldersUsage[] =
    "Usage: vidarium-cli folders [--data-dir DIR] list | add PATH | remove PATH | strict PATH on|off\n\n"
    "  Lists or edits the library folders; every edit saves and scans as the screens do.\n" VIDARIUM_DATA_DIR_NOTE;
const char trashUsage[] =
    "Usage: vidarium-cli trash [--data-dir DIR] PATH...\n\n"
    "  Scans, then moves these files of the library to the trash. Prints the files that could not be\n"
    "  moved as one JSON object of path to failure; exit status 1 when there is any.\n" VIDARIUM_DATA_DIR_NOTE;
const char rateUsage[] = "Usage: vidarium-cli rate [--data-dir DIR] ID 1-10|none\n\n"
                         "  Sets or clears the personal rating of the title with this id.\n" VIDARIUM_DATA_DIR_NOTE;
const char fixUsage[] =
    "Usage: vidarium-cli fix [--data-dir DIR] KEY CANDIDATE-ID\n\n"
    "  Scans, then matches the title filed under KEY by hand to the search hit CANDIDATE-ID of a search\n"
    "  for its title, and pins it.\n" VIDARIUM_DATA_DIR_NOTE;

namespace {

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
    const auto library = openLibrary(args);
    if (args.isEmpty())
        throw UsageError(u"folders needs list, add, remove or strict"_s);
    const QString action = args.takeFirst();
    if (action == u"list") {
        expectCount(args, 0, "");
        QString out;
        for (const QString &folder : library->store().folders) {
            json::Writer writer(json::Style::compact);
            writer.beginObject();
            writer.key("path");
            writer.value(folder);
            writer.key("strict");
            writer.value(library->store().strictFolders.contains(folder));
            writer.endObject();
            out += QString::fromStdString(writer.text()) + u'\n';
        }
        printOut(out);
        return exitOk;
    }
    reportProgress(*library);
    if (action == u"add") {
        expectCount(args, 1, "PATH");
        blockingWait(library->addFolder(args.first()));
    } else if (action == u"remove") {
        expectCount(args, 1, "PATH");
        blockingWait(library->removeFolder(args.first()));
    } else if (action == u"strict") {
        expectCount(args, 2, "PATH and on or off");
        if (args[1] != u"on" && args[1] != u"off")
            throw UsageError(u"strict takes on or off"_s);
        blockingWait(library->setFolderStrict(args[0], args[1] == u"on"));
    } else {
        throw UsageError(u"unknown folders action: "_s + action);
    }
    return exitOk;
}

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
    std::optional<int> rating;
    if (args[1] != u"none") {
        bool ok = false;
        rating = args[1].toInt(&ok);
        if (!ok || *rating < 1 || *rating > 10)
            throw UsageError(u"the rating is 1 to 10, or none"_s);
    }
    blockingWait(library->setMyRating(args[0], rating));
    return exitOk;
}

int fixCommand(QStringList args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(fixUsage));
        return exitOk;
    }
    const auto library = openLibrary(args);
    expectCount(args, 2, "KEY and CANDIDATE-ID");
    blockingWait(library->scan());
    const LibraryItem *item = nullptr;
    for (const LibraryItem &candidateItem : library->items()) {
        if (candidateItem.keys.contains(args[0]))
            item = &candidateItem;
    }
    if (!item)
        throw Error(u"No title of the library is filed under "_s + args[0]);
    const LibraryItem chosen = *item;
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
