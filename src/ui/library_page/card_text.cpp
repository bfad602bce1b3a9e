/*
 * Turns items, counts and folder paths into display strings and keeps no state. Since
 * accessibleName() builds on subtitle(), a change to the card's line also reaches the screen
 * reader.
 */
#include "card_text.h"

#include "ui/widgets/rating_text.h"

using namespace Qt::Literals::StringLiterals;

namespace vidarium::library_page {

QString subtitle(const LibraryItem &item)
{
    QStringList parts;
    if (item.facts && item.facts->year)
        parts << QString::number(*item.facts->year);
    switch (item.status) {
        case ItemStatus::matched:
            // Each file counts as one episode: a matched series from 2011 with 12 files reads
            // "2011 · TV · 12 ep.".
            parts << (item.kind() == MediaKind::series ? u"TV · %1 ep."_s.arg(item.files.size()) : u"Movie"_s);
            break;
        case ItemStatus::unmatched: parts << u"Not recognised"_s; break;
        case ItemStatus::error: parts << u"Lookup failed"_s; break;
        case ItemStatus::pending: parts << u"Identifying…"_s; break;
    }
    return parts.join(u" · "_s);
}

QString accessibleName(const LibraryItem &item, std::optional<int> myRating)
{
    QStringList parts{item.title(), subtitle(item)};
    if (const auto rating = item.info ? item.info->primaryRating() : std::nullopt)
        parts << ratingText(rating->second, rating->first);
    // A personal rating is left out while the item has no info, even if one is passed in.
    if (item.info && myRating)
        parts << u"My rating %1"_s.arg(*myRating);
    return parts.join(u", "_s);
}

QString placeholderSymbol(ItemStatus status)
{
    switch (status) {
        case ItemStatus::pending: return u"hourglass_empty"_s;
        case ItemStatus::matched: return u"movie"_s;
        case ItemStatus::unmatched: return u"help_outline"_s;
        case ItemStatus::error: return u"cloud_off"_s;
    }
    return u"movie"_s;
}

QString countText(int count)
{
    return u"%1 titles"_s.arg(count);
}

QString folderLabel(const QString &path)
{
    // The size check keeps a bare "/" from being trimmed to nothing.
    QString trimmed = path;
    // A trailing separator names the same folder: its component is the one before it.
    while (trimmed.size() > 1 && (trimmed.endsWith(u'/') || trimmed.endsWith(u'\\')))
        trimmed.chop(1);
    // With neither separator present, cut is -1 and mid(0) takes the whole text. "D:\Films\" is
    // trimmed to "D:\Films", cut is 2 and the label is "Films"; "D:\" leaves "D:", so the path is
    // returned as given.
    const qsizetype cut = std::max(trimmed.lastIndexOf(u'/'), trimmed.lastIndexOf(u'\\'));
    const QString last = trimmed.mid(cut + 1);
    // A drive ("D:") is no folder name either.
    return last.isEmpty() || last.endsWith(u':') ? path : last;
}

QString folderTooltip(const QString &path, bool strict)
{
    return path + u'\n'
        + (strict ? u"Only recognised movies & TV are shown. Click to show all videos."_s
                  : u"Click to show only recognised movies & TV."_s);
}

QString progressText(const QString &message, int done, int total)
{
    // A total of 0 means it is not known yet, so no "0/0" is shown.
    if (total == 0)
        return message;
    return u"%1 %2/%3"_s.arg(message).arg(done).arg(total);
}

} // namespace vidarium::library_page
