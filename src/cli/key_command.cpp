/*
 * Sets, tests or removes the TMDB key. The library is opened first, then the action word and the
 * argument count are checked, so a malformed call ends before standard input is read or TMDB is
 * asked. Setting reads a line, has TMDB validate it and stores it after acceptance; testing
 * validates the stored key; removing stores an empty one. An empty string stands for "no key"
 * throughout. Failures leave as exceptions, except a rejected key, which report() turns into a
 * message and exit status.
 */
#include "cli/key_command.h"

#include "async/blocking_wait.h"
#include "cli/cli_library.h"
#include "cli/cli_support.h"
#include "models/errors.h"
#include "platform/native_text.h"
#include "providers/tmdb/tmdb_provider.h"

#include <cstdio>
#include <string>

#ifndef Q_OS_WIN
#include <termios.h>
#include <unistd.h>
#endif

namespace vidarium::cli {

using namespace Qt::Literals::StringLiterals;

const char keyUsage[] = R"(Usage: vidarium-cli key set [--data-dir DIR]
       vidarium-cli key test [--data-dir DIR]
       vidarium-cli key remove [--data-dir DIR]

  set      Reads a TMDB API key or API read access token from the first line of standard input
           (never from the command line, where other users could read it), tests it with TMDB and,
           when TMDB accepts it, keeps it in the system's protected storage.
  test     Tests the stored key with TMDB.
  remove   Removes the stored key; titles are then identified without one.

  The key is never printed. TMDB is reached at VIDARIUM_TMDB_API_URL when set.
)" VIDARIUM_DATA_DIR_NOTE;

namespace {

#ifndef Q_OS_WIN
// While the key is typed on a terminal it is not shown.
class HiddenInput {
public:
    HiddenInput()
    {
        // The settings are saved when standard input is a terminal and they could be read. With a
        // pipe or a file m_active stays false, and neither prompt nor closing newline is printed.
        m_active = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (!m_active)
            return;
        termios quiet = m_saved;
        // Clears just the echo bit in a copy; m_saved keeps the settings the destructor puts back.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        printErr(u"TMDB key: "_s);
    }
    ~HiddenInput()
    {
        if (!m_active)
            return;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
        // The Enter that ended the line was not echoed, so the cursor still stands behind the
        // prompt.
        printErr(u"\n"_s);
    }
    // A copy would restore the terminal a second time from its own destructor.
    HiddenInput(const HiddenInput &) = delete;
    HiddenInput &operator=(const HiddenInput &) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};
#endif

QString readKey()
{
#ifndef Q_OS_WIN
    const HiddenInput hidden;
#endif
    std::string line;
    // c is an int so that EOF stays distinct from the byte 0xFF. A last line without a newline
    // counts as well, and input that ends at once gives an empty key.
    for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';)
        line.push_back(static_cast<char>(c));
    return platform::lenientUtf8(line).trimmed();
}

// Nothing when TMDB accepts the key, else what it said; the key itself appears in neither.
int report(const std::optional<QString> &rejection)
{
    if (rejection) {
        printErr(*rejection + u'\n');
        return exitFailure;
    }
    printOut(u"Key works!\n"_s);
    return exitOk;
}

} // namespace

int keyCommand(QStringList args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(keyUsage));
        return exitOk;
    }
    // Testing only reads: it neither waits for nor blocks an editor.
    const auto library = openLibrary(args, actionOf(args) == u"test" ? LibraryUse::readsOnly : LibraryUse::edits);
    if (args.isEmpty())
        throw UsageError(u"key needs set, test or remove"_s);
    const QString action = args.takeFirst();
    if (action != u"set" && action != u"test" && action != u"remove")
        throw UsageError(u"unknown key action: "_s + action);
    // Not echoed: a key typed here by mistake should not be printed as well.
    if (!args.isEmpty())
        throw UsageError(u"key %1 takes no other argument; the key is read from standard input"_s.arg(action));

    if (action == u"set") {
        const QString key = readKey();
        if (key.isEmpty())
            throw Error(u"No key given: write the TMDB key on the first line of standard input."_s);
        // Validation comes before storing: a rejected key returns here, and the key stored earlier
        // stays as it was.
        const std::optional<QString> rejection = blockingWait(TmdbProvider::validate(key));
        if (rejection)
            return report(rejection);
        blockingWait(library->setTmdbKey(key));
        printOut(u"Key works! It is stored; titles already identified keep their matches until "
                 u"`vidarium-cli scan --refresh`.\n"_s);
        return exitOk;
    }
    const QString stored = library->store().settings().tmdbKey;
    if (action == u"test") {
        if (stored.isEmpty())
            throw Error(u"No TMDB key is stored."_s);
        return report(blockingWait(TmdbProvider::validate(stored)));
    }
    // Removing a key that is not there succeeds, so a script may repeat the command.
    if (stored.isEmpty()) {
        printOut(u"No TMDB key was stored.\n"_s);
        return exitOk;
    }
    blockingWait(library->setTmdbKey(QString()));
    printOut(u"TMDB key removed. Titles are identified without a key.\n"_s);
    return exitOk;
}

} // namespace vidarium::cli
