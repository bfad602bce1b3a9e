// The detail dialog on the offscreen platform, opened from the library page over a library on a
// temporary folder (its trash in the test's temporary data home) with a scripted provider and
// posters from the local HTTP server: what it shows, its layouts, the stars, the keyboard and the
// trash flow from the confirmation to the dialog closing.
#include "core/library/library_fixture.h"
#include "failing_saves.h"
#include "quick_items.h"
#include "support/local_http_server.h"
#include "support/temp_home.h"
#include "ui/detail_dialog/detail_dialog_model.h"
#include "ui/gui_test_main.h"

#include <QAccessible>
#include <QBuffer>
#include <QCoro/QCoroQml>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>

#include <cerrno>
#include <cstring>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray png()
{
    QImage image(QSize(200, 300), QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString trashed(const QString &name)
{
    return qEnvironmentVariable("XDG_DATA_HOME") + u"/Trash/files/"_s + name;
}

// A text item drawn as its text is written: its first line as wide as the text's start in its
// font (drawn markup would be narrower), and no link anywhere along it.
bool drawnAsWritten(QQuickItem *text)
{
    if (!text)
        return false;
    const QString shown = text->property("text").toString();
    const QFontMetricsF metrics(text->property("font").value<QFont>());
    const qreal start = metrics.horizontalAdvance(shown.left(12));
    if (text->property("contentWidth").toReal() < start - 1)
        return false;
    for (qreal x = 1; x < text->width(); x += 4) {
        QString link;
        QMetaObject::invokeMethod(
            text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, metrics.height() / 2));
        if (!link.isEmpty())
            return false;
    }
    return true;
}

struct DialogFixture {
    LibraryFixture files;
    std::shared_ptr<Library> library = files.makeLibrary();
    LocalHttpServer server;
    QQuickView view;

    explicit DialogFixture(QSize size = {1040, 800})
    {
        QCoro::Qml::registerTypes();
        ScriptedResponse poster;
        poster.body = png();
        poster.headers = {{"Content-Type", "image/png"}};
        server.route(u"/poster.png"_s, {poster});
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.setInitialProperties({{u"library"_s, QVariant::fromValue(library.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(size);
        view.setSource(QUrl(u"qrc:/qt/qml/Vidarium/ui/library_page/LibraryPage.qml"_s));
        if (view.status() != QQuickView::Ready)
            qWarning() << view.errors();
        view.show();
    }

    // A title the provider knows, with an IMDb id, a rating and a poster on the local server.
    void knows(const QString &query, const QString &id, MediaKind kind = MediaKind::movie, int year = 1995)
    {
        MediaInfo info = title(id, query, year, kind);
        info.imdbId = id;
        info.posterUrl = server.url(u"/poster.png"_s).toString();
        info.ratings << std::pair{u"IMDb"_s, 8.3};
        info.genres = {u"Crime"_s, u"Drama"_s};
        info.summary = u"A summary."_s;
        info.runtime = u"170 min"_s;
        files.provider->titles[query] = info;
    }

    void scan() { blockingWait(library->scan()); }

    QString identityOf(const QString &title)
    {
        for (const LibraryItem &item : library->items()) {
            if (item.title() == title)
                return item.identity();
        }
        return {};
    }

    // Opens the detail dialog as a card's click does.
    QObject *open(const QString &title)
    {
        QMetaObject::invokeMethod(view.rootObject(), "detailRequested", Q_ARG(QString, identityOf(title)));
        QObject *dialog = view.rootObject()->findChild<QObject *>(u"detailDialog"_s);
        if (dialog && !QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }))
            return nullptr;
        return dialog;
    }
    QObject *dialog() const { return view.rootObject()->findChild<QObject *>(u"detailDialog"_s); }
    QObject *popup(const char *name) const { return view.rootObject()->findChild<QObject *>(QLatin1String(name)); }
    DetailDialogModel *model() const { return view.rootObject()->findChild<DetailDialogModel *>(); }

    // Items of the page and of its dialogs (they show in the window's overlay).
    QQuickItem *find(const char *name) const { return findIn(view.contentItem(), QLatin1String(name)); }
    static QQuickItem *findIn(QQuickItem *item, QLatin1String name)
    {
        return itemNamed(item, name, Visibility::visibleOnly);
    }
    static QList<QQuickItem *> allIn(QQuickItem *item, QLatin1String name)
    {
        QList<QQuickItem *> found;
        if (item->objectName() == name && item->isVisible())
            found << item;
        for (QQuickItem *child : item->childItems())
            found << allIn(child, name);
        return found;
    }
    QList<QQuickItem *> all(const char *name) const { return allIn(view.contentItem(), QLatin1String(name)); }
    QQuickItem *button(const QString &text) const { return buttonIn(view.contentItem(), text); }
    static QQuickItem *buttonIn(QQuickItem *item, const QString &text)
    {
        return buttonWithText(item, text, Visibility::visibleOnly);
    }
    QString text(const char *name) const
    {
        QQuickItem *item = find(name);
        return item ? item->property("text").toString() : u"<none>"_s;
    }
    QRectF box(QQuickItem *item) const { return item->mapRectToScene({0, 0, item->width(), item->height()}); }
    void click(QQuickItem *item) { QTest::mouseClick(&view, Qt::LeftButton, {}, box(item).center().toPoint()); }
    // The accessibility Press action, as a screen reader gives it: reaches a button scrolled away.
    static void press(QQuickItem *item)
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
        QVERIFY(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    // The item is inside the popup's own visual tree.
    static bool inside(QQuickItem *item, QObject *popup)
    {
        auto *popupItem = popup->property("contentItem").value<QQuickItem *>();
        for (; item; item = item->parentItem()) {
            if (item == popupItem)
                return true;
        }
        return false;
    }
};

} // namespace

class TestDetailDialog : public QObject {
    Q_OBJECT

private slots:
    void singleFileTrashedClosesTheDialog()
    {
        DialogFixture f;
        f.files.folder(u"Media"_s);
        const QString heat = f.files.file(u"Media/Heat.1995.mkv"_s, MiB);
        f.knows(u"Heat"_s, u"tt0113277"_s);
        f.scan();
        // The card fetches its poster once, at its size (not first at none while it is made).
        QTRY_VERIFY(f.server.requestsTo(u"/poster.png"_s).size() >= 1);
        QTest::qWait(300);
        const qsizetype fetchedByCard = f.server.requestsTo(u"/poster.png"_s).size();
        QCOMPARE(fetchedByCard, 1);
        // Then the dialog's fetches are what is counted.
        const QPointer<QObject> dialog = f.open(u"Heat"_s);
        QVERIFY(dialog);

        QCOMPARE(f.text("detailTitle"), u"Heat"_s);
        QCOMPARE(f.text("metaLine"), u"1995 · Movie · 170 min"_s);
        QCOMPARE(f.text("filesHeading"), u"File"_s);
        QCOMPARE(f.text("fileSubtitle"), u"1 MB · "_s + f.files.path(u"Media"_s));
        QCOMPARE(f.text("webPage"), u"Open on IMDb"_s);
        QCOMPARE(f.text("fixMatch"), u"Wrong title? Fix match"_s);
        QVERIFY(!f.find("noRating"));
        QCOMPARE(DialogFixture::allIn(f.find("ratings"), "ratingText"_L1).size(), 1);
        QCOMPARE(DialogFixture::findIn(f.find("ratings"), "ratingText"_L1)->property("text").toString(), u"IMDb 8.3"_s);
        QTRY_VERIFY(f.find("posterImage"));
        QCOMPARE(f.find("posterImage")->property("status").toInt(), 1); // Image.Ready
        // The dialog fetches it once at its own size (or takes it from the cache), not at each size on
        // the way.
        QTest::qWait(200);
        QVERIFY(f.server.requestsTo(u"/poster.png"_s).size() - fetchedByCard <= 1);
        // Screen readers call the dialog by the title it shows.
        auto *popupItem = dialog->property("contentItem").value<QQuickItem *>()->parentItem();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(popupItem);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), u"Heat"_s);

        f.click(f.find("deleteAll"));
        QObject *confirm = f.popup("confirmTrashDialog");
        QTRY_VERIFY(confirm->property("opened").toBool());
        QCOMPARE(f.text("confirmTitle"), u"Move Heat to the Trash?"_s);
        QCOMPARE(f.text("confirmContent"), u"This file (1 MB) will be moved to the Trash:"_s);
        QVERIFY(!f.find("confirmMore"));
        // Cancel is the default, with its ring: Enter would take it.
        QCOMPARE(f.view.activeFocusItem(), f.find("cancelTrash"));
        QVERIFY(f.find("cancelTrash")->property("visualFocus").toBool());
        QVERIFY(DialogFixture::findIn(f.find("cancelTrash"), "focusRing"_L1));

        f.click(f.find("confirmTrash"));
        QTRY_VERIFY(!dialog); // closed and gone: the title has no files left
        QVERIFY(!QFile::exists(heat));
        QVERIFY(QFile::exists(trashed(u"Heat.1995.mkv"_s)));
        QVERIFY(f.library->items().isEmpty());
    }

    // A rating that cannot be saved is not shown as given: the stars go back to the stored rating
    // and the line under them says why.
    void aRatingNotSavedShowsWhy()
    {
        DialogFixture f;
        BrokenSaves saves(f.files.data.path());
        f.files.folder(u"Media"_s);
        f.files.file(u"Media/Heat.1995.mkv"_s, MiB);
        f.knows(u"Heat"_s, u"tt0113277"_s);
        f.scan();
        blockingWait(f.library->setMyRating(u"tt0113277"_s, 6));
        QVERIFY(f.open(u"Heat"_s));
        const auto filled = [&] {
            int count = 0;
            for (int star = 1; star <= 10; ++star) {
                QQuickItem *glyph = DialogFixture::findIn(f.find(qPrintable(u"star%1"_s.arg(star))), "glyph"_L1);
                count += glyph && glyph->property("text").toString() == u"star"_s ? 1 : 0;
            }
            return count;
        };
        QCOMPARE(filled(), 6);
        QVERIFY(!f.find("detailProblem"));
        saves.breakNow();

        DialogFixture::press(f.find("star9"));
        QTRY_VERIFY(f.find("detailProblem"));
        QVERIFY2(f.text("detailProblem").startsWith(u"Could not save library.json: "_s),
            qPrintable(f.text("detailProblem")));
        QTRY_COMPARE(filled(), 6);
        QCOMPARE(f.library->myRating(u"tt0113277"_s), 6);
        QCOMPARE(f.model()->myRating(), 6);
    }

    void twoOfThreeFailing()
    {
        DialogFixture f;
        f.files.folder(u"Shows"_s);
        QStringList paths;
        for (int episode = 1; episode <= 3; ++episode)
            paths << f.files.file(u"Shows/Dark/Dark.S01E0%1.mkv"_s.arg(episode), MiB);
        f.knows(u"Dark"_s, u"tt5753856"_s, MediaKind::series, 2017);
        f.scan();
        // Gone behind the library's back: these two cannot be moved.
        QVERIFY(QFile::remove(paths[2]) && QFile::remove(paths[0]));
        const QPointer<QObject> dialog = f.open(u"Dark"_s);
        QVERIFY(dialog);
        QCOMPARE(f.text("filesHeading"), u"Files (3)"_s);
        QCOMPARE(f.text("deleteAll"), u"Delete all episodes"_s);
        QVERIFY(!f.find("seasonHeader")); // one season: no headers

        f.click(f.find("deleteAll"));
        QTRY_VERIFY(f.popup("confirmTrashDialog")->property("opened").toBool());
        QCOMPARE(f.text("confirmTitle"), u"Move all 3 episodes of Dark to the Trash?"_s);
        QCOMPARE(f.text("confirmContent"), u"These 3 files (3 MB) will be moved to the Trash:"_s);
        f.click(f.find("confirmTrash"));

        QObject *failure = f.popup("trashFailureDialog");
        QTRY_VERIFY(failure->property("opened").toBool());
        QCOMPARE(failure->property("title").toString(), u"Couldn't move 2 files to the Trash"_s);
        const QStringList lines = failure->property("lines").toStringList();
        QCOMPARE(lines.size(), 2);
        // Each file named once, the reason in the system's words.
        const QString missing = QString::fromLocal8Bit(std::strerror(ENOENT));
        QCOMPARE(lines[0], u"Dark.S01E01.mkv: "_s + missing);
        QCOMPARE(lines[1], u"Dark.S01E03.mkv: "_s + missing);
        QVERIFY(QFile::exists(trashed(u"Dark.S01E02.mkv"_s)));
        // The moved file is gone from the list behind the failure dialog.
        QTRY_COMPARE(f.text("filesHeading"), u"Files (2)"_s);

        f.click(f.find("failureOk"));
        QTRY_VERIFY(!failure->property("visible").toBool());
        QTest::qWait(50);
        QVERIFY(dialog);
        QVERIFY(dialog->property("opened").toBool());
    }

    // Summaries and file names come from outside and show as they are: markup in them is
    // neither drawn nor followed, and an image it names is never fetched.
    void outsideTextIsNeverMarkup()
    {
        DialogFixture f;
        f.server.route(u"/planted.png"_s, {ScriptedResponse::status(404)});
        f.files.folder(u"Media"_s);
        const QString name = u"Heat.1995.<b>x<i>y &amp; z.mkv"_s; // no "/": it would part the path
        f.files.file(u"Media/"_s + name, MiB);
        f.knows(u"Heat"_s, u"tt0113277"_s);
        const QString summary = u"<img src=\"%1\"> <a href=\"https://example.invalid/\">a link</a> &lt;b&gt;"_s.arg(
            f.server.url(u"/planted.png"_s).toString());
        f.files.provider->titles[u"Heat"_s].summary = summary;
        f.scan();
        QSignalSpy frames(&f.view, &QQuickWindow::frameSwapped);
        QVERIFY(f.open(u"Heat"_s));
        // An image in the text would be asked for as the text is laid out, before it is drawn;
        // drawn twice, and a moment more for a request to arrive: none came.
        frames.clear();
        QTRY_VERIFY(frames.size() >= 2);
        QTest::qWait(100);
        QVERIFY(f.server.requestsTo(u"/planted.png"_s).isEmpty());

        QCOMPARE(f.text("summary"), summary);
        QCOMPARE(f.text("fileName"), name);
        for (const char *item : {"summary", "fileName"})
            QVERIFY2(drawnAsWritten(f.find(item)), item);
        f.click(f.find("trash"));
        QObject *confirm = f.popup("confirmTrashDialog");
        QTRY_VERIFY(confirm->property("opened").toBool());
        QCOMPARE(f.text("confirmTitle"), u"Move %1 to the Trash?"_s.arg(name));
        QVERIFY(drawnAsWritten(f.find("confirmTitle")));
    }

    void nothingMovesWithoutTheConfirmation_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << u"cancel"_s;
        QTest::newRow("Escape") << u"escape"_s;
        QTest::newRow("a click beside it") << u"beside"_s;
    }
    void nothingMovesWithoutTheConfirmation()
    {
        QFETCH(QString, how);
        DialogFixture f;
        f.files.folder(u"Media"_s);
        const QString heat = f.files.file(u"Media/Heat.1995.mkv"_s, MiB);
        f.knows(u"Heat"_s, u"tt0113277"_s);
        f.scan();
        const QPointer<QObject> dialog = f.open(u"Heat"_s);
        QVERIFY(dialog);
        f.click(f.find("trash")); // the file's own button
        QObject *confirm = f.popup("confirmTrashDialog");
        QTRY_VERIFY(confirm->property("opened").toBool());
        QCOMPARE(f.text("confirmTitle"), u"Move Heat.1995.mkv to the Trash?"_s);

        if (how == u"cancel")
            f.click(f.find("cancelTrash"));
        else if (how == u"escape")
            QTest::keyClick(&f.view, Qt::Key_Escape);
        else
            QTest::mouseClick(&f.view, Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_VERIFY(!confirm->property("visible").toBool());
        QTest::qWait(50);
        QVERIFY(QFile::exists(heat));
        // Only the question closed.
        QVERIFY(dialog && dialog->property("opened").toBool());
        resizeThroughNarrowWidths(&f.view);
        QTest::keyClick(&f.view, Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
        resizeThroughNarrowWidths(&f.view);
    }

    void layoutAtTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("posterWidth");
        QTest::addColumn<bool>("beside");
        QTest::newRow("699") << 699 << qreal(160) << false;
        QTest::newRow("700") << 700 << qreal(300) << true;
        QTest::newRow("wide: at most 920") << 1400 << qreal(300) << true;
    }
    void layoutAtTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(qreal, posterWidth);
        QFETCH(bool, beside);
        DialogFixture f({width, 900});
        f.files.folder(u"Media"_s);
        f.files.file(u"Media/Heat.1995.mkv"_s, MiB);
        f.knows(u"Heat"_s, u"tt0113277"_s);
        f.scan();
        QObject *dialog = f.open(u"Heat"_s);
        QVERIFY(dialog);
        QTRY_COMPARE(f.find("detailPoster")->width(), posterWidth);
        const QRectF poster = f.box(f.find("detailPoster"));
        const QRectF column = f.box(f.find("detailColumn"));
        QCOMPARE(poster.height(), posterWidth * 3 / 2);
        if (beside) {
            QCOMPARE(column.left(), poster.right() + 24);
            QCOMPARE(column.top(), poster.top());
        } else {
            QCOMPARE(column.top(), poster.bottom() + 16);
            QCOMPARE(column.left(), poster.left());
        }
        const qreal dialogWidth = dialog->property("width").toReal();
        QVERIFY(dialogWidth <= 920 && dialogWidth < width);
        QCOMPARE(poster.left() - dialog->property("x").toReal(), 24.0);
        // The close button in the top right corner, 8 from either edge.
        const QRectF close = f.box(f.find("closeDetail"));
        QCOMPARE(close.top() - dialog->property("y").toReal(), 8.0);
        QCOMPARE(dialog->property("x").toReal() + dialogWidth - close.right(), 8.0);
        QVERIFY(dialog->property("height").toReal() <= 900 * 0.88);
    }

    void seasonsGroupedWithTheirOwnDelete()
    {
        DialogFixture f;
        f.files.folder(u"Shows"_s);
        for (int season = 1; season <= 2; ++season) {
            for (int episode = 1; episode <= 5; ++episode)
                f.files.file(u"Shows/Dark/Dark.S0%1E0%2.mkv"_s.arg(season).arg(episode), MiB);
        }
        f.knows(u"Dark"_s, u"tt5753856"_s, MediaKind::series, 2017);
        f.scan();
        QVERIFY(f.open(u"Dark"_s));
        QStringList headings;
        for (QQuickItem *header : f.all("seasonHeader"))
            headings << header->childItems().first()->property("text").toString();
        QCOMPARE(headings, (QStringList{u"Season 1 · 5 episodes"_s, u"Season 2 · 5 episodes"_s}));
        QCOMPARE(f.all("fileName").size(), 10);
        QCOMPARE(f.all("fileSubtitle").first()->property("text").toString().left(9), u"S01E01 · "_s);
        QCOMPARE(f.text("deleteAll"), u"Delete all episodes"_s);

        DialogFixture::press(f.all("seasonHeader").last()->childItems().last());
        QTRY_VERIFY(f.popup("confirmTrashDialog")->property("opened").toBool());
        QCOMPARE(f.text("confirmTitle"), u"Move season 2 of Dark to the Trash?"_s);
        QCOMPARE(f.popup("confirmTrashDialog")->property("names").toStringList().first(), u"• Dark.S02E01.mkv"_s);
        f.click(f.find("cancelTrash"));

        DialogFixture::press(f.find("deleteAll"));
        QTRY_COMPARE(f.text("confirmTitle"), u"Move all 10 episodes of Dark to the Trash?"_s);
        QCOMPARE(f.popup("confirmTrashDialog")->property("names").toStringList().size(), 8);
        QCOMPARE(f.text("confirmMore"), u"…and 2 more"_s);
    }

    void followsTheTitleOnceIdentified()
    {
        DialogFixture f;
        f.files.folder(u"Media"_s);
        f.files.file(u"Media/Heat.1995.mkv"_s, MiB);
        f.files.provider->failing << u"Heat"_s;
        f.scan();
        QObject *dialog = f.open(u"Heat"_s);
        QVERIFY(dialog);
        QVERIFY2(f.text("withoutInfo").startsWith(u"Lookup failed: "_s), qPrintable(f.text("withoutInfo")));
        QCOMPARE(f.text("fixMatch"), u"Fix match"_s);
        QVERIFY(!f.find("webPage"));
        QVERIFY(!f.find("myRating"));

        f.files.provider->failing.clear();
        f.knows(u"Heat"_s, u"tt0113277"_s);
        blockingWait(f.library->scan(true));
        QTRY_COMPARE(f.text("fixMatch"), u"Wrong title? Fix match"_s);
        QVERIFY(f.dialog() == dialog);
        QCOMPARE(f.text("metaLine"), u"1995 · Movie · 170 min"_s);
        QCOMPARE(f.text("summary"), u"A summary."_s);
        QVERIFY(!f.find("withoutInfo"));
        QVERIFY(f.find("myRating"));
    }

    void starsRateAndClear()
    {
        DialogFixture f;
        f.files.folder(u"Media"_s);
        f.files.file(u"Media/Heat.1995.mkv"_s, MiB);
        f.knows(u"Heat"_s, u"tt0113277"_s);
        f.scan();
        QVERIFY(f.open(u"Heat"_s));
        QQuickItem *seven = f.find("star7");
        QAccessibleInterface *star = QAccessible::queryAccessibleInterface(seven);
        QVERIFY(star);
        QCOMPARE(star->role(), QAccessible::Button);
        QCOMPARE(star->text(QAccessible::Name), u"Rate 7"_s);
        // Screen readers read the rating off the row: a slider from none to ten.
        QAccessibleInterface *row = QAccessible::queryAccessibleInterface(f.find("myRating"));
        QVERIFY(row && row->valueInterface());
        QCOMPARE(row->role(), QAccessible::Slider);
        const auto said = [&] {
            return QStringList{row->text(QAccessible::Name), row->text(QAccessible::Description),
                row->valueInterface()->currentValue().toString(), row->valueInterface()->maximumValue().toString()};
        };
        QCOMPARE(said(), (QStringList{u"My rating"_s, u"No rating"_s, u"0"_s, u"10"_s}));

        star->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(f.library->myRating(u"tt0113277"_s), std::optional(7));
        QTRY_COMPARE(f.find("myRating")->property("value").toInt(), 7);
        QCOMPARE(said(), (QStringList{u"My rating"_s, u"7 of 10 stars"_s, u"7"_s, u"10"_s}));
        QVERIFY(QAccessible::queryAccessibleInterface(f.find("star7"))->state().checked);
        QVERIFY(!QAccessible::queryAccessibleInterface(f.find("star8"))->state().checked);
        // The star of the current rating takes it away.
        f.click(seven);
        QTRY_VERIFY(!f.library->myRating(u"tt0113277"_s));
        QTRY_COMPARE(f.find("myRating")->property("value").toInt(), 0);
        QCOMPARE(said(), (QStringList{u"My rating"_s, u"No rating"_s, u"0"_s, u"10"_s}));
    }

    void keyboard()
    {
        DialogFixture f;
        f.files.folder(u"Media"_s);
        f.files.file(u"Media/Heat.1995.mkv"_s, MiB);
        f.knows(u"Heat"_s, u"tt0113277"_s);
        f.scan();
        const QPointer<QObject> dialog = f.open(u"Heat"_s);
        QVERIFY(dialog);
        // The first control: the star rating (a title without its facts would start at its file).
        QTRY_COMPARE(f.view.activeFocusItem(), f.find("myRating"));
        QSet<QQuickItem *> visited;
        for (int tab = 0; tab < 12; ++tab) {
            QTest::keyClick(&f.view, Qt::Key_Tab);
            QQuickItem *focus = f.view.activeFocusItem();
            QVERIFY2(DialogFixture::inside(focus, dialog), qPrintable(focus ? focus->objectName() : u"none"_s));
            visited << focus;
        }
        QVERIFY(visited.contains(f.find("closeDetail")));
        QVERIFY(visited.contains(f.find("deleteAll")));
        QVERIFY(visited.contains(f.find("play")));
        QTest::keyClick(&f.view, Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
    }

    // Closed, a dialog hands the keyboard focus back to what opened it, with its ring when the
    // keyboard had put it there: the wall (its card), the detail dialog's buttons.
    void focusReturnsToTheOpener_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("closedBy");
        QTest::newRow("detail, by Escape") << u"detailDialog"_s << u"escape"_s;
        QTest::newRow("detail, by its close button") << u"detailDialog"_s << u"close"_s;
        QTest::newRow("fix match, by Escape") << u"fixMatchDialog"_s << u"escape"_s;
        QTest::newRow("trash question, by Cancel") << u"confirmTrashDialog"_s << u"cancel"_s;
    }
    void focusReturnsToTheOpener()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, closedBy);
        DialogFixture f;
        f.files.folder(u"Media"_s);
        f.files.file(u"Media/Heat.1995.mkv"_s, MiB);
        f.knows(u"Heat"_s, u"tt0113277"_s);
        f.scan();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QQuickItem *wall = f.find("wall");
        QTRY_VERIFY(wall && wall->property("count").toInt() == 1);
        wall->forceActiveFocus(Qt::TabFocusReason);
        QQuickItem *card = f.view.activeFocusItem(); // the wall's current card
        QVERIFY(card && card->property("keyboardFocus").toBool());
        QTest::keyClick(&f.view, Qt::Key_Return);
        QObject *detail = f.dialog();
        QVERIFY(detail);
        QTRY_VERIFY(detail->property("opened").toBool());

        QQuickItem *opener = card;
        QPointer<QObject> shown = detail; // the detail dialog goes once closed
        if (dialog != u"detailDialog") {
            opener = f.find(dialog == u"fixMatchDialog" ? "fixMatch" : "trash");
            opener->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&f.view, Qt::Key_Space);
            shown = f.popup(qPrintable(dialog));
            QTRY_VERIFY(shown->property("opened").toBool());
            QVERIFY(f.view.activeFocusItem() != opener);
        }
        if (closedBy == u"escape")
            QTest::keyClick(&f.view, Qt::Key_Escape);
        else
            f.click(f.find(closedBy == u"close" ? "closeDetail" : "cancelTrash"));
        QTRY_VERIFY(!shown || !shown->property("visible").toBool());
        QTRY_COMPARE(f.view.activeFocusItem(), opener);
        QVERIFY(opener->hasActiveFocus());
        QVERIFY(opener == card ? card->property("keyboardFocus").toBool() : opener->property("visualFocus").toBool());
    }

    // The row whose button asked is gone once its file moved: the next row's button takes the
    // focus, or the close button after the last row.
    void focusAfterAFileMoved_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("focused"); // a file's name, or the close button
        QTest::newRow("the first of three") << 0 << u"Dark.S01E02.mkv"_s;
        QTest::newRow("the middle one") << 1 << u"Dark.S01E03.mkv"_s;
        QTest::newRow("the last one") << 2 << u"closeDetail"_s;
    }
    void focusAfterAFileMoved()
    {
        QFETCH(int, row);
        QFETCH(QString, focused);
        DialogFixture f;
        f.files.folder(u"Shows"_s);
        for (int episode = 1; episode <= 3; ++episode)
            f.files.file(u"Shows/Dark/Dark.S01E0%1.mkv"_s.arg(episode), MiB);
        f.knows(u"Dark"_s, u"tt5753856"_s, MediaKind::series, 2017);
        f.scan();
        const QPointer<QObject> dialog = f.open(u"Dark"_s);
        QVERIFY(dialog);
        QQuickItem *trash = f.all("trash").value(row);
        QVERIFY(trash);
        trash->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&f.view, Qt::Key_Space);
        QTRY_VERIFY(f.popup("confirmTrashDialog")->property("opened").toBool());
        f.click(f.find("confirmTrash"));
        QTRY_COMPARE(f.all("fileTile").size(), 2);
        QVERIFY(dialog && dialog->property("opened").toBool());

        const auto focusedHere = [&] {
            QQuickItem *focus = f.view.activeFocusItem();
            if (!focus || !DialogFixture::inside(focus, dialog))
                return QString();
            if (focus->objectName() == u"closeDetail")
                return focus->objectName();
            for (QQuickItem *at = focus; at; at = at->parentItem()) {
                if (at->objectName() == u"fileTile")
                    return focus->objectName() == u"trash" ? at->property("name").toString() : u"<another button>"_s;
            }
            return focus->objectName();
        };
        QTRY_COMPARE(focusedHere(), focused);
        QVERIFY(f.view.activeFocusItem()->property("visualFocus").toBool());
    }

    // Names and folders too long for the row are cut in the middle, and the pointer on them shows
    // the whole text; the size before the folder stays whole.
    void longNamesAreCutInTheMiddle()
    {
        DialogFixture f({760, 800});
        f.files.folder(u"Media/A rather long folder name/that goes on and on/and on"_s);
        const QString name = u"Broken.Signal.2019.Directors.Cut.Remastered.1080p.BluRay.x264-GROUP.mkv"_s;
        f.files.file(u"Media/A rather long folder name/that goes on and on/and on/"_s + name, MiB);
        f.scan();
        QVERIFY(f.open(u"Broken Signal"_s));
        QTRY_VERIFY(f.find("fileName") && f.find("fileName")->width() > 0);
        QCOMPARE(f.text("fileName"), name);
        QVERIFY(!f.find("fileFacts")->property("truncated").toBool());
        QCOMPARE(f.text("fileFacts"), u"1 MB · "_s);
        for (const char *cut : {"fileName", "fileFolder"}) {
            QQuickItem *label = f.find(cut);
            QVERIFY2(label->property("truncated").toBool(), cut);
            QCOMPARE(label->property("elide").toInt(), int(Qt::ElideMiddle));
            QVERIFY2(label->width() > 40, cut); // more than a letter and the ellipsis
            // The pointer on it: the tooltip holds the whole text.
            QObject *tip = label->findChild<QObject *>(u"wholeText"_s);
            QVERIFY2(tip, cut);
            QSignalSpy shown(tip, SIGNAL(openedChanged()));
            QTest::mouseMove(&f.view, f.box(label).center().toPoint());
            QTRY_VERIFY2(!shown.isEmpty(), cut);
            QCOMPARE(tip->property("text").toString(), label->property("text").toString());
            QTest::mouseMove(&f.view, QPoint(2, 2));
            QTRY_VERIFY(!tip->property("visible").toBool());
        }
        QCOMPARE(f.text("fileFolder"), f.files.path(u"Media/A rather long folder name/that goes on and on/and on"_s));
    }

    void aClickBesideCloses()
    {
        DialogFixture f;
        f.files.folder(u"Media"_s);
        f.files.file(u"Media/Heat.1995.mkv"_s, MiB);
        f.scan();
        const QPointer<QObject> dialog = f.open(u"Heat"_s);
        QVERIFY(dialog);
        QTest::mouseClick(&f.view, Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_VERIFY(!dialog);
    }

    // The model's checks that the dialog is still open, one for each wait of the flow.
    void theFlowStopsOnceClosed_data()
    {
        QTest::addColumn<bool>("beforeTheAnswer");
        QTest::newRow("closed before the answer") << true;
        QTest::newRow("closed while the file moves") << false;
    }
    void theFlowStopsOnceClosed()
    {
        QFETCH(bool, beforeTheAnswer);
        LibraryFixture files;
        files.folder(u"Media"_s);
        const QString heat = files.file(u"Media/Heat.1995.mkv"_s, MiB);
        files.scan();
        DetailDialogModel model;
        model.setLibrary(files.library.get());
        model.setIdentity(files.library->items().first().identity());
        model.setOpen(true);
        QSignalSpy asked(&model, &DetailDialogModel::confirmationRequested);
        QSignalSpy closing(&model, &DetailDialogModel::closeRequested);
        model.trashAll();
        QCOMPARE(asked.size(), 1);
        if (beforeTheAnswer) {
            model.setOpen(false);
            model.answerConfirmation(true);
            QTest::qWait(50);
            QVERIFY(QFile::exists(heat));
        } else {
            // Closed while the flow waits for the move: the Library tells of the moved file before
            // the move's answer reaches the flow, however soon the move ends.
            connect(files.library.get(), &Library::changed, &model, [&model] { model.setOpen(false); });
            model.answerConfirmation(true);
            QTRY_VERIFY(!QFile::exists(heat));
            QTRY_VERIFY(files.library->items().isEmpty());
            QTest::qWait(20);
        }
        QVERIFY(closing.isEmpty());
    }
};

VIDARIUM_GUI_TEST_MAIN(TestDetailDialog)
#include "tst_detail_dialog.moc"
