#pragma once

#include "library/library.h"
#include "ui/view_models/library_follower.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// The detail dialog's content and its trash flow. It keeps the item it was opened with and, at
// every Library notification, shows what the Library says that title became, so it follows the
// title through identification, merges and removed files. The trash flow is a state machine the dialog
// drives: ask (confirmationRequested), answer, trash, report (failureRequested), closed; after
// each wait it goes on only while `open` holds. A rating that could not be saved leaves its text
// in `problem` (the stars show the stored rating again).
class DetailDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vidarium::Library *library READ library WRITE setLibrary NOTIFY libraryChanged)
    // The identity of the card that was clicked; the item is taken from the Library when set.
    Q_PROPERTY(QString identity READ givenIdentity WRITE setIdentity NOTIFY itemChanged)
    // Whether the dialog is on screen; the trash flow stops at its next step once it is not.
    Q_PROPERTY(bool open READ isOpen WRITE setOpen NOTIFY openChanged)

    Q_PROPERTY(bool found READ found NOTIFY itemChanged)
    Q_PROPERTY(QString currentIdentity READ currentIdentity NOTIFY itemChanged)
    Q_PROPERTY(QString title READ title NOTIFY itemChanged)
    Q_PROPERTY(QString metaLine READ metaLine NOTIFY itemChanged)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY itemChanged)
    Q_PROPERTY(QStringList genres READ genres NOTIFY itemChanged)
    // "Identified by the IMDb id in movie.nfo" for a title its files name by an id, else empty.
    Q_PROPERTY(QString identifiedBy READ identifiedBy NOTIFY itemChanged)
    Q_PROPERTY(bool hasInfo READ hasInfo NOTIFY itemChanged)
    Q_PROPERTY(QString withoutInfoText READ withoutInfoText NOTIFY itemChanged)
    // Each { label, value }, in the info's order.
    Q_PROPERTY(QVariantList ratings READ ratings NOTIFY itemChanged)
    // 1 to 10, 0 for none.
    Q_PROPERTY(int myRating READ myRating NOTIFY itemChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY itemChanged)
    Q_PROPERTY(QString filesHeading READ filesHeading NOTIFY itemChanged)
    // Each { heading, season, files }: heading empty for an ungrouped list, season 0 where the
    // heading has no "Delete season"; files each { path, name, subtitle, facts, folder }
    // (the subtitle is the facts and the folder).
    Q_PROPERTY(QVariantList fileGroups READ fileGroups NOTIFY itemChanged)
    Q_PROPERTY(QString webPageText READ webPageText NOTIFY itemChanged)
    Q_PROPERTY(QString fixMatchText READ fixMatchText NOTIFY itemChanged)
    Q_PROPERTY(QString deleteAllText READ deleteAllText NOTIFY itemChanged)
    Q_PROPERTY(QString moveToTrashText READ moveToTrashText CONSTANT)

    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmContent READ confirmContent NOTIFY confirmationChanged)
    Q_PROPERTY(QStringList confirmNames READ confirmNames NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmMore READ confirmMore NOTIFY confirmationChanged)
    Q_PROPERTY(QString failureTitle READ failureTitle NOTIFY failureChanged)
    Q_PROPERTY(QStringList failureLines READ failureLines NOTIFY failureChanged)
    // Why the latest edit failed; empty while one runs and after a success.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    explicit DetailDialogModel(QObject *parent = nullptr);

    Library *library() const { return m_follower.library(); }
    void setLibrary(Library *library);
    QString givenIdentity() const { return m_given.identity(); }
    void setIdentity(const QString &identity);
    // The item as the card had it, for callers that hold one.
    void setItem(const LibraryItem &item);
    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    const LibraryItem &current() const { return m_current; }
    bool found() const { return !m_current.files.isEmpty(); }
    QString currentIdentity() const { return m_current.identity(); }
    QString title() const { return m_current.title(); }
    QString metaLine() const;
    QString posterUrl() const;
    QStringList genres() const;
    bool hasInfo() const { return bool(m_current.info); }
    QString identifiedBy() const { return found() ? m_current.identifiedBy : QString(); }
    QString withoutInfoText() const;
    QVariantList ratings() const;
    int myRating() const;
    QString summary() const;
    QString filesHeading() const;
    QVariantList fileGroups() const;
    QString webPageText() const;
    QString fixMatchText() const;
    QString deleteAllText() const;
    static QString moveToTrashText();

    QString confirmTitle() const;
    QString confirmContent() const;
    QStringList confirmNames() const;
    QString confirmMore() const;
    QString failureTitle() const;
    QStringList failureLines() const { return m_failureLines; }
    QString problem() const { return m_problem; }

    // Layout rules for the window's size.
    Q_INVOKABLE static bool isNarrow(double windowWidth) { return windowWidth < 700; }
    Q_INVOKABLE static double posterWidth(double windowWidth) { return isNarrow(windowWidth) ? 160 : 300; }
    Q_INVOKABLE static double dialogWidth(double windowWidth);
    Q_INVOKABLE static double maximumHeight(double windowHeight) { return windowHeight * 0.88; }

    // The personal rating; 0 clears it.
    Q_INVOKABLE void rate(int rating);
    Q_INVOKABLE void play(const QString &path) const;
    Q_INVOKABLE void showInFolder(const QString &path) const;
    Q_INVOKABLE void openWebPage() const;

    // The trash flow's first step for all files, one season's or one file's: asks.
    Q_INVOKABLE void trashAll();
    Q_INVOKABLE void trashSeason(int season);
    Q_INVOKABLE void trashFile(const QString &path);
    // The confirmation's answer: true moves the files asked about, false moves nothing.
    Q_INVOKABLE void answerConfirmation(bool confirmed);
    // The failure dialog was closed.
    Q_INVOKABLE void failureClosed();

    // Applies the notifications waiting for the next event-loop turn now.
    void flush();

signals:
    void libraryChanged();
    void itemChanged();
    void openChanged();
    void confirmationChanged();
    void failureChanged();
    void problemChanged();
    // Steps of the trash flow for the dialog to show.
    void confirmationRequested();
    void failureRequested();
    // The title is gone from the Library: the dialog closes.
    void closeRequested();

private:
    void follow(const LibraryChange &change);
    void rebuild();
    void ask(QList<MediaFile> files, QString label);
    QCoro::Task<> trash(QList<MediaFile> files);
    void closeIfGone();

    void setProblem(const QString &problem);

    LibraryFollower m_follower;
    LibraryItem m_given;
    QString m_identity; // of the title shown, as the Library's renames carried it
    LibraryItem m_current;
    bool m_open = false;
    QString m_problem;
    // The question on screen.
    QList<MediaFile> m_asked;
    QString m_askedLabel;
    QStringList m_failureLines;
    qsizetype m_failureCount = 0;
};

} // namespace vidarium
