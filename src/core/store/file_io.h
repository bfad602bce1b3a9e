#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reads and safe replacing writes. Plain functions on plain values, so they may run on
// a pool thread.
namespace vidarium::fileio {

struct ReadResult {
    bool exists = false;
    bool complete = false; // the whole file was read
    QByteArray bytes;
};
ReadResult readWholeFile(const QString &path);

struct WriteRequest {
    QString target;
    QByteArray bytes;
    // Keep the file being replaced as target + ".bad" first (it held data that could not be read).
    bool keepReplacedAsBad = false;
};

// Writes target + ".tmp", pushes it to the disk and renames it over the target, so the target
// always holds one complete document. Empty text on success, else the reason.
QString writeReplacing(const WriteRequest &request);

} // namespace vidarium::fileio
