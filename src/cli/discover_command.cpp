#include "cli/discover_command.h"

#include "async/blocking_wait.h"
#include "cli/cli_library.h"
#include "cli/cli_support.h"
#include "discovery/discovery.h"
#include "json/json_writer.h"

#include <QTimer>

#include <csignal>

namespace vidarium::cli {

using namespace Qt::Literals::StringLiterals;

const char discoverUsage[] =
    "Usage: vidarium-cli discover [--data-dir DIR] [--root DIR]...\n\n"
    "  Searches for folders with movies or TV episodes and prints the proposals as JSON lines, largest first:\n"
    "  \"path\", \"strict\", \"mediaCount\", \"otherCount\", \"titles\", \"inLibrary\". Progress goes to standard "
    "error.\n"
    "  Ctrl+C cancels at the next check point; what was identified is still saved.\n\n"
    "  --root DIR        search only below DIR (repeatable) instead of the home folder and the other volumes.\n"
    "  --data-dir DIR    use DIR instead of this user's data folder.\n";

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int)
{
    interrupted = 1;
}

} // namespace

int discoverCommand(QStringList args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(discoverUsage));
        return exitOk;
    }
    const auto library = openLibrary(args);
    QStringList roots;
    while (const auto root = takeOption(args, u"--root"_s))
        roots.append(*root);
    expectNoMore(args);

    Discovery discovery(*library);
    if (!roots.isEmpty())
        discovery.setRoots(roots);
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
    // Ctrl+C: the handler only sets a flag; a timer on the loop turns it into a cancel.
    std::signal(SIGINT, onInterrupt);
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, &discovery, [&discovery] {
        if (interrupted)
            discovery.cancel();
    });
    watcher.start(100);
    const QList<DiscoveredFolder> folders = blockingWait(discovery.run());
    watcher.stop();
    std::signal(SIGINT, SIG_DFL);
    if (const QString skipped = discovery.skippedNames().message(); !skipped.isEmpty())
        printErr(skipped + u'\n');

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
    return exitOk;
}

} // namespace vidarium::cli
