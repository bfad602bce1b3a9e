#pragma once

#include "store/credential_vault.h"

#include <optional>

// A stand-in for the protected credential storage, for the tests that are not about the keyring.
namespace vidarium::test {

// Takes every key and keeps none: reading answers as an empty keyring does.
class MemoryVault final : public CredentialVault {
public:
    QCoro::Task<std::optional<QString>> read() override { co_return std::nullopt; }
    QCoro::Task<> write(QString) override { co_return; }
    QCoro::Task<> remove() override { co_return; }
};

} // namespace vidarium::test
