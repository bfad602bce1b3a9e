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
// of the test can answer the program meanwhile. A program that does not start, crashes or does not
// end is said in the test's output, apart from the result it makes the test compare.
inline CliRun runCli(const QStringList &args, const QByteArray &input = {},
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(VIDARIUM_CLI_PATH), args);
    CliRun run;
    // A program that fails to start never finishes: waiting for that would only take the time out.
    if (!process.waitForStarted(30000)) {
        qWarning("vidarium-cli did not start: %s", qPrintable(process.errorString()));
        return run;
    }
    process.write(input);
    process.closeWriteChannel();
    if (finished.isEmpty() && !finished.wait(30000)) {
        qWarning("vidarium-cli did not end within 30 s");
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        qWarning("vidarium-cli crashed: %s", qPrintable(process.errorString()));
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = fromTextStream(process.readAllStandardOutput());
    run.err = fromTextStream(process.readAllStandardError());
    return run;
}

} // namespace vidarium::test
