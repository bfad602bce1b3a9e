#pragma once

#include "platform/platform.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>
#ifdef Q_OS_WIN
#include <string>
#endif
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

// The entries of one folder in the order the file system gives them, "." and ".." left out, links not followed; nothing
// when the folder cannot be listed. `folderText` is the folder as text, when it has one.
std::optional<std::vector<FolderEntry>> folderEntries(
    const QByteArray &nativeFolder, const std::optional<QString> &folderText);

// One entry of an open folder: its own name as the file system spells it, its kind and, where the
// listing tells them with the name (Windows), a plain file's details.
struct ListedEntry {
    QByteArray name;
    std::optional<QString> text; // the name as text, where the listing gives it (Windows)
    EntryKind kind = EntryKind::other;
    std::optional<FileDetails> details;
};

// A folder held open while a walk goes through it: its subfolders are opened and its files asked
// about by their names relative to it, not by whole paths the system resolves again for every
// file. A subfolder replaced by a link after it was listed is not entered.
class OpenFolder {
public:
    // The folder at a whole native path; `followLink`: a link to a folder is entered (a library
    // folder may be one), else it is not opened.
    static std::optional<OpenFolder> open(const QByteArray &native, bool followLink);

    OpenFolder(OpenFolder &&other) noexcept;
    OpenFolder &operator=(OpenFolder &&other) noexcept;
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;
    ~OpenFolder();

    // A subfolder of this one by its name, never through a link; `native` is its whole path.
    std::optional<OpenFolder> openChild(const ListedEntry &entry, const QByteArray &native) const;
    // Its entries in the order the file system gives them, "." and ".." left out; nothing when
    // they cannot be read. Reads the folder once.
    std::optional<std::vector<ListedEntry>> entries();
    // Size, time and identity of a plain file listed here, a link not followed; nothing when it
    // is no plain file (any more) or cannot be read.
    std::optional<FileDetails> fileDetails(const ListedEntry &entry) const;
    // Which folder this is, whatever path reached it; nothing where the platform does not tell.
    std::optional<std::pair<quint64, quint64>> identity() const;

private:
    OpenFolder() = default;
#ifdef Q_OS_WIN
    std::wstring m_path; // the system's separators, ending in one
#else
    void *m_folder = nullptr; // DIR
#endif
};

namespace testing {
// For tests: asked with its whole native path before any folder of a walk is opened; false fails
// that open as a folder that cannot be read would. A test may also change what is there.
using FolderOpenProbe = bool (*)(const QByteArray &native);
inline std::atomic<FolderOpenProbe> folderOpenProbe{nullptr};

inline bool folderOpenAllowed(const QByteArray &native)
{
    const FolderOpenProbe probe = folderOpenProbe.load(std::memory_order_acquire);
    return !probe || probe(native);
}
} // namespace testing

} // namespace vidarium::platform
