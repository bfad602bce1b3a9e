// The item list the screens show, and the edits the user makes.
#include "library/library.h"

#include "async/task_failure.h"
#include "models/errors.h"
#include "platform/platform_access.h"
#include "providers/pasted_id.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

} // namespace

bool Library::episodeOrder(const MediaFile &a, const MediaFile &b)
{
    const int seasonA = a.parsed.season.value_or(0);
    const int seasonB = b.parsed.season.value_or(0);
    if (seasonA != seasonB)
        return seasonA < seasonB;
    const int episodeA = a.parsed.episode.value_or(0);
    const int episodeB = b.parsed.episode.value_or(0);
    if (episodeA != episodeB)
        return episodeA < episodeB;
    return a.path < b.path; // code unit by code unit
}

QList<LibraryItem> Library::items()
{
    return m_items.items(m_groups);
}

QCoro::Task<> Library::fixMatch(LibraryItem item, Candidate candidate)
{
    const QPointer<Library> self(this);
    // Held for the whole task: the request it makes lives inside it.
    const std::shared_ptr<MetadataProvider> source = provider();
    auto fetching = source->details(candidate);
    const MediaInfoPtr info = std::make_shared<const MediaInfo>(co_await std::move(fetching));
    if (!self)
        co_return;
    auto pinning = fixMatch(std::move(item), info);
    co_await std::move(pinning);
}

QCoro::Task<> Library::fixMatch(LibraryItem item, MediaInfoPtr info)
{
    const QPointer<Library> self(this);
    // What each key had, to put back when the save fails.
    struct Before {
        QString key;
        std::optional<MediaInfoPtr> match;
        std::optional<double> score;
        bool pinned = false;
        GroupPtr group;
    };
    QList<Before> before;
    for (const QString &key : item.keys) {
        const StoredLibrary &stored = m_store->library();
        const MediaInfoPtr *match = stored.matches.find(key);
        const double *score = stored.scores.find(key);
        before.append({key, match ? std::optional(*match) : std::nullopt, score ? std::optional(*score) : std::nullopt,
            stored.pinned.contains(key), m_groups.value(key)});
    }
    for (const QString &key : item.keys) {
        m_store->setMatch(key, info);
        m_store->setScore(key, 100);
        m_store->pin(key);
        if (const GroupPtr group = m_groups.value(key)) {
            auto fixed = std::make_shared<Group>(*group);
            fixed->info = info;
            fixed->score = 100;
            fixed->status = ItemStatus::matched;
            fixed->matchedBy = QStringLiteral("pinned");
            fixed->error.reset();
            replaceGroup(std::move(fixed));
        }
    }
    auto saving = caughtFailure(m_store->saveLibrary());
    const std::exception_ptr failure = (co_await std::move(saving)).failure;
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    if (!failure) {
        notifyChanged();
        co_return;
    }
    // A correction that was not written is not kept (unless the key was matched anew meanwhile):
    // the screens show the stored match again.
    for (const Before &was : before) {
        if (m_store->library().matches.value(was.key) != info)
            continue;
        m_store->restoreMatch(was.key, was.match, was.score, was.pinned);
        const GroupPtr now = m_groups.value(was.key);
        if (now && was.group && now->info == info) {
            auto undone = std::make_shared<Group>(*now);
            undone->info = was.group->info;
            undone->score = was.group->score;
            undone->status = was.group->status;
            undone->matchedBy = was.group->matchedBy;
            undone->error = was.group->error;
            replaceGroup(std::move(undone));
        }
    }
    notifyChanged();
    std::rethrow_exception(failure);
}

QCoro::Task<QList<Candidate>> Library::search(QString query) const
{
    const std::shared_ptr<MetadataProvider> source = provider(); // alive until the search ends
    auto searching = source->search(query);
    co_return co_await std::move(searching);
}

