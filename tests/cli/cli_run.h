#pragma once

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>

namespace vidarium::test {

// The program writes text streams: on Windows each line ends in CR LF there. Tests compare lines.
inline QByteArray fromTextStream(QByteArray bytes)
{
#ifdef Q_OS_WIN
    bytes.replace("\r\n", "\n");
#endif
    return bytes;
}

// A path as the program shows it: with the platform's separators.
inline QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The same inside a JSON string.
inline QByteArray shownPathInJson(const QString &path)
{
    return shownPath(path).toUtf8().replace("\\", "\\\\");
}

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
    run.out = fromTextStream(process.readAllStandardOutput());
    run.err = fromTextStream(process.readAllStandardError());
    return run;
}

} // namespace vidarium::test
