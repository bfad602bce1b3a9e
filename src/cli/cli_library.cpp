/*
 * Opens the Library a command works on and sends its warnings and scan progress to standard error.
 * openLibrary strips the folder options from the caller's list, so a command calls it before it
 * rejects leftover arguments; actionOf does the same on its own copy, leaving the caller's list
 * whole.
 */
#include "cli/cli_library.h"

#include "async/blocking_wait.h"
#include "cli/cli_support.h"
#include "providers/providers.h"
#include "startup/startup.h"

#include <QDir>
#include <QObject>

namespace vidarium::cli {

using namespace Qt::Literals::StringLiterals;

std::shared_ptr<Library> openLibrary(QStringList &args, LibraryUse use)
{
    StartupOptions options;
    options.dataDirectory = takeOption(args, u"--data-dir"_s);
    options.cacheDirectory = takeOption(args, u"--cache-dir"_s);
    options.showKeptListing = false; // it prints what the disk holds; its scans keep the listing
    options.firstScan = false;
    options.access = use == LibraryUse::edits ? StoreAccess::edit : StoreAccess::read;
    auto library = blockingWait(startLibrary(options));
    warnAboutUnreadFiles(library->store());
    // Trimmed first, so a variable holding only blanks counts as unset and replaces nothing.
    if (const QString key = qEnvironmentVariable("VIDARIUM_TMDB_KEY").trimmed(); !key.isEmpty()) {
        library->setProviderFactory(
            [key](const QString &, net::Session session) { return providerFor(key, std::move(session)); });
        library->setLookupKey(key);
    }
    return library;
}

QString actionOf(QStringList args)
{
    takeOption(args, u"--data-dir"_s);
    takeOption(args, u"--cache-dir"_s);
    return args.value(0);
}

void warnAboutUnreadFiles(const Store &store)
{
    for (const LoadReport &report : store.loadReports()) {
        QString text = report.text();
        text[0] = text[0].toLower(); // it follows "warning: "
        printErr(u"vidarium-cli: warning: "_s + text + u'\n');
    }
}

void reportProgress(Library &library)
{
    // Shared with the lambda, because the connection goes on using it after this function has
    // returned.
    auto last = std::make_shared<QString>();
    QObject::connect(&library, &Library::changed, &library, [&library, last] {
        if (!library.scanning() || !library.message())
            return;
        QString line = *library.message();
        // Without a total the message stands alone; with one it ends like " 12/340".
        if (library.total() > 0)
            line += u" %1/%2"_s.arg(library.done()).arg(library.total());
        // A change that leaves the line the same prints nothing.
        if (line != *last) {
            *last = line;
            printErr(line + u'\n');
        }
    });
}

} // namespace vidarium::cli
