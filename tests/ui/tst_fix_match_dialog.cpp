// The fix-match dialog on the library page, offscreen, against a local server playing IMDb's
// suggestions and Cinemeta: its layout and names, the keyboard, closing, and a pick that changes
// the wall's card.
#include "core/library/library_fixture.h"
#include "quick_items.h"
#include "support/local_http_server.h"
#include "ui/fix_match_dialog/fix_match_model.h"
#include "ui/gui_test_main.h"

#include <QAccessible>
#include <QClipboard>
#include <QCoro/QCoroQml>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The second hit has neither year nor cast, so that its row shows what the dialog does without
// them.
const QByteArray matrixHits = R"({"d":[
 {"id":"tt0133093","l":"The Matrix","qid":"movie","y":1999,"s":"Keanu Reeves, Laurence Fishburne"},
 {"id":"tt0106062","l":"Matrix","qid":"tvSeries"}]})";

// Accessible is an attached property, which item->property() does not find. QQmlProperty resolves
// the name through the imports of the item's own QML context, and an unresolved name gives an
// empty string.
QString accessibleName(QQuickItem *item)
{
    return QQmlProperty::read(item, u"Accessible.name"_s, qmlContext(item)).toString();
}

// Everything a dialog test needs: a local server, a library with one film pinned to the wrong
// title, and the page in a window. Members are destroyed in reverse order, so the view goes before
// the library it holds a plain pointer to, and the server goes last.
struct DialogFixture {
    LocalHttpServer server;
    LibraryFixture files;
    // This runs before the constructor's body sets the addresses of the services, so the fixture
    // relies on the providers reading them later than at their construction.
    std::shared_ptr<Library> library = std::make_shared<Library>(files.store); // the real providers
    QQuickView view;
    QString identity; // of the file's item, pinned to the wrong film

