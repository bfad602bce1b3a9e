/*
 * Looks titles up with the metadata provider and prints the answers as compact JSON. The search
 * command lists a provider's raw hits, while the two identify commands each build a ParsedName,
 * one from options and one from a path, and share identify() for the lookup and output. Each
 * command answers a help request first and checks its arguments before a provider is chosen, so a
 * usage error costs neither a vault read nor a request. Bad usage is thrown as UsageError for the
 * caller to handle.
 */
#include "cli/identify_commands.h"

#include "async/blocking_wait.h"
#include "cli/cli_support.h"
#include "filename_parser/filename_parser.h"
#include "matcher/matcher.h"
#include "providers/providers.h"
#include "store/credential_vault.h"
#include "json/json_writer.h"

namespace vidarium::cli {

using namespace Qt::Literals::StringLiterals;

// Joined to the usage texts as an adjacent string literal, so it must stay a macro; a constant
// could not be pasted there. Its leading newline makes the blank line before the note.
#define VIDARIUM_PROVIDER_NOTE                                                                                         \
    "\n  The provider is TMDB when a TMDB key is present (the environment variable VIDARIUM_TMDB_KEY, else the\n"      \
    "  key Vidarium keeps in the system's protected storage), else the keyless IMDb suggestion service.\n"             \
    "  The service addresses follow VIDARIUM_IMDB_SUGGEST_URL, VIDARIUM_CINEMETA_URL, VIDARIUM_TVMAZE_URL,\n"          \
    "  VIDARIUM_TMDB_API_URL and VIDARIUM_TMDB_IMAGE_URL when set.\n"

const char searchUsage[] =
    "Usage: vidarium-cli search QUERY\n\n"
    "  Searches the current provider for QUERY and prints one JSON line per hit: \"id\", \"imdbId\",\n"
    "  \"title\", \"year\", \"kind\", \"posterUrl\", \"hint\", \"rank\".\n" VIDARIUM_PROVIDER_NOTE;

const char identifyUsage[] =
    "Usage: vidarium-cli identify [--kind movie|series] [--year N] TITLE\n\n"
    "  Identifies TITLE as a scan would and prints {\"score\": number, \"info\": the title's stored\n"
    "  form or null}.\n" VIDARIUM_PROVIDER_NOTE;

const char identifyFileUsage[] = "Usage: vidarium-cli identify-file [--windows-paths] PATH\n\n"
                                 "  Reads title, year and kind out of PATH, then identifies it like `identify`.\n"
                                 "  --windows-paths   take PATH apart by Windows rules.\n" VIDARIUM_PROVIDER_NOTE;

namespace {

// Chosen as the library chooses: TMDB with a key, keyless without. The key is never printed.
std::shared_ptr<MetadataProvider> currentProvider()
{
    // The environment goes first, and the vault is read only when it yields no key. Both values
    // are trimmed, so a key of mere blanks counts as none. If reading the vault throws, the key
    // stays empty and the keyless choice follows.
    QString key = qEnvironmentVariable("VIDARIUM_TMDB_KEY").trimmed();
    if (key.isEmpty()) {
        try {
            key = blockingWait(tmdbCredentialVault()->read()).value_or(QString()).trimmed();
        } catch (const std::exception &) {
            // no protected storage: no key
        }
    }
    return providerFor(key);
}

// Writes one complete object, so each candidate needs a fresh writer. The keys are those listed in
// searchUsage and have to change together with it.
void writeCandidate(json::Writer &writer, const Candidate &candidate)
{
    writer.beginObject();
    writer.key("id");
    writer.value(candidate.id);
    writer.key("imdbId");
    writer.optional(candidate.imdbId);
    writer.key("title");
    writer.value(candidate.title);
    writer.key("year");
    writer.optional(candidate.year);
    writer.key("kind");
    writer.value(kindName(candidate.kind));
    writer.key("posterUrl");
    writer.optional(candidate.posterUrl);
    writer.key("hint");
    writer.optional(candidate.hint);
    writer.key("rank");
    writer.optional(candidate.rank);
    writer.endObject();
}

// The score is printed even when no title was accepted; "info" is then null, so both keys are
// there in every answer. Finding nothing still ends with exitOk.
int identify(const ParsedName &name)
{
    Matcher matcher(currentProvider());
    const Identification found = blockingWait(matcher.identifyScored(name));
    json::Writer writer(json::Style::compact);
    writer.beginObject();
    writer.key("score");
    writer.value(found.score);
    writer.key("info");
    if (found.info)
        found.info->writeJson(writer);
    else
        writer.null();
    writer.endObject();
    printOut(QString::fromStdString(writer.text()) + u'\n');
    return exitOk;
}

// Call it after the known options have been taken out, as whatever is left counts. The count is
// checked before the dashes: "--foo bar" complains about "bar", while "--foo" alone is named as an
// unknown option. `what` is the usage's word for the missing argument.
QString onlyArgument(const QStringList &args, const char *what)
{
    if (args.isEmpty())
        throw UsageError(u"missing "_s + QString::fromUtf8(what));
    if (args.size() > 1)
        throw UsageError(u"unexpected argument: "_s + args.at(1));
    if (args.first().startsWith(u"--"))
        throw UsageError(u"unknown option: "_s + args.first());
    return args.first();
}

} // namespace

int searchCommand(const QStringList &args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(searchUsage));
        return exitOk;
    }
    const QString query = onlyArgument(args, "QUERY");
    const QList<Candidate> hits = blockingWait(currentProvider()->search(query));
    QString out;
    // One object per line; no hits means empty output and still exitOk.
    for (const Candidate &candidate : hits) {
        json::Writer writer(json::Style::compact);
        writeCandidate(writer, candidate);
        out += QString::fromStdString(writer.text()) + u'\n';
    }
    printOut(out);
    return exitOk;
}

int identifyCommand(QStringList args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(identifyUsage));
        return exitOk;
    }
    // Options that are not given leave the fields at ParsedName's own defaults.
    ParsedName name;
    if (const auto kind = takeOption(args, u"--kind"_s)) {
        const auto parsed = kindFromName(*kind);
        if (!parsed)
            throw UsageError(u"--kind must be movie or series"_s);
        name.kind = *parsed;
    }
    if (const auto year = takeOption(args, u"--year"_s)) {
        bool ok = false;
        // toInt gives 0 for text that is no number, so only `ok` can tell "abc" from a real 0.
        name.year = year->toInt(&ok);
        if (!ok)
            throw UsageError(u"--year must be a number"_s);
    }
    // Read last, when the options and their values are gone: "--year 1999 Heat" leaves just
    // "Heat".
    name.title = onlyArgument(args, "TITLE");
    return identify(name);
}

int identifyFileCommand(QStringList args)
{
    if (wantsHelp(args)) {
        printOut(QString::fromUtf8(identifyFileUsage));
        return exitOk;
    }
    // The flag has to leave the list before onlyArgument counts it. Removing all of them lets a
    // repeated flag pass as one.
    const bool windows = args.removeAll(u"--windows-paths"_s) > 0;
    const QString path = onlyArgument(args, "PATH");
    return identify(parseFileName(path, windows ? PathStyle::windows : nativePathStyle()));
}

} // namespace vidarium::cli
