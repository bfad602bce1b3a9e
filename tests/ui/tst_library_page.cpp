// The library page on the offscreen platform, with a library over a temporary folder and a scripted
// provider: which parts show in each state, the count, the wall's columns and the view state kept
// while a scan notifies.
#include "core/library/library_fixture.h"
#include "support/temp_home.h"
#include "ui/library_page/library_view_model.h"
#include "ui/library_tasks/library_tasks.h"

#include <QCoro/QCoroQml>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSet>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

struct PageFixture {
    LibraryFixture files;
    std::shared_ptr<Library> library = files.makeLibrary();
    LibraryTasks tasks{library};
    QQuickView view;

    explicit PageFixture(QSize size = {1040, 800})
    {
        QCoro::Qml::registerTypes();
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.setInitialProperties({{u"library"_s, QVariant::fromValue<QObject *>(library.get())},
            {u"tasks"_s, QVariant::fromValue<QObject *>(&tasks)}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(size);
        view.setSource(QUrl(u"qrc:/qt/qml/Vidarium/ui/library_page/LibraryPage.qml"_s));
        if (view.status() != QQuickView::Ready)
            qWarning() << view.errors();
        view.show();
    }

    QQuickItem *find(const char *name) const { return findIn(view.rootObject(), QLatin1String(name)); }
    // By the visual tree: a Repeater's delegates are not the QObject children of their row.
    static QQuickItem *findIn(QQuickItem *item, QLatin1String name)
    {
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findIn(child, name))
                return found;
        }
        return nullptr;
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
        QQuickItem *movies = f.find("filter1");
        QVERIFY(movies);
        QTest::mouseClick(&f.view, Qt::LeftButton, {}, movies->mapToScene(movies->boundingRect().center()).toPoint());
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
            if (model->query() != u"a"_s || model->filter() != 1 || model->sort() != 1
                || !f.find("filter1")->property("checked").toBool())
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
