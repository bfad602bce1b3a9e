#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// Small pieces every command of vidarium-cli shares.
namespace vidarium::cli {

inline constexpr int exitOk = 0;
inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;

// A command line that does not fit the command's usage; shown with the usage, exit status 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

bool wantsHelp(const QStringList &args);

// Removes "--name VALUE" or "--name=VALUE" from args and returns the value.
std::optional<QString> takeOption(QStringList &args, const QString &name);

// Fails with a usage error when anything is left that the command did not take.
void expectNoMore(const QStringList &args);

void printOut(const QString &text);
void printErr(const QString &text);

} // namespace vidarium::cli
