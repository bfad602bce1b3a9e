#pragma once

namespace vidarium::clock {

// The current local calendar year.
int currentYear();

// Pins the year that currentYear answers, for as long as the object lives (tests only).
class ScopedYear {
public:
    explicit ScopedYear(int year);
    ~ScopedYear();
    ScopedYear(const ScopedYear &) = delete;
    ScopedYear &operator=(const ScopedYear &) = delete;

private:
    int m_previous;
};

} // namespace vidarium::clock
