// The library page on the offscreen platform, with a library over a temporary folder and a scripted
// provider: which parts show in each state, the count, the wall's columns and the view state kept
// while a scan notifies.
#include "core/library/library_fixture.h"
#include "failing_saves.h"
#include "quick_items.h"
#include "support/temp_home.h"
#include "ui/library_page/library_view_model.h"
#include "ui/library_page/page_layout.h"

#include <QAccessible>
#include <QCoro/QCoroQml>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

QString accessibleName(QQuickItem *item)
{
    return QQmlProperty::read(item, u"Accessible.name"_s, qmlContext(item)).toString();
}

struct PageFixture {
    LibraryFixture files;
    std::shared_ptr<Library> library = files.makeLibrary();
    QQuickView view;

    explicit PageFixture(QSize size = {1040, 800})
    {
        QCoro::Qml::registerTypes();
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.setInitialProperties({{u"library"_s, QVariant::fromValue(library.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(size);
        view.setSource(QUrl(u"qrc:/qt/qml/Vidarium/ui/library_page/LibraryPage.qml"_s));
        if (view.status() != QQuickView::Ready)
            qWarning() << view.errors();
        view.show();
    }

    QQuickItem *find(const char *name) const { return findIn(view.rootObject(), QLatin1String(name)); }
    // By the visual tree: a Repeater's delegates are not the QObject children of their row.
    static QQuickItem *findIn(QQuickItem *item, QLatin1String name) { return itemNamed(item, name, Visibility::any); }
    // The first button with this text, in the visual tree.
    // From the window's content: menus show in its overlay, beside the page.
    QQuickItem *button(const QString &text) const { return buttonIn(view.contentItem(), text); }
    static QQuickItem *buttonIn(QQuickItem *item, const QString &text)
    {
        return buttonWithText(item, text, Visibility::any);
    }
    void click(QQuickItem *item) { clickCentre(&view, item); }
    // An item's box in the page's coordinates.
    // (Not its bounding rect: a text field's is that of its text.)
    QRectF box(QQuickItem *item) const { return item->mapRectToScene({0, 0, item->width(), item->height()}); }

    // The wall's card showing this title.
    QQuickItem *card(const QString &title) const
    {
        for (QQuickItem *card : find("wall")->property("contentItem").value<QQuickItem *>()->childItems()) {
            if (card->isVisible() && card->property("title").toString() == title)
                return card;
        }
        return nullptr;
    }

    // A wall of `count` titles named in the order of their years ("Title Ba (1950)", …); every
    // third one identified, the others not recognised. Answers the identities in the wall's order.
    QStringList fillWall(int count)
    {
        files.folder(u"Media"_s);
        for (int i = 0; i < count; ++i) {
            const QString name = u"Title %1%2"_s.arg(QChar(u'B' + i / 26)).arg(QChar(u'a' + i % 26));
            files.file(u"Media/%1 (%2).mkv"_s.arg(name).arg(1950 + i));
            if (i % 3 == 0)
                files.provider->titles[name] = title(u"tt%1"_s.arg(100 + i), name, 1950 + i);
        }
        blockingWait(library->scan());
        if (!QTest::qWaitFor([&] { return model()->rowCount() == count; }, 10000))
            return {};
        return model()->identities();
    }

    // The card the wall places for this row, as the view itself answers.
    QQuickItem *cardAt(int index) const
    {
        QQuickItem *card = nullptr;
        QMetaObject::invokeMethod(find("wall"), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, index));
        return card;
    }
    // The cards the wall places for its rows, not those in its pool or left where a row was.
    QList<QQuickItem *> cards() const
    {
        QList<QQuickItem *> placed;
        for (int row = 0; row < model()->rowCount(); ++row) {
            if (QQuickItem *card = cardAt(row))
                placed << card;
        }
        return placed;
    }
    // The wall's viewport, in the window.
    QRectF viewport() const { return box(find("wall")); }
    // The lowest index of the cards whose top lies in the viewport.
    int firstInView() const
    {
        int first = -1;
        for (QQuickItem *card : cards()) {
            const QRectF at = box(card);
            const int index = card->property("index").toInt();
            if (at.top() >= viewport().top() && at.top() < viewport().bottom() && (first < 0 || index < first))
                first = index;
        }
        return first;
    }
    // Tab until the wall has the focus.
    bool tabIntoWall()
    {
        QQuickItem *grid = find("wall");
        for (int tab = 0; tab < 40 && !grid->hasActiveFocus(); ++tab)
            QTest::keyClick(&view, Qt::Key_Tab);
        return grid->hasActiveFocus();
    }

    LibraryViewModel *model() const { return view.rootObject()->findChild<LibraryViewModel *>(u"libraryViewModel"_s); }

    // Titles of the buttons anywhere under `item`.
    static QStringList buttonTexts(QQuickItem *item)
    {
        QStringList texts;
        for (QQuickItem *child : item->childItems()) {
            if (child->inherits("QQuickAbstractButton"))
                texts << child->property("text").toString();
            texts << buttonTexts(child);
        }
        return texts;
    }

    // The x of every card the wall has laid out in its first row.
    QSet<qreal> firstRowColumns() const
    {
        auto *grid = find("wall");
        QSet<qreal> xs;
        for (QQuickItem *card : grid->property("contentItem").value<QQuickItem *>()->childItems()) {
            if (card->isVisible() && card->y() == 0)
                xs.insert(card->x());
        }
        return xs;
    }
};

} // namespace

class TestLibraryPage : public QObject {
    Q_OBJECT

private slots:
    void welcomeWithoutFolders()
    {
        PageFixture f;
        QCOMPARE(f.view.status(), QQuickView::Ready);
        QVERIFY(f.find("welcome")->isVisible());
        QCOMPARE(PageFixture::buttonTexts(f.find("welcome")),
            (QStringList{u"Find movies automatically"_s, u"Add folder"_s}));
        // As written: the Material style's upper-case button font does not leak in.
        QCOMPARE(PageFixture::buttonIn(f.find("welcome"), u"Find movies automatically"_s)
                     ->property("font")
                     .value<QFont>()
                     .capitalization(),
            QFont::MixedCase);
        QVERIFY(!f.find("foldersStrip")->isVisible());
        QVERIFY(!f.find("wall")->isVisible());
        QVERIFY(!f.find("rescan")->isEnabled());
        QCOMPARE(f.find("count")->property("text").toString(), u"0 titles"_s);
    }

    void toolbarFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("wordmark");
        QTest::addColumn<bool>("labelled");
        // The banner takes its room from the toolbar's column.
        QTest::newRow("1149") << 1149 << false << true << true;
        QTest::newRow("1150") << 1150 << true << true << false;
        QTest::newRow("narrow") << 600 << false << false << false;
    }
    void toolbarFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, banner);
        QFETCH(bool, wordmark);
        QFETCH(bool, labelled);
        PageFixture f({width, 700});
        QTRY_COMPARE(f.find("promoBanner")->isVisible(), banner);
        QTRY_COMPARE(f.find("labelledCommands")->isVisible(), labelled);
        QCOMPARE(f.find("wordmark")->isVisible(), wordmark);
        QCOMPARE(f.find("addFolderCompact")->isVisible(), !labelled);
    }

    void toolbarGeometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("startWidth"); // the window's width before it is resized to `width`
        QTest::newRow("compact commands, count wrapped") << 600 << 600;
        QTest::newRow("wordmark with compact commands") << 720 << 720;
        QTest::newRow("narrowed to compact commands") << 720 << 1280;
        QTest::newRow("labelled commands") << 1040 << 1040;
        QTest::newRow("widened to the banner") << 1400 << 720;
        QTest::newRow("the smallest window")
            << library_page::minimumWindowSize.width() << library_page::minimumWindowSize.width();
    }
    void toolbarGeometry()
    {
        QFETCH(int, width);
        QFETCH(int, startWidth);
        PageFixture f({startWidth, 700});
        if (startWidth != width) {
            QTest::qWait(50);
            f.view.resize(width, 700);
            QTest::qWait(100);
        }
        auto *search = f.find("search");
        auto *banner = f.find("promoBanner");
        // Settled: the box has its width and the view row its lines.
        QTRY_VERIFY(search->width() > 0 && f.find("viewRow")->height() > 0);
        // Icon 92 at 20 from the left and 12 from the top, the column 16 to its right.
        const QRectF column = f.box(f.find("toolbarColumn"));
        QCOMPARE(column.topLeft(), QPointF(20 + 92 + 16, 12));
        const qreal columnRight = banner->isVisible() ? f.box(banner).left() - 12 : width - 12;
        QCOMPARE(column.right(), columnRight);
        if (banner->isVisible())
            QCOMPARE(f.box(banner).right(), width - 12.0);
        // The box and its gap share what the fixed controls leave, 6 to 1 up to 340.
        auto *firstCommand =
            f.find("labelledCommands")->isVisible() ? f.find("labelledCommands") : f.find("findCompact");
        const qreal free = f.box(firstCommand).left() - f.box(search).left();
        // (The box's width is rounded to whole pixels.)
        QVERIFY2(qAbs(search->width() - std::min(340.0, free * 6 / 7)) <= 1,
            qPrintable(u"box %1 of %2"_s.arg(search->width()).arg(free)));
        auto *wordmark = f.find("wordmark");
        const qreal searchLeft = wordmark->isVisible() ? f.box(wordmark).right() + 20 : column.left();
        QCOMPARE(f.box(search).left(), searchLeft);
        QCOMPARE(f.box(wordmark).height(), 34.0);
        auto *commands =
            f.find("labelledCommands")->isVisible() ? f.find("labelledCommands") : f.find("addFolderCompact");
        QCOMPARE(f.box(f.find("rescan")).left(), f.box(commands).right() + 4);
        QCOMPARE(f.box(f.find("settings")).right(), columnRight);
        // The view row 10 below the command row, its controls 12 apart and centred on one line.
        auto *filter = f.find("filter");
        auto *sort = f.find("sortChip");
        auto *count = f.find("count");
        QCOMPARE(f.box(filter).top(), f.box(search).bottom() + 10);
        QCOMPARE(f.box(sort).left(), f.box(filter).right() + 12);
        QCOMPARE(f.box(sort).center().y(), f.box(filter).center().y());
        if (f.box(sort).right() + 12 + count->width() <= column.right()) {
            QCOMPARE(f.box(count).left(), f.box(sort).right() + 12);
            QCOMPARE(f.box(count).center().y(), f.box(filter).center().y());
        } else { // wrapped: 8 below the first line
            QCOMPARE(f.box(count).left(), column.left());
            QCOMPARE(f.box(count).top(), f.box(filter).bottom() + 8);
        }
    }

    // In the smallest window the page allows, every control of the toolbar is whole and the search
    // box still has room to type.
    void toolbarWorksInTheSmallestWindow()
    {
        PageFixture f(library_page::minimumWindowSize);
        auto *search = f.find("search");
        QTRY_VERIFY(search->width() > 0 && f.find("viewRow")->height() > 0);
        QVERIFY2(search->width() >= 200, qPrintable(QString::number(search->width())));
        const QRectF column = f.box(f.find("toolbarColumn"));
        QVERIFY(f.box(search).right() < f.box(f.find("findCompact")).left());
        for (const QString &segment : f.model()->filterLabels()) {
            const QRectF box = f.box(f.button(segment));
            QVERIFY2(column.contains(box), qPrintable(segment));
        }
        QVERIFY(column.contains(f.box(f.find("sortChip"))));
        QVERIFY(column.contains(f.box(f.find("settings"))));
        QVERIFY(f.box(f.find("toolbar")).bottom() < f.view.height() / 2.0);
    }

    void accessibleNames_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("name");
        // A symbol-only button says what its tooltip says.
        QTest::newRow("find") << u"findCompact"_s << u"Find movies automatically"_s;
        QTest::newRow("add folder") << u"addFolderCompact"_s << u"Add folder"_s;
        QTest::newRow("rescan") << u"rescan"_s << u"Rescan folders"_s;
        QTest::newRow("settings") << u"settings"_s << u"Settings"_s;
        QTest::newRow("wordmark") << u"wordmark"_s << u"Vidarium"_s;
        QTest::newRow("search") << u"search"_s << u"Search library"_s;
        QTest::newRow("sort") << u"sortChip"_s << u"Sort: Title"_s;
    }
    void accessibleNames()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, name);
        PageFixture f({700, 700});
        QQuickItem *item = f.find(qPrintable(objectName));
        QVERIFY(item);
        QCOMPARE(accessibleName(item), name);
    }

    void folderChipsToggleAndRemove()
    {
        PageFixture f;
        const QString films = f.files.folder(u"Films"_s, true);
        const QString shows = f.files.folder(u"Shows"_s);
        blockingWait(f.library->scan());
        QTRY_VERIFY(f.find("foldersStrip")->isVisible());
        QQuickItem *filmsChip = f.button(u"Films"_s);
        QQuickItem *showsChip = f.button(u"Shows"_s);
        QVERIFY(filmsChip && showsChip);
        QCOMPARE(filmsChip->property("symbol").toString(), u"filter_alt"_s);
        QCOMPARE(showsChip->property("symbol").toString(), u"folder_open"_s);
        QCOMPARE(filmsChip->property("toolTipText").toString(),
            films + u"\nOnly recognised movies & TV are shown. Click to show all videos."_s);
        QCOMPARE(
            showsChip->property("toolTipText").toString(), shows + u"\nClick to show only recognised movies & TV."_s);
        // 8 apart on one line, 10 below the toolbar and 20 in from the left.
        QCOMPARE(f.box(showsChip).left(), f.box(filmsChip).right() + 8);
        QCOMPARE(f.box(filmsChip).left(), 20.0);
        QCOMPARE(f.box(filmsChip).top(), f.box(f.find("toolbar")).bottom() + 10);

        f.click(showsChip);
        QTRY_COMPARE(f.library->strictFolders().size(), 2);
        QVERIFY(f.library->strictFolders().contains(shows));
        QQuickItem *remove = PageFixture::buttonIn(filmsChip, u"Remove folder from library (files are not touched)"_s);
        QVERIFY(remove);
        f.click(remove);
        QTRY_COMPARE(f.library->folders(), QStringList{shows});
        QVERIFY(QFileInfo(films).isDir());
    }

    // A folder name wider than the window: its chip fits the strip, the name cut in its middle, the
    // remove button whole and on screen, the whole path in the tooltip.
    void longFolderNameFitsItsChip()
    {
        PageFixture f({600, 600});
        const QString name = u"Movies from the collection that grandfather kept in the attic "
                             "for many years before anyone digitised them"_s;
        const QString path = f.files.folder(name);
        blockingWait(f.library->scan());
        QQuickItem *chip = nullptr;
        QTRY_VERIFY((chip = f.button(name)) && chip->isVisible() && chip->width() > 0);
        const QRectF strip = f.box(f.find("foldersStrip"));
        QCOMPARE(strip.right(), 600 - 20.0);
        QVERIFY2(f.box(chip).right() <= strip.right(), qPrintable(QString::number(f.box(chip).right())));
        QQuickItem *remove = PageFixture::buttonIn(chip, u"Remove folder from library (files are not touched)"_s);
        QVERIFY(remove);
        QVERIFY(f.box(chip).contains(f.box(remove)));
        QQuickItem *label = PageFixture::findIn(chip, "chipLabel"_L1);
        QVERIFY(label->property("truncated").toBool());
        QCOMPARE(label->property("elide").toInt(), int(Qt::ElideMiddle));
        QVERIFY(f.box(label).right() <= f.box(remove).left());
        QVERIFY(chip->property("toolTipText").toString().startsWith(path + u'\n'));
    }

    // Through a scan whose titles need lookups and one whose titles are all known (no lookup, no
    // count, no message while it saves), no drawn frame shows the bar across the text's room.
    void progressBarKeepsRoomForItsText()
    {
        PageFixture f;
        f.files.folder(u"Films"_s);
        f.files.file(u"Films/Heat.1995.mkv"_s);
        f.files.file(u"Films/Alien.1979.mkv"_s);
        f.files.provider->titles[u"Heat"_s] = title(u"tt2"_s, u"Heat"_s, 1995);
        f.files.provider->delayMs = 50;
        QQuickItem *line = f.find("progressLine");
        QQuickItem *bar = f.find("progressBar");
        QStringList fullWidth;
        int drawn = 0;
        connect(&f.view, &QQuickWindow::frameSwapped, this, [&] {
            if (!line->isVisible())
                return;
            ++drawn;
            if (bar->width() > line->width() - 12 - 40)
                fullWidth << u"%1 of %2 with \"%3\""_s.arg(bar->width())
                                 .arg(line->width())
                                 .arg(f.find("progressText")->property("text").toString());
        });
        for (int run = 0; run < 2; ++run) {
            auto scan = f.library->scan();
            QTRY_VERIFY(line->isVisible());
            blockingWait(std::move(scan));
            QTRY_VERIFY(!line->isVisible());
        }
        QVERIFY(drawn > 0);
        QVERIFY2(fullWidth.isEmpty(), qPrintable(fullWidth.join(u", "_s)));
    }

    // What a screen reader reads of the folders strip and the progress line: each chip's whole path
    // and mode beside its label, the bar's progress text as its name and the fraction as its value.
    void foldersAndProgressForScreenReaders()
    {
        PageFixture f;
        const QString films = f.files.folder(u"Films"_s, true);
        const QString shows = f.files.folder(u"Shows"_s);
        f.files.file(u"Films/Heat.1995.mkv"_s);
        f.files.file(u"Films/Alien.1979.mkv"_s);
        f.files.provider->titles[u"Heat"_s] = title(u"tt2"_s, u"Heat"_s, 1995);
        f.files.provider->delayMs = 300;
        auto scan = f.library->scan();
        QQuickItem *bar = f.find("progressBar");
        QTRY_VERIFY(bar->isVisible() && f.library->total() == 2);
        QAccessibleInterface *progress = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(progress && progress->valueInterface());
        QTRY_COMPARE(progress->text(QAccessible::Name), f.find("progressText")->property("text").toString());
        QVERIFY(progress->text(QAccessible::Name).startsWith(u"Identifying titles… "_s));
        QCOMPARE(progress->valueInterface()->currentValue().toDouble(), f.model()->progress());
        QCOMPARE(progress->valueInterface()->maximumValue().toDouble(), 1.0);

        QTRY_VERIFY(f.button(u"Films"_s) && f.button(u"Shows"_s));
        QAccessibleInterface *strict = QAccessible::queryAccessibleInterface(f.button(u"Films"_s));
        QAccessibleInterface *all = QAccessible::queryAccessibleInterface(f.button(u"Shows"_s));
        QVERIFY(strict && all);
        QCOMPARE(strict->text(QAccessible::Name), u"Films"_s);
        QCOMPARE(strict->text(QAccessible::Description),
            films + u"\nOnly recognised movies & TV are shown. Click to show all videos."_s);
        QCOMPARE(all->text(QAccessible::Description), shows + u"\nClick to show only recognised movies & TV."_s);
        blockingWait(std::move(scan));
    }

    // A folder edit or a rescan whose save fails is told in the snackbar at the bottom of the
    // window, with the store's reason; the folders strip shows the folders as stored.
    void failedEditsShowInTheSnackbar()
    {
        PageFixture f;
        BrokenSaves saves(f.files.data.path());
        const QString films = f.files.folder(u"Films"_s);
        const QString shows = f.files.folder(u"Shows"_s);
        blockingWait(f.library->scan());
        QTRY_VERIFY(f.button(u"Films"_s));
        QQuickItem *bar = f.find("snackbar");
        QVERIFY(!bar->isVisible());
        saves.breakNow();

        QQuickItem *remove =
            PageFixture::buttonIn(f.button(u"Films"_s), u"Remove folder from library (files are not touched)"_s);
        QVERIFY(remove);
        f.click(remove);
        QTRY_VERIFY(bar->isVisible());
        const QString removeText = bar->property("text").toString();
        QVERIFY2(removeText.startsWith(u"Could not save settings.json: "_s), qPrintable(removeText));
        QCOMPARE(f.library->folders(), (QStringList{films, shows}));
        QVERIFY(f.button(u"Films"_s));
        // At the bottom of the window, across its middle, above the page.
        QCOMPARE(f.box(bar).bottom(), f.view.height() - 16.0);
        QCOMPARE(f.box(bar).center().x(), f.view.width() / 2.0);

        // The same reason again: told again.
        QSignalSpy told(f.model(), &LibraryViewModel::problemChanged);
        f.click(f.button(u"Shows"_s)); // to strict
        QTRY_COMPARE(told.size(), 2); // cleared as it starts, set as it fails
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->property("text").toString(), f.model()->problem());
        QVERIFY(f.library->strictFolders().isEmpty());
        QCOMPARE(f.button(u"Shows"_s)->property("symbol").toString(), u"folder_open"_s);

        f.click(f.find("rescan"));
        QTRY_VERIFY(bar->property("text").toString().startsWith(u"Could not save library.json: "_s));
        QVERIFY(bar->isVisible());
    }

    void sortMenuMarksAndSets()
    {
        PageFixture f;
        f.click(f.find("sortChip"));
        QQuickItem *title = nullptr;
        QTRY_VERIFY((title = f.button(u"Title"_s)) && title->isVisible());
        QVERIFY(title->property("checked").toBool());
        QQuickItem *year = f.button(u"Year (newest)"_s);
        QVERIFY(year);
        QVERIFY(!year->property("checked").toBool());
        // The marked entry's text lines up with the others'.
        QCOMPARE(title->property("leftPadding").toReal() + 24 + 12, year->property("leftPadding").toReal());
        f.click(year);
        QCOMPARE(f.model()->sortIndex(), 1);
        QCOMPARE(f.find("sortChip")->property("text").toString(), u"Sort: Year"_s);
    }

    // The sort menu by keyboard: opened from the chip, Up and Down both move from the start with a
    // highlight that shows, Return chooses, and the focus is back on the chip.
    void sortMenuByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("sort"); // chosen by the key, then Return
        QTest::newRow("down to the first entry") << int(Qt::Key_Down) << 0;
        QTest::newRow("up to the last entry") << int(Qt::Key_Up) << 4;
    }
    void sortMenuByKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, sort);
        PageFixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.view));
        f.model()->setSort(2);
        QQuickItem *chip = f.find("sortChip");
        chip->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&f.view, Qt::Key_Space);
        auto *menu = chip->findChild<QObject *>(u"sortMenu"_s);
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        QTest::keyClick(&f.view, Qt::Key(key));
        QTRY_COMPARE(menu->property("currentIndex").toInt(), sort);
        QQuickItem *entry = f.button(f.model()->sortEntries()[sort]);
        QVERIFY(entry->property("highlighted").toBool());
        QQuickItem *ring = PageFixture::findIn(entry, "focusRing"_L1);
        QVERIFY(ring && ring->isVisible());
        QTest::keyClick(&f.view, Qt::Key_Return);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCOMPARE(f.model()->sortIndex(), sort);
        QTRY_VERIFY(chip->hasActiveFocus());
        QVERIFY(chip->property("visualFocus").toBool()); // with its ring, as the keyboard left it
    }

    void cardsShowTheirItem()
    {
        PageFixture f;
        f.files.folder(u"Media"_s);
        f.files.file(u"Media/The Abyss (1989).mkv"_s);
        f.files.file(u"Media/Heat.1995.mkv"_s);
        MediaInfo abyss = title(u"tt1"_s, u"The Abyss"_s, 1989);
        abyss.ratings << std::pair{u"IMDb"_s, 7.6};
        f.files.provider->titles[u"The Abyss"_s] = abyss;
        f.files.provider->titles[u"Heat"_s] = title(u"tt2"_s, u"Heat"_s, 1995);
        f.files.provider->delayMs = 400;
        auto scan = f.library->scan();

        // While its lookup runs: the spinner in the poster's top left corner.
        QQuickItem *pending = nullptr;
        QTRY_VERIFY((pending = f.card(u"Heat"_s)));
        QCOMPARE(pending->property("subtitle").toString(), u"1995 · Identifying…"_s);
        auto *spinner = PageFixture::findIn(pending, "pendingSpinner"_L1);
        QVERIFY(spinner->isVisible());
        QCOMPARE(spinner->mapRectToItem(PageFixture::findIn(pending, "posterBox"_L1), spinner->boundingRect()),
            QRectF(8, 8, 16, 16));
        QCOMPARE(spinner->property("stroke").toReal(), 2.0);
        blockingWait(std::move(scan));
        blockingWait(f.library->setMyRating(u"tt1"_s, 8));
        QCoreApplication::processEvents();

        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = f.card(u"The Abyss"_s)) && card->property("myRating").isValid());
        QCOMPARE(accessibleName(card), u"The Abyss, 1989 · Movie, IMDb 7.6, My rating 8"_s);
        auto *poster = PageFixture::findIn(card, "posterBox"_L1);
        QCOMPARE(poster->size(), QSizeF(card->width(), card->width() * 3 / 2));
        QVERIFY(!PageFixture::findIn(card, "pendingSpinner"_L1)->isVisible());
        auto *badge = PageFixture::findIn(card, "ratingBadge"_L1);
        QVERIFY(badge->isVisible());
        QCOMPARE(badge->mapRectToItem(poster, badge->boundingRect()).topRight(), QPointF(poster->width() - 6, 6));
        QVERIFY(PageFixture::findIn(card, "myRatingRow"_L1)->isVisible());
        QVERIFY(!PageFixture::findIn(f.card(u"Heat"_s), "ratingBadge"_L1)->isVisible());
        QVERIFY(!PageFixture::findIn(f.card(u"Heat"_s), "myRatingRow"_L1)->isVisible());
    }

    // The page by keyboard alone: Ctrl+F to the search box, Escape empties it, Tab on into the
    // wall, arrows through the cards, Enter and Space open the one in focus, Ctrl+R rescans.
    void keyboard()
    {
        PageFixture f;
        f.files.folder(u"Media"_s);
        for (const QString &name : {u"Alien (1979).mkv"_s, u"Brazil (1985).mkv"_s, u"Casablanca (1942).mkv"_s})
            f.files.file(u"Media/"_s + name);
        blockingWait(f.library->scan());
        QTRY_COMPARE(f.model()->rowCount(), 3);
        QVERIFY(QTest::qWaitForWindowActive(&f.view));
        auto *search = f.find("search");
        auto *grid = f.find("wall");

        QTest::keyClick(&f.view, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(search->hasActiveFocus());
        for (const Qt::Key key : {Qt::Key_B, Qt::Key_R, Qt::Key_A})
            QTest::keyClick(&f.view, key);
        QTRY_COMPARE(f.model()->rowCount(), 1);
        QTest::keyClick(&f.view, Qt::Key_Escape);
        QTRY_COMPARE(search->property("text").toString(), QString());
        QTRY_COMPARE(f.model()->rowCount(), 3);

        for (int tab = 0; tab < 40 && !grid->hasActiveFocus(); ++tab)
            QTest::keyClick(&f.view, Qt::Key_Tab);
        QVERIFY(grid->hasActiveFocus());
        QVERIFY(!f.view.activeFocusItem()->inherits("QQuickScrollBar")); // the cards, not the bar
        QSignalSpy opened(f.view.rootObject(), SIGNAL(detailRequested(QString)));
        QVERIFY(grid->property("currentIndex").toInt() >= 0); // focus comes to a card
        grid->setProperty("currentIndex", 0);
        QTest::keyClick(&f.view, Qt::Key_Right);
        QTRY_COMPARE(grid->property("currentIndex").toInt(), 1);
        QTest::keyClick(&f.view, Qt::Key_Return);
        QTRY_COMPARE(opened.size(), 1);
        // The detail dialog opened over the page; Escape closes it and gives the wall its focus back.
        QTRY_VERIFY(f.view.rootObject()->findChild<QObject *>(u"detailDialog"_s));
        QTest::keyClick(&f.view, Qt::Key_Escape);
        QTRY_VERIFY(grid->hasActiveFocus());
        QTest::keyClick(&f.view, Qt::Key_Left);
        QTRY_COMPARE(grid->property("currentIndex").toInt(), 0);
        QTest::keyClick(&f.view, Qt::Key_Space);
        QTRY_COMPARE(opened.size(), 2);
        QCOMPARE(opened[0][0].toString(), f.model()->identities()[1]);
        QCOMPARE(opened[1][0].toString(), f.model()->identities()[0]);
        QTRY_VERIFY(f.view.rootObject()->findChild<QObject *>(u"detailDialog"_s));
        QTest::keyClick(&f.view, Qt::Key_Escape); // the page's keys wait while a dialog is open
        QTRY_VERIFY(grid->hasActiveFocus());

        QSignalSpy scanning(f.library.get(), &Library::statusChanged);
        QTest::keyClick(&f.view, Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY(scanning.size() > 0);
    }

    // The current card always in sight with its ring: the keys move it by cell, by a screenful and
    // to either end, the wall scrolls after it, and Enter opens the card the user sees.
    void wallFollowsTheKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("current");
        // 37 titles in 5 columns, two rows to a screenful: the last row holds two cards.
        QTest::newRow("down twice") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 10;
        QTest::newRow("right, on into the next row") << QList<int>(6, Qt::Key_Right) << 6;
        QTest::newRow("left and up stop at the first") << QList<int>{Qt::Key_Left, Qt::Key_Up} << 0;
        QTest::newRow("up from the third row")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up} << 6;
        QTest::newRow("a screenful down") << QList<int>{Qt::Key_PageDown} << 10;
        QTest::newRow("screenfuls down stop in the last row") << QList<int>{Qt::Key_Right, Qt::Key_Right,
            Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown}
                                                              << 36;
        QTest::newRow("down into the shorter last row")
            << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down} << 36;
        QTest::newRow("a screenful up") << QList<int>{Qt::Key_End, Qt::Key_PageUp} << 26;
        QTest::newRow("end") << QList<int>{Qt::Key_End} << 36;
        QTest::newRow("home after end") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
    }
    void wallFollowsTheKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, current);
        PageFixture f({1040, 1200});
        const QStringList identities = f.fillWall(37);
        QCOMPARE(identities.size(), 37);
        QVERIFY(QTest::qWaitForWindowActive(&f.view));
        auto *grid = f.find("wall");
        QCOMPARE(grid->property("columns").toInt(), 5);
        QVERIFY(f.tabIntoWall());
        QCOMPARE(grid->property("currentIndex").toInt(), 0);
        for (const int key : keys)
            QTest::keyClick(&f.view, Qt::Key(key));
        QCOMPARE(grid->property("currentIndex").toInt(), current);

        // In sight, with a margin of 20 to the viewport's edge, its ring shown and on no other card.
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = f.cardAt(current)));
        const QRectF viewport = f.viewport();
        const QRectF at = f.box(card);
        QVERIFY2(at.top() >= viewport.top() + 20 - 0.5 && at.bottom() <= viewport.bottom() - 20 + 0.5,
            qPrintable(u"card %1–%2 in a viewport %3–%4"_s.arg(at.top())
                           .arg(at.bottom())
                           .arg(viewport.top())
                           .arg(viewport.bottom())));
        for (QQuickItem *each : f.cards())
            QCOMPARE(PageFixture::findIn(each, "focusRing"_L1)->isVisible(), each == card);
        QVERIFY(card->hasActiveFocus());

        QSignalSpy opened(f.view.rootObject(), SIGNAL(detailRequested(QString)));
        QTest::keyClick(&f.view, current % 2 ? Qt::Key_Return : Qt::Key_Space);
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toString(), identities[current]);
    }

    // A new order, filter or search shows the wall from its top with the first card current,
    // wherever the old title went.
    void viewChangesRestartTheCurrentCard_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("sort") << u"sort"_s;
        QTest::newRow("filter") << u"filter"_s;
        QTest::newRow("search") << u"search"_s;
    }
    void viewChangesRestartTheCurrentCard()
    {
        QFETCH(QString, change);
        PageFixture f({1040, 1200});
        QCOMPARE(f.fillWall(37).size(), 37);
        QVERIFY(QTest::qWaitForWindowActive(&f.view));
        auto *grid = f.find("wall");
        QVERIFY(f.tabIntoWall());
        QTest::keyClick(&f.view, Qt::Key_End);
        QTest::keyClick(&f.view, Qt::Key_Left); // a title not identified, not the first of any list
        const QString before = f.model()->identities()[35];
        // Changed from elsewhere, as the search box, the filter or the sort menu has the focus.
        f.find("search")->forceActiveFocus();
        if (change == u"sort")
            f.model()->setSort(1); // by year, newest first: the old title goes to the top
        else if (change == u"filter")
            f.model()->setFilter(3); // the unrecognised ones, the old title among them
        else
            f.model()->setQuery(u"j"_s); // "Title Bj" and the old title, "Title Cj"
        QVERIFY(f.model()->identities().contains(before));
        QVERIFY(f.model()->identities().indexOf(before) != 0);
        QVERIFY(f.tabIntoWall());
        const int current = grid->property("currentIndex").toInt();
        QTRY_VERIFY(f.cardAt(current));
        QCOMPARE(current, f.firstInView());
        QCOMPARE(current, 0); // the new list shows from its top
        QVERIFY(f.cardAt(current)->hasActiveFocus());
        QVERIFY(PageFixture::findIn(f.cardAt(current), "focusRing"_L1)->isVisible());
    }

    // A scan that moves the current title out of sight leaves the current card in sight: the first
    // one there.
    void currentCardStaysInSightThroughAScan()
    {
        PageFixture f({1040, 1200});
        QCOMPARE(f.fillWall(37).size(), 37);
        QVERIFY(QTest::qWaitForWindowActive(&f.view));
        QVERIFY(f.tabIntoWall());
        auto *grid = f.find("wall");
        QCOMPARE(grid->property("currentIndex").toInt(), 0);
        QCOMPARE(f.model()->identities().first(), u"tt100"_s);
        f.files.provider->titles[u"Title Ba"_s] = title(u"tt100"_s, u"Zebra"_s, 1950); // now sorts last
        blockingWait(f.library->scan(true));
        QTRY_COMPARE(f.model()->identities().last(), u"tt100"_s);
        QTRY_COMPARE(grid->property("currentIndex").toInt(), f.firstInView());
        QQuickItem *card = f.cardAt(grid->property("currentIndex").toInt());
        QVERIFY(card);
        QVERIFY(f.viewport().contains(f.box(card)));
        QVERIFY(card->hasActiveFocus());
        QVERIFY(PageFixture::findIn(card, "focusRing"_L1)->isVisible());
    }

    // A click on a card gives it the focus, and it has the focus back when the dialog it opened
    // closes.
    void clickedCardTakesTheFocus()
    {
        PageFixture f;
        const QStringList identities = f.fillWall(7);
        QCOMPARE(identities.size(), 7);
        QVERIFY(QTest::qWaitForWindowActive(&f.view));
        f.find("search")->forceActiveFocus();
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = f.cardAt(2)));
        QSignalSpy opened(f.view.rootObject(), SIGNAL(detailRequested(QString)));
        f.click(card);
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toString(), identities[2]);
        QCOMPARE(f.find("wall")->property("currentIndex").toInt(), 2);
        QTRY_VERIFY(f.view.rootObject()->findChild<QObject *>(u"detailDialog"_s));
        QTest::keyClick(&f.view, Qt::Key_Escape);
        QTRY_VERIFY(card->hasActiveFocus());
        QVERIFY(PageFixture::findIn(card, "focusRing"_L1)->isVisible());
    }

    // The ring of a card in the first row and column lies wholly in the wall's viewport; the ring,
    // the press feedback and the click target cover the poster and the texts, not the blank below.
    void cardShapeAndRing()
    {
        PageFixture f;
        QCOMPARE(f.fillWall(7).size(), 7);
        blockingWait(f.library->setMyRating(u"tt100"_s, 8));
        QVERIFY(QTest::qWaitForWindowActive(&f.view));
        QVERIFY(f.tabIntoWall());
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = f.cardAt(0)) && PageFixture::findIn(card, "myRatingRow"_L1)->isVisible());
        auto *ring = PageFixture::findIn(card, "focusRing"_L1);
        QVERIFY(ring->isVisible());
        const QRectF ringBox = f.box(ring);
        QVERIFY2(
            f.viewport().contains(ringBox), qPrintable(u"ring at %1, %2"_s.arg(ringBox.left()).arg(ringBox.top())));
        QCOMPARE(f.box(card).topLeft(), f.viewport().topLeft() + QPointF(20, 20));

        auto *grid = f.find("wall");
        const QRectF shape = f.box(card);
        const QRectF lowest = f.box(PageFixture::findIn(card, "myRatingRow"_L1));
        QVERIFY(shape.contains(f.box(PageFixture::findIn(card, "posterBox"_L1))));
        QVERIFY(shape.contains(lowest));
        QCOMPARE(shape.bottom(), lowest.bottom() + 8);
        QVERIFY(shape.height() < grid->property("cellHeight").toReal() - 18 - 8);
        QCOMPARE(f.box(ring), shape.adjusted(-4, -4, 4, 4));
        auto *layer = PageFixture::findIn(card, "stateLayer"_L1);
        QCOMPARE(f.box(layer), shape);

        // Hovering the texts lights the card; below them the cell is blank: no light, no click.
        QTest::mouseMove(&f.view, lowest.center().toPoint());
        QTRY_VERIFY(layer->opacity() > 0);
        const QPoint blank(int(shape.center().x()), int(shape.bottom() + 6));
        QTest::mouseMove(&f.view, blank);
        QTRY_COMPARE(layer->opacity(), 0.0);
        QSignalSpy opened(f.view.rootObject(), SIGNAL(detailRequested(QString)));
        QTest::mouseClick(&f.view, Qt::LeftButton, {}, blank);
        QTest::mouseClick(&f.view, Qt::LeftButton, {}, lowest.center().toPoint());
        QTRY_COMPARE(opened.size(), 1);
    }

    // A screen reader finds exactly the cards in sight, each once, also after a new order moved
    // them about, and after scrolling.
    void accessibleCardsAreThoseOnScreen()
    {
        PageFixture f({1040, 1200});
        QCOMPARE(f.fillWall(37).size(), 37);
        auto *grid = f.find("wall");
        const auto check = [&](const char *when) {
            QSet<QString> heard;
            int expected = 0;
            for (QQuickItem *card : grid->property("contentItem").value<QQuickItem *>()->childItems()) {
                if (!card->property("identity").isValid())
                    continue;
                const bool exposed =
                    !QQmlProperty::read(card, u"Accessible.ignored"_s, qmlContext(card)).toBool() && card->isVisible();
                const QRectF at = f.box(card);
                const bool inSight =
                    f.cards().contains(card) && at.bottom() > f.viewport().top() && at.top() < f.viewport().bottom();
                if (inSight)
                    ++expected;
                QVERIFY2(exposed == inSight,
                    qPrintable(u"%1: %2 at %3"_s.arg(QLatin1String(when), accessibleName(card)).arg(at.top())));
                if (exposed) {
                    QVERIFY2(!heard.contains(accessibleName(card)), when);
                    heard << accessibleName(card);
                }
            }
            QVERIFY(expected > 0);
        };
        QTRY_VERIFY(f.cardAt(0));
        check("at first");
        f.model()->setSort(1);
        QTRY_COMPARE(f.cardAt(0)->property("title").toString(), u"Title Ck"_s);
        check("after a new order");
        grid->setProperty("contentY", 700);
        QTRY_VERIFY(f.cardAt(10));
        check("scrolled");
    }

    // Pending cards in sight wait without an animation each: the window draws once per step of
    // the one beat their spinners share, not frame after frame.
    void pendingCardsDrawOnTheBeat()
    {
        PageFixture f;
        f.files.folder(u"Media"_s);
        f.files.file(u"Media/Heat.1995.mkv"_s);
        f.files.file(u"Media/Alien (1979).mkv"_s);
        f.files.provider->delayMs = 5000;
        auto scan = f.library->scan();
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = f.cardAt(1)) && PageFixture::findIn(card, "pendingSpinner"_L1)->isVisible());
        auto *grid = f.find("wall");
        auto *spinner = PageFixture::findIn(card, "pendingSpinner"_L1);
        const int first = grid->property("waitStep").toInt();
        QTRY_VERIFY(grid->property("waitStep").toInt() != first);
        QSignalSpy frames(&f.view, &QQuickWindow::frameSwapped);
        const int from = grid->property("waitStep").toInt();
        const qreal angle = spinner->property("angle").toReal();
        QTRY_COMPARE(grid->property("waitStep").toInt(), (from + 2) % 8);
        QVERIFY2(frames.size() <= 4, qPrintable(u"%1 frames in two steps"_s.arg(frames.size())));
        QCOMPARE(spinner->property("angle").toReal(), std::fmod(angle + 90, 360));
        QCOMPARE(PageFixture::findIn(f.cardAt(0), "pendingSpinner"_L1)->property("angle"), spinner->property("angle"));
        blockingWait(std::move(scan));
    }

    void wallCountAndViewStateThroughAScan()
    {
        PageFixture f;
        f.files.folder(u"Media"_s);
        const QStringList names{u"The Abyss (1989).mkv"_s, u"Heat.1995.mkv"_s, u"Alien (1979).mkv"_s,
            u"Zodiac.2007.mkv"_s, u"Amelie (2001).mkv"_s, u"Arrival (2016).mkv"_s, u"Unknown Thing.mkv"_s};
        for (const QString &name : names)
            f.files.file(u"Media/"_s + name);
        f.files.provider->titles[u"The Abyss"_s] = title(u"tt1"_s, u"The Abyss"_s, 1989);
        f.files.provider->titles[u"Heat"_s] = title(u"tt2"_s, u"Heat"_s, 1995);
        f.files.provider->titles[u"Alien"_s] = title(u"tt3"_s, u"Alien"_s, 1979);
        f.files.provider->titles[u"Zodiac"_s] = title(u"tt4"_s, u"Zodiac"_s, 2007);
        f.files.provider->titles[u"Amelie"_s] = title(u"tt5"_s, u"Amelie"_s, 2001);
        f.files.provider->titles[u"Arrival"_s] = title(u"tt6"_s, u"Arrival"_s, 2016);
        blockingWait(f.library->scan());
        QCoreApplication::processEvents();

        QTRY_COMPARE(f.find("count")->property("text").toString(), u"7 titles"_s);
        QVERIFY(f.find("wall")->isVisible());
        QVERIFY(f.find("foldersStrip")->isVisible());
        QVERIFY(f.find("rescan")->isEnabled());
        // 1000 inside the margins: five columns 187.2 wide, cells twice as high, 16 and 18 apart.
        auto *grid = f.find("wall");
        QCOMPARE(grid->property("columns").toInt(), 5);
        QCOMPARE(grid->property("cellWidth").toReal(), 187.2 + 16);
        QCOMPARE(grid->property("cellHeight").toReal(), 2 * 187.2 + 18);
        QTRY_COMPARE(f.firstRowColumns().size(), 5);

        // Search, filter and sort as a user sets them, then a rescan with lookups one at a time.
        f.find("search")->setProperty("text", u"a"_s);
        QQuickItem *movies = f.button(u"Movies"_s);
        QVERIFY(movies);
        f.click(movies);
        QCOMPARE(f.model()->filter(), 1);
        LibraryViewModel *model = f.model();
        model->setSort(1);
        const QStringList shown{u"tt6"_s, u"tt4"_s, u"tt5"_s, u"tt2"_s, u"tt1"_s, u"tt3"_s};
        QCOMPARE(model->identities(), shown);
        f.files.provider->delayMs = 5;
        int notifications = 0;
        QStringList changedState;
        connect(f.library.get(), &Library::changed, this, [&] {
            ++notifications;
            if (model->query() != u"a"_s || model->filter() != 1 || model->sortIndex() != 1
                || !movies->property("checked").toBool())
                changedState << u"at notification %1"_s.arg(notifications);
        });
        blockingWait(f.library->scan(true));
        QCoreApplication::processEvents();
        QVERIFY(notifications > 1);
        QVERIFY2(changedState.isEmpty(), qPrintable(changedState.join(u", "_s)));
        QCOMPARE(f.find("search")->property("text").toString(), u"a"_s);
        QCOMPARE(model->identities(), shown);
        QCOMPARE(grid->property("count").toInt(), 6);
        QCOMPARE(f.find("count")->property("text").toString(), u"7 titles"_s);
    }
};

int main(int argc, char *argv[])
{
    TempHome home;
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(u"Material"_s);
    TestLibraryPage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_library_page.moc"
