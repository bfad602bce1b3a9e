#pragma once

// How the wall's rows become a new list through removes, moves and inserts alone, so that a grid
// keeps its scroll position, focus and delegates: a plan worked out on the rows' identities, for
// the view model to replay as model signals.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vidarium::row_diff {

struct Step {
    enum class Kind { remove, move, insert };
    Kind kind = Kind::remove;
    qsizetype row = 0; // remove, insert: the first row; move: the row that moves
    qsizetype count = 1; // remove, insert: how many neighbouring rows
    // move: the row's place once moved; insert: where in `after` the inserted rows begin
    qsizetype to = 0;

    bool operator==(const Step &) const = default;
};

// The steps that turn rows with the identities `before` into rows with those of `after` (neither
// list repeats an identity), each step acting on the rows as the steps before it left them. A row
// stays while `after` holds its identity, or the one its title became (`renamed`, for a row whose
// identity went and whose new one was not shown yet). The longest run of staying rows already in
// `after`'s order stands still and every other staying row moves once; the others are removed,
// and the new ones inserted, in runs of neighbours.
QList<Step> plan(const QStringList &before, const QStringList &after, const QHash<QString, QString> &renamed = {});

} // namespace vidarium::row_diff
