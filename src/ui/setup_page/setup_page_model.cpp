/*
 * Carries the setup page from its button to a finished setup. proceed() clears the old problem,
 * then either completes setup directly or hands over to proceedWithKey(), which awaits the form's
 * test, the storing of the key and completeSetup() in that order. The page or the Library may be
 * gone after an await, so weak pointers are checked before either is used again.
 */
#include "ui/setup_page/setup_page_model.h"

#include "async/task_failure.h"
#include "ui/view_models/start_edit.h"

#include <QPointer>

namespace vidarium {

using namespace Qt::Literals::StringLiterals;

SetupPageModel::SetupPageModel(QObject *parent) : QObject(parent), m_keyForm(new TmdbKeyFormModel(this))
{
}

void SetupPageModel::setLibrary(Library *library)
{
    if (m_follower.follow(library))
        emit libraryChanged();
}

void SetupPageModel::setUseTmdb(bool useTmdb)
{
    if (useTmdb == m_useTmdb)
        return;
    m_useTmdb = useTmdb;
    emit useTmdbChanged();
}

QString SetupPageModel::continueText() const
{
    return m_useTmdb ? u"Save and continue"_s : u"Get started"_s;
}

void SetupPageModel::proceed()
{
    if (!library())
        return;
    setProblem({});
    const auto ended = [this](std::optional<QString> failure) {
        if (failure)
            setProblem(*failure);
    };
    // text() is trimmed, so a field of spaces counts as no key and setup completes without one.
    if (m_useTmdb && m_keyForm->present() && !m_keyForm->text().isEmpty()) {
        startEdit(this, proceedWithKey(), ended);
        return;
    }
    startEdit(this, library()->completeSetup(), ended);
}

QCoro::Task<> SetupPageModel::proceedWithKey()
{
    const QPointer<SetupPageModel> self(this);
    setBusy(true);
    auto testing = m_keyForm->check();
    const bool works = co_await std::move(testing);
    if (!self)
        co_return;
    self->setBusy(false);
    const QPointer<Library> library = self->library();
    if (!works || !library)
        co_return; // the form shows why
    // The key on its own first: a keyring that refuses it leaves setup as it was.
    const quint64 attachment = self->m_keyForm->attachment();
    auto storing = taskFailure(library->setTmdbKey(self->m_keyForm->text()));
    const std::optional<QString> refused = co_await std::move(storing);
    if (!self || !library)
        co_return;
    if (refused) {
        // A form detached or attached anew during the storing has another number, and the reason
        // would appear under the wrong field.
        if (self->m_keyForm->attachment() == attachment)
            self->m_keyForm->fail(*refused);
        co_return;
    }
    auto completing = library->completeSetup();
    co_await std::move(completing);
}

void SetupPageModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void SetupPageModel::setProblem(const QString &problem)
{
    // Only empty after empty is silent; a failure repeating the same text is signalled again.
    if (problem.isEmpty() && m_problem.isEmpty())
        return;
    m_problem = problem;
    emit problemChanged();
}

} // namespace vidarium
