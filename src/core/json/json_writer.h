#pragma once

#include <QString>

#include <boost/json/value.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writing JSON text in the house form: object keys in the order they are given, reals always with
// a fraction or exponent (8.0, 7.5), integers as integers, non-ASCII text as UTF-8.
namespace vidarium::json {

enum class Style {
    pretty, // one blank of indentation per level, one value per line
    compact, // one line, no blanks
};

// Streams a document straight from the caller's data: no tree is built first, which matters for
// a library of many thousand titles. Calls must form one well-nested value.
class Writer {
public:
    explicit Writer(Style style);
    // Continues a document from inside `depth` open containers that already hold a value: every
    // member written at that level is preceded by its separator. Pieces written this way on
    // several threads join into one document.
    Writer(Style style, int depth);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void key(const QString &name);
    void key(const char *name) { key(std::string_view(name)); }

    void value(std::string_view text);
    void value(const QString &text);
    void value(const char *text) { value(std::string_view(text)); }
    void value(std::int64_t number);
    void value(int number) { value(static_cast<std::int64_t>(number)); }
    void value(double number);
    void value(bool flag);
    void null();
    void value(const boost::json::value &tree);

    // Convenience for optional members.
    template <typename T>
    void optional(const std::optional<T> &member)
    {
        if (member)
            value(*member);
        else
            null();
    }

    std::string &text() { return m_out; }

private:
    void beforeValue();
    void open(char bracket);
    void close(char bracket);
    void string(std::string_view text);
    void string(const QString &text);

    Style m_style;
    std::string m_out;
    std::vector<bool> m_empty; // per open container: nothing written in it yet
    bool m_afterKey = false;
};

std::string write(const boost::json::value &value, Style style);

// Shortest text that reads back as the same double; whole values get ".0". Non-finite numbers,
// which JSON cannot carry, are written as null.
std::string formatReal(double number);

} // namespace vidarium::json
