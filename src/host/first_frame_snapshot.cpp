#include "host/first_frame_snapshot.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>

#include <cstdio>

namespace vidarium::host {

void armFirstFrameSnapshot(QQuickWindow &window)
{
    const QString path = qEnvironmentVariable("VIDARIUM_FIRST_FRAME_SNAPSHOT");
    if (path.isEmpty())
        return;
    // Queued: frameSwapped may come from the render thread, and the grab must run on the UI thread.
    const auto once = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&window, path] {
            if (!window.grabWindow().save(path, "PNG"))
                std::fprintf(stderr, "Could not save the first frame to %s.\n",
                    QDir::toNativeSeparators(path).toLocal8Bit().constData());
            window.close();
        },
        once);
}

} // namespace vidarium::host
