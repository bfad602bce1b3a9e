#include "platform/folder_entries.h"

#include "platform/native_text.h"

#include <dirent.h>
#include <sys/stat.h>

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
        if (text && folderText)
            listed.path = folderText->endsWith(u'/') ? QString(*folderText + *text) : QString(*folderText + u'/' + *text);
        unsigned char type = entry->d_type;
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

} // namespace vidarium::platform
