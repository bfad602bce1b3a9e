/*
 * Feeds a dialog about one library title and carries out what the user does there, such as rating
 * it, playing it or moving its files to the trash. The shown item is looked up again by identity
 * when the library reports a change, and the texts are derived from that copy. Deleting takes two
 * steps: a request stores the files and asks for confirmation, and only a confirming answer starts
 * the asynchronous deletion. Its outcome either leads to a check that closes the dialog if the
 * title is gone, or raises a failure message whose closing leads to the same check.
 */
#include "detail_dialog_model.h"

#include "detail_texts.h"

#include "async/task_failure.h"
#include "platform/platform_access.h"
#include "ui/view_models/start_edit.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace vidarium {

DetailDialogModel::DetailDialogModel(QObject *parent) : QObject(parent)
{
    connect(&m_follower, &LibraryFollower::changed, this, &DetailDialogModel::follow);
}

void DetailDialogModel::setLibrary(Library *library)
{
    // A false answer means there is nothing new to follow, so neither the signal nor a rebuild is
    // due.
    if (!m_follower.follow(library))
        return;
    emit libraryChanged();
    rebuild();
}

void DetailDialogModel::setIdentity(const QString &identity)
{
    if (!library())
        return;
    // An unknown identity leaves the item shown so far in place.
    if (std::optional<LibraryItem> item = library()->item(identity))
        setItem(*item);
}

void DetailDialogModel::setItem(const LibraryItem &item)
{
    // Kept as the fallback for rebuild(), for when the library does not hold the item.
    m_given = item;
    m_identity = item.identity();
    rebuild();
}

void DetailDialogModel::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    emit openChanged();
}

void DetailDialogModel::flush()
{
    m_follower.flush();
}

void DetailDialogModel::follow(const LibraryChange &change)
{
    // The change may have given the title another identity; without this translation the lookup in
    // rebuild() could miss it.
    m_identity = change.now(m_identity);
    rebuild();
}

void DetailDialogModel::rebuild()
{
    // Needed here as well as in follow(), because setItem() and setLibrary() rebuild without a
    // change in hand.
    m_identity = m_follower.caughtUp().now(m_identity);
    std::optional<LibraryItem> now = library() && !m_identity.isEmpty() ? library()->item(m_identity) : std::nullopt;
    // When the lookup finds nothing, the item last passed to setItem() is shown, so the dialog
    // keeps its content even after the title has left the library.
    m_current = now ? std::move(*now) : m_given;
    emit itemChanged();
}

QString DetailDialogModel::metaLine() const
{
    return found() ? detail_dialog::metaLine(m_current) : QString();
}

QString DetailDialogModel::posterUrl() const
{
    return m_current.info ? m_current.info->posterUrl.value_or(QString()) : QString();
}

QStringList DetailDialogModel::genres() const
{
    return m_current.info ? m_current.info->genres : QStringList();
}

QString DetailDialogModel::withoutInfoText() const
{
    return m_current.info || !found() ? QString() : detail_dialog::withoutInfoText(m_current);
}

QVariantList DetailDialogModel::ratings() const
{
    QVariantList list;
    if (m_current.info) {
        for (const auto &[source, value] : m_current.info->ratings)
            list << QVariantMap{{u"label"_s, source}, {u"value"_s, value}};
    }
    return list;
}

int DetailDialogModel::myRating() const
{
    if (!library() || !m_current.info)
        return 0;
    // 0 stands for unrated, matching rate(), which takes a value below 1 as a request to clear the
    // rating.
    return library()->myRating(m_current.info->id).value_or(0);
}

QString DetailDialogModel::summary() const
{
    return m_current.info ? m_current.info->summary.value_or(QString()).trimmed() : QString();
}

QString DetailDialogModel::filesHeading() const
{
    return detail_dialog::filesHeading(m_current.files.size());
}

QVariantList DetailDialogModel::fileGroups() const
{
    const auto filesOf = [](const QList<MediaFile> &files) {
        QVariantList rows;
        for (const MediaFile &file : files) {
            rows << QVariantMap{{u"path"_s, file.path}, {u"name"_s, detail_dialog::fileName(file.path)},
                {u"subtitle"_s, detail_dialog::fileSubtitle(file)}, {u"facts"_s, detail_dialog::fileFacts(file)},
                {u"folder"_s, detail_dialog::folderOf(file.path)}};
        }
        return rows;
    };
    const QList<detail_dialog::FileGroup> seasons = detail_dialog::seasonGroups(m_current);
    // Without seasons all files form one group with an empty heading, so the caller gets the same
    // shape of data either way.
    if (seasons.isEmpty())
        return {QVariantMap{{u"heading"_s, QString()}, {u"season"_s, 0}, {u"files"_s, filesOf(m_current.files)}}};
    QVariantList groups;
    for (const detail_dialog::FileGroup &group : seasons) {
        groups << QVariantMap{{u"heading"_s, detail_dialog::groupHeading(group)},
            {u"season"_s, group.season.value_or(0)}, {u"files"_s, filesOf(group.files)}};
    }
    return groups;
}

QString DetailDialogModel::webPageText() const
{
    return detail_dialog::webPageText(m_current);
}

QString DetailDialogModel::fixMatchText() const
{
    return detail_dialog::fixMatchText(m_current);
}

