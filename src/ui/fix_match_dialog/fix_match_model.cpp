/*
 * Runs a dialog session from opening to closing: openFor() loads the item and starts a search,
 * search() launches one coroutine per request, and pick() hands the chosen hit to the Library.
 * Answers arrive later, so they carry the number of their opening and, for searches, a serial;
 * these decide whether an answer may still touch the model. Both openFor() and close() go through
 * reset(), whose step of m_opening disowns whatever is still running.
 */
#include "fix_match_model.h"

#include "async/task_failure.h"
#include "hit_text.h"
#include "search_failure.h"
#include "ui/view_models/start_edit.h"

#include <exception>

namespace vidarium {

using namespace Qt::Literals::StringLiterals;

void FixMatchModel::setLibrary(Library *library)
{
    if (library == this->library())
        return;
    // Closing comes before the switch, so that answers from the old library are disowned and its
    // item is dropped.
    close();
    m_follower.follow(library);
    emit libraryChanged();
}

void FixMatchModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    emit stateChanged(); // the hits may no longer be the text's
}

bool FixMatchModel::hitsStale() const
{
    // The serials catch what the text cannot: once search 2 starts, the hits of search 1 are stale
    // even for the same text, and they stay so if search 2 fails.
    return m_results && (m_resultsQuery != m_text || m_shownSerial != m_searchSerial);
}

QVariantList FixMatchModel::hits() const
{
    QVariantList list;
    if (!m_results)
        return list;
    list.reserve(m_results->size());
    for (const Candidate &candidate : *m_results) {
        list.append(QVariantMap{
            {u"title"_s, candidate.title},
            {u"subLine"_s, fix_match_dialog::subLine(candidate)},
            {u"posterUrl"_s, candidate.posterUrl.value_or(QString())},
        });
    }
    return list;
}

FixMatchModel::State FixMatchModel::state() const
{
    // The order is the priority: running work hides an error, and an error hides hits kept from an
    // earlier search.
    if (!m_open)
        return Closed;
    if (m_picking)
        return Picking;
    if (m_searches > 0)
        return Searching;
    if (m_error)
        return Failed;
    if (m_results && m_results->isEmpty())
        return NoHits;
    return ShowingHits;
}

QString FixMatchModel::noResultsText()
{
    return u"No results. Try a shorter or different title."_s;
}

bool FixMatchModel::openFor(const QString &identity)
{
    if (!library())
        return false;
    // Looked up before reset(), so an unknown identity leaves a dialog that is already open as it
    // was.
    std::optional<LibraryItem> item = library()->item(identity);
    if (!item)
        return false;
    reset();
    m_item = std::move(*item);
    m_open = true;
    // The title read from the file name: the identified one may be the very mistake to correct.
    setText(m_item.parsed.title);
    emit openChanged();
    search();
    return true;
}

void FixMatchModel::close()
{
    if (!m_open)
        return;
    reset();
    setText({});
    emit openChanged();
}

void FixMatchModel::search()
{
    if (!m_open || !library())
        return;
    ++m_searches;
    ++m_searchSerial;
    m_error.reset();
    emit stateChanged();
    runUnawaited(runSearch(library(), m_text, m_item.parsed.kind, m_opening, m_searchSerial));
}

void FixMatchModel::pick(int index)
{
    if (!m_open || !library() || loading() || hitsStale() || !m_results || index < 0 || index >= m_results->size())
        return;
    m_picking = true;
    emit stateChanged();
    // Carried on to its end whatever happens to the dialog: the Library applies the correction.
    const quint64 opening = m_opening;
    // A title found by its id comes with its details: only the search's hits need theirs.
    startEdit(
        this, m_named ? library()->fixMatch(m_item, m_named) : library()->fixMatch(m_item, m_results->at(index)),
        [this, opening](std::optional<QString> failure) { picked(std::move(failure), opening); },
        &fix_match_dialog::failureText);
}

// Parameters by value: the frame owns them across the suspension, and the model may be gone
// when it resumes.
QCoro::Task<> FixMatchModel::runSearch(
    QPointer<Library> library, QString query, MediaKind expected, quint64 opening, quint64 serial)
{
    // Taken before the first suspension, while the model is certain to exist.
    const QPointer<FixMatchModel> self(this);
    std::optional<Library::FoundTitles> answer;
    std::exception_ptr failure;
    try {
        auto searching = library->findTitles(query, expected);
        answer = co_await std::move(searching);
    } catch (...) {
        failure = std::current_exception();
    }
    // This must precede the decrement: reset() has already zeroed m_searches, and an answer from
    // an earlier opening would take it to -1.
    if (!self || self->m_opening != opening)
        co_return;
    --self->m_searches;
    // Serials only move forward. If search 2 answers first, search 1 is dropped because 1 > 2 is
    // false; if search 1 answers first, its hits show as stale until search 2 replaces them.
    if (answer && serial > self->m_shownSerial) {
        self->m_results = std::move(answer->hits);
        self->m_named = std::move(answer->named);
        self->m_resultsQuery = query;
        self->m_shownSerial = serial;
        emit self->hitsChanged();
    } else if (!answer && serial == self->m_searchSerial) {
        // The hits of the last search that answered stay.
        self->m_error = fix_match_dialog::failureText(failure);
    }
    emit self->stateChanged();
}

void FixMatchModel::picked(std::optional<QString> failure, quint64 opening)
{
    if (m_opening != opening)
        return;
    m_picking = false;
    if (!failure) {
        close();
        return;
    }
    // The dialog and its hits stay, so the user can pick again.
    m_error = std::move(failure);
    emit stateChanged();
}

void FixMatchModel::reset()
{
    ++m_opening;
    // Read before the clearing below; the signals go out last, so listeners find every field
    // already reset.
    const bool hadHits = m_results.has_value();
    m_open = false;
    m_item = {};
    m_results.reset();
    m_named.reset();
    m_resultsQuery.clear();
    // Serials can restart at 0 because the opening number already tells sessions apart.
    m_searchSerial = 0;
    m_shownSerial = 0;
    m_error.reset();
    m_searches = 0;
    m_picking = false;
    if (hadHits)
        emit hitsChanged();
    emit stateChanged();
}

} // namespace vidarium
