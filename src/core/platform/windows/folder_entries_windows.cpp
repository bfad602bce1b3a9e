#include "platform/folder_entries.h"

#include "platform/native_text.h"
#include "win32/files.h"

#include <QDir>

namespace vidarium::platform {

// Windows names are UTF-16 and always have a text; the native form is their UTF-8.
QByteArray nativePath(const QString &path)
{
    return path.toUtf8();
}

QString readablePath(const QByteArray &native)
{
    return readableBytes(native);
}

// Names always have a text here, so paths decide.
std::optional<std::pair<quint64, quint64>> fileIdentity(const QByteArray &)
{
    return std::nullopt;
}

std::optional<std::vector<FolderEntry>> folderEntries(
    const QByteArray &nativeFolder, const std::optional<QString> &folderText)
{
    const QString folder = folderText ? *folderText : lenientUtf8(nativeFolder);
    const auto found = win32::folderEntries(QDir::toNativeSeparators(folder).toStdWString());
    if (!found)
        return std::nullopt;
    const bool separated = folder.endsWith(u'/') || folder.endsWith(u'\\');
    std::vector<FolderEntry> entries;
    entries.reserve(found->size());
    for (const win32::FolderEntry &entry : *found) {
        FolderEntry listed;
        // Unit for unit: QString::fromStdWString drops a leading U+FEFF, which is part of the name.
        listed.name =
            QString(reinterpret_cast<const QChar *>(entry.name.data()), static_cast<qsizetype>(entry.name.size()));
        listed.path = separated ? QString(folder + listed.name) : QString(folder + u'/' + listed.name);
        listed.native = listed.path->toUtf8();
        listed.kind = entry.kind == win32::EntryKind::folder ? EntryKind::folder
            : entry.kind == win32::EntryKind::file           ? EntryKind::file
                                                             : EntryKind::other;
        entries.push_back(std::move(listed));
    }
    return entries;
}

// Windows walks by paths: the folder's path is what stays open. Links were told apart when their
// folder was listed (reparse points are never entered).
std::optional<OpenFolder> OpenFolder::open(const QByteArray &native, bool)
{
    if (!testing::folderOpenAllowed(native))
        return std::nullopt;
    const QString folder = QDir::toNativeSeparators(lenientUtf8(native));
    OpenFolder opened;
    opened.m_path = folder.toStdWString();
    if (opened.m_path.empty() || (opened.m_path.back() != L'\\' && opened.m_path.back() != L'/'))
        opened.m_path += L'\\';
    return opened;
}

OpenFolder::OpenFolder(OpenFolder &&other) noexcept : m_path(std::move(other.m_path))
{
}

OpenFolder &OpenFolder::operator=(OpenFolder &&other) noexcept
{
    m_path = std::move(other.m_path);
    return *this;
}

OpenFolder::~OpenFolder() = default;

std::optional<OpenFolder> OpenFolder::openChild(const ListedEntry &entry, const QByteArray &native) const
{
    if (!testing::folderOpenAllowed(native))
        return std::nullopt;
    OpenFolder opened;
    opened.m_path = m_path + entry.text.value_or(lenientUtf8(entry.name)).toStdWString() + L'\\';
    return opened;
}

std::optional<std::vector<ListedEntry>> OpenFolder::entries()
{
    const auto found = win32::folderEntries(m_path);
    if (!found)
        return std::nullopt;
    std::vector<ListedEntry> entries;
    entries.reserve(found->size());
    for (const win32::FolderEntry &entry : *found) {
        ListedEntry listed;
        // Unit for unit: QString::fromStdWString drops a leading U+FEFF, which is part of the name.
        listed.text =
            QString(reinterpret_cast<const QChar *>(entry.name.data()), static_cast<qsizetype>(entry.name.size()));
        listed.name = listed.text->toUtf8();
        listed.kind = entry.kind == win32::EntryKind::folder ? EntryKind::folder
            : entry.kind == win32::EntryKind::file           ? EntryKind::file
                                                             : EntryKind::other;
        if (listed.kind == EntryKind::file)
            listed.details = FileDetails{entry.details.size, entry.details.modifiedMs};
        entries.push_back(std::move(listed));
    }
    return entries;
}

std::optional<FileDetails> OpenFolder::fileDetails(const ListedEntry &entry) const
{
    return entry.details;
}

// Names always have a text here, so paths decide.
std::optional<std::pair<quint64, quint64>> OpenFolder::identity() const
{
    return std::nullopt;
}

} // namespace vidarium::platform
