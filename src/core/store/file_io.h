#pragma once

#include <QByteArray>
#include <QString>

#include <QFile>

#include <functional>
#include <memory>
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

// A whole file mapped for reading: its bytes are read straight from the system's cache, with no
// copy of the file in this process. Pages already read can be handed back, so that resident memory
// does not hold the whole file while its contents are turned into something else; the bytes stay
// valid to the end (a page handed back is read again if it is needed again).
class MappedFile {
public:
    MappedFile(std::unique_ptr<QFile> file, const uchar *data, qint64 size);
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    std::string_view bytes() const;
    // The bytes before `offset` are not needed again soon.
    void release(std::size_t offset);

private:
    std::unique_ptr<QFile> m_file;
    const uchar *m_data;
    qint64 m_size;
    std::size_t m_released = 0;
};

struct MapResult {
    bool exists = false;
    QString error; // why not, when it exists but cannot be read
    // None when the file is readable but cannot be mapped (an empty file, a file system that does
    // not map): readWholeFile reads it then.
    std::unique_ptr<MappedFile> mapped;
};
MapResult mapWholeFile(const QString &path);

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
