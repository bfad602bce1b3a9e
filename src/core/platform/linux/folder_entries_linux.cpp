/*
 * Lists folders with POSIX calls and tells files, folders and everything else apart without
 * following links. folderEntries works on whole paths and closes the folder before it returns.
 * OpenFolder instead owns an open DIR and reaches its entries through that descriptor, so a walk
 * goes from open to entries and then to openChild or fileDetails. Names stay raw bytes for system
 * calls; decoded text is only an addition.
 */
#include "platform/folder_entries.h"

#include "platform/native_text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vidarium::platform {

QByteArray nativePath(const QString &path)
{
    return path.toUtf8();
}

QString readablePath(const QByteArray &native)
{
    return readableBytes(native);
}

std::optional<std::pair<quint64, quint64>> fileIdentity(const QByteArray &native)
{
    struct stat details {};
    // lstat: a link at the end of the path gives the link's own identity, not its target's.
    if (::lstat(native.constData(), &details) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>{static_cast<quint64>(details.st_dev), static_cast<quint64>(details.st_ino)};
}

std::optional<std::vector<FolderEntry>> folderEntries(
    const QByteArray &nativeFolder, const std::optional<QString> &folderText)
{
    DIR *folder = ::opendir(nativeFolder.constData());
    if (!folder)
        return std::nullopt;
    // Avoids a doubled separator: "/" and "etc" give "/etc".
    const bool rooted = nativeFolder.endsWith('/');
    std::vector<FolderEntry> entries;
    while (const dirent *entry = ::readdir(folder)) {
        const QByteArrayView name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        FolderEntry listed;
        listed.native = rooted ? QByteArray(nativeFolder + name.toByteArray())
                               : QByteArray(nativeFolder + '/' + name.toByteArray());
        // Each name decoded on its own, strictly: a decoder that takes a leading U+FEFF for a
        // byte-order mark would name another file.
        const std::optional<QString> text = strictUtf8(name);
        listed.name = text ? *text : readableBytes(name);
        // Needs both parts as text, so one undecodable folder name leaves `path` empty for
        // everything below it, while `native` still works.
        if (text && folderText)
            listed.path =
                folderText->endsWith(u'/') ? QString(*folderText + *text) : QString(*folderText + u'/' + *text);
        unsigned char type = entry->d_type;
        // The file system did not tell the kind. DT_LNK stands here for whatever is neither file
        // nor folder; if lstat fails the type stays unknown, and both end as `other`.
        if (type == DT_UNKNOWN) {
            struct stat details {};
            if (::lstat(listed.native.constData(), &details) == 0)
                type = S_ISREG(details.st_mode) ? DT_REG : S_ISDIR(details.st_mode) ? DT_DIR : DT_LNK;
        }
        listed.kind = type == DT_REG ? EntryKind::file : type == DT_DIR ? EntryKind::folder : EntryKind::other;
        entries.push_back(std::move(listed));
    }
    ::closedir(folder);
    return entries;
}

namespace {

// Expects a mode taken without following links, so that a link comes out as `other`.
EntryKind kindOf(mode_t mode)
{
    return S_ISREG(mode) ? EntryKind::file : S_ISDIR(mode) ? EntryKind::folder : EntryKind::other;
}

DIR *asDir(void *folder)
{
    return static_cast<DIR *>(folder);
}

} // namespace

std::optional<OpenFolder> OpenFolder::open(const QByteArray &native, bool followLink)
{
    if (!testing::folderOpenAllowed(native))
        return std::nullopt;
    // O_NOFOLLOW concerns only the last part of the path; links further up are followed either
    // way. O_DIRECTORY makes the open fail on anything but a folder.
    const int descriptor =
        ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (descriptor < 0)
        return std::nullopt;
    // On success the DIR takes over the descriptor and closedir closes both; only after a failure
    // must it be closed here.
    DIR *folder = ::fdopendir(descriptor);
    if (!folder) {
        ::close(descriptor);
        return std::nullopt;
    }
    OpenFolder opened;
    opened.m_folder = folder;
    return opened;
}

// The source is left with null, so its destructor closes nothing. It must not be asked for entries
// or details afterwards.
OpenFolder::OpenFolder(OpenFolder &&other) noexcept : m_folder(std::exchange(other.m_folder, nullptr))
{
}

OpenFolder &OpenFolder::operator=(OpenFolder &&other) noexcept
{
    // Without this test a self-assignment would close the very folder it is meant to keep.
    if (this != &other) {
        if (m_folder)
            ::closedir(asDir(m_folder));
        m_folder = std::exchange(other.m_folder, nullptr);
    }
    return *this;
}

OpenFolder::~OpenFolder()
{
    if (m_folder)
        ::closedir(asDir(m_folder));
}

std::optional<OpenFolder> OpenFolder::openChild(const ListedEntry &entry, const QByteArray &native) const
{
    // `native` serves only this probe; the open below uses the entry's name relative to this
    // folder, so the entry must come from this folder's own listing.
    if (!testing::folderOpenAllowed(native))
        return std::nullopt;
    // O_NOFOLLOW: a folder that became a link since it was listed leads elsewhere.
    const int descriptor =
        ::openat(::dirfd(asDir(m_folder)), entry.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    DIR *folder = ::fdopendir(descriptor);
    if (!folder) {
        ::close(descriptor);
        return std::nullopt;
    }
    OpenFolder opened;
    opened.m_folder = folder;
    return opened;
}

std::optional<std::vector<ListedEntry>> OpenFolder::entries()
{
    // readdir moves the position of the shared DIR and nothing rewinds it, so a second call would
    // start at the end.
    DIR *folder = asDir(m_folder);
    std::vector<ListedEntry> entries;
    while (const dirent *entry = ::readdir(folder)) {
        const QByteArrayView name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        ListedEntry listed;
        // Copied, because a later readdir may overwrite the entry it returned.
        listed.name = name.toByteArray();
        if (entry->d_type == DT_UNKNOWN) {
            // Some file systems leave the kind to a stat.
            struct stat details {};
            listed.kind = ::fstatat(::dirfd(folder), entry->d_name, &details, AT_SYMLINK_NOFOLLOW) == 0
                ? kindOf(details.st_mode)
                : EntryKind::other;
        } else {
            listed.kind = entry->d_type == DT_REG ? EntryKind::file
                : entry->d_type == DT_DIR         ? EntryKind::folder
                                                  : EntryKind::other;
        }
        entries.push_back(std::move(listed));
    }
    return entries;
}

std::optional<FileDetails> OpenFolder::fileDetails(const ListedEntry &entry) const
{
    struct stat details {};
    // Asked again although the listing gave a kind: the name may by now belong to a link or a
    // folder.
    if (::fstatat(::dirfd(asDir(m_folder)), entry.name.constData(), &details, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(details.st_mode))
        return std::nullopt;
    // The time is in whole milliseconds: 12 s and 345,678,901 ns give 12,000 + 345 = 12,345.
    return FileDetails{static_cast<qint64>(details.st_size),
        static_cast<qint64>(details.st_mtim.tv_sec) * 1000 + details.st_mtim.tv_nsec / 1000000,
        static_cast<quint64>(details.st_dev), static_cast<quint64>(details.st_ino),
        static_cast<quint64>(details.st_nlink)};
}

std::optional<std::pair<quint64, quint64>> OpenFolder::identity() const
{
    // Asks the open descriptor, not a path: for a folder opened through a link this is the
    // target's identity, and a later rename does not change it.
    struct stat details {};
    if (::fstat(::dirfd(asDir(m_folder)), &details) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>{static_cast<quint64>(details.st_dev), static_cast<quint64>(details.st_ino)};
}

} // namespace vidarium::platform
