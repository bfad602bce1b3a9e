// The walk of one library folder: subfolders entered from their open parent, videos asked about in
// batches beside the walk, and what happens when a folder cannot be opened or changes under it.
#include "library/folder_listing.h"
#include "platform/folder_entries.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <unistd.h>
#endif

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

// What the probe below does, set by each test before its walk.
QByteArray refusedFolder; // its open fails, as an unreadable folder's would
QByteArray swappedFolder; // replaced by a link to `swapTarget` just before it is opened
QByteArray swapTarget;
int deepestOpen = 0; // the most descriptors this process held while the walk opened a folder

int openDescriptors()
{
    return static_cast<int>(
        QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

bool probe(const QByteArray &native)
{
#ifndef Q_OS_WIN
    if (native == swappedFolder) {
        const QByteArray away = native + ".away";
        if (::rename(native.constData(), away.constData()) != 0
            || ::symlink(swapTarget.constData(), native.constData()) != 0)
            qFatal("could not swap %s for a link", native.constData());
    }
    deepestOpen = std::max(deepestOpen, openDescriptors());
#endif
    return native != refusedFolder;
}

QString makeFile(const QString &path, qint64 size = 700ll * 1024 * 1024)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("could not make %s", qPrintable(path));
    return path;
}

QStringList pathsOf(const QList<MediaFile> &files)
{
    QStringList paths;
    for (const MediaFile &file : files)
        paths << file.path;
    return paths;
}

QList<MediaFile> list(const QString &folder)
{
    return listVideos(folder, false, std::make_shared<ListingMemo>());
}

} // namespace

class TestFolderListing : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        refusedFolder.clear();
        swappedFolder.clear();
        swapTarget.clear();
        deepestOpen = 0;
        platform::testing::folderOpenProbe = probe;
    }
    void cleanup() { platform::testing::folderOpenProbe = nullptr; }

    // A folder that cannot be opened is left out with what lies below it, whatever its depth
    // (deep ones are opened by their whole path); the rest is listed.
    void aFolderThatCannotBeOpenedIsLeftOut_data()
    {
        QTest::addColumn<QString>("refused"); // "." for the library folder itself
        QTest::addColumn<QStringList>("listed");
        const QString deep = QStringList(60, u"d"_s).join(u'/');
        QTest::newRow("nothing refused") << QString()
                                         << QStringList{u"A/Heat.1995.mkv"_s, u"A/B/Ran.1985.mkv"_s,
                                                u"%1/Up.2009.mkv"_s.arg(deep), u"%1/e/Jaws.1975.mkv"_s.arg(deep)};
        QTest::newRow("the library folder") << u"."_s << QStringList{};
        QTest::newRow("a subfolder") << u"A"_s
                                     << QStringList{u"%1/Up.2009.mkv"_s.arg(deep), u"%1/e/Jaws.1975.mkv"_s.arg(deep)};
        QTest::newRow("a subfolder below it")
            << u"A/B"_s
            << QStringList{u"A/Heat.1995.mkv"_s, u"%1/Up.2009.mkv"_s.arg(deep), u"%1/e/Jaws.1975.mkv"_s.arg(deep)};
        QTest::newRow("a folder deeper than the held ones") << u"%1/e"_s.arg(
            deep) << QStringList{u"A/Heat.1995.mkv"_s, u"A/B/Ran.1985.mkv"_s, u"%1/Up.2009.mkv"_s.arg(deep)};
    }

    void aFolderThatCannotBeOpenedIsLeftOut()
    {
        QFETCH(QString, refused);
        QFETCH(QStringList, listed);
        QTemporaryDir media;
        const QString root = media.path();
        const QString deep = QStringList(60, u"d"_s).join(u'/');
        for (const QString &film : {u"A/Heat.1995.mkv"_s, u"A/B/Ran.1985.mkv"_s, u"%1/Up.2009.mkv"_s.arg(deep),
                 u"%1/e/Jaws.1975.mkv"_s.arg(deep)})
            makeFile(root + u'/' + film);
        if (!refused.isEmpty())
            refusedFolder = QFile::encodeName(refused == u"." ? root : root + u'/' + refused);
        const auto memo = std::make_shared<ListingMemo>();
        QStringList found = pathsOf(listVideos(root, false, memo));
        found.sort();
        QStringList expected;
        for (const QString &film : listed)
            expected << root + u'/' + film;
        expected.sort();
        QCOMPARE(found, expected);
        QCOMPARE(memo->skipped, SkippedNames()); // an unreadable folder is no missing one
    }

