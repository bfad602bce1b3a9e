/*
 * Builds the strings and file groups the detail dialog shows, from a LibraryItem, its files or a
 * trash error. The functions keep no state and build on each other: fileSubtitle() joins
 * fileFacts() and folderOf(), fileFacts() starts with episodeTag(), and failureLines() passes each
 * error through trashReason(). The trash question is split the same way: confirmNames() lists the
 * first names and confirmMore() counts the rest, both from one limit.
 */
#include "detail_texts.h"

#include "filename_parser/path_rules.h"
#include "ui/widgets/format_size.h"

#include <QDir>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace vidarium::detail_dialog {
namespace {

// Read by confirmNames() and confirmMore(), so that names listed and names counted add up: 11
// files give 8 names and "…and 3 more".
constexpr qsizetype namesListed = 8;

} // namespace

QString metaLine(const LibraryItem &item)
{
    QStringList parts;
    // The info's year wins; the parsed one steps in when there is no info or the info has no year.
    const std::optional<int> year = item.info && item.info->year ? item.info->year : item.parsed.year;
    if (year)
        parts << QString::number(*year);
    parts << (item.kind() == MediaKind::series ? u"TV series"_s : u"Movie"_s);
    if (item.info && item.info->runtime && !item.info->runtime->isEmpty())
        parts << *item.info->runtime;
    return parts.join(u" · "_s);
}

QString withoutInfoText(const LibraryItem &item)
{
    if (item.status == ItemStatus::error)
        return u"Lookup failed: "_s + item.error.value_or(QString());
    return u"This title was not recognised automatically. Use \"Fix match\" to search for it."_s;
}

QString filesHeading(qsizetype fileCount)
{
    return fileCount == 1 ? u"File"_s : u"Files (%1)"_s.arg(fileCount);
}

QList<FileGroup> seasonGroups(const LibraryItem &item)
{
    if (item.kind() != MediaKind::series)
        return {};
    QList<FileGroup> seasons;
    FileGroup other;
    for (const MediaFile &file : item.files) {
        if (!file.parsed.season) {
            other.files << file;
            continue;
        }
        // Searching the groups built so far keeps the order of first occurrence: files of seasons
        // 2, 1, 2 give group 2 with two files, then group 1.
        auto it = std::find_if(
            seasons.begin(), seasons.end(), [&](const FileGroup &group) { return group.season == file.parsed.season; });
        if (it == seasons.end())
            seasons << FileGroup{file.parsed.season, {file}};
        else
            it->files << file;
    }
    // Files without a season don't count here: one season plus such files still gives an empty
    // list, so the caller needs a flat list to fall back on.
    if (seasons.size() < 2)
        return {};
    if (!other.files.isEmpty())
        seasons << other;
    return seasons;
}

QString groupHeading(const FileGroup &group)
{
    if (!group.season)
        return u"Other"_s;
    const qsizetype count = group.files.size();
    return u"Season %1 · %2 %3"_s.arg(*group.season).arg(count).arg(count == 1 ? u"episode"_s : u"episodes"_s);
}

QString episodeTag(const ParsedName &parsed)
{
    if (parsed.kind != MediaKind::series || !parsed.episode)
        return {};
    // A missing season counts as 1, and two digits are a minimum: episode 5 without a season gives
    // "S01E05 · ", episode 112 of season 1 gives "S01E112 · ".
    return u"S%1E%2 · "_s.arg(parsed.season.value_or(1), 2, 10, QChar(u'0')).arg(*parsed.episode, 2, 10, QChar(u'0'));
}

QString fileName(const QString &path)
{
    return baseName(path).toString();
}

QString folderOf(const QString &path)
{
    QString folder = path.left(path.size() - baseName(path).size());
    // "/films/" names the folder "/films"; "/" and "C:\" are the roots themselves.
    const bool isRoot = folder.size() <= 1 || (folder.size() <= 3 && folder.at(1) == u':');
    // A backslash is cut only under Windows rules, since elsewhere it can be part of a folder's
    // name.
    if (!isRoot && (folder.endsWith(u'/') || (nativePathStyle() == PathStyle::windows && folder.endsWith(u'\\'))))
        folder.chop(1);
    return folder;
}

