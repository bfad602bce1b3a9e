/*
 * Runs one write at a time; requests arriving meanwhile suspend, and each compares its ticket with
 * the last one the finished write covered to see whether it is done.
 */
#include "store/save_channel.h"

#include <utility>

namespace vidarium {

class SaveChannel::Awaiter {
public:
    explicit Awaiter(SaveChannel &channel) : m_channel(channel) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { m_channel.m_waiters.push_back({handle, &m_outcome}); }
    Outcome await_resume() const { return m_outcome; }

private:
    SaveChannel &m_channel;
    Outcome m_outcome;
};

QCoro::Task<> SaveChannel::request(Write write)
{
    const unsigned long long ticket = ++m_requested;
    for (;;) {
        if (!m_busy) {
            m_busy = true;
            // Fixed before the write starts: if 2 and 3 arrive while 1 is written, upTo is 1, so 2
            // writes next with upTo 3, which settles 3 too.
            Outcome outcome{m_requested, nullptr};
            try {
                auto writing = write();
                co_await std::move(writing);
            } catch (...) {
                outcome.error = std::current_exception();
            }
            // Cleared before the waiters resume, or they would all queue again with no write left
            // to wake them.
            m_busy = false;
            finish(outcome);
            if (outcome.error)
                std::rethrow_exception(outcome.error);
            co_return;
        }
        Awaiter next(*this);
        const Outcome outcome = co_await next;
        if (ticket <= outcome.upTo) {
            if (outcome.error)
                std::rethrow_exception(outcome.error);
            co_return;
        }
    }
}

void SaveChannel::finish(const Outcome &outcome)
{
    // Waiters resumed here may start the next write at once; later ones then see it busy.
    std::vector<Waiter> waiting = std::exchange(m_waiters, {});
    for (const Waiter &waiter : waiting) {
        *waiter.outcome = outcome;
        waiter.handle.resume();
    }
}

} // namespace vidarium
