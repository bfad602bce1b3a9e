#include "platform/folder_entries.h"

#include "platform/native_text.h"

#include <QDir>

#include <windows.h>

#include <string>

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
    std::wstring pattern = QDir::toNativeSeparators(folder).toStdWString();
    if (!pattern.empty() && pattern.back() != L'\\')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name == u"." || name == u"..")
            continue;
        FolderEntry listed;
        listed.name = name;
        listed.path = folder.endsWith(u'/') || folder.endsWith(u'\\') ? QString(folder + name) : QString(folder + u'/' + name);
        listed.native = listed.path->toUtf8();
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            listed.kind = EntryKind::other;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            listed.kind = EntryKind::folder;
        else
            listed.kind = EntryKind::file;
        entries.push_back(std::move(listed));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

} // namespace vidarium::platform
