#include "host/first_frame_snapshot.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace vidarium::host {
namespace {

bool showsItemNamed(const QQuickItem *item, const QString &name)
{
    if (!item->isVisible())
        return false;
    if (item->objectName() == name)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(
        children.cbegin(), children.cend(), [&](const QQuickItem *child) { return showsItemNamed(child, name); });
}

void saveAndClose(QQuickWindow &window, const QString &path)
{
    if (!window.grabWindow().save(path, "PNG"))
        std::fprintf(stderr, "Could not save the first frame to %s.\n",
            QDir::toNativeSeparators(path).toLocal8Bit().constData());
    window.close();
}

} // namespace

void armFirstFrameSnapshot(QQuickWindow &window)
{
    const QString path = qEnvironmentVariable("VIDARIUM_FIRST_FRAME_SNAPSHOT");
    if (path.isEmpty())
        return;
    const QString awaited = qEnvironmentVariable("VIDARIUM_FIRST_FRAME_WAIT_FOR");
    // Queued: frameSwapped may come from the render thread, and the grab must run on the UI thread.
    if (awaited.isEmpty()) {
        const auto once = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection);
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window, [&window, path] { saveAndClose(window, path); }, once);
        return;
    }
    // Looked at on the UI thread once the frame's items are polished, before it is drawn: the
    // frame swapped next is the one that shows them.
    auto drawsAwaited = std::make_shared<bool>(false);
    QObject::connect(
        &window, &QQuickWindow::afterAnimating, &window,
        [&window, awaited, drawsAwaited] {
            if (!*drawsAwaited)
                *drawsAwaited = showsItemNamed(window.contentItem(), awaited);
        },
        Qt::DirectConnection);
    // Frames swapped before the disconnect are still queued: only the first of them is saved.
    auto saved = std::make_shared<bool>(false);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&window, path, drawsAwaited, saved, connection] {
            if (!*drawsAwaited || *saved)
                return;
            *saved = true;
            QObject::disconnect(*connection);
            saveAndClose(window, path);
        },
        Qt::QueuedConnection);
}

} // namespace vidarium::host
