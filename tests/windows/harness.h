/*
 * Collects test functions before main starts, then runs them in turn and prints a verdict for
 * each. WIN32_TEST defines a static Register whose constructor adds the function to cases(), and
 * run() walks that list. CHECK and CHECK_EQ report through fail(), which raises failures() and
 * prints the rows() open at that moment; run() compares the count before and after a test to judge
 * it. The lists and the counter carry no lock, so checks belong on the thread that calls run().
 */
#pragma once

// A small runner for the Win32 layer's tests, which are built without Qt. A test is a function;
// checks record failures and go on, so a table of cases reports every failing row, each with the
// row's name. A test may skip itself (Windows-only expectations under Wine).
#include <windows.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace harness {

// Not derived from std::exception, so run() can tell a skip from an error by its type.
struct Skipped {
    std::string reason;
};

// Keeps only the pointer to the name, which must outlive the run; WIN32_TEST passes a string
// literal.
struct Case {
    const char *name;
    void (*run)();
};

// The local static is built on the first call, so a Register in any source file finds a live list
// whatever the order of static initialisation.
inline std::vector<Case> &cases()
{
    static std::vector<Case> all;
    return all;
}

struct Register {
    Register(const char *name, void (*run)()) { cases().push_back({name, run}); }
};

inline std::vector<std::string> &rows()
{
    static std::vector<std::string> names;
    return names;
}

inline int &failures()
{
    static int count = 0;
    return count;
}

// Names the table row the checks inside its scope belong to.
class Row {
public:
    // Rows nest as a stack, so the object needs a name: an unnamed temporary would pop its row
    // before the next statement.
    explicit Row(std::string name) { rows().push_back(std::move(name)); }
    // Also runs when skip() or an error unwinds the test, so no row name leaks into the next one.
    ~Row() { rows().pop_back(); }
    Row(const Row &) = delete;
    Row &operator=(const Row &) = delete;
};

inline std::string describe(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would otherwise turn negative, pass as below
        // 0x20 and print as ffffffc3.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

inline std::string describe(std::wstring_view text)
{
    std::string out = "L\"";
    for (const wchar_t c : text) {
        if (c < 0x20 || c >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + '"';
}

// Without this overload a std::string would pick the generic template below and print without
// quotes or escapes.
inline std::string describe(const std::string &text)
{
    return describe(std::string_view(text));
}
inline std::string describe(const std::wstring &text)
{
    return describe(std::wstring_view(text));
}
inline std::string describe(const char *text)
{
    return describe(std::string_view(text));
}
inline std::string describe(const wchar_t *text)
{
    return describe(std::wstring_view(text));
}
inline std::string describe(bool value)
{
    return value ? "true" : "false";
}

template <typename T>
std::string describe(const std::vector<T> &values)
{
    std::string out = "[";
    // A size above 1 means that something follows the opening bracket, so a comma is due.
    for (const T &value : values)
        out += (out.size() > 1 ? ", " : "") + describe(value);
    return out + "]";
}

// The fallback for the remaining types, which must have a stream operator.
template <typename T>
std::string describe(const T &value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

inline void fail(const std::string &what, const char *file, int line)
{
    ++failures();
    std::string where;
    for (const std::string &row : rows())
        where += " [" + row + "]";
    std::fprintf(stderr, "%s:%d:%s %s\n", file, line, where.c_str(), what.c_str());
}

// Returns the result so that a test can stop where later steps depend on it.
inline bool check(bool passed, const char *expression, const char *file, int line)
{
    if (!passed)
        fail(std::string("expected ") + expression, file, line);
    return passed;
}

template <typename A, typename B>
bool checkEqual(const A &actual, const B &expected, const char *actualText, const char *file, int line)
{
    if (actual == expected)
        return true;
    fail(std::string(actualText) + " is " + describe(actual) + ", expected " + describe(expected), file, line);
    return false;
}

// Wine's ntdll exports wine_get_version; Windows' does not.
inline bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Throws, so it leaves the test from any depth of helper calls.
[[noreturn]] inline void skip(std::string reason)
{
    throw Skipped{std::move(reason)};
}

// Runs every test, or those named on the command line; 0 when none failed.
inline int run(int argc, char **argv)
{
    int failed = 0;
    for (const Case &test : cases()) {
        if (argc > 1) {
            bool named = false;
            for (int i = 1; i < argc; ++i)
                named = named || std::string_view(argv[i]) == test.name;
            if (!named)
                continue;
        }
        const int before = failures();
        try {
            test.run();
        } catch (const Skipped &skipped) {
            std::printf("SKIP %s: %s\n", test.name, skipped.reason.c_str());
            continue;
        } catch (const std::exception &error) {
            // An error that escapes a test counts as one failure, with the test's name in place of
            // the file.
            fail(std::string("threw ") + error.what(), test.name, 0);
        }
        const bool passed = failures() == before;
        std::printf("%s %s\n", passed ? "PASS" : "FAIL", test.name);
        failed += passed ? 0 : 1;
    }
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}

} // namespace harness

// The function is declared first so that Register can take its address, and the macro ends in the
// function's head, so the braces after it become the body.
#define WIN32_TEST(name)                                                                                               \
    static void name();                                                                                                \
    static const harness::Register name##Registered(#name, name);                                                      \
    static void name()

// The cast admits types with only an explicit conversion to bool, such as std::optional.
#define CHECK(condition) harness::check(static_cast<bool>(condition), #condition, __FILE__, __LINE__)
#define CHECK_EQ(actual, expected) harness::checkEqual((actual), (expected), #actual, __FILE__, __LINE__)
