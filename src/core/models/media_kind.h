#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The two kinds of title and the four states of identification, with the names JSON gives them.
namespace vidarium {

enum class MediaKind { movie, series };

// Where a title stands in identification.
enum class ItemStatus { pending, matched, unmatched, error };

// The member's name, as JSON and query keys spell it.
QString kindName(MediaKind kind);
std::optional<MediaKind> kindFromName(QStringView name);

QString statusName(ItemStatus status);

} // namespace vidarium
