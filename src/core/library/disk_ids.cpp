/*
 * Finds the id that a title's files state and tells where it was read. findDiskId goes through the
 * files and gathers what .nfo files, file names and folder names give into three lists; levelId
 * then settles the lists in that order, and the first with a usable id ends the search.
 * Contradictions, unreadable .nfo files and ids that cannot be asked about go into the same
 * finding, as text for the user. The path helpers decide which folder stands for a title, and
 * namesTitle compares an id with a title's details.
 */
#include "library/disk_ids.h"

#include "filename_parser/ecma_regex.h"
#include "filename_parser/filename_parser.h"
#include "filename_parser/path_rules.h"
#include "nfo/nfo_reader.h"

#include <QDir>
#include <QSet>

#include <array>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

// A service's position here must equal its enum value: levelId fills its arrays by position in
// this list but reads them by the enum value.
constexpr std::array<IdService, 4> services{IdService::imdb, IdService::tmdb, IdService::tvdb, IdService::tvmaze};
// When one place gives several services' ids: the ones that name a title most surely first.
constexpr std::array<IdService, 4> preference{IdService::imdb, IdService::tvmaze, IdService::tvdb, IdService::tmdb};

// These exact words are also what levelId looks for among a source's conflicts and in its
// preferred service, and they begin the lookup key, so a changed spelling would break those
// matches.
QString serviceWord(IdService service)
{
    switch (service) {
        case IdService::imdb: return u"imdb"_s;
        case IdService::tmdb: return u"tmdb"_s;
        case IdService::tvdb: return u"tvdb"_s;
        case IdService::tvmaze: return u"tvmaze"_s;
    }
    return {};
}

QString idFor(const NameIds &ids, IdService service)
{
    switch (service) {
        case IdService::imdb: return ids.imdb;
        // A number of 0 means that there is no id; the callers see that as an empty text.
        case IdService::tmdb: return ids.tmdb ? QString::number(ids.tmdb) : QString();
        case IdService::tvdb: return ids.tvdb ? QString::number(ids.tvdb) : QString();
        case IdService::tvmaze: return ids.tvmaze ? QString::number(ids.tvmaze) : QString();
    }
    return {};
}

// One place that gave ids.
struct Source {
    NameIds ids;
    QString place;
    QString where; // the file or folder as the report names it
    QString preferred;
    bool nfo = false;
};

QString joined(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    return folder + u'/' + name; // as the listing joins them, on every system
}

// The stem of a stacked file ("Movie-cd1", "Movie part 2") without its part.
QString partless(QStringView stemText)
{
    static const QRegularExpression part =
        ecma::regex(u"^(.*?)[ ._-]*(cd|dvd|part|pt|disc|disk)[ ._-]*[0-9]{1,2}$", true);
    const QRegularExpressionMatch match = part.match(stemText);
    // "Movie-cd1" and "Movie-cd2" both give "Movie", so the parts share one .nfo name. A stem that
    // is only "cd1" leaves the first group empty and is kept whole.
    return match.hasMatch() && match.capturedLength(1) > 0 ? match.captured(1) : stemText.toString();
}

