#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <string_view>

// Whole-file reads and safe replacing writes. Plain functions on plain values, so they may run on
// a pool thread.
namespace vidarium::fileio {

// Far above any real settings.json or library.json: a larger file is refused before it is read.
inline constexpr qint64 maxDataFileSize = 256LL * 1024 * 1024;

struct ReadResult {
    bool exists = false;
    bool complete = false; // the whole file was read
    QString error; // why not, when it exists but was not read whole
    QByteArray bytes;
};
ReadResult readWholeFile(const QString &path);

// The first name free for keeping `target`'s current contents: target + ".bad", then ".bad.1",
// ".bad.2" and so on. An earlier backup is never replaced.
QString freeBackupName(const QString &target);

struct WriteRequest {
    QString target;
    QByteArray bytes;
    // Keep the file being replaced under freeBackupName first (it held data that could not be read).
    bool keepReplacedAsBad = false;
};

struct WriteResult {
    QString error; // empty on success
    QString keptAs; // where the replaced file was kept, when it was
};

// Writes a temporary file of its own unique name beside the target (created exclusively, readable
// by this user alone), pushes it to the disk and renames it over the target, so the target always
// holds one complete document. Temporary files of the same target left by an earlier process are
// removed: the caller is the data folder's one editor.
WriteResult writeReplacing(const WriteRequest &request);

// Takes the next piece of a document; false when it could not be written.
using ByteSink = std::function<bool(std::string_view bytes)>;

// The same for a document made piece by piece, so that it never has to be held whole. `produce`
// hands every piece to the sink in order and returns false when the sink refused one.
struct StreamedWriteRequest {
    QString target;
    std::function<bool(const ByteSink &sink)> produce;
    bool keepReplacedAsBad = false;
};
WriteResult writeReplacing(const StreamedWriteRequest &request);

// Whether `name` is a temporary file that a save of `targetName` writes.
bool isTemporaryOf(const QString &name, const QString &targetName);

} // namespace vidarium::fileio
