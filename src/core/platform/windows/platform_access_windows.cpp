#include "platform_access/platform_access.h"

#include "platform_access/platform_access_internal.h"

#include <QDir>
#include <QProcessEnvironment>

using namespace Qt::Literals::StringLiterals;

namespace vidarium::platform_access {

QCoro::Task<> trash(QString path)
{
    // The path reaches the script through the environment, never inside its text, so no quoting
    // rule of PowerShell's can bend it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"VIDARIUM_TRASH"_s, path);
    const QStringList arguments{u"-NoProfile"_s, u"-NonInteractive"_s, u"-Command"_s,
        u"Add-Type -AssemblyName Microsoft.VisualBasic; "
        "[Microsoft.VisualBasic.FileIO.FileSystem]::DeleteFile($env:VIDARIUM_TRASH, 'OnlyErrorDialogs', "
        "'SendToRecycleBin')"_s};
    auto running = detail::runChild(u"powershell"_s, arguments, environment);
    const detail::ChildOutcome outcome = co_await std::move(running);
    if (!outcome.started)
        throw TrashError(outcome.errorString, path);
    if (outcome.crashed || outcome.exitCode != 0) {
        QString message = outcome.standardError.trimmed();
        if (message.isEmpty() && outcome.crashed)
            message = outcome.errorString;
        throw TrashError(message, path);
    }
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
    // Explorer exits with 1 even when it showed the file: its end is all there is to wait for.
    auto running = detail::runChild(
        u"explorer"_s, {u"/select,"_s, QDir::toNativeSeparators(filePath)}, QProcessEnvironment::systemEnvironment());
    co_await std::move(running);
}

namespace detail {

bool openWithDefault(const QUrl & /*url*/)
{
    // The application installs QDesktopServices::openUrl; without it nothing opens.
    return false;
}

} // namespace detail
} // namespace vidarium::platform_access
