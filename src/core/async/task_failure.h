#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace vidarium {

// The task awaited with its failure caught: the exception when it failed, null when it succeeded,
// for callers that undo an edit and then pass the same failure on. (A struct: a task's result
// cannot be an exception_ptr itself.)
struct Caught {
    std::exception_ptr failure;
};
QCoro::Task<Caught> caughtFailure(QCoro::Task<> task);

// The one failure boundary for tasks that nobody may let throw: the failure's text ("Unknown error"
// for one that is no std::exception) when the task failed, nothing when it succeeded.
QCoro::Task<std::optional<QString>> taskFailure(QCoro::Task<> task);

// Work that nobody awaits (a started scan, a slot's edit). Every failure is caught and handed to
// onFailure on the event loop; without one it is dropped, for work that a later run repeats.
// An exception left in an un-awaited task would be lost without a trace.
void runUnawaited(QCoro::Task<> task, std::function<void(const QString &failure)> onFailure = {});

} // namespace vidarium
