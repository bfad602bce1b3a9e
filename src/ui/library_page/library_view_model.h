#pragma once

#include "library/library.h"
#include "row_diff.h"
#include "ui/view_models/library_follower.h"
#include "wall_list.h"

#include <QFutureWatcher>

#include <QAbstractListModel>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// The library page's poster wall and everything the page shows about the Library. It keeps the
// page's view state (query, filter, sort) and follows the Library's notifications with inserts,
// removes, moves and dataChanged only, never a reset once it shows rows, so the grid's scroll
// position, focus and hover survive a scan. It makes the page's edits (scans and folders); a
// failed one, like a failed scan that start-up began, leaves its text in `problem`, for the page
// to tell.
class LibraryViewModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vidarium::Library *library READ library WRITE setLibrary NOTIFY libraryChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(int sort READ sortIndex WRITE setSort NOTIFY sortChanged)
    Q_PROPERTY(QStringList filterLabels READ filterLabels CONSTANT)
    Q_PROPERTY(QStringList sortEntries READ sortEntries CONSTANT)
    Q_PROPERTY(QString sortChipText READ sortChipText NOTIFY sortChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)
    Q_PROPERTY(BodyState bodyState READ bodyState NOTIFY bodyStateChanged)
    Q_PROPERTY(QString bodyText READ bodyText NOTIFY bodyStateChanged)
    Q_PROPERTY(bool hasFolders READ hasFolders NOTIFY foldersChanged)
    Q_PROPERTY(QVariantList folderChips READ folderChips NOTIFY foldersChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY progressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    Q_PROPERTY(QString loadProblemText READ loadProblemText NOTIFY libraryChanged)
    // Why the latest edit failed; empty while an edit runs and after a success. Told anew by every
    // failure, also one with the same text.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SubtitleRole,
        YearRole, // a number, or undefined
        KindRole, // "movie" or "series"
        StatusRole, // "pending", "matched", "unmatched" or "error"
        PosterUrlRole, // text, or undefined
        RatingRole, // the primary rating, or undefined
        MyRatingRole, // the personal rating, or undefined
        PendingRole,
        PlaceholderRole, // the placeholder's symbol name
        IdentityRole,
        FileCountRole,
        AccessibleNameRole, // title, subtitle, rating badge and personal rating
    };
    Q_ENUM(Role)

    enum BodyState { Welcome, Scanning, NothingMatches, NoVideoFiles, Wall };
    Q_ENUM(BodyState)

    explicit LibraryViewModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Library *library() const { return m_follower.library(); }
    void setLibrary(Library *library);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int filter() const { return int(m_filter); }
    void setFilter(int filter);
    int sortIndex() const { return int(m_sort); } // not sort(): that is the base class's
    void setSort(int sort);

    static QStringList filterLabels();
    static QStringList sortEntries();
    QString sortChipText() const;
    int count() const { return m_count; }
    QString countText() const;
    BodyState bodyState() const;
    QString bodyText() const;
    bool hasFolders() const;
    QVariantList folderChips() const;
    bool scanning() const;
    // done ÷ total while the total is known, else -1 (the bar runs without a fraction).
    double progress() const;
    QString progressText() const;
    // The load problems, one per line; empty when the data was read whole.
    QString loadProblemText() const;
    QString problem() const { return m_problem; }

    // The poster wall's measures for the width inside its margins: its columns, a column's width,
    // and the steps from one cell to the next (a card and the gap after it).
    Q_INVOKABLE int columnsFor(double width) const;
    Q_INVOKABLE double columnWidth(double width) const;
    Q_INVOKABLE double cellStepX(double width) const;
    Q_INVOKABLE double cellStepY(double width) const;
    // The folder picker answers a URL; the Library takes a path.
    Q_INVOKABLE static QString folderPath(const QUrl &url) { return url.toLocalFile(); }

    // The page's edits: "Rescan folders" (a normal scan), the folder picker's folder, a chip's
    // click and its remove button. Each saves, then scans.
    Q_INVOKABLE void scan();
    Q_INVOKABLE void addFolder(const QString &path);
    Q_INVOKABLE void removeFolder(const QString &path);
    Q_INVOKABLE void setFolderStrict(const QString &path, bool strict);

    // The identities of the rows, in order.
    QStringList identities() const;
    // Applies the notifications waiting for the next event-loop turn now. A wall of at least
    // `rows` rows is worked out on a pool thread (tests lower it); refreshing() says one is.
    void flush();
    void setBackgroundFrom(qsizetype rows) { m_backgroundFrom = rows; }
    bool refreshing() const { return m_refreshing; }

signals:
    void libraryChanged();
    void queryChanged();
    void filterChanged();
    void sortChanged();
    void countChanged();
    void bodyStateChanged();
    void foldersChanged();
    void progressChanged();
    void problemChanged();

private:
    void edit(QCoro::Task<> task);
    void tell(const QString &problem);
    void onChanged(const LibraryChange &change);
    // The visible list worked out afresh from all items; `renamed` as the Library said it. Done on
    // a pool thread for a big wall already shown.
    void recompute(const QHash<QString, QString> &renamed = {});
    // What makes the rows equal to the visible list: that list in the current sort's order, where
    // each row stands in it, the removes, moves and inserts from the rows shown (a row whose
    // identity went keeps its place when its title was renamed to one the list holds: a title
    // identified or merged), and the runs of rows that then show differently.
    struct Refresh {
        QList<library_page::Row> target;
        QHash<QString, library_page::Place> placed;
        QList<row_diff::Step> plan;
        QList<std::pair<qsizetype, qsizetype>> differing; // first and last row of each run
    };
    // Pure: runs on a pool thread.
    static Refresh prepareRefresh(QList<LibraryItem> items, library_page::Filter filter, const QString &query,
        library_page::Sort sort, OrderedMap<int> myRatings, QList<library_page::Row> shown,
        const QHash<QString, QString> &renamed);
    void land(Refresh refresh);
    void refreshed();
    void drain();
    template <typename Container>
    void retire(Container old);
    void applyNamed(const QSet<QString> &identities, const QHash<QString, QString> &renamed);
    // The row that stands for `identity`, or -1: found by its place in the order, not by a walk.
    qsizetype rowOf(const QString &identity) const;
    void updateCount();
    library_page::MyRatingLookup myRatingLookup() const;

    LibraryFollower m_follower;
    QString m_query;
    library_page::Filter m_filter = library_page::Filter::all;
    library_page::Sort m_sort = library_page::Sort::title;
    QList<library_page::Row> m_rows;
    // Where each row stands in the order, by identity: what the sorted rows are searched with.
    QHash<QString, library_page::Place> m_placed;
    int m_count = 0;
    qsizetype m_backgroundFrom = 5000;
    QFutureWatcher<Refresh> m_refreshWatcher;
    bool m_refreshing = false;
    bool m_refreshAgain = false; // asked for anew while one was under way
    int m_viewGeneration = 0; // of query, filter and sort
    int m_refreshGeneration = 0; // what the one under way was made for
    LibraryChange m_queued; // notified while one was under way
    BodyState m_bodyState = Welcome;
    QString m_problem;
};

} // namespace vidarium
