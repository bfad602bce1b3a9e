#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// Listing one folder as the file system names its entries. Names that text cannot hold (bytes that
// are not UTF-8, common on old network shares) are listed too, so that callers can say what they
// leave out, and their folders can still be walked.
namespace vidarium::platform {

enum class EntryKind {
    file,
    folder,
    other, // links, junctions, devices: never entered or listed as files
};

struct FolderEntry {
    QByteArray native; // the full path as the file system spells it
    std::optional<QString> path; // the same as text; nothing when a name on the way is not UTF-8
    QString name; // the entry's own name, readable (bytes that do not decode as \xNN)
    EntryKind kind = EntryKind::other;
};

// The longest native path the system lets a program open: on Linux PATH_MAX less its final zero;
// on Windows 32,767 UTF-16 units, at most three bytes each in the UTF-8 of a native path here.
#ifdef Q_OS_WIN
inline constexpr qsizetype longestPath = 32767 * 3;
#else
inline constexpr qsizetype longestPath = 4095;
#endif

// How the file system spells a path given as text.
QByteArray nativePath(const QString &path);

// A native path for people, bytes that do not decode shown as \xNN.
QString readablePath(const QByteArray &native);

// Which file a path names, whatever path reached it; nothing where the platform does not tell.
std::optional<std::pair<quint64, quint64>> fileIdentity(const QByteArray &native);

// The entries of one folder in the order the file system gives them, "." and ".." left out, links not followed; nothing when
// the folder cannot be listed. `folderText` is the folder as text, when it has one.
std::optional<std::vector<FolderEntry>> folderEntries(
    const QByteArray &nativeFolder, const std::optional<QString> &folderText);

} // namespace vidarium::platform
