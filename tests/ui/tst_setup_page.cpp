// The shell in a window, offscreen: the first run's setup page, the page choice on the Library's
// notifications, and what assistive technology sees of the key field.
#include "core/library/library_fixture.h"
#include "failing_saves.h"
#include "quick_items.h"
#include "support/accessibility_tree.h"
#include "support/local_http_server.h"
#include "support/temp_home.h"
#include "support/tmdb_key_answers.h"
#include "ui/brand/theme.h"
#include "ui/setup_page/setup_page_model.h"

#include <QAccessible>
#include <QClipboard>
#include <QCoro/QCoroQml>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString typedKey = u"0123456789abcdef0123456789abcdef"_s;

struct ShellFixture {
    LibraryFixture files;
    std::shared_ptr<Library> library;
    QQuickView view;

    // `vault`: the protected storage, the fixture's own in memory when none.
    explicit ShellFixture(bool setupDone = false, std::shared_ptr<CredentialVault> vault = {})
    {
        if (vault) {
            library = std::make_shared<Library>(blockingWait(Store::at(files.data.path(), std::move(vault))));
            library->setProviderFactory(
                [provider = files.provider](const QString &, net::Session) { return provider; });
        } else {
            library = files.makeLibrary();
        }
        if (setupDone)
            blockingWait(library->completeSetup());
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.setInitialProperties({{u"startFailure"_s, QString()}, {u"library"_s, QVariant::fromValue(library.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1000, 900);
        view.setSource(QUrl(u"qrc:/qt/qml/Vidarium/VidariumApp.qml"_s));
        view.show();
    }

    // By the visual tree: a Repeater's items are not QObject children of anything on screen.
    QQuickItem *find(const QString &name) const { return findIn(view.rootObject(), name); }

    static QQuickItem *findIn(QQuickItem *item, const QString &name) { return itemNamed(item, name, Visibility::any); }

    // The pages the shell shows, by their QML type names.
    QStringList pages() const
    {
        QStringList names;
        for (QQuickItem *child : view.rootObject()->childItems()) {
            const QString type = QString::fromUtf8(child->metaObject()->className());
            for (const QString &page : {u"SetupPage"_s, u"LibraryPage"_s}) {
                if (type.startsWith(page) && child->isVisible())
                    names << page;
            }
        }
        return names;
    }

    SetupPageModel *setup() const
    {
        for (QQuickItem *child : view.rootObject()->childItems()) {
            if (auto *model = child->findChild<SetupPageModel *>())
                return model;
        }
        return nullptr;
    }

    bool setupInFile() const
    {
        return blockingWait(Store::at(files.data.path(), std::make_shared<MemoryVault>()))->settings().setupDone;
    }

    // The item's text while it shows; empty when it is hidden.
    QString shownText(const QString &name) const
    {
        QQuickItem *item = find(name);
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }

    // The item is whole inside the page's scrolling view.
    bool inView(const QString &name) const
    {
        QQuickItem *item = find(name);
        QQuickItem *scroller = item ? find(u"setupScroller"_s) : nullptr;
        if (!scroller || !item->isVisible() || item->width() <= 0)
            return false;
        return scroller->mapRectToScene(QRectF(QPointF(), scroller->size()))
            .contains(item->mapRectToScene(QRectF(QPointF(), item->size())));
    }

    // The item stands where it stood the last time this was asked (the page has stopped
    // scrolling).
    bool still(const QString &name)
    {
        QQuickItem *item = find(name);
        const QPointF at = item ? item->mapToScene(QPointF()) : QPointF();
        const bool same = at == m_lastAt;
        m_lastAt = at;
        return same;
    }
    QPointF m_lastAt{-1, -1};

    void click(const QString &name)
    {
        QQuickItem *item = find(name);
        QVERIFY2(item, qPrintable(name));
        QTest::mouseClick(
            &view, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
};

void type(QWindow &window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(&window, c.toLatin1());
}

} // namespace

class TestSetupPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoro::Qml::registerTypes(); }

    void firstRunLeadsToTheLibraryPage()
    {
        ShellFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QCOMPARE(f.pages(), QStringList{u"SetupPage"_s});
        QCOMPARE(f.find(u"continueButton"_s)->property("text").toString(), u"Get started"_s);
        // Each page hands the keyboard its first control as it appears.
        QTRY_VERIFY(f.find(u"useTmdbSwitch"_s)->hasActiveFocus());

        f.click(u"continueButton"_s);
        QTRY_VERIFY(f.library->setupDone());
        QTRY_COMPARE(f.pages(), QStringList{u"LibraryPage"_s});
        QTRY_VERIFY(f.find(u"search"_s)->hasActiveFocus());
        QVERIFY(f.library->store().settings().tmdbKey.isEmpty());
        QVERIFY(!f.library->scanning()); // finishing setup starts no scan
    }

    // The keyring refuses the key: the reason shows under the field instead of "Key works!", and
    // the page goes on working: the button again, the switch, and "Get started" without a key,
    // which completes setup with no key kept.
    void aRefusedKeyKeepsThePageUsable()
    {
        LocalHttpServer tmdb;
        tmdb.route(u"/3/configuration"_s, {keyTestAnswer(200)});
        qputenv("VIDARIUM_TMDB_API_URL", tmdb.baseUrl().toEncoded());
        ShellFixture f(false, std::make_shared<RefusingVault>());
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.click(u"useTmdbSwitch"_s);
        QTRY_VERIFY(f.find(u"keyField"_s));
        f.find(u"keyField"_s)->forceActiveFocus();
        type(f.view, typedKey);

        f.click(u"continueButton"_s);
        QTRY_VERIFY(f.shownText(u"keyStatus"_s).startsWith(u"The TMDB key could not be stored securely: "_s));
        QVERIFY(f.find(u"continueButton"_s)->isEnabled());
        QCOMPARE(f.pages(), QStringList{u"SetupPage"_s});
        QVERIFY(!f.setupInFile());
        f.click(u"continueButton"_s); // the button still works, and says so again
        QTRY_COMPARE(tmdb.requestsTo(u"/3/configuration"_s).size(), 2);
        QTRY_VERIFY(f.shownText(u"keyStatus"_s).startsWith(u"The TMDB key could not be stored securely: "_s));

        f.click(u"useTmdbSwitch"_s);
        QTRY_VERIFY(!f.find(u"keyField"_s));
        QCOMPARE(f.find(u"continueButton"_s)->property("text").toString(), u"Get started"_s);
        f.click(u"continueButton"_s);
        QTRY_COMPARE(f.pages(), QStringList{u"LibraryPage"_s});
        QVERIFY(f.setupInFile());
        QVERIFY(!f.library->hasTmdbKey());
    }

    // Setup that could not be saved says why under the button; the page stays, ready to try again.
    void setupNotSavedShowsWhy()
    {
        ShellFixture f;
        BrokenSaves saves(f.files.data.path());
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QCOMPARE(f.shownText(u"setupProblem"_s), QString());
        saves.breakNow();
        f.click(u"continueButton"_s);
        QTRY_VERIFY(f.shownText(u"setupProblem"_s).startsWith(u"Could not save settings.json: "_s));
        QCOMPARE(f.pages(), QStringList{u"SetupPage"_s});
        QVERIFY(!f.library->setupDone());
        QVERIFY(f.find(u"continueButton"_s)->isEnabled());
    }

    void setupDoneShowsTheLibraryPageAtOnce()
    {
        ShellFixture f(true);
        QCOMPARE(f.pages(), QStringList{u"LibraryPage"_s});
        QVERIFY(!f.setup());
    }

    void viewStateSurvivesNotifications()
    {
        ShellFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.click(u"useTmdbSwitch"_s);
        QTRY_VERIFY(f.setup()->useTmdb());
        QTRY_VERIFY(f.find(u"keyField"_s));
        QCOMPARE(f.find(u"continueButton"_s)->property("text").toString(), u"Save and continue"_s);
        f.find(u"keyField"_s)->forceActiveFocus();
        type(f.view, typedKey);
        QCOMPARE(f.setup()->keyForm()->text(), typedKey);
        const QPointer<QQuickItem> field = f.find(u"keyField"_s);

        // A folder and a rating: settings and library notifications.
        const QString folder = f.files.path(u"Media"_s);
        QDir().mkpath(folder);
        blockingWait(f.library->addFolder(folder));
        blockingWait(f.library->setMyRating(u"tt1"_s, 7));

        QCOMPARE(f.pages(), QStringList{u"SetupPage"_s});
        QVERIFY(field);
        QVERIFY(f.find(u"useTmdbSwitch"_s)->property("checked").toBool());
        QCOMPARE(field->property("text").toString(), typedKey);
        QCOMPARE(f.setup()->keyForm()->text(), typedKey);

        // Off drops the form and what was typed; on again starts empty.
        f.click(u"useTmdbSwitch"_s);
        QTRY_VERIFY(!field);
        resizeThroughNarrowWidths(&f.view); // the dropped form is gone from the layout too
        f.click(u"useTmdbSwitch"_s);
        QTRY_VERIFY(f.find(u"keyField"_s));
        QVERIFY(f.find(u"keyField"_s)->property("text").toString().isEmpty());
    }

    void pasteTrimsTheClipboard()
    {
        ShellFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.setup()->setUseTmdb(true);
        QTRY_VERIFY(f.find(u"pasteButton"_s));
        // Laid out: the whole button inside the window (while the form grows into place, the
        // button can stand half outside, where a click misses it).
        const auto pasteOnScreen = [&] {
            const QQuickItem *paste = f.find(u"pasteButton"_s);
            return QRectF(0, 0, f.view.width(), f.view.height())
                .contains(paste->mapRectToScene(paste->boundingRect()));
        };
        QTRY_VERIFY(pasteOnScreen());
        QTRY_VERIFY(f.inView(u"keyField"_s)); // laid out and scrolled to
        QTRY_VERIFY(f.still(u"pasteButton"_s));
        QGuiApplication::clipboard()->setText(u"  %1 \n"_s.arg(typedKey));
        qputenv("VIDARIUM_TMDB_API_URL", "http://127.0.0.1:9"); // nobody there: the test fails, not hangs
        f.click(u"pasteButton"_s);
        QCOMPARE(f.find(u"keyField"_s)->property("text").toString(), typedKey);
        QTRY_VERIFY_WITH_TIMEOUT(!f.setup()->keyForm()->error().isEmpty(), 20000);
        QVERIFY(f.find(u"keyStatus"_s)->isVisible());
    }

    // The one button is the filled button every screen has: 48 high here, a stadium like the
    // others, in the primary colour.
    void theButtonIsTheFilledButton()
    {
        ShellFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QQuickItem *button = f.find(u"continueButton"_s);
        QStringList types;
        for (const QMetaObject *type = button->metaObject(); type; type = type->superClass())
            types << QString::fromUtf8(type->className());
        QVERIFY2(types.join(u' ').contains(u"FilledButton"_s), qPrintable(types.join(u' ')));
        QTRY_COMPARE(button->height(), 48.0);
        auto *background = button->property("background").value<QQuickItem *>();
        QVERIFY(background);
        QCOMPARE(background->property("radius").toReal(), button->height() / 2);
        QCOMPARE(background->property("color").value<QColor>(), Theme().primary());
    }

    // Switched on in a low window, the form comes into view, and the button after it when both
    // fit.
    void theFormScrollsIntoView_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("buttonToo");
        QTest::newRow("room for the form and the button") << 760 << true;
        QTest::newRow("room for the form") << 560 << false;
    }
    void theFormScrollsIntoView()
    {
        QFETCH(int, height);
        QFETCH(bool, buttonToo);
        ShellFixture f;
        f.view.resize(1000, height);
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.click(u"useTmdbSwitch"_s);
        QTRY_VERIFY(f.find(u"keyField"_s));
        QTRY_VERIFY(f.inView(u"keyField"_s));
        QTRY_VERIFY(f.still(u"keyField"_s) && f.still(u"keyField"_s));
        QVERIFY(f.inView(u"keyField"_s));
        if (buttonToo)
            QVERIFY(f.inView(u"continueButton"_s));
    }

    // Each button of the page reaches a screen reader once, by its label: nothing inside it says
    // the label again.
    void buttonsSayTheirLabelOnce()
    {
        QAccessible::setActive(true);
        ShellFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.setup()->setUseTmdb(true);
        QTRY_VERIFY(f.find(u"testButton"_s));
        QStringList buttons;
        QStringList repeated;
        walk(QAccessible::queryAccessibleInterface(&f.view), [&](QAccessibleInterface *node) {
            if (node->role() != QAccessible::Button || node->state().invisible)
                return;
            const QString name = node->text(QAccessible::Name);
            buttons << name;
            for (int i = 0; i < node->childCount(); ++i) {
                walk(node->child(i), [&](QAccessibleInterface *inside) {
                    if (inside->text(QAccessible::Name) == name)
                        repeated << name;
                });
            }
        });
        QAccessible::setActive(false);
        for (const QString &label : {u"Save and continue"_s, u"Test"_s, u"Paste"_s, u"Sign up"_s, u"API settings"_s})
            QVERIFY2(buttons.contains(label), qPrintable(buttons.join(u", "_s)));
        QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(u", "_s)));
    }

    // The masked field's key reaches no accessible node or event; a password node stands for it.
    void keyStaysOutOfAccessibility()
    {
        QAccessible::setActive(true);
        QList<QString> eventTexts;
        static QList<QString> *events = nullptr;
        events = &eventTexts;
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() == QAccessible::TextInserted)
                events->append(static_cast<QAccessibleTextInsertEvent *>(event)->textInserted());
            if (event->type() == QAccessible::ValueChanged)
                events->append(static_cast<QAccessibleValueChangeEvent *>(event)->value().toString());
            if (QAccessibleInterface *node = event->accessibleInterface())
                events->append(readableTexts(node));
        });
        ShellFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.setup()->setUseTmdb(true);
        QTRY_VERIFY(f.find(u"keyField"_s));
        f.find(u"keyField"_s)->forceActiveFocus();
        type(f.view, typedKey);
        QCOMPARE(f.setup()->keyForm()->text(), typedKey);

        QStringList texts;
        int standIns = 0;
        walk(QAccessible::queryAccessibleInterface(&f.view), [&](QAccessibleInterface *node) {
            texts << readableTexts(node);
            if (node->role() == QAccessible::EditableText && node->state().passwordEdit
                && QString(node->text(QAccessible::Name) + node->text(QAccessible::Description))
                       .contains(u"TMDB API key or Read Access Token"_s))
                ++standIns;
        });
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
        events = nullptr;
        QVERIFY(texts.join(u' ').contains(u"Optional: also use TMDB"_s)); // the walk reached the page
        QCOMPARE(standIns, 1);
        for (const QString &text : std::as_const(texts) + eventTexts)
            QVERIFY2(!text.contains(u"0123"_s), qPrintable(text));
    }
};

int main(int argc, char *argv[])
{
    TempHome home;
    QGuiApplication app(argc, argv);
    TestSetupPage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_setup_page.moc"
