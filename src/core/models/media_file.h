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

// Its members move as bytes (QString, QDateTime, ParsedName): lists of files grow by reallocating.
Q_DECLARE_TYPEINFO(vidarium::MediaFile, Q_RELOCATABLE_TYPE);
