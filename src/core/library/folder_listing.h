#pragma once

#include "models/media_file.h"

#include <QList>
#include <QString>

namespace vidarium {

// Below this size a file whose path names a sample is a trailer or sample clip, not the film.
inline constexpr qint64 sampleSizeLimit = 400ll * 1024 * 1024;

// Every video file below `folder`, parsed: links are neither entered nor listed, unreadable
// subfolders are skipped, names beginning with "." and small samples are left out, and only video
// files are asked for size and time. A pure function for a pool thread.
QList<MediaFile> listVideos(const QString &folder, bool strict);

// Whether a lower-cased path names a sample: the word "sample" not inside another word.
bool namesSample(const QString &path);

} // namespace vidarium
