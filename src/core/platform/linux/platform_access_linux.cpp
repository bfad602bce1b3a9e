#include "platform/platform_access.h"

#include "platform/platform_access_internal.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QCoro/QCoroFuture>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

using namespace Qt::Literals::StringLiterals;

namespace vidarium::platform_access {
namespace {

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorRelease {
    void operator()(GError *error) const { g_error_free(error); }
};

// Nothing on success, else GIO's own words for the failure. Runs in the thread pool on a plain
// path; GIO's local files may be used from any thread.
std::optional<QString> moveToTrashNow(const QString &path)
{
    // GIO makes no local file of an empty path and would answer only "Trash not supported".
    if (path.isEmpty())
        return u"no file given"_s;
    const std::unique_ptr<GFile, GObjectRelease> file(g_file_new_for_path(QFile::encodeName(path).constData()));
    GError *rawError = nullptr;
    if (g_file_trash(file.get(), nullptr, &rawError))
        return std::nullopt;
    const std::unique_ptr<GError, GErrorRelease> error(rawError);
    if (!error)
        return QString();
    return QString::fromUtf8(error->message).trimmed();
}

} // namespace

QCoro::Task<> trash(QString path)
{
    auto moving = QtConcurrent::run(moveToTrashNow, path);
    const std::optional<QString> error = co_await std::move(moving);
    if (error)
        throw TrashError(*error, path);
}

QString trashName()
{
    return u"Trash"_s;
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
