// The settings dialog's save, source line and re-identify button, with a library over a temporary
// data folder and a local server playing TMDB.
#include "core/library/library_fixture.h"
#include "failing_saves.h"
#include "support/local_http_server.h"
#include "support/test_main.h"
#include "support/tmdb_key_answers.h"
#include "ui/settings_dialog/settings_dialog_model.h"

#include <QSignalSpy>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Two different keys, so a test can tell a replaced key from a kept one.
const QString apiKey = u"0123456789abcdef0123456789abcdef"_s;
const QString otherKey = u"fedcba9876543210fedcba9876543210"_s;
// Compared only as the start of the line under the field, while the two texts below must equal the
// dialog's messages exactly.
const QString rejected = u"TMDB rejected this key. Copy the \"API Key\" or \"API Read Access Token\" exactly."_s;
const QString savedText = u"TMDB key saved. Use \"Re-identify all\" to match existing titles again."_s;
const QString removedText = u"TMDB key removed. Using keyless sources."_s;

// The dialog as it stands after opening: its form on screen with the saved key in its field.
struct OpenDialog {
    // Declared before the spies, which take its address: members are built in this order and
    // destroyed in reverse, so both spies are gone before the model.
    SettingsDialogModel model;
    QSignalSpy closes{&model, &SettingsDialogModel::closeRequested};
    QSignalSpy messages{&model, &SettingsDialogModel::message};

    // The model is handed a plain pointer, so every test declares its library before the dialog
    // and the library is destroyed after it.
    explicit OpenDialog(Library &library)
    {
        model.setLibrary(&library);
        model.opened();
        // Comes after opened() and gives the form the stored key, as the field does when it
        // appears; sourceLine() checks that the field then holds that key.
        model.keyForm()->attach(model.storedKey());
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        // A spy keeps one argument list per emission, in order, so comparing the result with a
        // list checks the number and order of messages as well as their text.
        for (const QList<QVariant> &arguments : messages)
            texts << arguments.first().toString();
        return texts;
    }
};

void storeKey(Library &library, const QString &key)
{
    // Saves through the library and waits for the end, bypassing the dialog; an empty key leaves
    // none stored.
    blockingWait(library.setTmdbKey(key));
    QCOMPARE(library.store().settings().tmdbKey, key);
}

} // namespace

// Each test builds its own library and dialog; the server is the only member they share. Qt Test
// calls init() before every test function and every data row, so the requests a test counts are
// its own.
class TestSettingsDialogModel : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalHttpServer> m_server;

