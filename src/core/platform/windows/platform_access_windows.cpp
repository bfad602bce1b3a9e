#include "platform/platform_access.h"

#include "platform/platform_access_internal.h"
#include "win32/processes.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::Literals::StringLiterals;

namespace vidarium::platform_access {

QCoro::Task<> trash(QString path)
{
    // The child runs on a pool thread; the event loop goes on serving the screens meanwhile.
    auto running = QtConcurrent::run([native = path.toStdWString()] { return win32::moveToRecycleBin(native); });
    const win32::ChildEnd end = co_await std::move(running);
    if (end.startError)
        throw TrashError(qt_error_string(static_cast<int>(end.startError)), path);
    if (end.exitCode != 0)
        throw TrashError(QString::fromLocal8Bit(end.standardError).trimmed(), path);
}

QString trashName()
{
    return u"Recycle Bin"_s;
}

QString home()
{
    return qEnvironmentVariable("USERPROFILE");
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
    auto showing = QtConcurrent::run(
        [native = QDir::toNativeSeparators(filePath).toStdWString()] { win32::showInFolder(native); });
    co_await std::move(showing);
}

namespace detail {

bool openWithDefault(const QUrl & /*url*/)
{
    // The application installs QDesktopServices::openUrl; without it nothing opens.
    return false;
}

} // namespace detail
} // namespace vidarium::platform_access
