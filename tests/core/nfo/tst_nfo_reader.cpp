// The ids of .nfo files as people's tools write them, broken ones included.
#include "nfo/nfo_reader.h"
#include "support/test_main.h"

#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

// Makes NfoKind known to the meta-type system that carries table cells from addColumn to QFETCH.
// The macro specializes a Qt template, so it stands at global scope and uses the full name.
Q_DECLARE_METATYPE(vidarium::NfoKind)

class TestNfoReader : public QObject {
    Q_OBJECT

private slots:
    // Each row streams the input bytes and then the expected results in the order of the columns.
    // QTest checks each cell's type against its column, which is why the numbers are written 0ll
    // and the texts with _s.
    void ids_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<NfoKind>("kind");
        QTest::addColumn<QString>("imdb");
        QTest::addColumn<qint64>("tmdb");
        QTest::addColumn<qint64>("tvdb");
        QTest::addColumn<qint64>("tvmaze");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<bool>("fromUrl");
        QTest::addColumn<QStringList>("conflicts");
        const QStringList none;
        const auto movie = NfoKind::movie;
        // Both ids are kept; the default attribute only decides the preferred service, even though
        // the tmdb element comes first.
        QTest::newRow("default uniqueid") << QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<movie><title>The Matrix</title>
  <uniqueid type="tmdb">603</uniqueid>
  <uniqueid type="imdb" default="true">tt0133093</uniqueid>
</movie>)") << movie << u"tt0133093"_s << 603ll
                                          << 0ll << 0ll << u"imdb"_s << false << none;
        // Two different IMDb values, yet no conflict: the uniqueid outranks the named element that
        // precedes it. The service is matched whatever its case, so 'IMDB' is reported as "imdb".
        QTest::newRow("default beats a named element")
            << QByteArray(R"(<movie><imdbid>tt0000001</imdbid>
<uniqueid type='IMDB' default='true'>tt0133093</uniqueid></movie>)")
            << movie << u"tt0133093"_s << 0ll << 0ll << 0ll << u"imdb"_s << false << none;
        // Without a default attribute the ids are read but no service is preferred.
        QTest::newRow("named elements") << QByteArray("<movie><imdb_id>tt0133093</imdb_id><tmdbid>603</tmdbid></movie>")
                                        << movie << u"tt0133093"_s << 603ll << 0ll << 0ll << QString() << false << none;
        QTest::newRow("plain id that is an IMDb id")
            << QByteArray("<movie><id>tt0133093</id></movie>") << movie << u"tt0133093"_s << 0ll << 0ll << 0ll
            << QString() << false << none;
        // A bare number does not tell which service it belongs to, so 603 is dropped rather than
        // taken for a TMDB id; in the row above, the "tt" form settles it.
        QTest::newRow("plain id that is a number: nothing")
            << QByteArray("<movie><id>603</id></movie>") << movie << QString() << 0ll << 0ll << 0ll << QString()
            << false << none;
        // Only ids directly under the root describe the film. Those nested in an actor or a set
        // belong to something else and must neither win nor count as a conflict.
        QTest::newRow("another title's ids inside")
            << QByteArray(R"(<movie>
<actor><name>Keanu</name><imdbid>tt9999999</imdbid></actor><set><tmdbid>2344</tmdbid></set>
<uniqueid type="imdb">tt0133093</uniqueid></movie>)")
            << movie << u"tt0133093"_s << 0ll << 0ll << 0ll << QString() << false << none;
        // Not well-formed XML, yet the first root still gives its id. What follows that root is
        // ignored: neither the link nor the second root's tmdb 5 shows up.
        QTest::newRow("bare ampersand, text after the root, a second root")
            << QByteArray(R"(<movie>
<title>Tom & Jerry</title><uniqueid type="imdb">tt0084767</uniqueid></movie>
https://www.imdb.com/title/tt1111111/
<movie><uniqueid type="tmdb">5</uniqueid></movie>)")
            << movie << u"tt0084767"_s << 0ll << 0ll << 0ll << QString() << false << none;
        // An IMDb title link looks the same for films and series, so the kind stays unknown.
        QTest::newRow("URL only") << QByteArray("https://www.imdb.com/title/tt0133093/\n") << NfoKind::unknown
                                  << u"tt0133093"_s << 0ll << 0ll << 0ll << QString() << true << none;
        // Here the path itself tells the kind: "/tv/" means a series, and the id is the number
        // before the first hyphen, 1396.
        QTest::newRow("URL only, TMDB series")
            << QByteArray("https://www.themoviedb.org/tv/1396-breaking-bad") << NfoKind::tvshow << QString() << 1396ll
            << 0ll << 0ll << QString() << true << none;
        // The two sources combine: the kind comes from the root element, the id from the link, and
        // fromUrl tells that the id was not in the XML.
        QTest::newRow("XML without ids, then a link") << QByteArray(R"(<movie><title>Heat</title></movie>
http://www.imdb.com/title/tt0113277)") << movie << u"tt0113277"_s
                                                      << 0ll << 0ll << 0ll << QString() << true << none;
        QTest::newRow("XML ids win over links")
            << QByteArray(R"(<movie><uniqueid type="imdb">tt0113277</uniqueid>
</movie> https://www.imdb.com/title/tt0133093/)")
            << movie << u"tt0113277"_s << 0ll << 0ll << 0ll << QString() << false << none;
        QTest::newRow("series") << QByteArray(R"(<tvshow><uniqueid type="tvdb" default="true">81189</uniqueid>
<uniqueid type="tvmaze">169</uniqueid><uniqueid type="imdb">tt0903747</uniqueid></tvshow>)")
                                << NfoKind::tvshow << u"tt0903747"_s << 0ll << 81189ll << 169ll << u"tvdb"_s << false
                                << none;
        // The id names the episode, not the series, so it is not passed on; the kind is still
        // reported.
        QTest::newRow("an episode gives nothing")
            << QByteArray(R"(<episodedetails><uniqueid type="tvdb">349232</uniqueid></episodedetails>)")
            << NfoKind::episode << QString() << 0ll << 0ll << 0ll << QString() << false << none;
        // With two different values neither is chosen: imdb stays empty and is listed as a
        // conflict, while tmdb is unaffected.
        QTest::newRow("two ids for one service")
            << QByteArray(R"(<movie><uniqueid type="imdb">tt0113277</uniqueid>
<uniqueid type="imdb">tt0133093</uniqueid><uniqueid type="tmdb">603</uniqueid></movie>)")
            << movie << QString() << 603ll << 0ll << 0ll << QString() << false << QStringList{u"imdb"_s};
        // Values of the wrong form are dropped before they are compared, so "0" and "None" for
        // tmdb leave no conflict behind.
        QTest::newRow("no usable value") << QByteArray(
            "<movie><uniqueid type=\"imdb\">tt123</uniqueid>"
            "<tmdbid>0</tmdbid><uniqueid type=\"tmdb\">None</uniqueid></movie>")
                                         << movie << QString() << 0ll << 0ll << 0ll << QString() << false << none;
        // The byte E9 followed by "l" is not valid UTF-8. The title may suffer from that, the
        // ASCII id must not.
        QTest::newRow("Latin-1 with a byte-order-less title")
            << QByteArray("<movie><title>Am\xE9lie</title><uniqueid type=\"imdb\">tt0211915</uniqueid></movie>")
            << movie << u"tt0211915"_s << 0ll << 0ll << 0ll << QString() << false << none;
        // The commented-out movie must not be taken for the root, nor its id for the film's.
        QTest::newRow("UTF-8 with a byte-order mark and comments")
            << QByteArray("\xEF\xBB\xBF<!-- <movie><id>tt1</id></movie> --><movie><!-- x -->"
                          "<uniqueid type=\"imdb\">tt0211915</uniqueid></movie>")
            << movie << u"tt0211915"_s << 0ll << 0ll << 0ll << QString() << false << none;
        // "&#116;" is the letter "t", so references have to be resolved before the value is
        // checked for the form of an IMDb id.
        QTest::newRow("entities") << QByteArray("<movie><uniqueid type=\"imdb\">&#116;t0211915</uniqueid></movie>")
                                  << movie << u"tt0211915"_s << 0ll << 0ll << 0ll << QString() << false << none;
    }

    void ids()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(NfoKind, kind);
        QFETCH(QString, imdb);
        QFETCH(qint64, tmdb);
        QFETCH(qint64, tvdb);
        QFETCH(qint64, tvmaze);
        QFETCH(QString, preferred);
        QFETCH(bool, fromUrl);
        QFETCH(QStringList, conflicts);
        const NfoIds read = readNfo(bytes);
        QCOMPARE(read.kind, kind);
        // Compares all ids and the conflicts at once, so an id that turns up for an unexpected
        // service fails the row too. A null QString equals an empty one here.
        QCOMPARE(read.ids, (NameIds{imdb, tmdb, tvdb, tvmaze, conflicts}));
        QCOMPARE(read.preferred, preferred);
        QCOMPARE(read.fromUrl, fromUrl);
    }

    // What a file that gives nothing says, and that no file stalls or floods the reader.
    void filesThatGiveNothing()
    {
        QTemporaryDir dir;
        // The file is closed when the lambda returns, so the reader sees all its bytes. A failing
        // QVERIFY leaves only the lambda, not the test.
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile out(dir.filePath(name));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        };
        // The id at the start is valid, so only the size can be the reason for refusing this file.
        write(u"big.nfo"_s,
            "<movie><uniqueid type=\"imdb\">tt0133093</uniqueid></movie>" + QByteArray(2 * 1024 * 1024, ' '));
        write(u"empty.nfo"_s, "<movie><title>Heat</title></movie>");
        write(u"good.nfo"_s, "<movie><uniqueid type=\"imdb\">tt0133093</uniqueid></movie>");
        QCOMPARE(readNfoFile(dir.filePath(u"big.nfo"_s)).problem, u"larger than 1 MiB"_s);
        QCOMPARE(readNfoFile(dir.filePath(u"empty.nfo"_s)).problem, u"holds no id"_s);
        QCOMPARE(readNfoFile(dir.filePath(u"missing.nfo"_s)).problem, u"not a plain file"_s);
        const NfoFile good = readNfoFile(dir.filePath(u"good.nfo"_s));
        // An empty problem is how success is told; it is checked before the id is.
        QCOMPARE(good.problem, QString());
        QCOMPARE(good.read.ids.imdb, u"tt0133093"_s);
#ifndef Q_OS_WIN
        // A pipe would never end: refused before it is opened.
        const QByteArray fifo = QFile::encodeName(dir.filePath(u"pipe.nfo"_s));
        // Nobody writes to this pipe, so opening it for reading in the usual way would block: a
        // reader that lost its check would hang here rather than fail a comparison.
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        QCOMPARE(readNfoFile(dir.filePath(u"pipe.nfo"_s)).problem, u"not a plain file"_s);
#endif
    }
};

VIDARIUM_TEST_MAIN(TestNfoReader)
#include "tst_nfo_reader.moc"