private slots:
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->isListening());
    }

    // The line reflects the saved key, whatever the field holds, and follows a save.
    void sourceLine_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no key") << QString() << u"Using IMDb search + Cinemeta + TVmaze (no key needed)."_s;
        QTest::newRow("a key") << apiKey << u"Using TMDB, plus IMDb ratings via Cinemeta."_s;
    }

    // Each row goes to the opposite state: with no key stored, apiKey is typed and then saved;
    // with apiKey stored, the field is emptied and then the key removed. Typing must leave the
    // line alone, saving must change it.
    void sourceLine()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        LibraryFixture f;
        storeKey(*f.library, stored);
        OpenDialog dialog(*f.library);
        QCOMPARE(dialog.model.sourceText(), shown);
        QCOMPARE(dialog.model.keyForm()->fieldText(), stored);

        dialog.model.keyForm()->edit(stored.isEmpty() ? apiKey : QString());
        QCOMPARE(dialog.model.sourceText(), shown); // typing is not saving

        // Created after the first storeKey(), so only the second one can fill it. That save goes
        // straight to the library, so the model has to pick it up from the library's notification.
        QSignalSpy changes(&dialog.model, &SettingsDialogModel::storedSettingsChanged);
        storeKey(*f.library, stored.isEmpty() ? apiKey : QString());
        QVERIFY(!changes.isEmpty());
        QVERIFY(dialog.model.sourceText() != shown);
    }

    void save_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("status"); // TMDB's answer to the key test
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("storedAfter");
        // The keys the server received, in order; an empty list means that no key test reached it.
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("shown"); // the start of the line under the field
        // The field holds two spaces, the key and a line break; both the server and the store must
        // see the bare key.
        QTest::newRow("new key accepted, trimmed")
            << QString() << u"  %1\n"_s.arg(apiKey) << 200 << true << QStringList{savedText} << apiKey
            << QStringList{apiKey} << u"Key works!"_s;
        QTest::newRow("key replaced") << otherKey << apiKey << 200 << true << QStringList{savedText} << apiKey
                                      << QStringList{apiKey} << u"Key works!"_s;
        // The key is tested again although it is the stored one, but with nothing changed there is
        // no message.
        QTest::newRow("unchanged working key")
            << apiKey << apiKey << 200 << true << QStringList{} << apiKey << QStringList{apiKey} << u"Key works!"_s;
        QTest::newRow("new key rejected")
            << QString() << apiKey << 401 << false << QStringList{} << QString() << QStringList{apiKey} << rejected;
        QTest::newRow("replacement rejected keeps the old key")
            << otherKey << apiKey << 401 << false << QStringList{} << otherKey << QStringList{apiKey} << rejected;
        // Status 0 stands for no answer at all, so the server records no key and the line reports
        // the connection instead of a rejection.
        QTest::newRow("TMDB unreachable") << QString() << apiKey << 0 << false << QStringList{} << QString()
                                          << QStringList{} << u"Could not reach TMDB: "_s;
        // A space and a tab trim to nothing, which counts as an empty field; the 200 is never
        // asked for.
        QTest::newRow("emptied field removes the key without a request")
            << apiKey << u" \t"_s << 200 << true << QStringList{removedText} << QString() << QStringList{} << QString();
        QTest::newRow("empty stays empty")
            << QString() << QString() << 200 << true << QStringList{} << QString() << QStringList{} << QString();
    }

    void save()
    {
        QFETCH(QString, stored);
        QFETCH(QString, field);
        QFETCH(int, status);
        QFETCH(bool, closes);
        QFETCH(QStringList, messages);
        QFETCH(QString, storedAfter);
        QFETCH(QStringList, sent);
        QFETCH(QString, shown);
        LibraryFixture f;
        storeKey(*f.library, stored);
        answerKeyTests(*m_server, status, 100);
        OpenDialog dialog(*f.library);
        dialog.model.keyForm()->edit(field);

        dialog.model.save();
        // Save disabled until the test answers; an empty field is not tested.
        QCOMPARE(dialog.model.saving(), !field.trimmed().isEmpty());
        // The unreachable row ends only when its request fails, so this allows more than the usual
        // five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.model.saving(), 20000);
        QTRY_COMPARE(dialog.closes.size(), closes ? 1 : 0);
        // When no close is expected, the check above passes at once with 0. The pause and second
        // check catch a close that comes late, or a second one.
        QTest::qWait(20);
        QCOMPARE(dialog.closes.size(), closes ? 1 : 0);
        QCOMPARE(dialog.messageTexts(), messages);
        QCOMPARE(f.library->store().settings().tmdbKey, storedAfter);
        QCOMPARE(keysSent(*m_server), sent);
        const QString under = dialog.model.keyForm()->status();
        // Any text starts with an empty string, so startsWith() alone would let "Key works!" pass
        // where no line is expected; the second half demands that both are empty or neither is.
        QVERIFY2(under.startsWith(shown) && under.isEmpty() == shown.isEmpty(), qPrintable(under));
        if (!closes) {
            // The message goes with the next edit; the user may correct the key.
            dialog.model.keyForm()->edit(apiKey + u'x');
            QVERIFY(dialog.model.keyForm()->status().isEmpty());
        }
    }

    // Closing the dialog while its key test runs ends the save there: nothing stored, no message,
    // and the next opening starts with Save enabled.
    void closedDuringTheTest()
    {
        LibraryFixture f;
        answerKeyTests(*m_server, 200, 200);
        OpenDialog dialog(*f.library);
        dialog.model.keyForm()->edit(apiKey);
        dialog.model.save();
        // The test must still be running here, or closing would interrupt nothing.
        QVERIFY(dialog.model.saving());
        dialog.model.closed();
        dialog.model.keyForm()->detach();
        // Shows that the key test did reach the server; the wait after it leaves time for the
        // answer to arrive at the closed dialog.
        QTRY_COMPARE(m_server->requests().size(), 1);
        QTest::qWait(400);
        QVERIFY(dialog.closes.isEmpty());
        QVERIFY(dialog.messages.isEmpty());
        QVERIFY(f.library->store().settings().tmdbKey.isEmpty());

        dialog.model.opened();
        QVERIFY(!dialog.model.saving());
    }

    // A key the keyring refuses: the dialog stays open and says why under the field (no "Key
    // works!"), Save works again, and the searches go on with the key that is stored.
    void aKeyNotStoredIsSaidAndNotUsed_data()
    {
        QTest::addColumn<QString>("stored"); // in settings.json from an earlier version, or none
        QTest::newRow("first key") << QString();
        QTest::newRow("replacing a key") << otherKey;
    }

    void aKeyNotStoredIsSaidAndNotUsed()
    {
        QFETCH(QString, stored);
        QTemporaryDir data;
        // The file has to exist before Store::at() opens the folder, since the stored key is read
        // from it.
        if (!stored.isEmpty()) {
            // A plain key as an earlier version kept it: in use, though the keyring takes nothing.
            QFile file(data.filePath(u"settings.json"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(u"{\"folders\": [], \"tmdbKey\": \"%1\"}"_s.arg(stored).toUtf8());
        }
        auto store = blockingWait(Store::at(data.path(), std::make_shared<RefusingVault>()));
        Library library(store);
        QStringList keysUsed;
        auto provider = std::make_shared<ScriptedProvider>();
        // Notes the key each time the library asks for a provider, which shows the key that
        // searches really use.
        library.setProviderFactory([&keysUsed, provider](const QString &key, net::Session) {
            keysUsed << key;
            return provider;
        });
        QCOMPARE(library.store().settings().tmdbKey, stored);
        answerKeyTests(*m_server, 200);
        OpenDialog dialog(library);
        // Keyless for the first row, TMDB for the second; a refused save must leave either one as
        // it was.
        const QString sourceBefore = dialog.model.sourceText();
        dialog.model.keyForm()->edit(apiKey);
        dialog.model.save();
        QTRY_VERIFY(dialog.model.keyForm()->status().startsWith(u"The TMDB key could not be stored securely: "_s));
        QVERIFY(!dialog.model.saving());
        // TMDB accepted the key with 200, yet the form may not call it good, because storing it
        // failed.
        QVERIFY(!dialog.model.keyForm()->ok());
        QTest::qWait(100);
        QVERIFY(dialog.closes.isEmpty());
        QVERIFY(dialog.messages.isEmpty());
        QCOMPARE(library.store().settings().tmdbKey, stored);
        QCOMPARE(dialog.model.sourceText(), sourceBefore);
        blockingWait(library.search(u"Heat"_s));
        // Exactly one provider was made, with the stored key: an empty one in the first row,
        // otherKey in the second. An extra entry would mean the refused key had been taken up.
        QCOMPARE(keysUsed, QStringList{stored});
    }

    void reidentify_data()
    {
        QTest::addColumn<bool>("withFolder");
        QTest::newRow("no folders") << false;
        QTest::newRow("a folder") << true;
    }

    // Re-identify closes at once, drops what was typed and asks the provider again for every title.
    void reidentify()
    {
        QFETCH(bool, withFolder);
        LibraryFixture f;
        f.provider->titles.insert(u"Heat"_s, title(u"tt0113277"_s, u"Heat"_s, 1995));
        if (withFolder) {
            f.folder(u"Movies"_s);
            f.file(u"Movies/Heat.1995.1080p.mkv"_s);
            f.scan();
            // The scan's own search; re-identifying must add one more, giving the 2 expected
            // below.
            QCOMPARE(f.provider->searchesFor(u"Heat"_s), 1);
        }
        OpenDialog dialog(*f.library);
        QCOMPARE(dialog.model.canReidentify(), withFolder);
        dialog.model.keyForm()->edit(apiKey);

        dialog.model.reidentifyAll();
        // Read without waiting, so the close and the start of the scan must happen within
        // reidentifyAll() itself. With no folder the call does nothing: no close, no scan, no
        // search.
        QCOMPARE(dialog.closes.size(), withFolder ? 1 : 0);
        QCOMPARE(f.library->scanning(), withFolder);
        QTRY_VERIFY(!f.library->scanning());
        QCOMPARE(f.provider->searchesFor(u"Heat"_s), withFolder ? 2 : 0);
        // The typed apiKey was neither stored nor, as the empty request list shows, sent for
        // testing.
        QVERIFY(f.library->store().settings().tmdbKey.isEmpty());
        QVERIFY(dialog.messages.isEmpty());
        QVERIFY(m_server->requests().isEmpty());
    }

    void folderChangesEnableReidentify()
    {
        LibraryFixture f;
        OpenDialog dialog(*f.library);
        QVERIFY(!dialog.model.canReidentify());
        // The dialog is already open, so the button can become available only through the
        // library's notification of the added folder.
        QSignalSpy changes(&dialog.model, &SettingsDialogModel::storedSettingsChanged);
        const QString folder = f.path(u"Movies"_s);
        QDir().mkpath(folder);
        blockingWait(f.library->addFolder(folder));
        QVERIFY(!changes.isEmpty());
        QVERIFY(dialog.model.canReidentify());
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file; without
// it the class's meta-object code would be missing at link time.
VIDARIUM_TEST_MAIN(TestSettingsDialogModel)
#include "tst_settings_dialog_model.moc"