#ifndef Q_OS_WIN
    // A folder turned into a link after its parent was listed leads elsewhere: not entered, as a
    // link listed as one is not.
    void aFolderReplacedByALinkIsNotEntered()
    {
        QTemporaryDir media;
        const QString root = media.path();
        makeFile(root + u"/Movies/A/Heat.1995.mkv"_s);
        makeFile(root + u"/Movies/B/Ran.1985.mkv"_s);
        makeFile(root + u"/Elsewhere/Jaws.1975.mkv"_s);
        swappedFolder = QFile::encodeName(root + u"/Movies/B"_s);
        swapTarget = QFile::encodeName(root + u"/Elsewhere"_s);
        QCOMPARE(pathsOf(list(root + u"/Movies"_s)), QStringList{root + u"/Movies/A/Heat.1995.mkv"_s});
        QVERIFY(QFileInfo(root + u"/Movies/B"_s).isSymLink()); // the swap took place
    }

    // One file under several names (hard links), or reached again through a link to a folder
    // walked before: every time under the path it was first listed under, parsed from it.
    void aFileMetAgainKeepsItsFirstPath()
    {
        QTemporaryDir media;
        const QString root = media.path();
        const QString up = makeFile(root + u"/Movies/A/Up.2009.mkv"_s);
        const QString heat = makeFile(root + u"/Movies/B/Heat.1995.mkv"_s);
        const QString ran = root + u"/Movies/C/Ran.1985.mkv"_s;
        QDir().mkpath(root + u"/Movies/C"_s);
        QCOMPARE(::link(QFile::encodeName(heat).constData(), QFile::encodeName(ran).constData()), 0);
        QVERIFY(QFile::link(root + u"/Movies/A"_s, root + u"/Linked"_s));
        const auto memo = std::make_shared<ListingMemo>();
        QList<MediaFile> movies = listVideos(root + u"/Movies"_s, false, memo);
        const QList<MediaFile> linked = listVideos(root + u"/Linked"_s, false, memo);
        QCOMPARE(pathsOf(linked), QStringList{up});
        QCOMPARE(linked.first().parsed.title, u"Up"_s);
        movies.removeIf([&up](const MediaFile &file) { return file.path == up; });
        // The file system's order says which name comes first.
        QCOMPARE(movies.size(), 2);
        const QString met = movies.first().path;
        QVERIFY2(met == heat || met == ran, qPrintable(met));
        QCOMPARE(pathsOf(movies), QStringList(2, met));
        for (const MediaFile &file : movies)
            QCOMPARE(file.parsed.title, met == heat ? u"Heat"_s : u"Ran"_s);
    }

    // However deep the tree, the walk holds a bounded number of folders open, and lists all of it.
    void aDeepTreeHoldsFewDescriptors()
    {
        QTemporaryDir media;
        const QString root = media.path();
        QString folder = root;
        QStringList expected;
        for (int level = 0; level < 400; ++level) {
            folder += u"/d"_s;
            if (level % 100 == 99)
                expected << makeFile(folder + u"/Heat.%1.mkv"_s.arg(1900 + level / 100));
        }
        const int before = openDescriptors();
        QCOMPARE(pathsOf(list(root)), expected);
        QVERIFY2(deepestOpen - before < 200, qPrintable(u"%1 descriptors held"_s.arg(deepestOpen - before)));
    }

    // Videos are worked on in batches beside the walk: the files still come in the walk's order
    // (the file system's, each subfolder where it is met).
    void manyFoldersKeepTheWalksOrder()
    {
        QTemporaryDir media;
        const QString root = media.path();
        for (int i = 0; i < 700; ++i) {
            makeFile(root + u"/Show %1/Show.%1.S01E01.mkv"_s.arg(i));
            makeFile(root + u"/Show %1/Show.%1.S01E02.mkv"_s.arg(i));
        }
        QStringList expected;
        DIR *folder = ::opendir(QFile::encodeName(root).constData());
        QVERIFY(folder);
        while (const dirent *entry = ::readdir(folder)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (name == u"." || name == u"..")
                continue;
            QStringList inside;
            DIR *sub = ::opendir(QFile::encodeName(root + u'/' + name).constData());
            QVERIFY(sub);
            while (const dirent *file = ::readdir(sub)) {
                if (file->d_name[0] != '.')
                    inside << root + u'/' + name + u'/' + QFile::decodeName(file->d_name);
            }
            ::closedir(sub);
            expected << inside;
        }
        ::closedir(folder);
        QCOMPARE(pathsOf(list(root)), expected);
    }
#endif

    // Read on lower-cased paths, the word "sample" not inside another word, and the same when the
    // path holds letters other than ASCII.
    void namesSample_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("sample");
        QTest::newRow("a word") << u"/m/heat.1995.sample.mkv"_s << true;
        QTest::newRow("capitals") << u"/m/Heat.1995.SAMPLE.mkv"_s << true;
        QTest::newRow("a folder") << u"/m/Sample/heat.mkv"_s << true;
        QTest::newRow("at the start") << u"sample.mkv"_s << true;
        QTest::newRow("at the end") << u"/m/heat-sample"_s << true;
        QTest::newRow("digits around") << u"/m/1sample2.mkv"_s << true;
        QTest::newRow("inside a word") << u"/m/resample.mkv"_s << false;
        QTest::newRow("a longer word") << u"/m/Samples/up.mkv"_s << false;
        QTest::newRow("none") << u"/m/heat.mkv"_s << false;
        QTest::newRow("twice, the second a word") << u"/m/samplers/sample.mkv"_s << true;
        QTest::newRow("not ASCII around") << u"/m/Été sample.mkv"_s << true;
        QTest::newRow("not ASCII, inside a word") << u"/m/Été.resample.mkv"_s << false;
        // The Kelvin sign lower-cases to an ASCII "k": a letter next to the word.
        QTest::newRow("a letter once lower-cased") << u"/m/\u212Asample.mkv"_s << false;
        QTest::newRow("capitals not ASCII around") << u"/m/ÉTÉ.SAMPLE.mkv"_s << true;
    }

    void namesSample()
    {
        QFETCH(QString, path);
        QFETCH(bool, sample);
        QCOMPARE(vidarium::namesSample(path), sample);
    }
};

VIDARIUM_TEST_MAIN(TestFolderListing)
#include "tst_folder_listing.moc"
