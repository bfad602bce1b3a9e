#include "ui/shell/start_application.h"

#include "ui/brand/material_defaults.h"
#include "ui/brand/symbol_font.h"
#include "ui/poster_cache/poster_cache.h"

#include "platform/platform_access.h"
#include "startup/instance_channel.h"
#include "startup/startup.h"
#include "store/data_folder.h"

#include <QCoro/QCoroQml>
#include <QCoro/QCoroTimer>
#include <QDesktopServices>
#include <QElapsedTimer>

#include <QPointer>
#include <QQmlEngine>
#include <QQuickView>
#include <QUrl>
#include <QVariantMap>

#include <exception>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace vidarium {
namespace {

// Keeps what start-up opened alive for as long as the view that shows it.
class StartupState final : public QObject {
public:
    StartupState(std::shared_ptr<Library> library, QObject *parent) : QObject(parent), m_library(std::move(library)) {}

private:
    std::shared_ptr<Library> m_library;
};

struct OpenedStore {
    std::shared_ptr<Library> library;
    QString failure; // what the user is told when there is no store
    bool handedOver = false; // the running instance brought its window to the front instead
};

// One attempt at taking the data folder; nothing while another process edits it.
QCoro::Task<std::optional<OpenedStore>> tryOpenStore(QString *busy)
{
    try {
        StartupOptions options;
        options.lockWait = std::chrono::milliseconds(0); // the caller waits, asking the other one meanwhile
        options.firstScan = false; // started once the shell is in place
        // Awaited in a statement of its own: g++ 12 mishandles temporaries beside co_await.
        auto starting = startLibrary(options);
        std::shared_ptr<Library> library = co_await std::move(starting);
        co_return OpenedStore{std::move(library), {}};
    } catch (const DataFolderInUse &error) {
        *busy = error.text();
        co_return std::nullopt;
    } catch (const std::exception &error) {
        co_return OpenedStore{nullptr, QString::fromUtf8(error.what())};
    } catch (...) {
        co_return OpenedStore{nullptr, u"An unexpected error occurred."_s};
    }
}

// The running instance of this data folder, if any, is asked to show itself instead; one that is
// still starting answers once its shell is in place. A process that edits the folder without a
// window (the command line) is waited for as the command line waits for the application.
QCoro::Task<OpenedStore> openStore(QString channel)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (askToRaise(channel))
            co_return OpenedStore{nullptr, {}, true};
        QString busy;
        auto attempt = tryOpenStore(&busy);
        std::optional<OpenedStore> opened = co_await std::move(attempt);
        if (opened)
            co_return std::move(*opened);
        if (waited.elapsed() >= defaultLockWait.count())
            co_return OpenedStore{nullptr, busy};
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(100));
        co_await std::move(pause);
    }
}

} // namespace

void prepareApplicationEnvironment()
{
    brand::setMaterialDefaults();
}

QCoro::Task<StartOutcome> startApplication(QQuickView *view)
{
    const QPointer<QQuickView> guard(view);
    brand::setMaterialDefaults(); // before the Material style first loads
    // Files, folders and web pages open with the desktop's own handlers.
    platform_access::setUrlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); });
    const QString channel = instanceChannelName(dataFolderPath());
    auto opening = openStore(channel);
    OpenedStore opened = co_await std::move(opening);
    if (!guard)
        co_return StartOutcome::failed;
    if (opened.handedOver)
        co_return StartOutcome::handedOver;
    const bool started = opened.library != nullptr;
    QVariantMap shown{{u"startFailure"_s, opened.failure}};
    if (started) {
        // Owned by start-up for as long as the view, not by QML.
        shown.insert(u"library"_s, QVariant::fromValue(opened.library.get()));
        new StartupState(opened.library, view);
    }

    // The key form's test answers QML as a task.
    QCoro::Qml::registerTypes();
    brand::symbolFontFamily(); // loaded, or its absence reported, before any page draws a symbol
    view->engine()->addImportPath(u"qrc:/qt/qml"_s);
    usePosterCache(*view->engine());
    // The shell is made with everything it shows; the library joins these properties once it exists.
    view->setInitialProperties(shown);
    view->setSource(QUrl(u"qrc:/qt/qml/Vidarium/VidariumApp.qml"_s));
    if (view->status() != QQuickView::Ready || view->rootObject() == nullptr)
        co_return StartOutcome::failed;
    if (started) {
        // The shell listens already, so it follows the scan from its first step.
        startFirstScan(opened.library);
        // The data folder is ours now (its lock), so a later start of it finds this window.
        auto *server = new InstanceServer(view);
        QObject::connect(server, &InstanceServer::raiseRequested, view, [view] {
            view->show();
            view->raise();
            view->requestActivate();
        });
        server->listen(channel); // without it a later start waits for the lock and says so
    }
    co_return StartOutcome::ready;
}

} // namespace vidarium
