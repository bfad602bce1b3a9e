#pragma once

#include <QCoro/QCoroTask>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the shared part of platform_access and each platform's part give each other.
namespace vidarium::platform_access::detail {

// How a child program ended.
struct ChildOutcome {
    bool started = false; // false: errorString says why
    bool crashed = false;
    int exitCode = -1;
    QString standardOutput; // decoded with the system's 8-bit code page
    QString standardError;
    QString errorString; // QProcess's, when the program did not start or crashed
};

// Runs a program with these arguments (no shell between) and this environment, with no input, to
// its end. Shared, so that the Windows edition's use of it is tested everywhere.
QCoro::Task<ChildOutcome> runChild(QString program, QStringList arguments, QProcessEnvironment environment);

// Opens a URI when the application installed no opener; each platform's own. False when nothing
// could be started.
bool openWithDefault(const QUrl &url);

} // namespace vidarium::platform_access::detail
