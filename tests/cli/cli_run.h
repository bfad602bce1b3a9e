#pragma once

#include <QProcess>
#include <QSignalSpy>
#include <QStringList>

namespace vidarium::test {

struct CliRun {
    int exitCode = -1; // -1: did not end normally within the time
    QByteArray out;
    QByteArray err;
};

// Runs the real vidarium-cli. The wait keeps this process's event loop turning, so a local server
// of the test can answer the program meanwhile.
inline CliRun runCli(const QStringList &args, const QByteArray &input = {},
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(VIDARIUM_CLI_PATH), args);
    process.write(input);
    process.closeWriteChannel();
    CliRun run;
    if (!finished.wait(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace vidarium::test
