// The settings dialog on the library page, offscreen: opening it with the saved key, a save that
// TMDB rejects, removing the key, the keyboard, what assistive technology reads, and the links.
#include "core/library/library_fixture.h"
#include "failing_saves.h"
#include "platform/platform_access.h"
#include "quick_items.h"
#include "settings/settings.h"
#include "support/accessibility_tree.h"
#include "support/local_http_server.h"
#include "support/recording_opener.h"
#include "support/temp_home.h"
#include "support/tmdb_key_answers.h"

#include <QAccessible>
#include <QCoro/QCoroQml>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString apiKey = u"0123456789abcdef0123456789abcdef"_s;
const QString rejected = u"TMDB rejected this key. Copy the \"API Key\" or \"API Read Access Token\" exactly."_s;

struct DialogFixture {
    LibraryFixture files;
    std::shared_ptr<Library> library;
    LocalHttpServer server;
    QQuickView view;

    // `vault`: the protected storage, the fixture's own in memory when none.
    explicit DialogFixture(const QString &storedKey = {}, std::shared_ptr<CredentialVault> vault = {})
    {
        if (vault) {
            library = std::make_shared<Library>(blockingWait(Store::at(files.data.path(), std::move(vault))));
            library->setProviderFactory(
                [provider = files.provider](const QString &, net::Session) { return provider; });
        } else {
            library = files.makeLibrary();
        }
        if (!storedKey.isEmpty())
            blockingWait(library->setTmdbKey(storedKey));
        qputenv("VIDARIUM_TMDB_API_URL", server.baseUrl().toEncoded());
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.setInitialProperties({{u"library"_s, QVariant::fromValue(library.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1040, 1000);
        view.setSource(QUrl(u"qrc:/qt/qml/Vidarium/ui/library_page/LibraryPage.qml"_s));
        if (view.status() != QQuickView::Ready)
            qWarning() << view.errors();
        view.show();
    }

    // TMDB's answer to every key test.
    void answer(int status) { server.route(u"/3/configuration"_s, {keyTestAnswer(status)}); }

    // From the window's content: the dialog shows in its overlay, beside the page.
    QQuickItem *find(const QString &name) const { return findIn(view.contentItem(), name); }
    static QQuickItem *findIn(QQuickItem *item, const QString &name) { return itemNamed(item, name, Visibility::any); }
    QQuickItem *button(const QString &text) const { return buttonIn(view.contentItem(), text); }
    static QQuickItem *buttonIn(QQuickItem *item, const QString &text)
    {
        return buttonWithText(item, text, Visibility::visibleOnly);
    }

    QObject *dialog() const { return view.rootObject()->findChild<QObject *>(u"settingsDialog"_s); }
    bool dialogOpen() const { return dialog()->property("opened").toBool(); }
    QQuickItem *dialogItem() const { return dialog()->property("contentItem").value<QQuickItem *>()->parentItem(); }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
    }

    void open()
    {
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        click(find(u"settings"_s));
        QTRY_VERIFY(dialogOpen());
        QVERIFY(find(u"keyField"_s));
        // Clicks aim at where things are drawn: wait until the dialog's content stops moving (its
        // texts wrap and its size settles over the first frames; a loaded machine takes longer).
        QRectF last;
        for (int stable = 0, tries = 0; stable < 3 && tries < 100; ++tries) {
            QTest::qWait(30);
            const QQuickItem *link = find(u"dataFolderLink"_s);
            const QRectF now = link ? link->mapRectToScene(link->boundingRect()) : QRectF();
            stable = now == last ? stable + 1 : 0;
            last = now;
        }
    }

    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(&view, c.toLatin1());
    }

    void clearField()
    {
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_Backspace);
    }

    QString keyStatus() const
    {
        QQuickItem *status = find(u"keyStatus"_s);
        return status->isVisible() ? status->property("text").toString() : QString();
    }

