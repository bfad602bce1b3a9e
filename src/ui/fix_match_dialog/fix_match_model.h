#pragma once

#include "library/library.h"
#include "ui/view_models/library_follower.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vidarium {

// The fix-match dialog's state while it is open for one item: the search text, the hits of the
// last search that answered, the last failure, and whether a search or a pick runs. Every answer
// is for the opening it was asked in: once the dialog closed (or opened anew) it changes nothing
// here, while a pick already under way still corrects the item in the Library.
class FixMatchModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vidarium::Library *library READ library WRITE setLibrary NOTIFY libraryChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString identity READ identity NOTIFY openChanged)
    // The field's content, exactly as typed.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // One entry per hit, in the answered order: { title, subLine, posterUrl }.
    Q_PROPERTY(QVariantList hits READ hits NOTIFY hitsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // The hits are not those of the field's text: it was edited since, or a newer search runs.
    // They show dimmed and cannot be picked.
    Q_PROPERTY(bool hitsStale READ hitsStale NOTIFY stateChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString noResultsText READ noResultsText CONSTANT)

public:
    enum State { Closed, Searching, ShowingHits, NoHits, Failed, Picking };
    Q_ENUM(State)

    using QObject::QObject;

    Library *library() const { return m_follower.library(); }
    void setLibrary(Library *library);
    bool isOpen() const { return m_open; }
    QString identity() const { return m_open ? m_item.identity() : QString(); }
    QString text() const { return m_text; }
    void setText(const QString &text);
    QVariantList hits() const;
    // A search or a pick is under way; the rows are disabled meanwhile.
    bool loading() const { return m_searches > 0 || m_picking; }
    QString error() const { return m_error.value_or(QString()); }
    bool hitsStale() const;
    State state() const;
    static QString noResultsText();

    // Opens for the item with this identity and searches at once for the title its file name
    // gave; false, and nothing opens, when the Library has no such item.
    Q_INVOKABLE bool openFor(const QString &identity);
    Q_INVOKABLE void close();
    // Searches the current text, or looks up the one title it names when it is an id or a title
    // page's link; a search already running goes on, but only the newest search's answer is
    // shown: an older one that answers later is dropped.
    Q_INVOKABLE void search();
    // Pins the hit at `index` to the item and closes once that is saved; ignored while anything
    // is loading and while the hits are stale.
    Q_INVOKABLE void pick(int index);

signals:
    void libraryChanged();
    void openChanged();
    void textChanged();
    void hitsChanged();
    void stateChanged();

private:
    QCoro::Task<> runSearch(
        QPointer<Library> library, QString query, MediaKind expected, quint64 opening, quint64 serial);
    void picked(std::optional<QString> failure, quint64 opening);
    void reset();

    LibraryFollower m_follower;
    bool m_open = false;
    quint64 m_opening = 0; // counts openings and closings: an answer belongs to the one it started in
    LibraryItem m_item;
    QString m_text;
    std::optional<QList<Candidate>> m_results;
    MediaInfoPtr m_named; // the one hit's details, when the text was an id or a link
    QString m_resultsQuery; // the text the shown hits answer
    quint64 m_searchSerial = 0; // the newest search started
    quint64 m_shownSerial = 0; // the search whose hits show
    std::optional<QString> m_error;
    int m_searches = 0; // running
    bool m_picking = false;
};

} // namespace vidarium
