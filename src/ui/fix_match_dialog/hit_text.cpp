/*
 * Builds the second line of a hit row; a series from 2011 with the hint "Drama" gives "2011 · TV
 * series · Drama".
 */
#include "hit_text.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace vidarium::fix_match_dialog {

QString subLine(const Candidate &candidate)
{
    QStringList parts;
    if (candidate.year)
        parts << QString::number(*candidate.year);
    parts << (candidate.kind == MediaKind::series ? u"TV series"_s : u"Movie"_s);
    if (candidate.hint && !candidate.hint->isEmpty())
        parts << *candidate.hint;
    return parts.join(u" · "_s);
}

} // namespace vidarium::fix_match_dialog
