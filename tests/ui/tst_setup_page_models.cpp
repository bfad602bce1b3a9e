// The key form's state and test, and the setup page's button, against a local server playing TMDB
// and a library over a temporary data folder.
#include "core/library/library_fixture.h"
#include "failing_saves.h"
#include "support/local_http_server.h"
#include "support/test_main.h"
#include "support/tmdb_key_answers.h"
#include "ui/setup_page/setup_page_model.h"

#include <QSignalSpy>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The one key the tests type or paste. It has no blanks of its own, so whatever surrounds it in a
// row has to be trimmed away before it is sent or kept.
const QString apiKey = u"0123456789abcdef0123456789abcdef"_s;
// The whole line shown for a 401. The paste test compares it in full, while keyTest only needs the
// status to start with it.
const QString rejected = u"TMDB rejected this key. Copy the \"API Key\" or \"API Read Access Token\" exactly."_s;

} // namespace

// Each test sets the server's answer with answerKeyTests(), drives the form or the page, then
// reads back with keysSent() which keys really went out. A status of 0 in a row stands for a
// server that cannot be reached, so those rows expect no key to be recorded.
class TestSetupPageModels : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalHttpServer> m_server;

private slots:
    // Qt Test runs this before every row, not just every function, so no request or answer carries
    // over from one row to the next.
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->isListening());
    }

    // The field and the key sent differ on purpose in the first row: two blanks and a line break
    // go in, the bare key comes out.
    void keyTest_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("shown"); // the start of the line under the field
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("works") << u"  %1\n"_s.arg(apiKey) << 200 << true << u"Key works!"_s << QStringList{apiKey};
        QTest::newRow("rejected") << apiKey << 401 << false << rejected << QStringList{apiKey};
        QTest::newRow("other status") << apiKey << 403 << false << u"TMDB answered with error 403."_s
                                      << QStringList{apiKey};
        // Only the start of this message is fixed; what follows it is not compared.
        QTest::newRow("unreachable") << apiKey << 0 << false << u"Could not reach TMDB: "_s << QStringList{};
        // Nothing to test counts as a pass: check() answers true, yet the form shows no verdict
        // and no request is made.
        QTest::newRow("blank field") << u" \t "_s << 200 << true << QString() << QStringList{};
    }

    void keyTest()
    {
        QFETCH(QString, field);
        QFETCH(int, status);
        QFETCH(bool, answer);
        QFETCH(QString, shown);
        QFETCH(QStringList, sent);
        answerKeyTests(*m_server, status);
        TmdbKeyFormModel form;
        form.attach(QString());
        form.edit(field);
        // Made after attach() and edit(), so it counts only the changes that the check itself
        // causes.
        QSignalSpy states(&form, &TmdbKeyFormModel::stateChanged);

        // check() must have begun its work by the time it returns, because testing() is read
        // before anything waits for the answer.
        auto checking = form.check();
        QCOMPARE(form.testing(), !form.text().isEmpty()); // the spinner, until the answer
        QCOMPARE(blockingWait(std::move(checking)), answer);

        QVERIFY(!form.testing());
        // ok() is stricter than the answer: the blank row answers true but must not show as a
        // working key, and its empty `shown` makes the expected value false.
        QCOMPARE(form.ok(), answer && !shown.isEmpty());
        QCOMPARE(form.error().isEmpty(), answer);
        QVERIFY2(form.status().startsWith(shown), qPrintable(form.status()));
        // The status is put on screen, so the key must not turn up in it, not even in the free
        // text after "Could not reach TMDB: ".
        QVERIFY(!form.status().contains(apiKey));
        QCOMPARE(shown.isEmpty(), form.status().isEmpty());
        QCOMPARE(states.isEmpty(), form.text().isEmpty()); // a blank field changes nothing on the form
        QCOMPARE(keysSent(*m_server), sent);
    }

    // A good verdict sets ok() and a bad one sets error(), so both are needed to prove that an
    // edit clears each.
    void editsClearTheVerdictAndPastesTest_data()
    {
        QTest::addColumn<int>("firstStatus");
        QTest::newRow("after works") << 200;
        QTest::newRow("after a rejection") << 401;
    }

    void editsClearTheVerdictAndPastesTest()
    {
        QFETCH(int, firstStatus);
        answerKeyTests(*m_server, firstStatus);
        TmdbKeyFormModel form;
        form.attach(apiKey);
        QCOMPARE(form.fieldText(), apiKey); // the initial key
        blockingWait(form.check());
        QVERIFY(!form.status().isEmpty());

        // One added letter is enough: the verdict belonged to the exact text that was tested.
        form.edit(apiKey + u'x');
        QVERIFY(!form.ok());
        QVERIFY(form.error().isEmpty());
        QVERIFY(form.status().isEmpty());

        // A paste is no edit: it tests what it put in, and the answer decides.
        answerKeyTests(*m_server, 401);
        // The first check left its own request behind; without this keysSent() would return two
        // keys below.
        m_server->clearRequests();
        // The field holds the key plus "x" at this point. The paste replaces all of it instead of
        // adding to it, and drops the blanks around the key.
        form.pasteText(u" \t%1 \r\n"_s.arg(apiKey));
        QCOMPARE(form.fieldText(), apiKey);
        // Seen as true before the wait, since otherwise the wait could end at once on a test that
        // never started.
        QVERIFY(form.testing());
        QTRY_VERIFY(!form.testing());
        QCOMPARE(form.status(), rejected);
        QCOMPARE(keysSent(*m_server), QStringList{apiKey});
    }

    // The two rows differ in what happens to the field: an empty clipboard leaves "typed" alone,
    // while one with only blanks replaces it with nothing.
    void pasteWithoutText_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("field");
        QTest::newRow("no text") << QString() << u"typed"_s;
        QTest::newRow("only blanks") << u" \n\t"_s << QString();
    }

    void pasteWithoutText()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, field);
        answerKeyTests(*m_server, 200);
        TmdbKeyFormModel form;
        form.attach(QString());
        form.edit(u"typed"_s);
        form.pasteText(clipboard);
        QCOMPARE(form.fieldText(), field);
        QVERIFY(!form.testing());
        // A request that must not come cannot be waited for, so this gives a stray one 50 ms to
        // arrive.
        QTest::qWait(50);
        QVERIFY(m_server->requests().isEmpty());
    }

    // A test whose form left the screen answers false and leaves the next form alone.
    void testOfAFormThatLeft_data()
    {
        QTest::addColumn<bool>("comesBack");
        QTest::newRow("form removed") << false;
        QTest::newRow("form removed and shown anew") << true;
    }

    // The server would accept the key, so the false answer can only come from the form having
    // left. With comesBack the second form must also stay without a verdict, although the model
    // object is the same.
    void testOfAFormThatLeft()
    {
        QFETCH(bool, comesBack);
        answerKeyTests(*m_server, 200, 200);
        TmdbKeyFormModel form;
        form.attach(QString());
        form.edit(apiKey);
        auto checking = form.check();
        QVERIFY(form.testing());
        // Leaves while the answer is still pending; that order is the case under test.
        form.detach();
        QVERIFY(form.fieldText().isEmpty()); // what was typed goes with the form
        if (comesBack)
            form.attach(QString());
        QVERIFY(!blockingWait(std::move(checking)));
        QVERIFY(!form.testing());
        QVERIFY(!form.ok());
        QCOMPARE(form.present(), comesBack);
    }

    void proceed_data()
    {
        QTest::addColumn<bool>("useTmdb");
        QTest::addColumn<bool>("formShown");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QVariant>("completed"); // invalid: setup does not complete
        QTest::addColumn<int>("requests");
        // Valid but null: setup completes and no key is stored. That makes three cases for
        // `completed`: QVariant() for no completion, this one, and a string for the key that must
        // be kept.
        const QVariant none = QVariant::fromValue(nullptr);
        QTest::newRow("switch off") << false << false << QString() << 200 << u"Get started"_s << none << 0;
        QTest::newRow("switch off, typed key ignored")
            << false << true << apiKey << 200 << u"Get started"_s << none << 0;
        QTest::newRow("empty field") << true << true << u"  "_s << 200 << u"Save and continue"_s << none << 0;
        QTest::newRow("working key, trimmed")
            << true << true << u" %1 "_s.arg(apiKey) << 200 << u"Save and continue"_s << QVariant(apiKey) << 1;
        QTest::newRow("rejected key") << true << true << apiKey << 401 << u"Save and continue"_s << QVariant() << 1;
        QTest::newRow("TMDB unreachable") << true << true << apiKey << 0 << u"Save and continue"_s << QVariant() << 0;
    }

    void proceed()
    {
        QFETCH(bool, useTmdb);
        QFETCH(bool, formShown);
        QFETCH(QString, field);
        QFETCH(int, status);
        QFETCH(QString, label);
        QFETCH(QVariant, completed);
        QFETCH(int, requests);
        // Set before proceed(), which may send its request at once.
        answerKeyTests(*m_server, status, 100);
        LibraryFixture files;
        SetupPageModel page;
        page.setLibrary(files.library.get());
        page.setUseTmdb(useTmdb);
        QCOMPARE(page.continueText(), label);
        if (formShown) {
            page.keyForm()->attach(QString());
            page.keyForm()->edit(field);
        }

        page.proceed();
        // The cases in which a key has to be tested. For the field "  " the trimmed text is empty,
        // so the page must not be busy even with the switch on.
        const bool tests = useTmdb && formShown && !field.trimmed().isEmpty();
        QCOMPARE(page.busy(), tests);
        QTRY_VERIFY(!page.busy());
        // Opens a second store on the same folder, so it reads what was saved and not what the
        // library holds in memory.
        const auto setupInFile = [&] {
            return blockingWait(Store::at(files.data.path(), std::make_shared<MemoryVault>()))->settings().setupDone;
        };
        if (completed.isValid())
            QTRY_VERIFY(setupInFile());
        // For rows that must not complete, this leaves time for a wrong save to reach the file
        // before it is read.
        QTest::qWait(20);
        QCOMPARE(setupInFile(), completed.isValid());
        QCOMPARE(files.library->setupDone(), completed.isValid());
        if (completed.isValid())
            QCOMPARE(files.library->store().settings().tmdbKey, completed.isNull() ? QString() : completed.toString());
        QCOMPARE(keysSent(*m_server).size(), requests);
        if (!completed.isValid())
            QVERIFY(!page.keyForm()->error().isEmpty()); // the user sees why
        // A failed key test is reported by the form alone; the page's own problem line stays
        // empty.
        QVERIFY(page.problem().isEmpty());
    }

    // A keyring that refuses the key: the form says why instead of "Key works!", setup is not
    // done (in memory or in settings.json), and the page works on: the key can be tried again, and
    // "Get started" without a key completes setup, with no key kept.
    void aRefusedKeyLeavesSetupUsable()
    {
        answerKeyTests(*m_server, 200);
        QTemporaryDir data;
        // The server accepts the key and the vault refuses it, so the failure comes after a
        // successful test.
        const auto store = blockingWait(Store::at(data.path(), std::make_shared<RefusingVault>()));
        Library library(store);
        // Reads the folder with a vault of its own, so the refusing one plays no part in the
        // check.
        const auto inFile = [&] { return blockingWait(Store::at(data.path(), std::make_shared<MemoryVault>())); };
        SetupPageModel page;
        page.setLibrary(&library);
        page.setUseTmdb(true);
        page.keyForm()->attach(QString());
        page.keyForm()->edit(apiKey);

        // The second round proves that the first refusal left the form and the page ready for
        // another try.
        for (int attempt = 0; attempt < 2; ++attempt) {
            page.proceed();
            QTRY_VERIFY(page.keyForm()->status().startsWith(u"The TMDB key could not be stored securely: "_s));
            QVERIFY2(page.keyForm()->status().contains(u"the prompt to unlock the keyring was dismissed"_s),
                qPrintable(page.keyForm()->status()));
            QVERIFY(!page.keyForm()->ok());
            QVERIFY(!page.busy());
            QVERIFY(!library.setupDone());
            QVERIFY(!library.hasTmdbKey());
            QVERIFY(!inFile()->settings().setupDone);
            page.keyForm()->edit(apiKey); // the message goes with the next edit, as a test's does
            QVERIFY(page.keyForm()->status().isEmpty());
        }
        // Each attempt asks TMDB again; the earlier success is not remembered.
        QCOMPARE(keysSent(*m_server), (QStringList{apiKey, apiKey}));

        // With the form gone and the switch off there is no key to store, so setup completes
        // although the vault still refuses keys.
        page.keyForm()->detach();
        page.setUseTmdb(false);
        page.proceed();
        QTRY_VERIFY(inFile()->settings().setupDone);
        QVERIFY(library.setupDone());
        QVERIFY(!library.hasTmdbKey());
        QVERIFY(page.problem().isEmpty());
    }

    // Removing the page while its key test runs completes nothing.
    void pageGoneDuringTheTest()
    {
        answerKeyTests(*m_server, 200, 200);
        LibraryFixture files;
        auto page = std::make_unique<SetupPageModel>();
        bool completed = false;
        // Records completion at the moment the library reports a change, so the test need not look
        // at the page, which is gone by then.
        connect(files.library.get(), &Library::settingsChanged, this, [&] { completed = files.library->setupDone(); });
        page->setLibrary(files.library.get());
        page->setUseTmdb(true);
        page->keyForm()->attach(QString());
        page->keyForm()->edit(apiKey);
        page->proceed();
        QVERIFY(page->busy());
        // Destroys the page while its test is still running, before the event loop has had a turn
        // to bring the answer.
        page.reset();
        // The request must still arrive, otherwise no answer would come back to a missing page and
        // the test would prove nothing.
        QTRY_COMPARE(m_server->requests().size(), 1);
        // Time for the answer to return and, if it were wrongly acted on, to complete setup.
        QTest::qWait(300);
        QVERIFY(!completed);
    }
};

VIDARIUM_TEST_MAIN(TestSetupPageModels)
#include "tst_setup_page_models.moc"
