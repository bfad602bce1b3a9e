// Data files written piece by piece and read into a buffer of their own size.
#include "support/test_main.h"

#include "store/file_io.h"
#include "store/store_format.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <string>
#include <vector>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

StoredLibrary libraryOf(int entries)
{
    StoredLibrary library;
    for (int i = 0; i < entries; ++i) {
        const QString key = u"movie|title %1|2001"_s.arg(i);
        MediaInfo info;
        info.id = u"tt%1"_s.arg(i);
        info.title = u"Title %1"_s.arg(i);
        library.matches.insert(key, std::make_shared<const MediaInfo>(info));
        library.scores.insert(key, i);
    }
    return library;
}

// A library of a few megabytes, so that it is read in several slices, with texts of every kind
// where they can fall on a slice's edge: escapes, text that is not ASCII, a summary longer than a
// slice, entries without a match.
StoredLibrary largeLibrary()
{
    StoredLibrary library;
    for (int i = 0; i < 6000; ++i) {
        const QString key = (i % 3 ? u"movie|title %1|2001"_s : u"series|\"quoted\" \\ título %1|"_s).arg(i);
        if (i % 50 == 7) {
            library.matches.insert(key, nullptr);
            continue;
        }
        MediaInfo info;
        info.id = u"tt%1"_s.arg(1000000 + i);
        info.imdbId = i % 4 ? std::optional<QString>(info.id) : std::nullopt;
        info.title = i % 5 ? u"Title %1"_s.arg(i) : u"Amélie \U0001F3AC\n\t%1 東京"_s.arg(i);
        info.year = i % 7 ? std::optional<int>(1950 + i % 70) : std::nullopt;
        info.kind = i % 3 ? MediaKind::movie : MediaKind::series;
        info.posterUrl = u"https://images.example.org/M/%1.jpg"_s.arg(info.id);
        info.ratings = {{u"IMDb"_s, (i % 100) / 10.0}};
        if (i % 3 == 0)
            info.ratings.append({u"TVmaze"_s, 7.5});
        info.summary =
            i == 3001 ? QString(qsizetype(400) * 1024, u'z') : u"A summary of entry %1, with \"quotes\"."_s.arg(i);
        info.genres = i % 2 ? QStringList{u"Drama"_s, u"Sci-Fi"_s} : QStringList{u"Comedy"_s};
        info.runtime = u"%1 min"_s.arg(80 + i % 90);
        library.matches.insert(key, std::make_shared<const MediaInfo>(info));
        library.scores.insert(key, 35.5 + i % 60);
        if (i % 20 == 0)
            library.pinned.insert(key);
        if (i % 10 == 0)
            library.myRatings.insert(info.id, 1 + i % 10);
    }
    return library;
}

// The maps compare their records by pointer; these by value.
bool sameLibrary(const StoredLibrary &a, const StoredLibrary &b)
{
    const bool sameMatches = std::equal(
        a.matches.begin(), a.matches.end(), b.matches.begin(), b.matches.end(), [](const auto &x, const auto &y) {
            return x.key == y.key && bool(x.value) == bool(y.value) && (!x.value || *x.value == *y.value);
        });
    return sameMatches && a.pinned == b.pinned && a.scores == b.scores && a.myRatings == b.myRatings;
}

} // namespace

class TestStreamedFiles : public QObject {
    Q_OBJECT

private slots:
    void streamedWrite_data()
    {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<int>("refused"); // the piece the disk does not take; -1 for none
        const QByteArrayList three{"{\"a\":", QByteArray(300000, 'x').prepend('"').append('"'), "}"};
        QTest::newRow("all taken") << three << -1;
        QTest::newRow("nothing to write") << QByteArrayList{} << -1;
        QTest::newRow("first refused") << three << 0;
        QTest::newRow("last refused") << three << 2;
    }

