/*
 * Prints the stored settings and library, or writes them again, working on the Store directly
 * without opening a Library, so no scan takes place. storeCommand checks all arguments it can
 * before it opens anything, then opens the store for reading or for editing as the subcommand
 * needs. A dump goes through one JSON writer into a string and from there to standard output. A
 * resave runs the two saves one after the other and then asks the store whether the key had to
 * stay in plain text.
 */
#include "cli/store_command.h"

#include "async/blocking_wait.h"
#include "cli/cli_library.h"
#include "cli/cli_support.h"
#include "store/store.h"
#include "json/json_writer.h"

#include <QDir>

#include <cstdio>

namespace vidarium::cli {

using namespace Qt::Literals::StringLiterals;

const char storeUsage[] = R"(Usage: vidarium-cli store dump [--data-dir DIR]
       vidarium-cli store resave [--data-dir DIR]

  dump     Load the store as the application does and print it as one JSON object:
           "directory", "folders", "strictFolders", "bookmarks", "hasTmdbKey", "setupDone",
           "matches", "pinned", "scores", "myRatings". The TMDB key itself is never printed.
  resave   Load the store, then write settings.json and library.json again in the current form
           (a plain-text key of an older version moves into the protected storage).

  --data-dir DIR   Use DIR instead of this user's data folder (made when missing).
)";

namespace {

// Opens the store in dataDir, or in the default place when that is empty, and waits for it. The
// warning about files that could not be read is given here, so both subcommands show it before
// they go on.
std::shared_ptr<Store> openStore(const std::optional<QString> &dataDir, StoreAccess access)
{
    StoreOpening opening;
    opening.directory = dataDir;
    opening.access = access;
    auto store = blockingWait(Store::open(std::move(opening)));
    warnAboutUnreadFiles(*store);
    return store;
}

// The auto parameter makes this a template: it serves any container that yields QString, so the
// folder lists and the pinned keys share it whatever their types.
void writeTexts(json::Writer &writer, const auto &texts)
{
    writer.beginArray();
    for (const QString &text : texts)
        writer.value(text);
    writer.endArray();
}

// The records through the writer the saves use, so that what is printed is what is stored.
std::string dump(const Store &store)
{
    json::Writer writer(json::Style::pretty);
    writer.beginObject();
    writer.key("directory");
    writer.value(QDir::toNativeSeparators(store.directory()));
    writer.key("folders");
    writeTexts(writer, store.settings().folders);
    writer.key("strictFolders");
    writeTexts(writer, store.settings().strictFolders);
    writer.key("bookmarks");
    writer.beginObject();
    for (const auto &entry : store.settings().bookmarks) {
        writer.key(entry.key);
        writer.value(entry.value);
    }
    writer.endObject();
    writer.key("hasTmdbKey");
    // Just whether a key is present goes into the output, which may end up in a log or a report;
    // the key must not be written here.
    writer.value(!store.settings().tmdbKey.isEmpty());
    writer.key("setupDone");
    writer.value(store.settings().setupDone);
    writer.key("matches");
    writer.beginObject();
    for (const auto &entry : store.library().matches) {
        writer.key(entry.key);
        // A key can be stored without a match. It is written as null, so the dump still shows that
        // the key is known.
        if (entry.value)
            entry.value->writeJson(writer);
        else
            writer.null();
    }
    writer.endObject();
    writer.key("pinned");
    writeTexts(writer, store.library().pinned);
    writer.key("scores");
    writer.beginObject();
    for (const auto &entry : store.library().scores) {
        writer.key(entry.key);
        writer.value(entry.value);
    }
    writer.endObject();
    writer.key("myRatings");
    writer.beginObject();
    for (const auto &entry : store.library().myRatings) {
        writer.key(entry.key);
        writer.value(entry.value);
    }
    writer.endObject();
    writer.endObject();
    writer.text().push_back('\n');
    // Moves the finished text out of the local writer, whose text() gives a reference that would
    // otherwise be copied.
    return std::move(writer.text());
}

} // namespace

int storeCommand(QStringList args)
{
    // Has to precede takeFirst, which needs a list that is not empty.
    if (args.isEmpty())
        throw UsageError(u"store needs a subcommand: dump or resave"_s);
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(storeUsage));
        return exitOk;
    }
    // The subcommand must be the first argument: in "store --data-dir DIR dump" the option itself
    // would be taken for it, and the words left over are then refused.
    const QString action = args.takeFirst();
    const std::optional<QString> dataDir = takeOption(args, u"--data-dir"_s);
    // The option and its value are gone by now, so anything left is a mistake and ends the command
    // before a store is opened.
    expectNoMore(args);

    if (action == u"dump") {
        const auto store = openStore(dataDir, StoreAccess::read);
        const std::string text = dump(*store);
        // Written as the raw UTF-8 bytes the writer produced, with no detour through QString.
        std::fwrite(text.data(), 1, text.size(), stdout);
        return exitOk;
    }
    if (action == u"resave") {
        const auto store = openStore(dataDir, StoreAccess::edit);
        blockingWait(store->saveSettings());
        blockingWait(store->saveLibrary());
        // Asked after the saves, as it is the saving that moves the key. A key that stays behind
        // brings a warning and not a failure, because both files have been written by then.
        if (const std::optional<QString> why = store->plainKeyKeptBecause())
            printErr(u"vidarium-cli: warning: the TMDB key stays in plain text in %1 until the protected storage "
                     u"takes it (%2)\n"_s.arg(QDir::toNativeSeparators(store->settingsFile()), *why));
        return exitOk;
    }
    // An unknown subcommand gets here without any store having been opened or created.
    throw UsageError(u"unknown store subcommand: "_s + action);
}

} // namespace vidarium::cli