// The name in `names` that is `wanted` in any case; empty when none.
QString present(const QStringList &names, QStringView wanted)
{
    for (const QString &name : names) {
        // The listing's own spelling is returned, not the wanted one, so that the path made from
        // it also opens where file names are case-sensitive.
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

// The id one level gives, or nothing; what cancels out or cannot be asked is reported.
std::optional<DiskId> levelId(const QList<Source> &level, bool tmdbKey, DiskIdFinding &finding)
{
    if (level.isEmpty())
        return std::nullopt;
    std::array<QString, 4> chosen;
    std::array<bool, 4> cancelled{};
    // For each service the first id met is kept, and equal ids from later sources change nothing.
    // With tt1 in one source and tt2 in another, the service is cancelled for this level, and a
    // third differing id is not reported again. The other services stay usable.
    for (std::size_t s = 0; s < services.size(); ++s) {
        for (const Source &source : level) {
            const QString word = serviceWord(services[s]);
            const QString id = idFor(source.ids, services[s]);
            // One source with two ids of a service cancels it at once, whatever the other sources
            // say.
            if (source.ids.conflicts.contains(word)) {
                cancelled[s] = true;
                finding.conflicts << u"%1: two %2 ids in the %3"_s.arg(
                    source.where, serviceLabel(services[s]), source.nfo ? u".nfo file"_s : source.place);
            } else if (!id.isEmpty() && !chosen[s].isEmpty() && chosen[s] != id && !cancelled[s]) {
                cancelled[s] = true;
                finding.conflicts << u"%1: the %2 ids %3 and %4 disagree"_s.arg(
                    source.where, serviceLabel(services[s]), chosen[s], id);
            } else if (!id.isEmpty() && chosen[s].isEmpty()) {
                chosen[s] = id;
            }
        }
    }
    const auto usable = [&](IdService service) {
        const auto s = static_cast<std::size_t>(service);
        return !cancelled[s] && !chosen[s].isEmpty() && (service != IdService::tmdb || tmdbKey);
    };
    // The place of the id chosen: the first source that gave it.
    const auto made = [&](IdService service) {
        const QString &id = chosen[static_cast<std::size_t>(service)];
        for (const Source &source : level) {
            if (idFor(source.ids, service) == id)
                return DiskId{service, id, source.place, source.nfo};
        }
        return DiskId{service, id, level.first().place, level.first().nfo};
    };
    // A source's own preferred service goes before the general order, but only if its id is
    // usable; among several sources the earliest one decides.
    for (const Source &source : level) {
        for (const IdService service : services) {
            if (source.preferred == serviceWord(service) && usable(service))
                return made(service);
        }
    }
    for (const IdService service : preference) {
        if (usable(service))
            return made(service);
    }
    // Reached only when no service is usable. A TMDB id is reported here if the missing key was
    // all that stood in its way, not if it was cancelled; the caller then goes on to the next
    // level.
    const auto tmdb = static_cast<std::size_t>(IdService::tmdb);
    if (!tmdbKey && !cancelled[tmdb] && !chosen[tmdb].isEmpty())
        finding.unresolvable << u"%1: the TMDB id %2 (no TMDB key is stored)"_s.arg(level.first().where, chosen[tmdb]);
    return std::nullopt;
}

std::optional<Source> tokensOf(QStringView name, const QString &place, const QString &where)
{
    const std::optional<IdTokens> tokens = takeIdTokens(name);
    // A name with nothing but conflicts still counts as a source, or levelId could not report
    // them.
    if (!tokens || (tokens->ids.isEmpty() && tokens->ids.conflicts.isEmpty()))
        return std::nullopt;
    return Source{tokens->ids, place, QDir::toNativeSeparators(where), {}, false};
}

} // namespace

QString DiskId::description() const
{
    // A file's name stands alone, as in "movie.nfo", while "folder name" and "file name" need the
    // article.
    const QString where = fromNfo ? place : u"the "_s + place;
    return u"the %1 id in %2"_s.arg(serviceLabel(service), where);
}

QString DiskId::lookupKey() const
{
    return serviceWord(service) + u':' + id;
}

bool mayHoldIdToken(QStringView name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c == u'[' || c == u'(' || c == u'{'; });
}

QStringView parentFolder(QStringView path)
{
    qsizetype at = path.lastIndexOf(u'/');
    // A backslash separates folders only in Windows paths; elsewhere it may be part of a name.
    if (nativePathStyle() == PathStyle::windows)
        at = std::max(at, path.lastIndexOf(u'\\'));
    if (at < 0)
        return {};
    return path.first(at == 0 ? 1 : at); // a file in the root keeps the root
}

QString shownTitleFolder(const MediaFile &file)
{
    return QDir::toNativeSeparators(titleFolder(file));
}

// For an episode, "/tv/Show/Season 2/e1.mkv" gives "/tv/Show"; for other kinds,
// "/films/Film/VIDEO_TS/a.vob" gives "/films/Film". Only one level is climbed. The view borrows
// the text of file.path, so it must not outlive it or be kept while the path changes.
QStringView titleFolderView(const MediaFile &file)
{
    const QStringView folder = parentFolder(file.path);
    const QStringView name = baseName(folder);
    // A season folder's name holds its number: most folders are told apart without normalising.
    const bool above = file.parsed.kind == MediaKind::series
        ? std::any_of(name.begin(), name.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })
            && filename_detail::isSeasonFolder(normalizeTitle(name))
        : name.compare(u"VIDEO_TS", Qt::CaseInsensitive) == 0;
    return above ? parentFolder(folder) : folder;
}

QString titleFolder(const MediaFile &file)
{
    return titleFolderView(file).toString();
}