QString DetailDialogModel::deleteAllText() const
{
    return detail_dialog::deleteAllText(m_current);
}

QString DetailDialogModel::moveToTrashText()
{
    return u"Move to "_s + platform_access::trashName();
}

QString DetailDialogModel::confirmTitle() const
{
    return m_asked.isEmpty() ? QString() : detail_dialog::confirmTitle(m_askedLabel, platform_access::trashName());
}

QString DetailDialogModel::confirmContent() const
{
    return m_asked.isEmpty() ? QString() : detail_dialog::confirmContent(m_asked, platform_access::trashName());
}

QStringList DetailDialogModel::confirmNames() const
{
    return detail_dialog::confirmNames(m_asked);
}

QString DetailDialogModel::confirmMore() const
{
    return detail_dialog::confirmMore(m_asked.size());
}

QString DetailDialogModel::failureTitle() const
{
    return m_failureCount > 0 ? detail_dialog::failureTitle(m_failureCount, platform_access::trashName()) : QString();
}

// Takes the window's width less 48, held between 0 and 920: 1200 gives 920, 800 gives 752 and 40
// gives 0.
double DetailDialogModel::dialogWidth(double windowWidth)
{
    // Narrow windows keep a margin beside the dialog, so a click beside it still reaches the scrim.
    return std::max(0.0, std::min(920.0, windowWidth - 48));
}

void DetailDialogModel::rate(int rating)
{
    if (!library() || !m_current.info)
        return;
    // The old message goes first, so that it does not linger beside the new attempt.
    setProblem({});
    // A rating of 4 is sent as 4, a rating of 0 as nullopt.
    startEdit(this, library()->setMyRating(m_current.info->id, rating >= 1 ? std::optional(rating) : std::nullopt),
        [this](std::optional<QString> failure) {
            if (failure)
                setProblem(*failure);
        });
}

void DetailDialogModel::setProblem(const QString &problem)
{
    // Clearing an empty problem stays silent, but setting the same non-empty text twice signals
    // twice.
    if (problem.isEmpty() && m_problem.isEmpty())
        return;
    m_problem = problem;
    emit problemChanged();
}

void DetailDialogModel::play(const QString &path) const
{
    runUnawaited(platform_access::play(path));
}

void DetailDialogModel::showInFolder(const QString &path) const
{
    runUnawaited(platform_access::showInFolder(path));
}

void DetailDialogModel::openWebPage() const
{
    if (const auto address = m_current.info ? m_current.info->webUrl() : std::nullopt)
        runUnawaited(platform_access::openWebPage(QUrl(*address)));
}

void DetailDialogModel::trashAll()
{
    ask(m_current.files, detail_dialog::deleteAllLabel(m_current));
}

void DetailDialogModel::trashSeason(int season)
{
    QList<MediaFile> files;
    for (const MediaFile &file : m_current.files) {
        if (file.parsed.season == season)
            files << file;
    }
    ask(files, detail_dialog::seasonLabel(season, m_current.title()));
}

void DetailDialogModel::trashFile(const QString &path)
{
    // Only a path among the shown files leads to a question; for another path nothing happens.
    for (const MediaFile &file : m_current.files) {
        if (file.path == path)
            return ask({file}, detail_dialog::fileName(path));
    }
}

void DetailDialogModel::ask(QList<MediaFile> files, QString label)
{
    if (files.isEmpty())
        return;
    // State first, signals after: confirmationChanged lets bound texts pick up the new files and
    // label before confirmationRequested asks for an answer.
    m_asked = std::move(files);
    m_askedLabel = std::move(label);
    emit confirmationChanged();
    emit confirmationRequested();
}

void DetailDialogModel::answerConfirmation(bool confirmed)
{
    // Emptied whatever the answer is, so a second answer finds no files and cannot start the
    // deletion again.
    const QList<MediaFile> files = std::exchange(m_asked, {});
    if (confirmed && m_open && library() && !files.isEmpty())
        startEdit(this, trash(files), [this](std::optional<QString> failure) {
            if (failure)
                setProblem(*failure);
        });
}

QCoro::Task<> DetailDialogModel::trash(QList<MediaFile> files)
{
    // The model may be destroyed while the deletion runs, so after the await its members may be
    // touched only once this pointer proves non-null.
    const QPointer<DetailDialogModel> self(this);
    auto trashing = library()->trashFiles(std::move(files));
    const OrderedMap<QString> failures = co_await std::move(trashing);
    // If the dialog was closed in the meantime, the outcome is dropped without a message or a
    // close request.
    if (!self || !m_open)
        co_return;
    if (failures.isEmpty()) {
        closeIfGone();
        co_return;
    }
    // With failures, the check for a vanished title waits until failureClosed(), so the dialog
    // does not close before the message is read.
    m_failureLines = detail_dialog::failureLines(failures);
    m_failureCount = failures.size();
    emit failureChanged();
    emit failureRequested();
}

void DetailDialogModel::failureClosed()
{
    if (m_open)
        closeIfGone();
}

void DetailDialogModel::closeIfGone()
{
    if (!library())
        return;
    flush(); // what the title became, if anything
    // Looked up after the flush, since a title that merely changed its identity must not count as
    // gone.
    if (!library()->item(m_identity))
        emit closeRequested();
}

} // namespace vidarium
