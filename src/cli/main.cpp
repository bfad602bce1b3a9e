// vidarium-cli: the scriptable front end over the same core the application uses.
#include "cli/cli_support.h"
#include "cli/discover_command.h"
#include "cli/identify_commands.h"
#include "cli/key_command.h"
#include "cli/library_commands.h"
#include "cli/parse_command.h"
#include "cli/scan_command.h"
#include "cli/store_command.h"

#include "net/net.h"
#include "platform/native_text.h"
#include "platform/platform.h"
#include "platform/qt_runtime.h"
#include "settings/settings.h"

#include <QCoreApplication>

#include <exception>
#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>

#include <cwchar>
#include <shellapi.h>
#endif

using namespace vidarium;
using namespace vidarium::cli;
using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the command table. The usage text sits beside the function so that main can print it
// when that function throws UsageError, without the command having to do so itself.
struct Command {
    const char *name;
    const char *summary;
    const char *usage;
    std::function<int(QStringList)> run;
};

// Drives both the dispatch in main and the list in overview(), which shows the rows in this order.
// A new command needs a row here and nothing else in this file.
const Command commands[] = {
    {"discover", "find folders with movies or TV episodes", discoverUsage, discoverCommand},
    {"fix", "match a title by hand to a search hit and pin it", fixUsage, fixCommand},
    {"folders", "list or edit the library folders", foldersUsage, foldersCommand},
    {"identify", "identify a title online and print its details and score", identifyUsage, identifyCommand},
    {"identify-file", "identify the title a file path names", identifyFileUsage, identifyFileCommand},
    {"key", "set, test or remove the TMDB key (read from standard input)", keyUsage, keyCommand},
    {"parse", "read title, year, season and episode out of file paths", parseUsage, parseCommand},
    {"rate", "set or clear a title's personal rating", rateUsage, rateCommand},
    {"scan", "scan the library folders and print the titles", scanUsage, scanCommand},
    {"search", "search the current metadata provider", searchUsage, searchCommand},
    {"store", "show or rewrite the stored settings and library", storeUsage, storeCommand},
    {"trash", "move files of the library to the trash", trashUsage, trashCommand},
};

// Builds the general help from the table. The width of -13 pads names on the right to the length
// of the longest, "identify-file"; "fix" gets ten spaces, so the summaries line up. A longer name
// would need a larger width.
QString overview()
{
    QString text = u"Usage: vidarium-cli COMMAND [ARGS...]\n\nCommands:\n"_s;
    for (const Command &command : commands)
        text += QStringLiteral("  %1  %2\n")
                    .arg(QString::fromUtf8(command.name), -13)
                    .arg(QString::fromUtf8(command.summary));
    text += u"\nRun 'vidarium-cli COMMAND --help' for a command's usage.\n"_s;
    return text;
}

// The arguments exactly as given: a path that begins with U+FEFF keeps it (Qt's own decoding takes
// it for a byte-order mark, on Windows too, where QString::fromWCharArray drops it). Windows hands
// them over as UTF-16, split here by the system's own rules and taken over unit for unit.
QStringList commandLine(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    QStringList args;
    int count = 0;
    // Gives null on failure; the loop condition then skips the loop and the list comes back empty,
    // which main answers with the general usage.
    wchar_t **split = CommandLineToArgvW(GetCommandLineW(), &count);
    // Starts at 1 because the first entry is the program's name. Each text is copied into its
    // QString, so the array can be freed afterwards.
    for (int i = 1; split && i < count; ++i)
        args.append(QString(reinterpret_cast<const QChar *>(split[i]), static_cast<qsizetype>(std::wcslen(split[i]))));
    // The array and its strings are one block, released by this one call; null is allowed.
    LocalFree(split);
    return args;
#else
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(platform::lenientUtf8(argv[i]));
    return args;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    platform::prepareQtRuntime();
    platform::disableCoreDumps();
    // Has to exist before a command runs, as the commands wait on asynchronous work that needs the
    // Qt application object.
    QCoreApplication app(argc, argv);
    net::silenceDoubleErrorWarning();
    QCoreApplication::setApplicationName(settings::productName());
    QCoreApplication::setOrganizationName(settings::companyName());

    QStringList args = commandLine(argc, argv);
    // Called without arguments, the overview is an error message: standard error and exitUsage.
    // Asked for by --help, -h or help it is the result: standard output and exitOk.
    if (args.isEmpty()) {
        printErr(overview());
        return exitUsage;
    }
    if (args.first() == u"--version") {
        printOut(settings::productName() + u' ' + settings::version() + u'\n');
        return exitOk;
    }
    if (args.first() == u"--help" || args.first() == u"-h" || args.first() == u"help") {
        printOut(overview());
        return exitOk;
    }
    // The name is taken off, so a command sees its own arguments alone.
    const QString name = args.takeFirst();
    for (const Command &command : commands) {
        if (name != QString::fromUtf8(command.name))
            continue;
        // The one place where a command's exceptions become exit statuses. UsageError adds the
        // command's usage text and gives exitUsage; any other standard exception prints its
        // message alone and gives exitFailure.
        try {
            return command.run(args);
        } catch (const UsageError &error) {
            printErr(
                u"vidarium-cli: "_s + QString::fromUtf8(error.what()) + u"\n\n"_s + QString::fromUtf8(command.usage));
            return exitUsage;
        } catch (const std::exception &error) {
            printErr(u"vidarium-cli: "_s + QString::fromUtf8(error.what()) + u'\n');
            return exitFailure;
        }
    }
    // Reached when no row has the name, since a row that matches returns from inside the loop.
    printErr(u"vidarium-cli: unknown command: "_s + name + u"\n\n"_s + overview());
    return exitUsage;
}
