#include "platform_access/platform_access.h"

#include "platform_access/platform_access_internal.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QCoro/QCoroFuture>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

namespace vidarium::platform_access {
namespace {

// Puts back a file that Qt "trashed" into the working folder and takes away the record it wrote
// there. Gives the failure's message.
QString undoStrayTrash(const QString &moved, const QString &original)
{
    const QFileInfo movedInfo(moved);
    const QString filesFolder = movedInfo.path();
    const QString infoFolder = QFileInfo(filesFolder).path() + u"/info"_s;
    QFile::remove(infoFolder + u'/' + movedInfo.fileName() + u".trashinfo"_s);
    const bool restored = QFile::rename(moved, original);
    // rmdir takes only empty folders, so nothing that was there before goes.
    QDir().rmdir(filesFolder);
    QDir().rmdir(infoFolder);
    if (!restored)
        return u"no trash folder could be made, and the file is now at %1"_s.arg(movedInfo.absoluteFilePath());
    return u"no trash folder could be made"_s;
}

// Nothing on success, else why not. Runs in the thread pool; the QFile is its own.
std::optional<QString> moveToTrashNow(const QString &path)
{
    QFile file(path);
    if (!file.moveToTrash())
        return file.errorString().trimmed();
    // When Qt 6.4 cannot make the home trash it moves the file into files/ under the working folder
    // and reports success with that relative name.
    if (QDir::isRelativePath(file.fileName()))
        return undoStrayTrash(file.fileName(), path);
    return std::nullopt;
}

} // namespace

QCoro::Task<> trash(QString path)
{
    auto moving = QtConcurrent::run(moveToTrashNow, path);
    const std::optional<QString> error = co_await std::move(moving);
    if (error)
        throw TrashError(*error, path);
}

QString home()
{
    return qEnvironmentVariable("HOME");
}

QCoro::Task<std::optional<QString>> bookmark(QString /*folder*/)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<ResolvedBookmark>> resolve(QString /*bookmark*/)
{
    co_return std::nullopt;
}

QCoro::Task<> showInFolder(QString filePath)
{
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s,
        u"/org/freedesktop/FileManager1"_s, u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    call << QStringList{fileUri(filePath).toString(QUrl::FullyEncoded)} << QString();
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call);
    const QDBusMessage reply = co_await pending;
    if (reply.type() == QDBusMessage::ReplyMessage)
        co_return;
    // No file manager on the bus, or no bus: the folder at least.
    auto opening = openFolder(QFileInfo(filePath).absolutePath());
    co_await std::move(opening);
}

namespace detail {

bool openWithDefault(const QUrl &url)
{
    return QProcess::startDetached(u"xdg-open"_s, {url.toString(QUrl::FullyEncoded)});
}

} // namespace detail
} // namespace vidarium::platform_access
