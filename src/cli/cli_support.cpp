/*
 * Argument and output helpers of the commands. Options are cut out of the list one at a time, so
 * what remains is either a plain argument or an error. Text leaves as UTF-8 bytes, whatever the
 * locale.
 */
#include "cli/cli_support.h"

#include <cstdio>

namespace vidarium::cli {

using namespace Qt::Literals::StringLiterals;

bool wantsHelp(const QStringList &args)
{
    return args.contains(u"--help") || args.contains(u"-h");
}

// Takes the first match only, so a caller can loop to collect a repeated option.
std::optional<QString> takeOption(QStringList &args, const QString &name)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == name) {
            if (i + 1 >= args.size())
                throw UsageError(name + u" needs a value");
            const QString value = args.at(i + 1);
            args.remove(i, 2);
            return value;
        }
        // The "=" keeps "--root" from matching "--rootless"; "--root=" gives an empty value, not
        // nullopt.
        if (args.at(i).startsWith(name + u'=')) {
            const QString value = args.at(i).mid(name.size() + 1);
            args.remove(i);
            return value;
        }
    }
    return std::nullopt;
}

void expectNoMore(const QStringList &args)
{
    if (!args.isEmpty())
        throw UsageError(u"unexpected argument: "_s + args.first());
}

void printOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

void printErr(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    // Windows' C runtime buffers stderr when it is a pipe: progress must reach a reader as it happens.
    std::fflush(stderr);
}

} // namespace vidarium::cli