DiskIdFinding findDiskId(const QList<MediaFile> &files, const NfoNames &nfoNames,
    const std::function<bool(const QString &titleFolder)> &singleTitle, bool tmdbKey)
{
    DiskIdFinding finding;
    std::array<QList<Source>, 3> levels; // .nfo files, file names, folder names
    QSet<QString> looked; // folders and .nfo files already read for this title
    // A view into the path of an earlier file. It stays valid from one turn to the next because
    // the list is not changed here.
    QStringView lastFolder;
    for (qsizetype at = 0; at < files.size(); ++at) {
        const MediaFile &file = files.at(at);
        const bool movie = file.parsed.kind == MediaKind::movie;
        // An episode says nothing of its own: what its folders say was read with its first file.
        const QStringView folderView = parentFolder(file.path);
        // Only neighbours in the list are compared: ten episodes of one folder in a row cost one
        // reading. If the folder comes up again later, `looked` keeps its texts from being
        // gathered twice. Movies are not skipped, since each file name may hold an id.
        if (!movie && at > 0 && folderView == lastFolder && files.at(at - 1).parsed.kind == file.parsed.kind)
            continue;
        lastFolder = folderView;
        const QStringView titleView = titleFolderView(file);
        // Most titles have neither an .nfo nor a token: they cost no texts made.
        if (nfoNames.isEmpty() && !mayHoldIdToken(baseName(titleView)) && !(movie && mayHoldIdToken(stem(file.path))))
            continue;
        const QString folder = folderView.toString();
        const QString title = titleView.toString();
        const bool single = singleTitle(title);

        // Where an .nfo may be, in order; the first that exists is the one read.
        QList<std::pair<QString, QString>> wanted; // folder, name
        if (movie) {
            if (baseName(folder).compare(u"VIDEO_TS", Qt::CaseInsensitive) == 0)
                wanted.append({folder, u"VIDEO_TS.nfo"_s});
            if (single)
                wanted.append({title, u"movie.nfo"_s});
            // Asked first so that folders without an .nfo do not pay for the pattern match in
            // partless.
            if (nfoNames.contains(folder))
                wanted.append({folder, partless(stem(file.path)) + u".nfo"_s});
        } else if (single) {
            wanted.append({title, u"tvshow.nfo"_s});
        }
        for (const auto &[where, name] : wanted) {
            const auto names = nfoNames.constFind(where);
            const QString found = names == nfoNames.cend() ? QString() : present(*names, name);
            if (found.isEmpty())
                continue;
            const QString path = joined(where, found);
            // The parts of a stacked film lead to the same .nfo; it is read once, and a problem in
            // it is reported once.
            if (!looked.contains(path)) {
                looked.insert(path);
                const NfoFile nfo = readNfoFile(path);
                // An .nfo with a problem adds no source, so the file and folder names can still
                // give the id.
                if (!nfo.problem.isEmpty())
                    finding.badNfos << QDir::toNativeSeparators(path) + u": "_s + nfo.problem;
                else
                    levels[0].append(
                        Source{nfo.read.ids, found, QDir::toNativeSeparators(path), nfo.read.preferred, true});
            }
            // The first name that exists ends the search, even if it was read before or had a
            // problem: a bad movie.nfo does not hand over to the .nfo named after the film.
            break;
        }
        // An episode's own id names the episode, never its series.
        if (movie) {
            if (auto source = tokensOf(stem(file.path), u"file name"_s, file.path))
                levels[1].append(std::move(*source));
        }
        // The folder's name speaks only for a title that has the folder to itself; in a shared
        // folder, its id would be given to every title inside.
        if (single && mayHoldIdToken(baseName(title)) && !looked.contains(title)) {
            looked.insert(title);
            if (auto source = tokensOf(baseName(title), u"folder name"_s, title))
                levels[2].append(std::move(*source));
        }
    }
    // A level whose ids cancelled out or could not be asked about gives nothing, and the next one
    // is tried. Levels after the one that answers are not examined, so their conflicts are not
    // reported.
    for (const QList<Source> &level : levels) {
        if (std::optional<DiskId> id = levelId(level, tmdbKey, finding)) {
            finding.id = std::move(id);
            break;
        }
    }
    return finding;
}

bool namesTitle(const MediaInfo &info, const DiskId &id, const QHash<QString, QString> &resolved)
{
    switch (id.service) {
        case IdService::imdb:
            if (info.id == id.id || info.imdbId == id.id)
                return true;
            break;
        case IdService::tmdb:
            // The id alone does not tell a film from a series, so both forms are accepted.
            if (info.id == u"tmdb:movie:"_s + id.id || info.id == u"tmdb:tv:"_s + id.id)
                return true;
            break;
        case IdService::tvmaze:
            if (info.id == u"tvmaze:"_s + id.id)
                return true;
            break;
        case IdService::tvdb: break;
    }
    // Reached by TVDB ids directly and by the others when the direct comparison fails. An id "123"
    // of TVDB is looked up as "tvdb:123"; without an earlier resolution the answer is false, which
    // means not known to match rather than known to differ.
    const auto known = resolved.constFind(id.lookupKey());
    return known != resolved.cend() && *known == info.id;
}

} // namespace vidarium
