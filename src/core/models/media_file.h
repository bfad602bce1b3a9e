#pragma once

#include "models/parsed_name.h"

#include <QDateTime>
#include <QString>

namespace vidarium {

// One video file found by a scan.
struct MediaFile {
    QString path;
    qint64 size = 0;
    QDateTime modified;
    ParsedName parsed;
    bool strict = false; // listed under a strict folder

    friend bool operator==(const MediaFile &, const MediaFile &) = default;
};

} // namespace vidarium