    QString snackbar() const
    {
        QQuickItem *bar = find(u"snackbar"_s);
        return bar->isVisible() ? bar->property("text").toString() : QString();
    }
};

} // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoro::Qml::registerTypes(); }

    // The saved key is in the field, and assistive technology reads neither it nor what is typed.
    // The form a closed dialog drops is gone from its layout: narrowing the window afterwards
    // used to lay out the destroyed form and crash.
    void closedDialogFollowsTheWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << u"escape"_s;
        QTest::newRow("Cancel") << u"cancel"_s;
        QTest::newRow("after a rejected key") << u"rejected"_s;
    }
    void closedDialogFollowsTheWindow()
    {
        QFETCH(QString, how);
        DialogFixture f;
        f.answer(401);
        f.open();
        if (how == u"rejected") {
            f.type(apiKey);
            QTest::keyClick(&f.view, Qt::Key_Return);
            QTRY_COMPARE(f.keyStatus(), rejected);
        }
        if (how == u"cancel")
            f.click(f.find(u"cancelButton"_s));
        else
            QTest::keyClick(&f.view, Qt::Key_Escape);
        QTRY_VERIFY(!f.dialogOpen());
        resizeThroughNarrowWidths(&f.view);
        QVERIFY(!f.find(u"keyField"_s));
        f.open(); // and it opens again with its form
        QVERIFY(f.find(u"keyField"_s)->isVisible());
    }

    void opensWithTheStoredKey()
    {
        QAccessible::setActive(true);
        DialogFixture f(apiKey);
        f.open();
        QCOMPARE(f.find(u"keyField"_s)->property("text").toString(), apiKey);
        QCOMPARE(
            f.find(u"sourceLine"_s)->property("text").toString(), u"Using TMDB, plus IMDb ratings via Cinemeta."_s);
        QCOMPARE(f.view.activeFocusItem(), f.find(u"keyField"_s));
        QVERIFY(!f.find(u"reidentifyButton"_s)->isEnabled()); // no folders
        f.type(u"99"_s);

        QStringList texts;
        walk(QAccessible::queryAccessibleInterface(&f.view),
            [&](QAccessibleInterface *node) { texts << readableTexts(node); });
        QAccessible::setActive(false);
        QVERIFY(texts.join(u' ').contains(u"Re-identify all titles"_s)); // the walk reached the dialog
        for (const QString &text : std::as_const(texts))
            QVERIFY2(!text.contains(u"0123"_s), qPrintable(text));
    }

    // A key the keyring refuses: said under the field where "Key works!" would stand, the dialog
    // open with Save enabled, the source line and the brief message unchanged.
    void aKeyNotStoredIsSaid()
    {
        DialogFixture f({}, std::make_shared<RefusingVault>());
        f.answer(200);
        f.open();
        const QString source = f.find(u"sourceLine"_s)->property("text").toString();
        f.type(apiKey);
        f.click(f.find(u"saveButton"_s));
        QTRY_VERIFY(f.keyStatus().startsWith(u"The TMDB key could not be stored securely: "_s));
        QVERIFY2(
            f.keyStatus().contains(u"the prompt to unlock the keyring was dismissed"_s), qPrintable(f.keyStatus()));
        QVERIFY(f.dialogOpen());
        QVERIFY(f.find(u"saveButton"_s)->isEnabled());
        QCOMPARE(f.find(u"sourceLine"_s)->property("text").toString(), source);
        QCOMPARE(f.snackbar(), QString());
        QVERIFY(!f.library->hasTmdbKey());
    }

    // Enter in the field tests the key without saving; Save tests it before it saves.
    void rejectedKeyShowsTheMessage_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Enter in the field") << true;
        QTest::newRow("the Save button") << false;
    }

    void rejectedKeyShowsTheMessage()
    {
        QFETCH(bool, byEnter);
        DialogFixture f;
        f.answer(401);
        f.open();
        f.type(apiKey);
        if (byEnter)
            QTest::keyClick(&f.view, Qt::Key_Return);
        else
            f.click(f.find(u"saveButton"_s));
        // Saving waits for the test; a test alone leaves Save alone.
        QCOMPARE(f.find(u"saveButton"_s)->isEnabled(), byEnter);
        QVERIFY(!f.find(u"testButton"_s)->isEnabled());
        QTRY_COMPARE(f.keyStatus(), rejected);
        QVERIFY(f.find(u"saveButton"_s)->isEnabled());
        QVERIFY(f.dialogOpen());
        QCOMPARE(f.server.requestsTo(u"/3/configuration"_s).size(), 1);
        QVERIFY(f.library->store().settings().tmdbKey.isEmpty());
        QVERIFY(f.snackbar().isEmpty());

        f.click(f.find(u"keyField"_s));
        f.type(u"x"_s); // an edit takes the message away
        QCOMPARE(f.keyStatus(), QString());
    }

    void emptyingTheFieldRemovesTheKey()
    {
        DialogFixture f(apiKey);
        f.answer(200);
        f.open();
        f.clearField();
        f.click(f.find(u"saveButton"_s));
        QTRY_VERIFY(!f.dialogOpen());
        QCOMPARE(f.snackbar(), u"TMDB key removed. Using keyless sources."_s);
        // At the bottom of the window, centred.
        const QRectF bar = f.find(u"snackbar"_s)->mapRectToScene(QRectF(QPointF(), f.find(u"snackbar"_s)->size()));
        QCOMPARE(bar.bottom(), f.view.height() - 16.0);
        QCOMPARE(bar.center().x(), f.view.width() / 2.0);
        QVERIFY(bar.height() >= 48);
        QVERIFY(f.library->store().settings().tmdbKey.isEmpty());
        QVERIFY(f.server.requests().isEmpty());

        f.open(); // afresh: the field and the line follow the saved state
        QVERIFY(f.find(u"keyField"_s)->property("text").toString().isEmpty());
        QCOMPARE(f.find(u"sourceLine"_s)->property("text").toString(),
            u"Using IMDb search + Cinemeta + TVmaze (no key needed)."_s);
    }

    // Enter in the field tests a working key and saves nothing; Save then stores it.
    void acceptedKeyClosesWithTheMessage()
    {
        DialogFixture f;
        f.answer(200);
        f.open();
        f.type(apiKey);
        QTest::keyClick(&f.view, Qt::Key_Return);
        QTRY_COMPARE(f.keyStatus(), u"Key works!"_s);
        QCOMPARE(f.view.activeFocusItem(), f.find(u"keyField"_s));
        QVERIFY(f.dialogOpen());
        QVERIFY(f.library->store().settings().tmdbKey.isEmpty());
        QCOMPARE(f.server.requestsTo(u"/3/configuration"_s).size(), 1);

        f.click(f.find(u"saveButton"_s));
        QTRY_VERIFY(!f.dialogOpen());
        QCOMPARE(f.snackbar(), u"TMDB key saved. Use \"Re-identify all\" to match existing titles again."_s);
        QCOMPARE(f.library->store().settings().tmdbKey, apiKey);
    }

    // Tab stays inside the dialog and comes round to the key field; Escape closes without saving.
    void keyboard()
    {
        DialogFixture f;
        f.open();
        f.type(apiKey);
        QQuickItem *field = f.find(u"keyField"_s);
        QSet<QQuickItem *> visited;
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(&f.view, Qt::Key_Tab);
            QQuickItem *focus = f.view.activeFocusItem();
            QVERIFY(focus);
            QVERIFY2(f.dialogItem()->isAncestorOf(focus), focus->metaObject()->className());
            visited.insert(focus);
        }
        // The field's own buttons are stops of their own.
        for (const QString &name :
            {u"keyField"_s, u"pasteButton"_s, u"testButton"_s, u"dataFolderLink"_s, u"saveButton"_s, u"cancelButton"_s})
            QVERIFY2(visited.contains(f.find(name)), qPrintable(name));
        QVERIFY(visited.contains(field));

        QTest::keyClick(&f.view, Qt::Key_Escape);
        QTRY_VERIFY(!f.dialogOpen());
        QVERIFY(f.library->store().settings().tmdbKey.isEmpty());
        QVERIFY(f.server.requests().isEmpty());
        QVERIFY(f.snackbar().isEmpty());
    }

    // In a window too low for the whole dialog, the control the keyboard moves to is scrolled
    // into view, the data folder link at the end too, and the key field again on the way round.
    void theFocusedControlIsInView()
    {
        DialogFixture f;
        f.view.resize(1040, 420);
        f.open();
        auto *scroller = f.dialog()->property("contentItem").value<QQuickItem *>();
        QVERIFY(scroller);
        const auto inView = [&](QQuickItem *item) {
            const QRectF view = scroller->mapRectToScene(QRectF(QPointF(), scroller->size()));
            const QRectF box = item->mapRectToScene(QRectF(QPointF(), item->size()));
            return view.contains(box);
        };
        QQuickItem *link = f.find(u"dataFolderLink"_s);
        QVERIFY(!inView(link)); // the window is low enough to hide it at first
        for (int i = 0; i < 30 && f.view.activeFocusItem() != link; ++i)
            QTest::keyClick(&f.view, Qt::Key_Tab);
        QCOMPARE(f.view.activeFocusItem(), link);
        QTRY_VERIFY(inView(link));
        QQuickItem *field = f.find(u"keyField"_s);
        for (int i = 0; i < 30 && f.view.activeFocusItem() != field; ++i)
            QTest::keyClick(&f.view, Qt::Key_Tab);
        QCOMPARE(f.view.activeFocusItem(), field);
        QTRY_VERIFY(inView(field));
    }

    // What the key test answers and the message after a save reach assistive technology as
    // alerts named by the message, which screen readers say as they show, though the focus
    // stays where it is. (That the alert is told as it shows is seen end to end.)
    void answersAreAlerts_data()
    {
        QTest::addColumn<int>("status"); // TMDB's answer to the test
        QTest::addColumn<bool>("save"); // else Enter in the field
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("said");
        QTest::newRow("a key that works") << 200 << false << u"keyStatus"_s << u"Key works!"_s;
        QTest::newRow("a rejected key") << 401 << false << u"keyStatus"_s << rejected;
        QTest::newRow("saved") << 200 << true << u"snackbar"_s
                               << u"TMDB key saved. Use \"Re-identify all\" to match existing titles again."_s;
    }
    void answersAreAlerts()
    {
        QFETCH(int, status);
        QFETCH(bool, save);
        QFETCH(QString, where);
        QFETCH(QString, said);
        DialogFixture f;
        f.answer(status);
        f.open();
        f.type(apiKey);
        if (save)
            f.click(f.find(u"saveButton"_s));
        else
            QTest::keyClick(&f.view, Qt::Key_Return);
        QTRY_VERIFY(f.find(where)->isVisible());
        QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(f.find(where));
        QVERIFY(alert);
        QCOMPARE(alert->role(), QAccessible::AlertMessage);
        QCOMPARE(alert->text(QAccessible::Name), said);
        QCOMPARE(f.view.activeFocusItem() == f.find(u"keyField"_s), !save); // the focus stayed
    }

    void linksAndDataFolder()
    {
        RecordingOpener opener;
        DialogFixture f;
        f.open();
        for (const QString &text : {u"Privacy policy"_s, u"TVmaze"_s, u"TMDB"_s})
            f.click(f.button(text));
        f.click(f.find(u"dataFolderLink"_s));
        QTRY_COMPARE(opener.opened().size(), 4);
        QCOMPARE(opener.opened(),
            (QList<QUrl>{QUrl(settings::privacyPolicyUrl()), QUrl(settings::tvmazeWebUrl()),
                QUrl(settings::tmdbWebUrl()), platform_access::folderUri(f.library->store().directory())}));
        QVERIFY(f.dialogOpen());
    }

    void reidentifyClosesAndScans()
    {
        DialogFixture f;
        f.files.provider->titles.insert(u"Heat"_s, title(u"tt0113277"_s, u"Heat"_s, 1995));
        f.files.folder(u"Movies"_s);
        f.files.file(u"Movies/Heat.1995.1080p.mkv"_s);
        blockingWait(f.library->scan());
        f.open();
        QVERIFY(f.find(u"reidentifyButton"_s)->isEnabled());
        f.type(apiKey);
        f.click(f.find(u"reidentifyButton"_s));
        QTRY_VERIFY(!f.dialogOpen());
        QVERIFY(f.library->scanning());
        QTRY_VERIFY(!f.library->scanning());
        QCOMPARE(f.files.provider->searchesFor(u"Heat"_s), 2);
        QVERIFY(f.library->store().settings().tmdbKey.isEmpty());
    }
};

int main(int argc, char *argv[])
{
    TempHome home;
    QGuiApplication app(argc, argv);
    TestSettingsDialog test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settings_dialog.moc"
