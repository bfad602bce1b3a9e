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
};
std::optional<FileDetails> fileDetails(const QString &path);

// The other volumes a user would call drives, where discovery looks besides the home folder:
// drive letters D: to Z: on Windows; the folders directly under /media/<user>, /run/media/<user>
// and /mnt elsewhere. Throws FileSystemError("Exists failed") when a probe fails outright.
QStringList otherVolumes();

// Pushes a written file's data to the disk before it replaces another.
bool syncFile(QFile &file);

// Makes a finished rename durable, where the platform needs that done on the folder.
void syncFolder(const QString &folder);

// Renames `from` to `to`, replacing `to` atomically when it exists. Empty text on success.
QString replaceFile(const QString &from, const QString &to);

} // namespace vidarium::platform
