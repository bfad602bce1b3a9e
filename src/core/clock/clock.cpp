#include "clock/clock.h"

#include <QDate>

#include <atomic>
#include <chrono>

namespace vidarium::clock {
namespace {

std::atomic<int> pinnedYear{0};

// Asking the calendar costs a time-zone conversion; the answer is kept for a second, which is
// far below any use that could tell.
std::atomic<int> cachedYear{0};
std::atomic<std::chrono::steady_clock::rep> cachedUntil{0};

} // namespace

int currentYear()
{
    if (const int pinned = pinnedYear.load(std::memory_order_relaxed))
        return pinned;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    if (now < cachedUntil.load(std::memory_order_acquire))
        return cachedYear.load(std::memory_order_relaxed);
    const int year = QDate::currentDate().year();
    cachedYear.store(year, std::memory_order_relaxed);
    cachedUntil.store(
        now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)).count(),
        std::memory_order_release);
    return year;
}

ScopedYear::ScopedYear(int year) : m_previous(pinnedYear.exchange(year))
{
}

ScopedYear::~ScopedYear()
{
    pinnedYear.store(m_previous);
}

} // namespace vidarium::clock
