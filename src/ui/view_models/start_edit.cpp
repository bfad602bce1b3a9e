#include "start_edit.h"

#include "async/task_failure.h"
#include "models/errors.h"

#include <QPointer>

namespace vidarium {
namespace {

// Parameters by value: the frame owns them across the suspension, and the owner may be gone
// when it resumes.
QCoro::Task<> runEdit(QPointer<QObject> owner, QCoro::Task<> edit, std::function<void(std::optional<QString>)> ended,
    FailureWording wording)
{
    auto editing = caughtFailure(std::move(edit));
    const std::exception_ptr failure = (co_await std::move(editing)).failure;
    if (!owner || !ended)
        co_return;
    if (!failure) {
        ended(std::nullopt);
        co_return;
    }
    ended(wording ? wording(failure) : failureText(failure));
}

} // namespace

void startEdit(QObject *owner, QCoro::Task<> edit, std::function<void(std::optional<QString> failure)> ended,
    FailureWording wording)
{
    // The returned task is dropped: its frame lives on until the edit ends, then frees itself.
    static_cast<void>(runEdit(owner, std::move(edit), std::move(ended), std::move(wording)));
}

} // namespace vidarium