    DialogFixture()
    {
        // Every service address leads to the local server. Each fixture sets them anew, since each
        // has a server of its own.
        for (const char *variable : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL"})
            qputenv(variable, server.baseUrl().toEncoded());
        files.folder(u"Media"_s);
        files.file(u"Media/The.Matrix.1999.1080p.mkv"_s);
        // The answers are given in turn: the scan's search finds nothing, which leaves the film to
        // be pinned by hand, and the search on opening the dialog gets the two hits. Further
        // requests get the last answer again, which byKeyboard needs for its third.
        server.route(u"/suggestion/t/the matrix.json"_s,
            {ScriptedResponse::json(R"({"d":[]})"), ScriptedResponse::json(matrixHits)});
        server.route(u"/suggestion/n/nonsense.json"_s, {ScriptedResponse::json(R"({"d":[]})")});
        // The scan has to be finished here, because the next step takes the first item of the
        // library and an empty list has none.
        blockingWait(library->scan());
        Candidate wrong;
        wrong.id = u"tt0234215"_s;
        wrong.imdbId = wrong.id;
        wrong.title = u"The Matrix Reloaded"_s;
        blockingWait(library->fixMatch(library->items().first(), wrong));
        // Once pinned, the item is known by the id of the chosen title, and that is what the
        // dialog is opened with.
        identity = wrong.id;

        // The registration has to precede the loading of the page, whose QML can only use the
        // coroutine types once they are known.
        QCoro::Qml::registerTypes();
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        // Initial properties count only when the root object is created, so they are set before
        // setSource(). The page gets a plain pointer; the shared one in this struct keeps the
        // library alive.
        view.setInitialProperties({{u"library"_s, QVariant::fromValue(library.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1040, 800);
        view.setSource(QUrl(u"qrc:/qt/qml/Vidarium/ui/library_page/LibraryPage.qml"_s));
        if (view.status() != QQuickView::Ready)
            qWarning() << view.errors();
        view.show();
    }

    ~DialogFixture()
    {
        // Undoes breakSaves, so that the temporary folder goes with the test.
        if (QFileInfo(files.data.path()).isFile()) {
            // The file is removed first because mkpath() cannot create a folder where a file
            // stands. A data path that is still a folder is left alone.
            QFile::remove(files.data.path());
            QDir().mkpath(files.data.path());
        }
    }

    // Puts an empty file where the data folder was, so that nothing can be written below that
    // path. The file is closed on return but stays on disk until the destructor takes it away.
    void breakSaves()
    {
        QVERIFY(QDir(files.data.path()).removeRecursively());
        QFile blocker(files.data.path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    // The dialog is looked up as a QObject, since a popup is not an item itself. It is a child of
    // the page as an object, while its visible parts are found through the window's content by
    // find().
    QObject *dialog() const { return view.rootObject()->findChild<QObject *>(u"fixMatchDialog"_s); }
    FixMatchModel *model() const { return dialog()->findChild<FixMatchModel *>(u"fixMatchModel"_s); }
    bool isOpen() const { return dialog()->property("opened").toBool(); }

    // Opens the dialog as the detail dialog does and waits for the hits.
    void openWithHits()
    {
        // QML functions take their arguments as QVariant, so the identity is passed as one; with a
        // QString argument the call would not find the function.
        QMetaObject::invokeMethod(dialog(), "openFor", Q_ARG(QVariant, identity));
        QTRY_VERIFY(isOpen());
        // Two rows mean that the search started by opening has been answered, so tests may use the
        // hits right after this call.
        QTRY_COMPARE(find("hitList")->property("count").toInt(), 2);
    }

    // From the window's content: the dialog shows in its overlay, beside the page.
    QQuickItem *find(const char *name) const { return findIn(view.contentItem(), QLatin1String(name)); }
    // Hidden items are found too. The tests need that to ask whether the progress, the error or
    // the empty text is invisible, which a search among visible items could not answer.
    static QQuickItem *findIn(QQuickItem *item, QLatin1String name) { return itemNamed(item, name, Visibility::any); }
    static QList<QQuickItem *> allIn(QQuickItem *item, QLatin1String name)
    {
        QList<QQuickItem *> found;
        if (item->objectName() == name)
            found << item;
        for (QQuickItem *child : item->childItems())
            found << allIn(child, name);
        return found;
    }

    // The list's rows, in order.
    QList<QQuickItem *> rows() const
    {
        QList<QQuickItem *> shown;
        // The content item of a list also holds things that are not rows, so only visible children
        // that are buttons count. The class is asked by name, which needs no private Qt header.
        for (QQuickItem *row : find("hitList")->property("contentItem").value<QQuickItem *>()->childItems()) {
            if (row->isVisible() && row->inherits("QQuickAbstractButton"))
                shown << row;
        }
        // Children are not kept in the order they are seen, so the rows are sorted by their
        // position from top to bottom.
        std::sort(shown.begin(), shown.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        return shown;
    }

    // The titles of the wall's cards, in order. Asked of the grid: a delegate it keeps for reuse
    // stays among its children, undrawn.
    QStringList cardTitles() const
    {
        QQuickItem *grid = find("wall");
        QStringList titles;
        for (int i = 0; i < grid->property("count").toInt(); ++i) {
            QQuickItem *card = nullptr;
            // The grid returns null for an index whose card does not exist at the moment. An empty
            // title then takes its place, so the other titles keep their positions.
            QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, i));
            titles << (card ? card->property("title").toString() : QString());
        }
        return titles;
    }

    void click(QQuickItem *item) { clickCentre(&view, item); }

    // Sends the text key by key to whatever has the focus, up to the closing zero. Text that is
    // selected in the field is replaced by the first key.
    void type(const char *text)
    {
        for (const char *c = text; *c != 0; ++c)
            QTest::keyClick(&view, *c);
    }

    // Returns an empty name when nothing has the focus, so that a comparison fails with a message
    // instead of following a null pointer.
    QString focused() const { return view.activeFocusItem() ? view.activeFocusItem()->objectName() : QString(); }
};

} // namespace

// Each test has a fixture of its own and starts with the card "The Matrix Reloaded". A pick of the
// first hit turns it into "The Matrix", so the card's title tells whether a pick went through.
class TestFixMatchDialog : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test, a failed one too, so that the accessibility switched on by two of
    // them does not carry over to the next.
    void cleanup() { QAccessible::setActive(false); }

    void opensOnTheFieldWithTheHits()
    {
        QAccessible::setActive(true); // as with a screen reader: the controls name themselves
        DialogFixture f;
        QCOMPARE(f.view.status(), QQuickView::Ready);
        QTRY_COMPARE(f.cardTitles(), QStringList{u"The Matrix Reloaded"_s});
        f.openWithHits();

        QCOMPARE(f.focused(), u"fixMatchField"_s);
        QQuickItem *field = f.find("fixMatchField");
        // The field starts with the title read from the file's name and not with the pinned one,
        // which would be "The Matrix Reloaded" and would search for the wrong film again.
        QCOMPARE(field->property("text").toString(), u"The Matrix"_s);
        QCOMPARE(field->property("placeholderText").toString(), u"Title"_s);
        QCOMPARE(field->width(), 560.0);
        QVERIFY(!f.find("fixMatchProgress")->isVisible());
        QVERIFY(!f.find("fixMatchError")->isVisible());
        QVERIFY(!f.find("noResults")->isVisible());

        const QList<QQuickItem *> rows = f.rows();
        QCOMPARE(rows.size(), 2);
        QStringList subLines;
        for (QQuickItem *row : rows) {
            QQuickItem *poster = DialogFixture::findIn(row, "hitPoster"_L1);
            QCOMPARE(QSizeF(poster->width(), poster->height()), QSizeF(40, 60));
            subLines << DialogFixture::findIn(row, "hitSubLine"_L1)->property("text").toString();
            QVERIFY(row->isEnabled());
        }
        // The parts are year, kind and cast, and a missing part goes together with its separator.
        // The second hit has only its kind, so its line is "TV series" without a dot.
        QCOMPARE(subLines, (QStringList{u"1999 · Movie · Keanu Reeves, Laurence Fishburne"_s, u"TV series"_s}));

        // What assistive technology is told.
        QCOMPARE(accessibleName(field), u"Title"_s);
        QCOMPARE(accessibleName(f.find("fixMatchSearch")), u"Search"_s);
        QCOMPARE(accessibleName(f.find("fixMatchCancel")), u"Cancel"_s);
        QCOMPARE(accessibleName(rows.first()), u"The Matrix"_s);
        // The dialog's accessible node belongs to the item that the popup creates around its
        // content, and that item is reached as the parent of the content item.
        QQuickItem *popupItem = f.dialog()->property("contentItem").value<QQuickItem *>()->parentItem();
        QAccessibleInterface *dialogNode = QAccessible::queryAccessibleInterface(popupItem);
        QVERIFY(dialogNode);
        QCOMPARE(dialogNode->role(), QAccessible::Dialog);
        QCOMPARE(dialogNode->text(QAccessible::Name), u"Find the right title"_s);
    }

    void byKeyboard()
    {
        DialogFixture f;
        f.openWithHits();
        // Tab goes round the dialog's controls and stays inside it.
        QStringList order;
        // Four steps make a full round and end in the field again. The list is a single stop
        // although it has two rows; inside it the arrows move.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(&f.view, Qt::Key_Tab);
            order << f.focused();
        }
        QCOMPARE(order, (QStringList{u"fixMatchSearch"_s, u"hitRow"_s, u"fixMatchCancel"_s, u"fixMatchField"_s}));

        // Enter in the field searches what it holds.
        QTest::keyClick(&f.view, Qt::Key_A, Qt::ControlModifier);
        // Select-all came just before, so the typed word replaces the title instead of being added
        // to it.
        f.type("nonsense");
        QTest::keyClick(&f.view, Qt::Key_Return);
        QTRY_VERIFY(f.find("noResults")->isVisible());
        QCOMPARE(f.find("noResults")->property("text").toString(), u"No results. Try a shorter or different title."_s);
        QVERIFY(!f.find("hitList")->isVisible());
        QCOMPARE(f.server.requestsTo(u"/suggestion/n/nonsense.json"_s).size(), 1);

        // So does the search button.
        QTest::keyClick(&f.view, Qt::Key_A, Qt::ControlModifier);
        f.type("the matrix");
        f.click(f.find("fixMatchSearch"));
        QTRY_COMPARE(f.rows().size(), 2);
        // The three requests are the scan's, the one on opening the dialog and this click's.
        QCOMPARE(f.server.requestsTo(u"/suggestion/t/the matrix.json"_s).size(), 3);

        // In the list the arrows move and Enter picks.
        f.find("hitList")->forceActiveFocus();
        // The first row is current without an arrow key having been pressed, so Enter picks "The
        // Matrix", the first of the two hits.
        QCOMPARE(f.find("hitList")->property("currentIndex").toInt(), 0);
        QTest::keyClick(&f.view, Qt::Key_Return);
        QTRY_VERIFY(!f.isOpen());
        QTRY_COMPARE(f.cardTitles(), QStringList{u"The Matrix"_s});
    }

    // A link pasted into the field, then Enter: the one title it names is the hit, a row like any
    // search hit, named to screen readers, and picked from the keyboard.
    void aPastedLinkShowsItsTitleToPick()
    {
        QAccessible::setActive(true);
        DialogFixture f;
        // A link is answered from the title's own record and not from the suggestions, so this
        // path needs an answer of its own.
        f.server.route(u"/meta/movie/tt0133093.json"_s,
            {ScriptedResponse::json(R"({"meta":{"name":"The Matrix","year":"1999","imdbRating":"8.7"}})")});
        f.openWithHits();
        // The scan and the opening have already asked for suggestions. They are cleared so that
        // the loop below can demand that the link causes none.
        f.server.clearRequests();
        QGuiApplication::clipboard()->setText(u"https://www.imdb.com/title/tt0133093/?ref_=fn_al_tt_1"_s);
        QCOMPARE(f.focused(), u"fixMatchField"_s);
        QTest::keyClick(&f.view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&f.view, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&f.view, Qt::Key_Return);
        // The two old hits may still be listed while the link is looked up, so the test waits for
        // the end of loading and then for the single row.
        QTRY_VERIFY(!f.model()->loading());
        QTRY_COMPARE(f.rows().size(), 1);
        QCOMPARE(f.server.requestsTo(u"/meta/movie/tt0133093.json"_s).size(), 1);
        for (const RecordedRequest &request : f.server.requests())
            QVERIFY2(!request.path.startsWith(u"/suggestion/"_s), qPrintable(request.path));

        QQuickItem *row = f.rows().first();
        QVERIFY(row->isEnabled());
        QCOMPARE(DialogFixture::findIn(row, "hitTitle"_L1)->property("text").toString(), u"The Matrix"_s);
        // The record names no cast, so the line ends after the kind. The rating in the answer does
        // not appear in it.
        QCOMPARE(DialogFixture::findIn(row, "hitSubLine"_L1)->property("text").toString(), u"1999 · Movie"_s);
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(row);
        QVERIFY(node);
        QCOMPARE(node->text(QAccessible::Name), u"The Matrix"_s);
        QCOMPARE(node->text(QAccessible::Description), u"1999 · Movie"_s);

        // From the field the first Tab reaches the search button and the second the list.
        QTest::keyClick(&f.view, Qt::Key_Tab);
        QTest::keyClick(&f.view, Qt::Key_Tab);
        QCOMPARE(f.focused(), u"hitRow"_s); // the list, through its current row
        QTest::keyClick(&f.view, Qt::Key_Return);
        QTRY_VERIFY(!f.isOpen());
        QTRY_COMPARE(f.cardTitles(), QStringList{u"The Matrix"_s});
        // The pin is stored under the kind, title and year read from the file's name, here
        // The.Matrix.1999, and not under the id of the picked title.
        QVERIFY(f.files.store->library().pinned.contains(u"movie|the matrix|1999"_s));
    }

    // Hits answer the text they were searched with: once the field says another, they are dimmed
    // and neither a click nor Enter picks one, until the field says theirs again.
    void hitsOfAnotherTextCannotBePicked()
    {
        DialogFixture f;
        f.openWithHits();
        QCOMPARE(f.focused(), u"fixMatchField"_s);
        // End moves the cursor behind the text and drops any selection, so that the x is appended
        // and makes "The Matrixx" instead of replacing the title.
        QTest::keyClick(&f.view, Qt::Key_End);
        f.type("x");
        QTRY_VERIFY(!f.rows().isEmpty());
        for (QQuickItem *row : f.rows())
            QVERIFY(!row->isEnabled());
        f.click(f.rows().first());
        // Enter is tried separately from the click, because with the focus on the list the key
        // goes to the list and not to the row that is disabled.
        f.find("hitList")->forceActiveFocus();
        QTest::keyClick(&f.view, Qt::Key_Return);
        QCOMPARE(f.model()->state(), FixMatchModel::ShowingHits); // nothing picked
        QVERIFY(f.isOpen());

        f.find("fixMatchField")->forceActiveFocus();
        QTest::keyClick(&f.view, Qt::Key_End);
        QTest::keyClick(&f.view, Qt::Key_Backspace);
        // Taking the x away is enough to enable the rows again; the hits were kept, and no new
        // search is needed.
        for (QQuickItem *row : f.rows())
            QVERIFY(row->isEnabled());
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << u"escape"_s;
        QTest::newRow("Cancel") << u"cancel"_s;
        QTest::newRow("a click beside it") << u"beside"_s;
    }

    void closing()
    {
        QFETCH(QString, how);
        DialogFixture f;
        f.openWithHits();
        // The last case clicks at (10, 790), close to the lower left corner of the 1040 by 800
        // window and outside the dialog.
        if (how == u"escape")
            QTest::keyClick(&f.view, Qt::Key_Escape);
        else if (how == u"cancel")
            f.click(f.find("fixMatchCancel"));
        else
            QTest::mouseClick(&f.view, Qt::LeftButton, {}, QPoint(10, 790));
        QTRY_VERIFY(!f.isOpen());
        QCOMPARE(f.model()->state(), FixMatchModel::Closed);
        // The wall still shows the wrong title, so none of the three ways of closing counts as a
        // pick.
        QCOMPARE(f.cardTitles(), QStringList{u"The Matrix Reloaded"_s}); // nothing changed
        resizeThroughNarrowWidths(&f.view);
    }

    void aPickChangesTheCard()
    {
        DialogFixture f;
        f.openWithHits();
        f.click(f.rows().first());
        // The closing and the new title are waited for separately, since the wall follows the
        // library's change and not the dialog.
        QTRY_VERIFY(!f.isOpen());
        QTRY_COMPARE(f.cardTitles(), QStringList{u"The Matrix"_s});
        QCOMPARE(f.cardTitles(), QStringList{u"The Matrix"_s});
    }

    void aFailedPickShowsItsText()
    {
        DialogFixture f;
        // Saving is broken only after the fixture is built, because its scan and its first pin
        // have to be stored. The search still works without the data folder, so the hits appear as
        // usual.
        f.breakSaves();
        f.openWithHits();
        f.click(f.rows().first());
        QTRY_VERIFY(f.find("fixMatchError")->isVisible());
        // Only the start of the message is compared, because the rest comes from the system's
        // error.
        QVERIFY2(f.find("fixMatchError")->property("text").toString().startsWith(u"Could not save library.json: "_s),
            qPrintable(f.find("fixMatchError")->property("text").toString()));
        // After a failed pick the dialog stays open, the progress is gone and the rows are enabled
        // again, so the user can read the error and pick once more.
        QVERIFY(f.isOpen());
        QVERIFY(!f.find("fixMatchProgress")->isVisible());
        QVERIFY(f.rows().first()->isEnabled());
    }
};

VIDARIUM_GUI_TEST_MAIN(TestFixMatchDialog)
#include "tst_fix_match_dialog.moc"
