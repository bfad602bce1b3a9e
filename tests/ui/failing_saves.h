#pragma once

#include "models/errors.h"
#include "store/credential_vault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

namespace vidarium::test {

// Protected storage that takes nothing, as when the user dismisses the desktop's prompt to create
// a keyring: every write fails, while reading and removing answer as for an empty keyring.
class RefusingVault final : public CredentialVault {
public:
    QCoro::Task<std::optional<QString>> read() override { co_return std::nullopt; }
    QCoro::Task<> write(QString) override
    {
        throw CredentialError(QStringLiteral("the prompt to unlock the keyring was dismissed"));
        co_return;
    }
    QCoro::Task<> remove() override { co_return; }
};

// From `breakNow` on, every save into the data folder fails: the folder becomes a plain file (a
// folder's mode would not stop a test run as root). The folder comes back empty when it ends.
class BrokenSaves {
public:
    explicit BrokenSaves(QString dataFolder) : m_folder(std::move(dataFolder)) {}
    BrokenSaves(const BrokenSaves &) = delete;
    BrokenSaves &operator=(const BrokenSaves &) = delete;
    ~BrokenSaves()
    {
        if (QFileInfo(m_folder).isFile()) {
            QFile::remove(m_folder);
            QDir().mkpath(m_folder);
        }
    }

    void breakNow()
    {
        QVERIFY(QDir(m_folder).removeRecursively());
        QFile blocker(m_folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

private:
    QString m_folder;
};

} // namespace vidarium::test
