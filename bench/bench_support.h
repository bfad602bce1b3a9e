#pragma once

#include "store/credential_vault.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace vidarium::bench {

// No keyring takes part in what the benchmarks measure.
class NoVault final : public CredentialVault {
public:
    QCoro::Task<std::optional<QString>> read() override { co_return std::nullopt; }
    QCoro::Task<> write(QString) override { co_return; }
    QCoro::Task<> remove() override { co_return; }
};

// A number written in letters ("a", "b", … "ba"), so that no generated title reads as a year or
// an episode; `capital` makes the first one upper case.
inline QString letters(int n, bool capital = false)
{
    QString text;
    for (; n > 0 || text.isEmpty(); n /= 26)
        text.prepend(QChar(u'a' + n % 26));
    if (capital)
        text[0] = text[0].toUpper();
    return text;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds a command takes as a whole, its output thrown away: the reference of a benchmark.
inline double commandMs(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The longest the event loop went without running a 1 ms timer, while started.
class LoopWatch {
public:
    LoopWatch()
    {
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.elapsed());
            m_sinceTick.restart();
        });
    }
    void start()
    {
        m_sinceTick.start();
        m_ticker.start();
    }
    void stop() { m_ticker.stop(); }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

} // namespace vidarium::bench
