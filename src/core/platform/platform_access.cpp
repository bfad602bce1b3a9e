#include "platform/platform_access.h"

#include "platform/platform_access_internal.h"

#include <QCoro/QCoroSignal>
#include <QObject>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace vidarium {
namespace {

QString trashErrorText(const QString &message, const QString &path)
{
    if (message.isEmpty())
        return u"FileSystemError: %1"_s.arg(path);
    return u"FileSystemError: %1, path = '%2'"_s.arg(message, path);
}

// The path as QUrl::fromLocalFile reads it: "/" separators only. Its drive and share rules do not
// depend on the platform it runs on, so Windows paths convert on Linux as well.
QString localFileForm(QStringView path, PathStyle style)
{
    QString form = path.toString();
    if (style == PathStyle::windows) {
        form.replace(u'\\', u'/');
    } else {
        // Linux takes a leading "//" as "/"; fromLocalFile would take what follows for a host.
        while (form.startsWith(u"//"))
            form.remove(0, 1);
    }
    return form;
}

std::function<bool(const QUrl &)> &installedOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

bool openUrl(const QUrl &url)
{
    // A copy: an opener may replace itself while it runs.
    const std::function<bool(const QUrl &)> opener = installedOpener();
    return opener ? opener(url) : platform_access::detail::openWithDefault(url);
}

// QProcess reports a program that cannot start by errorOccurred() alone, never by finished(), on
// which QCoro's waitForFinished would wait for ever: one signal for both ends.
class ChildEnd : public QObject {
    Q_OBJECT

public:
    explicit ChildEnd(QProcess &process)
    {
        connect(&process, &QProcess::finished, this, &ChildEnd::ended);
        connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                emit ended();
        });
    }

signals:
    void ended();
};

} // namespace

TrashError::TrashError(QString message, QString path)
    : FileSystemError(trashErrorText(message, path)), m_message(std::move(message)), m_path(std::move(path))
{
}

namespace platform_access {

QUrl fileUri(QStringView path, PathStyle style)
{
    return QUrl::fromLocalFile(localFileForm(path, style));
}

QUrl folderUri(QStringView path, PathStyle style)
{
    QString form = localFileForm(path, style);
    if (!form.isEmpty() && !form.endsWith(u'/'))
        form += u'/';
    return QUrl::fromLocalFile(form);
}

void setUrlOpener(std::function<bool(const QUrl &)> opener)
{
    installedOpener() = std::move(opener);
}

QCoro::Task<> play(QString filePath)
{
    openUrl(fileUri(filePath));
    co_return;
}

QCoro::Task<> openFolder(QString folderPath)
{
    openUrl(folderUri(folderPath));
    co_return;
}

QCoro::Task<> openWebPage(QUrl url)
{
    openUrl(url);
    co_return;
}

namespace detail {

QCoro::Task<ChildOutcome> runChild(QString program, QStringList arguments, QProcessEnvironment environment)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    ChildEnd end(process);
    process.start(QIODevice::ReadOnly);
    // A start that fails at once (Windows reports it inside start()) has ended already; any other end
    // comes from the event loop, after this begins to wait.
    if (process.state() != QProcess::NotRunning) {
        auto ending = qCoro(&end, &ChildEnd::ended);
        co_await std::move(ending);
    }

    ChildOutcome outcome;
    outcome.started = process.error() != QProcess::FailedToStart;
    outcome.crashed = outcome.started && process.exitStatus() == QProcess::CrashExit;
    if (outcome.started)
        outcome.exitCode = process.exitCode();
    if (!outcome.started || outcome.crashed)
        outcome.errorString = process.errorString();
    outcome.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    outcome.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    co_return outcome;
}

} // namespace detail
} // namespace platform_access
} // namespace vidarium

#include "platform_access.moc"
