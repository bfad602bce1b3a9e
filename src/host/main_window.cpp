#include "host/main_window.h"

#include "host/first_frame_snapshot.h"
#include "host/quit_requests.h"
#include "host/title_bar_theme.h"
#include "ui/library_page/page_layout.h"
#include "ui/shell/start_application.h"
#include "win32/window_geometry.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPointer>
#include <QQmlError>
#include <QQuickView>
#include <QScreen>

#include <cstdio>

#if defined(Q_OS_WIN)
#include "host/windows/windows_host.h"
#endif

using namespace Qt::Literals::StringLiterals;

namespace vidarium::host {

bool prepareMainWindow(QQuickView &view)
{
    view.setTitle(u"Vidarium"_s);
    view.setIcon(QIcon(u":/vidarium/images/vidarium-icon.svg"_s));
    // The clear colour is the surface, so nothing white shows before the shell's first frame.
    view.setColor(QColor::fromRgba(0xFF15110F));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // The first size where the screen leaves room for it; else all the room it leaves.
    win32::WindowRect place = win32::initialWindow;
    if (const QScreen *screen = view.screen()) {
        const QRect available = screen->availableGeometry();
        place = win32::fittedWindowRect(place, {available.x(), available.y(), available.width(), available.height()});
    }
    view.setFramePosition({place.x, place.y});
    // Never smaller than the library page works in, even on a smaller screen.
    view.setMinimumSize(library_page::minimumWindowSize);
    view.resize(QSize(place.width, place.height).expandedTo(library_page::minimumWindowSize));

    QObject::connect(
        &view, &QQuickWindow::sceneGraphError, &view, [](QQuickWindow::SceneGraphError, const QString &message) {
            // Unhandled, Qt Quick would abort; a clear line and exit code 1 are friendlier.
            reportMainViewFailure(message);
            QCoreApplication::exit(1);
        });

    view.create();
    if (view.handle() == nullptr)
        return false;
#if defined(Q_OS_WIN)
    // Qt places the client area; Windows' own programs place the frame, scaled for the monitor.
    windows::placeMainWindow(view);
#endif
    followDesktopColorScheme(view);
    closeOnQuitRequests(view);
    return true;
}

QCoro::Task<> runMainWindow(QQuickView *view)
{
    const QPointer<QQuickView> guard(view);
    auto starting = startApplication(view);
    const StartOutcome outcome = co_await std::move(starting); // a failure reaches the caller's boundary
    if (!guard)
        co_return;
    if (outcome == StartOutcome::handedOver) {
        QCoreApplication::exit(0);
        co_return;
    }
    if (outcome != StartOutcome::ready) {
        QStringList details;
        for (const QQmlError &error : view->errors())
            details.append(error.toString());
        reportMainViewFailure(details.join(u'\n'));
        QCoreApplication::exit(1);
        co_return;
    }
    armFirstFrameSnapshot(*view);
    // Shown only now: on Linux a window draws nothing until it is shown, and showing it before the
    // shell exists would put an empty window on screen while the store opens.
    view->show();
}

void reportMainViewFailure(const QString &details)
{
    std::fprintf(stderr, "Failed to create view controller.\n");
    if (!details.isEmpty())
        std::fprintf(stderr, "%s\n", details.toLocal8Bit().constData());
}

} // namespace vidarium::host
