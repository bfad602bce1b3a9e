#include "cli/store_command.h"

#include "async/blocking_wait.h"
#include "cli/cli_library.h"
#include "cli/cli_support.h"
#include "store/store.h"
#include "json/json_read.h"

#include <QDir>

#include <boost/json/value.hpp>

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

std::shared_ptr<Store> openStore(const std::optional<QString> &dataDir, StoreAccess access)
{
    StoreOpening opening;
    opening.directory = dataDir;
    opening.access = access;
    auto store = blockingWait(Store::open(std::move(opening)));
    warnAboutUnreadFiles(*store);
    return store;
}

boost::json::array textArray(const auto &texts)
{
    boost::json::array array;
    for (const QString &text : texts)
        array.emplace_back(json::toJsonString(text));
    return array;
}

boost::json::object dump(const Store &store)
{
    boost::json::object out;
    out.emplace("directory", json::toJsonString(QDir::toNativeSeparators(store.directory())));
    out.emplace("folders", textArray(store.settings().folders));
    out.emplace("strictFolders", textArray(store.settings().strictFolders));
    boost::json::object bookmarks;
    for (const auto &entry : store.settings().bookmarks)
        bookmarks.emplace(entry.key.toStdString(), json::toJsonString(entry.value));
    out.emplace("bookmarks", std::move(bookmarks));
    out.emplace("hasTmdbKey", !store.settings().tmdbKey.isEmpty());
    out.emplace("setupDone", store.settings().setupDone);
    boost::json::object matches;
    for (const auto &entry : store.library().matches) {
        if (entry.value)
            matches.emplace(entry.key.toStdString(), entry.value->toJson());
        else
            matches.emplace(entry.key.toStdString(), nullptr);
    }
    out.emplace("matches", std::move(matches));
    out.emplace("pinned", textArray(store.library().pinned));
    boost::json::object scores;
    for (const auto &entry : store.library().scores)
        scores.emplace(entry.key.toStdString(), entry.value);
    out.emplace("scores", std::move(scores));
    boost::json::object ratings;
    for (const auto &entry : store.library().myRatings)
        ratings.emplace(entry.key.toStdString(), static_cast<std::int64_t>(entry.value));
    out.emplace("myRatings", std::move(ratings));
    return out;
}

} // namespace

int storeCommand(QStringList args)
{
    if (args.isEmpty())
        throw UsageError(u"store needs a subcommand: dump or resave"_s);
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(storeUsage));
        return exitOk;
    }
    const QString action = args.takeFirst();
    const std::optional<QString> dataDir = takeOption(args, u"--data-dir"_s);
    expectNoMore(args);

    if (action == u"dump") {
        const auto store = openStore(dataDir, StoreAccess::read);
        printJson(dump(*store), true);
        return exitOk;
    }
    if (action == u"resave") {
        const auto store = openStore(dataDir, StoreAccess::edit);
        blockingWait(store->saveSettings());
        blockingWait(store->saveLibrary());
        return exitOk;
    }
    throw UsageError(u"unknown store subcommand: "_s + action);
}

} // namespace vidarium::cli
