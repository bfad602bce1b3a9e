#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <functional>
#include <vector>

namespace vidarium {

// Serialises the saves of one file. A save requested while another is being written waits for it
// and is then covered by the next write, which takes the state as it is when it starts; requests
// that pile up meanwhile share that one write. Every request thus ends with the state at or after
// it on disk, or with the failure of the write that covered it.
class SaveChannel {
public:
    using Write = std::function<QCoro::Task<>()>;

    SaveChannel() = default;
    SaveChannel(const SaveChannel &) = delete;
    SaveChannel &operator=(const SaveChannel &) = delete;

    QCoro::Task<> request(Write write);

private:
    struct Outcome {
        unsigned long long upTo = 0; // the last request this write covered
        std::exception_ptr error;
    };
    struct Waiter {
        std::coroutine_handle<> handle;
        Outcome *outcome;
    };
    class Awaiter;

    void finish(const Outcome &outcome);

    unsigned long long m_requested = 0;
    bool m_busy = false;
    std::vector<Waiter> m_waiters;
};

} // namespace vidarium
