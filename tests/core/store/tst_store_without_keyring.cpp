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
        QVERIFY(store->settings().tmdbKey.isEmpty());
        QCOMPARE(store->settings().folders, QStringList{u"/m/a"_s});
        // Saving without a key has nothing to protect and succeeds.
        blockingWait(store->saveSettings());
        QVERIFY(fixture.exists(u"settings.json"_s));
    }

    // The plain key of an earlier version stays in settings.json until the protected storage has
    // taken it; the edit that triggered the save is saved all the same, without a failure.
    void plainKeyStaysUntilStoredSecurely()
    {
        StoreFixture fixture;
        fixture.write(u"settings.json"_s, R"({"folders":["/m/a"],"tmdbKey":"plain-secret-456","setupDone":true})");
        const auto store = fixture.open();
        QCOMPARE(store->settings().tmdbKey, u"plain-secret-456"_s);
        store->setFolders(store->settings().folders + QStringList{u"/m/b"_s});
        blockingWait(store->saveSettings());
        blockingWait(store->saveSettings()); // and again: nothing is lost by a second try either

        const auto restarted = fixture.open();
        QCOMPARE(restarted->settings().tmdbKey, u"plain-secret-456"_s);
        QCOMPARE(restarted->settings().folders, (QStringList{u"/m/a"_s, u"/m/b"_s}));
        QVERIFY(restarted->settings().setupDone);
        QCOMPARE(fixture.files(), QStringList{u"settings.json"_s});
    }

    // A key the user typed is never written in plain text: that save fails and says so, the rest
    // of the settings are saved, and a plain key from the file is kept as it was.
    void newKeyFailsClearlyAndIsWrittenNowhere_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("keyAfterRestart");
        QTest::newRow("over a plain key")
            << QByteArray(R"({"folders":["/m/a"],"tmdbKey":"plain-secret-456","setupDone":true})")
            << u"plain-secret-456"_s;
        QTest::newRow("no key before") << QByteArray(R"({"folders":["/m/a"],"setupDone":true})") << QString();
    }

    void newKeyFailsClearlyAndIsWrittenNowhere()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, keyAfterRestart);
        StoreFixture fixture;
        fixture.write(u"settings.json"_s, before);
        const auto store = fixture.open();
        store->setTmdbKey(u"typed-secret-789"_s);
        store->setFolders(store->settings().folders + QStringList{u"/m/b"_s});

        QString message;
        try {
            blockingWait(store->saveSettings());
        } catch (const CredentialError &error) {
            message = QString::fromUtf8(error.what());
        }
        QVERIFY2(message.startsWith(u"The TMDB key could not be stored securely"_s), qPrintable(message));
        QVERIFY(!message.contains(u"typed-secret-789"_s));
        for (const QString &name : fixture.files())
            QVERIFY2(!fixture.read(name).contains("typed-secret-789"), qPrintable(name));
        QCOMPARE(store->settings().tmdbKey, u"typed-secret-789"_s); // still in effect for this run

        const auto restarted = fixture.open();
        QCOMPARE(restarted->settings().folders, (QStringList{u"/m/a"_s, u"/m/b"_s}));
        QCOMPARE(restarted->settings().tmdbKey, keyAfterRestart);
    }

    // Clearing the key is what the user asked for: the plain one goes too.
    void clearedKeyLeavesTheFile()
    {
        StoreFixture fixture;
        fixture.write(u"settings.json"_s, R"({"tmdbKey":"plain-secret-456","setupDone":true})");
        const auto store = fixture.open();
        store->setTmdbKey(QString());
        blockingWait(store->saveSettings());
        QVERIFY(!fixture.read(u"settings.json"_s).contains("plain-secret-456"));
        QVERIFY(fixture.open()->settings().tmdbKey.isEmpty());
    }
};

VIDARIUM_TEST_MAIN(TestStoreWithoutKeyring)
#include "tst_store_without_keyring.moc"
