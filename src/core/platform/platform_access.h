#pragma once

// What the program asks of the user's desktop: the trash, the home folder, access bookmarks and
// handing files and web pages to the user's programs. Declared once for every platform; the shared
// bodies are in platform_access.cpp, each platform's own in linux/ and windows/. The lower-level
// services the core needs of the operating system are platform.h's.

#include "filename_parser/path_rules.h"
#include "models/errors.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <functional>
#include <optional>

namespace vidarium {

// A file could not be moved to the trash. Its text is "FileSystemError: <message>, path = '<path>'",
// or "FileSystemError: <path>" when there is no message.
class TrashError : public FileSystemError {
public:
    TrashError(QString message, QString path);
    QString message() const { return m_message; }
    QString path() const { return m_path; }

private:
    QString m_message;
    QString m_path;
};

// A folder given back by an access bookmark.
struct ResolvedBookmark {
    QString path;
    bool stale = false; // still opens the folder, but should be made again
};

// The desktop's services: the trash, the home folder, access bookmarks and handing files to the
// user's programs. Stateless but for the URL opener; everything runs on the UI thread's event loop.
namespace platform_access {

// Moves one file to the trash of its volume (the Recycle Bin on Windows). Throws TrashError, whose
// message is the system's own account of the failure.
QCoro::Task<> trash(QString path);

// The trash as the desktop calls it, for every text that names it: "Trash" on Linux, "Recycle Bin"
// on Windows.
QString trashName();

// The user's home folder as the environment names it; empty when it names none.
QString home();

// Lasting access to a folder the user chose, where a sandbox needs it. Linux and Windows need none:
// both complete at once with nothing.
QCoro::Task<std::optional<QString>> bookmark(QString folder);
QCoro::Task<std::optional<ResolvedBookmark>> resolve(QString bookmark);

// "file:" URIs, percent-encoded as UTF-8: a drive path gets a third slash ("file:///C:/…"), a Windows
// share becomes the host ("file://server/share/…"). folderUri always ends in "/".
QUrl fileUri(QStringView path, PathStyle style = nativePathStyle());
QUrl folderUri(QStringView path, PathStyle style = nativePathStyle());

// Who opens a URI with the user's program for it. The core cannot reach QDesktopServices (it is
// QtGui), so the application installs it at start-up, before any window opens:
//     platform_access::setUrlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); });
// An empty function brings back the default: "xdg-open" on Linux; on Windows none (nothing opens).
void setUrlOpener(std::function<bool(const QUrl &)> opener);

// Shows the file selected in the file manager; on Linux, when no file manager answers on the
// session bus, opens its folder instead.
QCoro::Task<> showInFolder(QString filePath);
// Opens the file with the user's program for it, for a video the player.
QCoro::Task<> play(QString filePath);
QCoro::Task<> openFolder(QString folderPath);
// Opens a web page in the user's browser.
QCoro::Task<> openWebPage(QUrl url);

} // namespace platform_access
} // namespace vidarium
