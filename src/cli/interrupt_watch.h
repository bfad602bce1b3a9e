#pragma once

#include <QTimer>

#include <csignal>
#include <functional>

// Ctrl+C for the commands that run long: a request to stop soon, not an abrupt end.
namespace vidarium::cli {

namespace detail {
inline volatile std::sig_atomic_t interrupted = 0;
extern "C" inline void onInterrupt(int)
{
    interrupted = 1;
}
} // namespace detail

// Ctrl+C as a request to cancel, for as long as the watch lives: the signal handler only sets a
// flag, a timer on the event loop hands it on once.
class InterruptWatch {
public:
    explicit InterruptWatch(std::function<void()> onInterrupt) : m_onInterrupt(std::move(onInterrupt))
    {
        detail::interrupted = 0;
        std::signal(SIGINT, detail::onInterrupt);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (detail::interrupted && !m_seen) {
                m_seen = true;
                m_onInterrupt();
            }
        });
        m_timer.start(50);
    }
    ~InterruptWatch() { std::signal(SIGINT, SIG_DFL); }
    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;

    bool interrupted() const { return m_seen || detail::interrupted; }

private:
    std::function<void()> m_onInterrupt;
    QTimer m_timer;
    bool m_seen = false;
};

// The exit status of a command ended by Ctrl+C, as shells report it.
inline constexpr int exitInterrupted = 130;

} // namespace vidarium::cli