QString fileFacts(const MediaFile &file)
{
    // Ends with the separator because fileSubtitle() appends the folder directly.
    return episodeTag(file.parsed) + formatSize(file.size) + u" · "_s;
}

QString fileSubtitle(const MediaFile &file)
{
    return fileFacts(file) + folderOf(file.path);
}

QString fixMatchText(const LibraryItem &item)
{
    return item.info ? u"Wrong title? Fix match"_s : u"Fix match"_s;
}

QString webPageText(const LibraryItem &item)
{
    if (!item.info || !item.info->webUrl())
        return {};
    // The choice looks at imdbId alone, so text and page agree only while webUrl() prefers IMDb
    // whenever that id is set.
    return item.info->imdbId ? u"Open on IMDb"_s : u"Open on TMDB"_s;
}

QString deleteAllText(const LibraryItem &item)
{
    return item.kind() == MediaKind::series && item.files.size() > 1 ? u"Delete all episodes"_s : u"Delete"_s;
}

QString deleteAllLabel(const LibraryItem &item)
{
    // The same test as in deleteAllText(), so the button and the question agree on whether
    // episodes are meant. The title goes in last, so a "%1" inside it is not taken for a
    // placeholder.
    if (item.kind() == MediaKind::series && item.files.size() > 1)
        return u"all %1 episodes of %2"_s.arg(item.files.size()).arg(item.title());
    return item.title();
}

QString seasonLabel(int season, const QString &title)
{
    return u"season %1 of %2"_s.arg(season).arg(title);
}

QString confirmTitle(const QString &label, const QString &trashName)
{
    return u"Move "_s + label + u" to the "_s + trashName + u'?';
}

QString confirmContent(const QList<MediaFile> &files, const QString &trashName)
{
    if (files.size() == 1)
        return u"This file ("_s + formatSize(files.first().size) + u") will be moved to the "_s + trashName + u':';
    qint64 total = 0;
    for (const MediaFile &file : files)
        total += file.size;
    return u"These %1 files ("_s.arg(files.size()) + formatSize(total) + u") will be moved to the "_s + trashName
        + u':';
}

QStringList confirmNames(const QList<MediaFile> &files)
{
    QStringList names;
    for (qsizetype i = 0; i < std::min(files.size(), namesListed); ++i)
        names << u"• "_s + fileName(files.at(i).path);
    return names;
}

QString confirmMore(qsizetype fileCount)
{
    if (fileCount <= namesListed)
        return {};
    return u"…and %1 more"_s.arg(fileCount - namesListed);
}

QString failureTitle(qsizetype failedCount, const QString &trashName)
{
    if (failedCount == 1)
        return u"Couldn't move the file to the "_s + trashName;
    return u"Couldn't move %1 files to the "_s.arg(failedCount) + trashName;
}

QStringList failureLines(const OrderedMap<QString> &failures)
{
    QStringList lines;
    for (const auto &entry : failures)
        lines << fileName(entry.key) + u": "_s + trashReason(entry.key, entry.value);
    return lines;
}

QString trashReason(const QString &path, const QString &failure)
{
    static const QString label = u"FileSystemError: "_s;
    const QString pathPart = u", path = '"_s + path + u"'"_s;
    QString reason = failure;
    // The error holds nothing but the path, which leaves no reason to show.
    if (reason == label + path)
        reason.clear();
    else if (reason.startsWith(label) && reason.endsWith(pathPart))
        reason = reason.mid(label.size(), reason.size() - label.size() - pathPart.size());
    // What went wrong comes after the path where the system's message names it.
    for (const QString &written : {path, QDir::toNativeSeparators(path)}) {
        // Tried on every text, labelled or not, first with the path as given, then with native
        // separators. For "/a/b.mkv", "Error trashing file /a/b.mkv: Permission denied" becomes
        // "Permission denied"; the 2 added below skips the ": ". An empty path is refused because
        // it would match at the first ": ".
        const qsizetype at = reason.indexOf(written + u": "_s);
        if (!written.isEmpty() && at >= 0) {
            reason = reason.mid(at + written.size() + 2);
            break;
        }
    }
    reason = reason.trimmed();
    return reason.isEmpty() ? u"no reason given"_s : reason;
}

} // namespace vidarium::detail_dialog
