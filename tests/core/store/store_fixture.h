#pragma once

#include "async/blocking_wait.h"
#include "store/store.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace vidarium::test {

// A fresh data folder and a protected-storage entry of its own, so tests never share a secret.
struct StoreFixture {
    QTemporaryDir dir;
    std::shared_ptr<CredentialVault> vault =
        systemVault(QStringLiteral("Vidarium test ") + QUuid::createUuid().toString(QUuid::WithoutBraces),
            QStringLiteral("TMDB credential"));

    QString path(const QString &name) const { return dir.filePath(name); }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool exists(const QString &name) const { return QFile::exists(path(name)); }

    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    std::shared_ptr<Store> open() const { return blockingWait(Store::at(dir.path(), vault)); }
};

} // namespace vidarium::test
