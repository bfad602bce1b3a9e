/*
 * Gathers a Library's change notifications and passes them on as one. notified() unites each into
 * m_pending and starts a zero-interval timer, whose timeout runs flush(); caughtUp() empties the
 * same state without a signal.
 */
#include "library_follower.h"

#include <utility>

namespace vidarium {

LibraryFollower::LibraryFollower(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &LibraryFollower::flush);
}

bool LibraryFollower::follow(Library *library)
{
    if (library == m_library)
        return false;
    if (m_library)
        disconnect(m_library, nullptr, this, nullptr);
    m_library = library;
    // Drops what the previous Library left pending, so it is not reported as the new one's.
    caughtUp();
    if (m_library) {
        connect(m_library, &Library::changed, this, &LibraryFollower::notified);
        connect(m_library, &Library::statusChanged, this, &LibraryFollower::statusChanged);
        connect(m_library, &Library::settingsChanged, this, &LibraryFollower::settingsChanged);
        connect(m_library, &Library::scanFailed, this, &LibraryFollower::scanFailed);
    }
    return true;
}

void LibraryFollower::flush()
{
    m_timer.stop();
    if (!std::exchange(m_notified, false))
        return;
    // Emptied before the signal, so a notification arriving during `changed` starts a new batch.
    const LibraryChange change = std::exchange(m_pending, {});
    if (m_library)
        emit changed(change);
}

LibraryChange LibraryFollower::caughtUp()
{
    m_timer.stop();
    m_notified = false;
    return std::exchange(m_pending, {});
}

void LibraryFollower::notified(const LibraryChange &change)
{
    m_notified = true;
    m_pending.unite(change);
    if (!m_timer.isActive())
        m_timer.start();
}

} // namespace vidarium