QCoro::Task<Library::FoundTitles> Library::findTitles(QString text, MediaKind expected) const
{
    const std::optional<PastedId> pasted = parsePastedId(text);
    if (!pasted) {
        auto searching = search(std::move(text));
        // Awaited apart: inside the braced list below, g++ 12 frees the answer before it is copied.
        QList<Candidate> hits = co_await std::move(searching);
        co_return FoundTitles{std::move(hits), {}};
    }
    const QString key = m_lookupKey.value_or(m_store->settings().tmdbKey).trimmed();
    MediaInfoPtr info;
    if (pasted->service == IdService::tmdb) {
        // Without a key TMDB cannot be asked, and a search for the link's text would find nothing.
        if (key.isEmpty())
            throw Error(u"A TMDB link needs a TMDB key. Paste the title's IMDb link instead, or add a TMDB key."_s);
        auto looking = lookupTmdbTitle(pasted->id, pasted->kind.value_or(expected), {}, key);
        info = co_await std::move(looking);
    } else {
        auto looking = lookupById(pasted->service, pasted->id, pasted->kind.value_or(expected), {}, key);
        info = co_await std::move(looking);
    }
    if (!info)
        throw Error(u"No title has the %1 id %2"_s.arg(serviceLabel(pasted->service), pasted->id));
    Candidate hit;
    hit.id = info->id;
    hit.imdbId = info->imdbId;
    hit.title = info->title;
    hit.year = info->year;
    hit.kind = info->kind;
    hit.posterUrl = info->posterUrl;
    co_return FoundTitles{{hit}, info};
}

OrderedMap<int> Library::myRatings() const
{
    return m_store->library().myRatings;
}

std::optional<int> Library::myRating(const QString &id) const
{
    if (const int *rating = m_store->library().myRatings.find(id))
        return *rating;
    return std::nullopt;
}

QCoro::Task<> Library::setMyRating(QString id, std::optional<int> rating)
{
    const std::optional<int> before = myRating(id);
    const std::optional<int> wanted = rating && *rating >= 1 ? rating : std::nullopt;
    m_store->setMyRating(id, wanted);
    // Items do not carry the personal rating: the list stays, only this title is named.
    m_pending.items.insert(id);
    notifyChanged();
    const QPointer<Library> self(this);
    auto saving = caughtFailure(m_store->saveLibrary());
    const std::exception_ptr failure = (co_await std::move(saving)).failure;
    // A rating that was not written is not kept (unless the title was rated again meanwhile): the
    // screens show the stored one again.
    if (failure && self && myRating(id) == wanted) {
        m_store->setMyRating(id, before);
        m_pending.items.insert(id);
        notifyChanged();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<OrderedMap<QString>> Library::trashFiles(QList<MediaFile> files)
{
    const QPointer<Library> self(this);
    OrderedMap<QString> failures;
    QSet<QString> moved;
    for (const MediaFile &file : files) {
        auto trashing = caughtFailure(platform_access::trash(file.path));
        const std::exception_ptr failure = (co_await std::move(trashing)).failure;
        if (!self)
            co_return failures;
        if (failure)
            failures.insert(file.path, failureText(failure));
        else
            moved.insert(file.path);
    }
    if (!moved.isEmpty()) {
        for (const GroupPtr &group : m_groups.values()) {
            const auto isMoved = [&](const MediaFile &f) { return moved.contains(f.path); };
            if (std::none_of(group->files.begin(), group->files.end(), isMoved))
                continue;
            auto left = std::make_shared<Group>(*group);
            left->files.removeIf(isMoved);
            replaceGroup(std::move(left));
        }
        notifyChanged();
    }
    co_return failures;
}

QCoro::Task<> Library::setTmdbKey(QString key)
{
    const QString before = m_store->settings().tmdbKey;
    m_store->setTmdbKey(key);
    const QString wanted = m_store->settings().tmdbKey;
    const QPointer<Library> self(this);
    auto saving = caughtFailure(m_store->saveSettings());
    const std::exception_ptr failure = (co_await std::move(saving)).failure;
    if (failure) {
        // A key that was not stored is not used: the searches go on with the one that is.
        if (self && m_store->settings().tmdbKey == wanted)
            m_store->setTmdbKey(before);
        std::rethrow_exception(failure);
    }
    if (self)
        notifyChanged();
}

QCoro::Task<> Library::completeSetup(std::optional<QString> tmdbKey)
{
    const QPointer<Library> self(this);
    // The key first, on its own: setup is done only once the key it was finished with is stored.
    if (tmdbKey) {
        auto storing = setTmdbKey(*tmdbKey);
        co_await std::move(storing);
        if (!self)
            co_return;
    }
    const bool wasDone = setupDone();
    m_store->setSetupDone(true);
    std::exception_ptr failure;
    try {
        auto saving = m_store->saveSettings();
        co_await std::move(saving);
    } catch (const CredentialError &) {
        failure = std::current_exception(); // the file says setup is done; only a key is missing
    } catch (...) {
        failure = std::current_exception();
        if (self)
            m_store->setSetupDone(wasDone); // not written: the setup page stays
    }
    if (failure)
        std::rethrow_exception(failure);
    if (self)
        notifyChanged();
}

} // namespace vidarium
