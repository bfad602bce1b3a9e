#include "fix_match_model.h"

#include "async/settle.h"
#include "hit_text.h"
#include "models/errors.h"

#include <exception>

namespace vidarium {

using namespace Qt::Literals::StringLiterals;

void FixMatchModel::setLibrary(QObject *library)
{
    auto *typed = qobject_cast<Library *>(library);
    if (typed == m_library)
        return;
    close();
    m_library = typed;
    emit libraryChanged();
}

void FixMatchModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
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
            {u"subLine"_s, fix_match::subLine(candidate)},
            {u"posterUrl"_s, candidate.posterUrl.value_or(QString())},
        });
    }
    return list;
}

FixMatchModel::State FixMatchModel::state() const
{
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
    if (!m_library)
        return false;
    std::optional<LibraryItem> item = m_library->item(identity);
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
    if (!m_open || !m_library)
        return;
    ++m_searches;
    m_error.reset();
    emit stateChanged();
    startDetached(runSearch(m_library, m_text, m_opening));
}

void FixMatchModel::pick(int index)
{
    if (!m_open || !m_library || loading() || !m_results || index < 0 || index >= m_results->size())
        return;
    m_picking = true;
    emit stateChanged();
    startDetached(runPick(m_library, m_item, m_results->at(index), m_opening));
}

// Parameters by value: the frame owns them across the suspension, and the model may be gone
// when it resumes.
QCoro::Task<> FixMatchModel::runSearch(QPointer<Library> library, QString query, quint64 opening)
{
    const QPointer<FixMatchModel> self(this);
    std::optional<QList<Candidate>> answer;
    std::exception_ptr failure;
    try {
        auto searching = library->search(std::move(query));
        answer = co_await std::move(searching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || self->m_opening != opening)
        co_return;
    --self->m_searches;
    if (answer) {
        self->m_results = std::move(*answer);
        emit self->hitsChanged();
    } else {
        // The hits of the last search that answered stay.
        self->m_error = failureText(failure);
    }
    emit self->stateChanged();
}

QCoro::Task<> FixMatchModel::runPick(QPointer<Library> library, LibraryItem item, Candidate candidate, quint64 opening)
{
    const QPointer<FixMatchModel> self(this);
    // Awaited to its end whatever happens to the dialog: the Library applies the correction.
    auto fixing = settle(library->fixMatch(std::move(item), std::move(candidate)));
    const std::optional<QString> failure = co_await std::move(fixing);
    if (!self || self->m_opening != opening)
        co_return;
    self->m_picking = false;
    if (!failure) {
        self->close();
        co_return;
    }
    self->m_error = *failure;
    emit self->stateChanged();
}

void FixMatchModel::reset()
{
    ++m_opening;
    const bool hadHits = m_results.has_value();
    m_open = false;
    m_item = {};
    m_results.reset();
    m_error.reset();
    m_searches = 0;
    m_picking = false;
    if (hadHits)
        emit hitsChanged();
    emit stateChanged();
}

} // namespace vidarium
