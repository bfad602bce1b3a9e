// Runs with a session bus address that leads nowhere, as on a desktop without a Secret Service.
#include "store_fixture.h"
#include "support/test_main.h"

#include "models/errors.h"

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

class TestStoreWithoutKeyring : public QObject {
    Q_OBJECT

private slots:
    void loadingGivesNoKeyAndNoError()
    {
        StoreFixture fixture;
        fixture.write(u"settings.json"_s, R"({"folders":["/m/a"],"setupDone":true})");
        const auto store = fixture.open();
        QVERIFY(store->tmdbKey.isEmpty());
        QCOMPARE(store->folders, QStringList{u"/m/a"_s});
        // Saving without a key has nothing to protect and succeeds.
        blockingWait(store->saveSettings());
        QVERIFY(fixture.exists(u"settings.json"_s));
    }

    void savingAKeyFailsClearlyAndWritesItNowhere()
    {
        StoreFixture fixture;
        fixture.write(u"settings.json"_s, R"({"folders":["/m/a"],"tmdbKey":"plain-secret-456","setupDone":true})");
        const auto store = fixture.open();
        QCOMPARE(store->tmdbKey, u"plain-secret-456"_s);
        store->folders.append(u"/m/b"_s);

        QString message;
        try {
            blockingWait(store->saveSettings());
        } catch (const CredentialError &error) {
            message = QString::fromUtf8(error.what());
        }
        QVERIFY2(message.startsWith(u"The TMDB key could not be stored securely"_s), qPrintable(message));
        QVERIFY(!message.contains(u"plain-secret-456"_s));
        // The rest of the settings were saved, and the key is in no file.
        const QByteArray saved = fixture.read(u"settings.json"_s);
        QVERIFY(saved.contains("/m/b"));
        for (const QString &name : fixture.files())
            QVERIFY2(!fixture.read(name).contains("plain-secret-456"), qPrintable(name));
        QCOMPARE(store->tmdbKey, u"plain-secret-456"_s); // still in effect for this run
    }
};

VIDARIUM_TEST_MAIN(TestStoreWithoutKeyring)
#include "tst_store_without_keyring.moc"
