#pragma once

#include "library/library.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace vidarium {

// How a view model follows the Library: it holds it weakly and hears of its changes once per
// event-loop turn, however many notifications a burst (a scan's) brings.
class LibraryFollower final : public QObject {
    Q_OBJECT

public:
    explicit LibraryFollower(QObject *parent = nullptr);

    Library *library() const { return m_library; }
    // Follows `library` (none: nothing) from now on; what the one before notified is dropped.
    // False when it was followed already.
    bool follow(Library *library);
    // What was notified since the last `changed`, now rather than at the next event-loop turn.
    void flush();
    // The caller has just read the Library whole: what was notified until now needs no `changed`.
    // Answers it, for its renames: a row read anew can still stand where its title stood.
    LibraryChange caughtUp();

signals:
    // Everything the notifications since the last one named.
    void changed(const vidarium::LibraryChange &change);
    // The Library's own, passed on as they come.
    void statusChanged();
    void settingsChanged();
    void scanFailed(const QString &text);

private:
    void notified(const LibraryChange &change);

    QPointer<Library> m_library;
    bool m_notified = false;
    LibraryChange m_pending;
    QTimer m_timer;
};

} // namespace vidarium