    // The target holds the pieces joined, or stays as it was with no temporary file left behind.
    void streamedWrite()
    {
        QFETCH(QByteArrayList, pieces);
        QFETCH(int, refused);
        QTemporaryDir dir;
        const QString target = dir.filePath(u"library.json"_s);
        QFile before(target);
        QVERIFY(before.open(QIODevice::WriteOnly));
        before.write("old");
        before.close();

        int handed = 0;
        const auto produce = [&](const fileio::ByteSink &sink) {
            for (const QByteArray &piece : pieces) {
                // A refused piece stands for a full disk: the sink said no, and the writing stops.
                if (handed++ == refused
                    || !sink(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size()))))
                    return false;
            }
            return true;
        };
        const fileio::WriteResult result = fileio::writeReplacing(fileio::StreamedWriteRequest{target, produce, false});

        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"library.json"_s});
        if (refused < 0) {
            QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
            QCOMPARE(readFile(target), pieces.join());
        } else {
            QVERIFY(!result.error.isEmpty());
            QCOMPARE(readFile(target), QByteArray("old"));
            QCOMPARE(handed, refused + 1);
        }
    }

    void libraryTextStopsAtARefusedPiece_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("refused");
        QTest::newRow("empty library, head refused") << 0 << 0;
        QTest::newRow("empty library, tail refused") << 0 << 1;
        QTest::newRow("one piece of matches refused") << 10 << 1;
        QTest::newRow("many pieces, one in the middle refused") << 20000 << 7;
        // Counted from the end: the scores of so many entries come in several pieces too.
        QTest::newRow("many pieces, one of the scores refused") << 20000 << -2;
    }

    // Nothing is made or handed over after the sink refused a piece, and the pieces before it are
    // the start of the whole text.
    // The text is made and handed over in pieces of bounded size, whatever the size of the
    // library, and the pieces join into the whole text.
    void libraryTextInBoundedPieces()
    {
        const StoredLibrary library = libraryOf(20000);
        std::string joined;
        std::size_t largest = 0;
        QVERIFY(writeLibraryText(library, [&](std::string_view piece) {
            joined.append(piece);
            largest = std::max(largest, piece.size());
            return true;
        }));
        QVERIFY(joined.size() > 2 * 1024 * 1024);
        const Parsed<StoredLibrary> back = parseLibrary(QByteArray::fromStdString(joined));
        QCOMPARE(back.state, ReadState::whole);
        QVERIFY(sameLibrary(back.data, library));
        QVERIFY2(largest <= 256 * 1024, qPrintable(u"a piece of %1 bytes"_s.arg(largest)));
    }

    void libraryTextStopsAtARefusedPiece()
    {
        QFETCH(int, entries);
        QFETCH(int, refused);
        const StoredLibrary library = libraryOf(entries);
        if (refused < 0) {
            int pieces = 0;
            QVERIFY(writeLibraryText(library, [&](std::string_view) { return ++pieces > 0; }));
            refused += pieces;
        }
        std::string written;
        int calls = 0;
        const bool done = writeLibraryText(library, [&](std::string_view piece) {
            if (calls++ == refused)
                return false;
            written.append(piece);
            return true;
        });
        QVERIFY(!done);
        QCOMPARE(calls, refused + 1);
        QVERIFY(libraryText(library).startsWith(QByteArray::fromStdString(written)));
    }

    void largeLibraryReadInSlices_data()
    {
        QTest::addColumn<bool>("matchesTwice");
        QTest::newRow("as written") << false;
        // A second "matches" replaces the first, which was being made into records meanwhile.
        QTest::newRow("matches given twice") << true;
    }

    // Reading hands back the bytes it has passed; none of them may be needed after that. Here they
    // are overwritten as soon as they are handed back, and what was read must not change.
    void largeLibraryReadInSlices()
    {
        QFETCH(bool, matchesTwice);
        const StoredLibrary library = largeLibrary();
        std::string text = libraryText(library).toStdString();
        StoredLibrary expected = library;
        if (matchesTwice) {
            text.insert(text.rfind('}'), ",\n \"matches\": {\"movie|late|\": null}");
            expected.matches.clear();
            expected.matches.insert(u"movie|late|"_s, nullptr);
        }
        QVERIFY(text.size() > 2 * 1024 * 1024); // read in eight slices

        std::size_t handedBack = 0;
        bool backwards = false;
        const Parsed<StoredLibrary> parsed = parseLibrary(text, [&](std::size_t offset) {
            if (offset < handedBack)
                backwards = true;
            else
                std::fill(text.begin() + static_cast<std::ptrdiff_t>(handedBack),
                    text.begin() + static_cast<std::ptrdiff_t>(offset), '#');
            handedBack = std::max(handedBack, offset);
        });

        QVERIFY(!backwards);
        QVERIFY2(handedBack > text.size() / 2, "reading held on to most of the file");
        QVERIFY(parsed.isJson);
        QCOMPARE(parsed.state, matchesTwice ? ReadState::partial : ReadState::whole);
        if (matchesTwice)
            QCOMPARE(parsed.problem, u"the key \"matches\" appears more than once; the last one is kept"_s);
        QVERIFY(sameLibrary(parsed.data, expected));
    }

    void readWholeFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("small") << QByteArray("{\"folders\":[]}") << true;
        QTest::newRow("several megabytes") << QByteArray(5 * 1024 * 1024 + 3, 'j') << true;
    }

    void readWholeFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"settings.json"_s);
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(contents), contents.size());
        }
        const fileio::ReadResult read = fileio::readWholeFile(path);
        QCOMPARE(read.exists, exists);
        QCOMPARE(read.complete, exists);
        QCOMPARE(read.bytes, contents);
    }
};

VIDARIUM_TEST_MAIN(TestStreamedFiles)
#include "tst_streamed_files.moc"
