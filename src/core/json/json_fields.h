#pragma once

#include "models/errors.h"

#include <QString>
#include <QStringList>

#include <boost/json/value.hpp>

#include <optional>
#include <string_view>

// Typed reading of the fields of a service's answer. Absent and null fields read as nothing; a
// field of another type is a failure of the whole answer (FieldTypeError).
namespace vidarium::json {

class FieldTypeError : public Error {
public:
    using Error::Error;
};

class Fields {
public:
    // `source` names the answer in failure texts ("the title search").
    Fields(const boost::json::value &value, QString source);
    Fields(const boost::json::object &object, QString source);

    bool has(std::string_view key) const; // present and not null
    std::optional<QString> text(std::string_view key) const;
    std::optional<std::int64_t> integer(std::string_view key) const;
    std::optional<double> number(std::string_view key) const; // any JSON number
    // Text, or a number written as text (8.7 stays "8.7", 136 becomes "136").
    std::optional<QString> textOrNumber(std::string_view key) const;
    std::optional<QStringList> texts(std::string_view key) const;
    std::optional<Fields> object(std::string_view key) const;
    const boost::json::array *array(std::string_view key) const;
    const boost::json::object &raw() const { return *m_object; }
    const QString &source() const { return m_source; }

private:
    [[noreturn]] void wrongType(std::string_view key, const char *expected) const;
    const boost::json::value *find(std::string_view key) const;

    const boost::json::object *m_object;
    QString m_source;
};

} // namespace vidarium::json
