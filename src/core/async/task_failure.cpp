#include "async/task_failure.h"

#include "models/errors.h"

#include <exception>

namespace vidarium {
namespace {

// Parameters by value: the frame owns them across the suspension.
QCoro::Task<> runDetached(QCoro::Task<> task, std::function<void(const QString &)> onFailure)
{
    auto settling = taskFailure(std::move(task));
    const std::optional<QString> failure = co_await std::move(settling);
    if (failure && onFailure)
        onFailure(*failure);
}

} // namespace

QCoro::Task<std::optional<QString>> taskFailure(QCoro::Task<> task)
{
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return failureText(failure);
    co_return std::nullopt;
}

void runUnawaited(QCoro::Task<> task, std::function<void(const QString &failure)> onFailure)
{
    // The returned task is dropped: its frame lives on until the work ends, then frees itself.
    runDetached(std::move(task), std::move(onFailure));
}

} // namespace vidarium
