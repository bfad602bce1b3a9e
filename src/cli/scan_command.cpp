#include "cli/scan_command.h"

#include "async/blocking_wait.h"
#include "cli/cli_library.h"
#include "cli/cli_support.h"
#include "json/json_writer.h"

namespace vidarium::cli {

using namespace Qt::Literals::StringLiterals;

const char scanUsage[] =
    "Usage: vidarium-cli scan [--refresh] [--data-dir DIR]\n\n"
    "  Scans the configured folders once, whatever the setup flag says, showing progress on standard\n"
    "  error, then prints every title as one JSON line: \"keys\", \"title\", \"kind\", \"status\",\n"
    "  \"error\", \"id\", \"year\", \"files\". --refresh looks up every title that is not "
    "pinned.\n" VIDARIUM_DATA_DIR_NOTE;

namespace {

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
        if (item.info)
            writer.value(item.info->id);
        else
            writer.null();
        writer.key("year");
        writer.optional(item.info ? item.info->year : item.parsed.year);
        writer.key("files");
        writer.beginArray();
        for (const MediaFile &file : item.files)
            writer.value(file.path);
        writer.endArray();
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
    const bool refresh = args.removeAll(u"--refresh"_s) > 0;
    const auto library = openLibrary(args);
    expectNoMore(args);
    reportProgress(*library);
    blockingWait(library->scan(refresh));
    if (const QString skipped = library->skippedNames().message(); !skipped.isEmpty())
        printErr(skipped + u'\n');
    printItems(*library);
    return exitOk;
}

} // namespace vidarium::cli
