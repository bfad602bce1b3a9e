/*
 * Converts between the Library's types and the variants QML passes and receives. On the way out,
 * empty optionals become null; on the way in, undefined and null become empty optionals. Malformed
 * input raises no error here: it falls back to a default, is dropped or counts as absent,
 * depending on the field. A candidate handed out by candidateToVariant can come back through
 * candidateFromVariant, as both use the same field names.
 */
#include "ui/library_tasks/library_tasks_values.h"

#include <cmath>
#include <limits>

namespace vidarium::library_tasks {
namespace {

using namespace Qt::Literals::StringLiterals;

template <typename T>
QVariant orNull(const std::optional<T> &value)
{
    // A variant holding nullptr reaches QML as null, whereas an invalid one would be undefined.
    return value ? QVariant::fromValue(*value) : QVariant::fromValue(nullptr);
}

bool absent(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

std::optional<QString> optionalText(const QVariantMap &map, const QString &name)
{
    // A missing name yields an invalid variant, so it counts as absent just like an explicit null.
    const QVariant value = map.value(name);
    if (absent(value))
        return std::nullopt;
    return value.toString();
}

} // namespace

QVariantMap candidateToVariant(const Candidate &candidate)
{
    return {
        {u"id"_s, candidate.id},
        {u"imdbId"_s, orNull(candidate.imdbId)},
        {u"title"_s, candidate.title},
        {u"year"_s, orNull(candidate.year)},
        {u"kind"_s, kindName(candidate.kind)},
        {u"posterUrl"_s, orNull(candidate.posterUrl)},
        {u"hint"_s, orNull(candidate.hint)},
    };
}

QVariantList candidatesToVariant(const QList<Candidate> &candidates)
{
    QVariantList list;
    list.reserve(candidates.size());
    for (const Candidate &candidate : candidates)
        list.append(candidateToVariant(candidate));
    return list;
}

Candidate candidateFromVariant(const QVariantMap &map)
{
    Candidate candidate;
    candidate.id = map.value(u"id"_s).toString();
    candidate.imdbId = optionalText(map, u"imdbId"_s);
    candidate.title = map.value(u"title"_s).toString();
    if (const QVariant year = map.value(u"year"_s); !absent(year)) {
        bool ok = false;
        const int number = year.toInt(&ok);
        // A year that does not convert to an integer leaves the field empty rather than storing 0.
        if (ok)
            candidate.year = number;
    }
    // A missing or unknown kind name falls back to movie.
    candidate.kind = kindFromName(map.value(u"kind"_s).toString()).value_or(MediaKind::movie);
    candidate.posterUrl = optionalText(map, u"posterUrl"_s);
    candidate.hint = optionalText(map, u"hint"_s);
    return candidate;
}

std::optional<int> ratingFromVariant(const QVariant &rating)
{
    if (absent(rating))
        return std::nullopt;
    bool ok = false;
    const double number = rating.toDouble(&ok);
    // Rounded within int's range first: a huge or broken number from a script must not overflow.
    if (!ok || !std::isfinite(number) || number < 0.5)
        return std::nullopt;
    // lround rounds halves away from zero, so 0.5 is the smallest input that gives 1: 0.4 was
    // turned away above, 7.6 becomes 8, and 1e12 is capped at int's maximum before the cast.
    return static_cast<int>(std::lround(std::min(number, double(std::numeric_limits<int>::max()))));
}

std::optional<QString> textFromVariant(const QVariant &text)
{
    if (absent(text))
        return std::nullopt;
    // An empty string is still a value here, distinct from the absent case above.
    return text.toString();
}

QVariantMap failuresToVariant(const OrderedMap<QString> &failures, const QStringList &notInLibrary)
{
    QVariantMap map;
    // QVariantMap sorts by key, so the order of the failures is not kept.
    for (const auto &entry : failures)
        map.insert(entry.key, entry.value);
    for (const QString &path : notInLibrary)
        map.insert(path, u"Not a file of the library."_s);
    return map;
}

QList<Library::ProposedFolder> proposedFoldersFromVariant(const QVariantList &folders)
{
    QList<Library::ProposedFolder> proposed;
    for (const QVariant &entry : folders) {
        // An entry that is not a map converts to an empty one, so it has no path and is skipped; a
        // missing strict reads as false.
        const QVariantMap folder = entry.toMap();
        const QString path = folder.value(u"path"_s).toString();
        if (!path.isEmpty())
            proposed.append({path, folder.value(u"strict"_s).toBool()});
    }
    return proposed;
}

} // namespace vidarium::library_tasks
