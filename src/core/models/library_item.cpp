/*
 * Answers from the info when there is one, else from the parsed name; the date is the latest among
 * the files.
 */
#include "models/library_item.h"

namespace vidarium {

MediaKind LibraryItem::kind() const
{
    return info ? info->kind : parsed.kind;
}

QDateTime LibraryItem::modified() const
{
    QDateTime latest;
    for (const MediaFile &file : files) {
        if (!latest.isValid() || file.modified > latest)
            latest = file.modified;
    }
    return latest;
}

QString LibraryItem::title() const
{
    return info ? info->title : parsed.title;
}

} // namespace vidarium
