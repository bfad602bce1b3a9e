#pragma once

#include "platform/platform_access.h"

#include <QList>
#include <QUrl>

namespace vidarium::test {

// Writes down every URL it is asked to open instead of opening it; the default opener is back when
// it goes.
class RecordingOpener {
public:
    RecordingOpener()
    {
        platform_access::setUrlOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
    }
    ~RecordingOpener() { platform_access::setUrlOpener({}); }
    Q_DISABLE_COPY_MOVE(RecordingOpener)

    QList<QUrl> opened() const { return m_opened; }

private:
    QList<QUrl> m_opened;
};

} // namespace vidarium::test
