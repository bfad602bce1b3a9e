#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace vidarium {

// Base of the system's failures; what() is the text shown to the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// A file or folder could not be read, written, renamed or created.
class FileSystemError : public Error {
public:
    using Error::Error;
};

// The operating system's protected storage did not take or give up the credential.
class CredentialError : public Error {
public:
    using Error::Error;
};

// What the user is told of a caught failure: its own text, or "Unknown error" for one that is no
// std::exception.
QString failureText(const std::exception_ptr &failure);

} // namespace vidarium
