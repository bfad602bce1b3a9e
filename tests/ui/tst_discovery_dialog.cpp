// The discovery dialog on the library page, offscreen: opened by the page's control, it searches a
// tree made by the test, shows its progress and results, and adds the folders left ticked; by
// mouse, keyboard and the accessibility actions.
#include "discovery_tree.h"
#include "failing_saves.h"
#include "quick_items.h"
#include "support/temp_home.h"

#include <QAccessible>
#include <QCoro/QCoroQml>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

struct DialogFixture {
    DiscoveryTree tree;
    std::shared_ptr<Library> library = tree.files.makeLibrary();
    QQuickView view;

    DialogFixture()
    {
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.setInitialProperties({{u"library"_s, QVariant::fromValue(library.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1040, 800);
        view.setSource(QUrl(u"qrc:/qt/qml/Vidarium/ui/library_page/LibraryPage.qml"_s));
        if (view.status() != QQuickView::Ready)
            qWarning() << view.errors();
        view.show();
        model()->setRoots({tree.root});
    }

    QObject *dialog() const { return view.rootObject()->findChild<QObject *>(u"discoveryDialog"_s); }
    DiscoveryDialogModel *model() const { return dialog()->findChild<DiscoveryDialogModel *>(u"discoveryModel"_s); }
    bool dialogVisible() const { return dialog()->property("visible").toBool(); }
    // The popup's own item: it shows and hides with the dialog, and is its accessibility node.
    QQuickItem *dialogItem() const { return dialog()->property("contentItem").value<QQuickItem *>()->parentItem(); }

    // From the window's content: the dialog shows in its overlay, beside the page.
    QQuickItem *find(const QString &name) const { return findIn(view.contentItem(), name); }
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        return itemNamed(item, name, Visibility::visibleOnly);
    }
    QQuickItem *button(const QString &text) const { return buttonIn(view.contentItem(), text); }
    static QQuickItem *buttonIn(QQuickItem *item, const QString &text)
    {
        return buttonWithText(item, text, Visibility::visibleOnly);
    }
    void click(QQuickItem *item) { clickCentre(&view, item); }

    // The rows' check boxes by the path each stands for.
    QHash<QString, QQuickItem *> checkBoxes() const
    {
        QHash<QString, QQuickItem *> boxes;
        const auto *list = find(u"proposals"_s);
        for (QQuickItem *row : list->property("contentItem").value<QQuickItem *>()->childItems()) {
            if (QQuickItem *box = findIn(row, u"proposalCheckBox"_s))
                boxes.insert(row->property("path").toString(), box);
        }
        return boxes;
    }

    void openAndWaitForResults()
    {
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        click(button(u"Find automatically"_s));
        QVERIFY(dialogVisible());
        QTRY_VERIFY_WITH_TIMEOUT(find(u"resultView"_s), 20000);
        QTRY_COMPARE(checkBoxes().size(), 3);
    }
};

QAccessibleInterface *accessible(QQuickItem *item)
{
    return QAccessible::queryAccessibleInterface(item);
}

} // namespace

class TestDiscoveryDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoro::Qml::registerTypes();
        QAccessible::setActive(true);
    }

    void progressFollowsTheCheck()
    {
        DialogFixture f;
        f.tree.files.provider->delayMs = 300; // four lookups at a time: the fifth title waits
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.click(f.button(u"Find automatically"_s));
        QVERIFY(f.find(u"progressView"_s));
        QVERIFY(!f.find(u"addButton"_s)); // only with results
        // Every text the line shows, however briefly: a loaded machine may draw none of them.
        QQuickItem *line = f.find(u"progressText"_s);
        QVERIFY(line);
        QStringList shown{line->property("text").toString()};
        QSignalSpy changes(line, SIGNAL(textChanged(QString)));
        QTRY_VERIFY_WITH_TIMEOUT(f.find(u"resultView"_s), 20000);
        for (const QList<QVariant> &change : std::as_const(changes))
            shown << change.first().toString();
        // The check's counts as the line showed them: in order, while titles were still waiting
        // (the model tells every count; the line may draw two in one turn as one).
        QList<int> counts;
        static const QRegularExpression checkLine(u"^(\\d) of 5 possible titles checked \\(8 videos found\\)$"_s);
        for (const QString &text : std::as_const(shown)) {
            if (const QRegularExpressionMatch match = checkLine.match(text); match.hasMatch())
                counts << match.captured(1).toInt();
        }
        QVERIFY2(!counts.isEmpty() && counts.first() < 5, qPrintable(shown.join(u" | "_s)));
        QVERIFY2(std::is_sorted(counts.begin(), counts.end()), qPrintable(shown.join(u" | "_s)));
        QVERIFY(!f.find(u"progressView"_s));
        QCOMPARE(f.find(u"header"_s)->property("text").toString(), u"Found 3 folders with movies or TV shows:"_s);
    }

    void addsTheFoldersLeftTicked_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("add button") << false;
        QTest::newRow("Enter on the add button") << true;
    }
    void addsTheFoldersLeftTicked()
    {
        QFETCH(bool, byKeyboard);
        DialogFixture f;
        f.openAndWaitForResults();
        const QString films = f.tree.root + u"/Films"_s;
        const QString shows = f.tree.root + u"/Shows"_s;
        const QString old = f.tree.root + u"/Old"_s;
        const QHash<QString, QQuickItem *> boxes = f.checkBoxes();
        QVERIFY(boxes.value(films)->property("checked").toBool());
        QVERIFY(boxes.value(shows)->property("checked").toBool());
        QVERIFY(!boxes.value(old)->property("checked").toBool());
        QVERIFY(!boxes.value(old)->isEnabled());
        QQuickItem *add = f.find(u"addButton"_s);
        QCOMPARE(add->property("text").toString(), u"Add 2 folders"_s);

        // Unticked and ticked again by mouse; the add button follows.
        f.click(boxes.value(films));
        QCOMPARE(add->property("text").toString(), u"Add 1 folder"_s);
        f.click(boxes.value(shows));
        QCOMPARE(add->property("text").toString(), u"Add 0 folders"_s);
        QVERIFY(!add->isEnabled());
        f.click(boxes.value(films));
        f.click(boxes.value(shows));
        QCOMPARE(add->property("text").toString(), u"Add 2 folders"_s);
        QVERIFY(add->isEnabled());

        // The dialog is closed before the library is given the folders.
        QList<QStringList> foldersWhenClosed;
        connect(f.dialogItem(), &QQuickItem::visibleChanged, this,
            [&] { foldersWhenClosed << f.library->store().settings().folders; });
        if (byKeyboard) {
            add->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&f.view, Qt::Key_Return);
        } else {
            f.click(add);
        }
        QVERIFY(!f.dialogVisible());
        QTRY_COMPARE_WITH_TIMEOUT(f.library->store().settings().folders, (QStringList{old, films, shows}), 20000);
        QCOMPARE(f.library->store().settings().strictFolders.values(), QStringList{shows});
        QCOMPARE(foldersWhenClosed, QList<QStringList>{{old}});
    }

    // Enter does what the focused control does, as Space would: Cancel adds nothing, a tick box
    // flips, and only Add adds.
    // (Once the dialog closed, a further Enter goes to what opened it.)
    void enterTakesTheFocusedControl_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("Cancel, Return") << u"cancelButton"_s << QList<int>{Qt::Key_Return};
        QTest::newRow("Cancel, Enter") << u"cancelButton"_s << QList<int>{Qt::Key_Enter};
        QTest::newRow("a tick box") << u"box"_s << QList<int>{Qt::Key_Return, Qt::Key_Enter};
    }
    void enterTakesTheFocusedControl()
    {
        QFETCH(QString, focused);
        QFETCH(QList<int>, keys);
        DialogFixture f;
        f.openAndWaitForResults();
        const QString films = f.tree.root + u"/Films"_s;
        QQuickItem *box = f.checkBoxes().value(films);
        QQuickItem *target = focused == u"box" ? box : f.find(focused);
        target->forceActiveFocus(Qt::TabFocusReason);
        for (const int key : keys)
            QTest::keyClick(&f.view, Qt::Key(key));
        if (focused == u"box") {
            QVERIFY(f.dialogVisible());
            QVERIFY(box->property("checked").toBool()); // flipped twice
            QTest::keyClick(&f.view, Qt::Key_Return);
            QVERIFY(!box->property("checked").toBool());
            QCOMPARE(f.find(u"addButton"_s)->property("text").toString(), u"Add 1 folder"_s);
        } else {
            QVERIFY(!f.dialogVisible());
        }
        QTest::qWait(50);
        QCOMPARE(f.library->store().settings().folders, QStringList{f.tree.root + u"/Old"_s});
    }

    // The dialog is named by its title; the check boxes answer Toggle (and Press) as a click
    // would, except the one of a folder already in the library.
    // Adding outlives the dialog: a save that fails is told by the library page's snackbar, and
    // the folders stay as stored.
    void aFailedAddShowsInTheSnackbar()
    {
        DialogFixture f;
        BrokenSaves saves(f.tree.files.data.path());
        f.openAndWaitForResults();
        QQuickItem *bar = f.find(u"snackbar"_s);
        QVERIFY(!bar);
        saves.breakNow();
        f.click(f.find(u"addButton"_s));
        QVERIFY(!f.dialogVisible());
        QTRY_VERIFY((bar = f.find(u"snackbar"_s)));
        QVERIFY2(bar->property("text").toString().startsWith(u"Could not save settings.json: "_s),
            qPrintable(bar->property("text").toString()));
        QCOMPARE(f.library->store().settings().folders, QStringList{f.tree.root + u"/Old"_s});
        QVERIFY(!f.library->scanning());
    }

    void accessibility()
    {
        DialogFixture f;
        f.openAndWaitForResults();
        QAccessibleInterface *dialog = accessible(f.dialogItem());
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), u"Find movies automatically"_s);

        const QHash<QString, QQuickItem *> boxes = f.checkBoxes();
        QQuickItem *add = f.find(u"addButton"_s);
        QAccessibleInterface *films = accessible(boxes.value(f.tree.root + u"/Films"_s));
        QCOMPARE(films->role(), QAccessible::CheckBox);
        QCOMPARE(films->text(QAccessible::Name), f.tree.root + u"/Films"_s);
        QVERIFY(films->text(QAccessible::Description).contains(u"Only movies/TV · 3 files"_s));
        QVERIFY(films->state().checked);
        films->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!films->state().checked);
        QCOMPARE(add->property("text").toString(), u"Add 1 folder"_s);
        films->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(add->property("text").toString(), u"Add 2 folders"_s);

        QAccessibleInterface *old = accessible(boxes.value(f.tree.root + u"/Old"_s));
        QVERIFY(old->text(QAccessible::Description).contains(u"Already in your library"_s));
        old->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(!old->state().checked);
        QCOMPARE(add->property("text").toString(), u"Add 2 folders"_s);
    }

    // Cancel has the focus while the search runs; Escape closes the dialog and stops the
    // discovery, and nothing is added.
    void escapeDuringTheSearchCancels()
    {
        DialogFixture f;
        f.tree.files.provider->delayMs = 300;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.click(f.button(u"Find automatically"_s));
        QTRY_VERIFY(f.find(u"cancelButton"_s)->hasActiveFocus());
        QTRY_COMPARE_WITH_TIMEOUT(f.model()->phase(), u"Checking titles…"_s, 20000);
        const QPointer<Discovery> discovery = f.model()->discovery();
        QTest::keyClick(&f.view, Qt::Key_Escape);
        QVERIFY(!f.dialogVisible());
        QVERIFY(discovery->isCancelled());
        QTRY_VERIFY_WITH_TIMEOUT(!discovery, 20000);
        QCOMPARE(f.model()->state(), DiscoveryDialogModel::Closed);
        QCOMPARE(f.library->store().settings().folders, QStringList{f.tree.root + u"/Old"_s});
        resizeThroughNarrowWidths(&f.view);
    }

    // With the results the focus moves to the first folder that can be ticked; Tab goes round the
    // dialog and stays in it.
    void tabStaysInTheDialog()
    {
        DialogFixture f;
        f.openAndWaitForResults();
        const QHash<QString, QQuickItem *> boxes = f.checkBoxes();
        QQuickItem *first = boxes.value(f.tree.root + u"/Films"_s);
        QTRY_VERIFY(first->hasActiveFocus());
        QList<QQuickItem *> visited;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(&f.view, Qt::Key_Tab);
            visited << f.view.activeFocusItem();
        }
        QCOMPARE(visited,
            (QList<QQuickItem *>{
                boxes.value(f.tree.root + u"/Shows"_s), f.find(u"cancelButton"_s), f.find(u"addButton"_s), first}));
    }
};

int main(int argc, char *argv[])
{
    TempHome home;
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(u"Material"_s);
    TestDiscoveryDialog test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_discovery_dialog.moc"
