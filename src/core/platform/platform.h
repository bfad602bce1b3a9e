#pragma once

#include <QString>

#include <optional>

class QFile;

// The few operating-system services the core needs, implemented once per platform.
namespace vidarium::platform {

// The per-user folder that roams with the account (Windows) or holds user data (XDG elsewhere).
QString userDataFolder();

// "CompanyName" and "ProductName" as the running program declares them; absent when not declared.
struct ProgramNames {
    std::optional<QString> company;
    std::optional<QString> product;
};
ProgramNames programNames();

// The running program's file name without its extension.
QString programBaseName();

// Size and last modification of a plain file, without following a link; nothing when the path
// is no plain file or cannot be read.
struct FileDetails {
    qint64 size = 0;
    qint64 modifiedMs = 0; // since the epoch, UTC
    // Which file this is, whatever path reached it; both 0 where the platform does not tell.
    quint64 volume = 0;
    quint64 file = 0;
    quint64 links = 0; // how many names it has (hard links); 0 where the platform does not tell
};
std::optional<FileDetails> fileDetails(const QString &path);

// The other volumes a user would call drives, where discovery looks besides the home folder:
// drive letters D: to Z: on Windows; the folders directly under /media/<user>, /run/media/<user>
// and /mnt elsewhere. Throws FileSystemError("Exists failed") when a probe fails outright.
QStringList otherVolumes();

// Pushes a written file's data to the disk before it replaces another.
QString syncFile(QFile &file); // empty when the file is on the disk, else why not

// Makes a finished rename durable, where the platform needs that done on the folder.
void syncFolder(const QString &folder);

// Renames `from` to `to`, replacing `to` atomically when it exists. Empty text on success.
QString replaceFile(const QString &from, const QString &to);

// Creates `path` with its missing parents, the last one readable by this user alone. Empty text on
// success (also when it is a folder already), else the reason.
QString makePrivateFolder(const QString &path);

// Opens `file`'s name for writing only when no file of that name exists (never an existing one,
// nor one through a link), readable by this user alone. Empty text on success; `exists` tells a
// name already taken from other failures.
QString createPrivateFile(QFile &file, bool *exists = nullptr);

// Makes an existing file readable by this user alone. Empty text on success.
QString makeFilePrivate(const QString &path);

// An advisory lock on one file, held until it is released or the process ends, as the OS decides.
// The file is created when missing and holds whatever its holder writes into it.
class FileLock {
public:
    enum class State { locked, busy, failed };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Tries once, without waiting. On failure `error` says why.
    State tryLock(const QString &path, QString *error = nullptr);
    // Replaces the file's contents; only while locked.
    bool write(const QByteArray &bytes) const;
    void unlock();
    bool isLocked() const { return m_handle != invalid; }

private:
    static constexpr qintptr invalid = -1;
    qintptr m_handle = invalid;
};

// This process's id.
qint64 processId();

// Keeps the process's memory out of crash dumps (it holds the TMDB key).
void disableCoreDumps();

// Whether the process at the other end of a connected local socket runs as this user.
bool peerIsThisUser(qintptr socketDescriptor);

} // namespace vidarium::platform
