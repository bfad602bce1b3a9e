// Data files written piece by piece and read into a buffer of their own size.
#include "support/test_main.h"

#include "store/file_io.h"
#include "store/store_format.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    }

    // Nothing is made or handed over after the sink refused a piece, and the pieces before it are
    // the start of the whole text.
    void libraryTextStopsAtARefusedPiece()
    {
        QFETCH(int, entries);
        QFETCH(int, refused);
        const StoredLibrary library = libraryOf(entries);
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
