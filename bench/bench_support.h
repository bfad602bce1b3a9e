#pragma once

#include "store/credential_vault.h"

#include <algorithm>
#include <vector>

namespace vidarium::bench {

// No keyring takes part in what the benchmarks measure.
class NoVault final : public CredentialVault {
public:
    QCoro::Task<std::optional<QString>> read() override { co_return std::nullopt; }
    QCoro::Task<> write(QString) override { co_return; }
    QCoro::Task<> remove() override { co_return; }
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace vidarium::bench
