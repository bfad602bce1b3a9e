#include "main.h"

#include "platform_access/platform_access.h"
#include "startup/startup.h"

#include <QDesktopServices>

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
};

QCoro::Task<OpenedStore> openStore()
{
    try {
        // Awaited in a statement of its own: g++ 12 mishandles temporaries beside co_await.
        auto starting = startLibrary();
        std::shared_ptr<Library> library = co_await std::move(starting);
        co_return OpenedStore{std::move(library), {}};
    } catch (const std::exception &error) {
        co_return OpenedStore{nullptr, QString::fromUtf8(error.what())};
    } catch (...) {
        co_return OpenedStore{nullptr, u"An unexpected error occurred."_s};
    }
}

} // namespace

QCoro::Task<bool> startApplication(QQuickView *view)
{
    const QPointer<QQuickView> guard(view);
    // Files, folders and web pages open with the desktop's own handlers.
    platform_access::setUrlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); });
    OpenedStore opened = co_await openStore();
    if (!guard)
        co_return false;
    if (opened.library)
        new StartupState(std::move(opened.library), view);

    view->engine()->addImportPath(u"qrc:/qt/qml"_s);
    // The shell is made with everything it shows; the library joins these properties once it exists.
    view->setInitialProperties({{u"startFailure"_s, opened.failure}});
    view->setSource(QUrl(u"qrc:/qt/qml/Vidarium/VidariumApp.qml"_s));
    co_return view->status() == QQuickView::Ready && view->rootObject() != nullptr;
}

} // namespace vidarium
