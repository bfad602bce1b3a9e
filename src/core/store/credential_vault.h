#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace vidarium {

// The operating system's protected per-user storage for one secret.
class CredentialVault {
public:
    virtual ~CredentialVault() = default;

    // The stored secret, or nothing when none is stored. Throws CredentialError when the storage
    // does not answer.
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    // Throw CredentialError on failure.
    virtual QCoro::Task<> write(QString secret) = 0;
    virtual QCoro::Task<> remove() = 0;
};

// Secret Service on Linux, Credential Manager on Windows, under `service` and `key`.
std::shared_ptr<CredentialVault> systemVault(QString service, QString key);

// Where the TMDB credential of this program is kept.
std::shared_ptr<CredentialVault> tmdbCredentialVault();

} // namespace vidarium
