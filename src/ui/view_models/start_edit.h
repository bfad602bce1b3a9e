#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

// How the screens' view models start the Library's edits, so that no failure goes untold.
namespace vidarium {

// The failure's text for the user: its own text unless the caller words it otherwise.
using FailureWording = std::function<QString(const std::exception_ptr &failure)>;

// The one way a view model starts an edit of the Library: nobody awaits it, every failure is
// caught and put into words. `ended` runs once the edit is over, with the failure's text or
// nothing after a success, and only while `owner` lives.
void startEdit(QObject *owner, QCoro::Task<> edit, std::function<void(std::optional<QString> failure)> ended,
    FailureWording wording = {});

} // namespace vidarium
