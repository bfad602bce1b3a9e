#include "store/credential_vault.h"

#include "models/errors.h"
#include "settings/settings.h"

#include <QCoro/QCoroSignal>

#include <qt6keychain/keychain.h>

namespace vidarium {
namespace {

class KeychainVault final : public CredentialVault {
public:
    KeychainVault(QString service, QString key) : m_service(std::move(service)), m_key(std::move(key)) {}

    QCoro::Task<std::optional<QString>> read() override
    {
        QKeychain::ReadPasswordJob job(m_service);
        auto running = run(job);
        co_await std::move(running);
        if (job.error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        if (job.error() != QKeychain::NoError)
            throw CredentialError(job.errorString());
        co_return job.textData();
    }

    QCoro::Task<> write(QString secret) override
    {
        QKeychain::WritePasswordJob job(m_service);
        job.setTextData(secret);
        auto running = run(job);
        co_await std::move(running);
        if (job.error() != QKeychain::NoError)
            throw CredentialError(job.errorString());
    }

    QCoro::Task<> remove() override
    {
        QKeychain::DeletePasswordJob job(m_service);
        auto running = run(job);
        co_await std::move(running);
        if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
            throw CredentialError(job.errorString());
    }

private:
    QCoro::Task<> run(QKeychain::Job &job)
    {
        job.setAutoDelete(false);
        job.setInsecureFallback(false); // never a plain-text file instead
        job.setKey(m_key);
        job.start(); // starts on the next event-loop turn, after we wait below
        auto finished = qCoro(&job, &QKeychain::Job::finished);
        co_await std::move(finished);
    }

    QString m_service;
    QString m_key;
};

} // namespace

std::shared_ptr<CredentialVault> systemVault(QString service, QString key)
{
    return std::make_shared<KeychainVault>(std::move(service), std::move(key));
}

std::shared_ptr<CredentialVault> tmdbCredentialVault()
{
#if defined(Q_OS_WIN)
    // The Credential Manager names an entry by the key alone (QtKeychain leaves the service out), so
    // the key carries the product's own names: no other program's "TMDB credential" is taken for ours.
    return systemVault(settings::productName(),
        settings::companyName() + u'/' + settings::productName() + QStringLiteral("/TMDB credential"));
#else
    return systemVault(settings::productName(), QStringLiteral("TMDB credential"));
#endif
}

} // namespace vidarium
