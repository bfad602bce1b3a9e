#include "async/task_failure.h"

#include "models/errors.h"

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

QCoro::Task<Caught> caughtFailure(QCoro::Task<> task)
{
    Caught caught;
    try {
        co_await std::move(task);
    } catch (...) {
        caught.failure = std::current_exception();
    }
    co_return caught;
}

QCoro::Task<std::optional<QString>> taskFailure(QCoro::Task<> task)
{
    auto catching = caughtFailure(std::move(task));
    const std::exception_ptr failure = (co_await std::move(catching)).failure;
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
