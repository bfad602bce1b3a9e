// Ids written into names: read out, taken away, and the rest of the name parsed as without them.
#include "clock/clock.h"
#include "filename_parser/filename_parser.h"
#include "filename_parser/id_tokens.h"
#include "support/test_main.h"

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

// Tests the ids written in brackets into file and folder names, first by taking them out with
// takeIdTokens() and then through the whole parser. The first table fixes both the ids and the
// exact text left over. The second parses a path with tokens and the same path without them and
// expects equal results, so a token must not change title, year, kind or key.
class TestIdTokens : public QObject {
    Q_OBJECT

private slots:
    void tokens_data()
    {
        QTest::addColumn<QString>("name");
        // As an empty rest means that no token was found, every row with a token needs some other
        // text in its name.
        QTest::addColumn<QString>("rest"); // empty: the name holds no token
        QTest::addColumn<QString>("imdb");
        QTest::addColumn<qint64>("tmdb");
        QTest::addColumn<qint64>("tvdb");
        QTest::addColumn<qint64>("tvmaze");
        QTest::addColumn<QStringList>("conflicts");
        const QStringList none;
        // A token is replaced by one space, and the spaces around it stay. Here the space in front
        // and the new one make two at the end.
        QTest::newRow("media server form") << u"The Matrix (1999) [imdbid-tt0133093]"_s << u"The Matrix (1999)  "_s
                                           << u"tt0133093"_s << 0ll << 0ll << 0ll << none;
        QTest::newRow("braces") << u"The Matrix {imdb-tt0133093} (1999)"_s << u"The Matrix   (1999)"_s << u"tt0133093"_s
                                << 0ll << 0ll << 0ll << none;
        // The service name and the id may be in capitals and the sign may be = or -, but the id is
        // always given in small letters.
        QTest::newRow("eight digits, either case")
            << u"X [IMDBID=TT10872600]"_s << u"X  "_s << u"tt10872600"_s << 0ll << 0ll << 0ll << none;
        QTest::newRow("tmdb with =") << u"Superman [tmdbid=1924]"_s << u"Superman  "_s << QString() << 1924ll << 0ll
                                     << 0ll << none;
        QTest::newRow("tvdb in parentheses")
            << u"Lost (tvdb-73739)"_s << u"Lost  "_s << QString() << 0ll << 73739ll << 0ll << none;
        // The token starts at the bracket nearest to it, so the outer "(" stays in the rest, and
        // the "[" opened later does no harm.
        QTest::newRow("the innermost of several openings")
            << u"A ((tvdb-7) [x"_s << u"A (  [x"_s << QString() << 0ll << 7ll << 0ll << none;
        QTest::newRow("tvmaze") << u"Lost [tvmazeid-123]"_s << u"Lost  "_s << QString() << 0ll << 0ll << 123ll << none;
        QTest::newRow("several services") << u"Lost [imdb-tt0411008][tvdb-73739]"_s << u"Lost   "_s << u"tt0411008"_s
                                          << 0ll << 73739ll << 0ll << none;
        // Two spellings of one id agree, so this is no conflict. The text left has four spaces:
        // two from the name and one for each token.
        QTest::newRow("the same id twice")
            << u"A [tmdb-5] {tmdbid=5}"_s << u"A    "_s << QString() << 5ll << 0ll << 0ll << none;
        // Different ids for one service cancel each other out, and the service is listed as a
        // conflict. The imdb id beside them is still read.
        QTest::newRow("two ids: neither") << u"A [tmdb-5] [tmdb-6] [imdb-tt0133093]"_s << u"A      "_s << u"tt0133093"_s
                                          << 0ll << 0ll << 0ll << QStringList{u"tmdb"_s};
        // These have the form of a token but no usable id, so they are taken out of the name while
        // every id stays absent. Zero is among them because 0 stands for "no id".
        for (const QString &value : {u"None"_s, u"0"_s, QString(), u"tt123"_s, u"12a"_s, u"0000"_s})
            QTest::addRow("no id: tmdb \"%s\"", qPrintable(value))
                << u"A [tmdb-%1]"_s.arg(value) << u"A  "_s << QString() << 0ll << 0ll << 0ll << none;
        QTest::newRow("no id: imdb without tt")
            << u"A [imdb-0133093]"_s << u"A  "_s << QString() << 0ll << 0ll << 0ll << none;
        // Three near misses: an unknown service word, a space in place of - or =, and no value
        // part at all. Each stays in the name as ordinary text.
        QTest::newRow("no token: other words")
            << u"A [imdbx-tt0133093] (tmdb 5) [tmdb]"_s << QString() << QString() << 0ll << 0ll << 0ll << none;
        QTest::newRow("no token: unclosed") << u"A [tmdb-5"_s << QString() << QString() << 0ll << 0ll << 0ll << none;
        QTest::newRow("no token: mixed brackets")
            << u"A [tmdb-5)"_s << QString() << QString() << 0ll << 0ll << 0ll << none;
    }

    void tokens()
    {
        QFETCH(QString, name);
        QFETCH(QString, rest);
        QFETCH(QString, imdb);
        QFETCH(qint64, tmdb);
        QFETCH(qint64, tvdb);
        QFETCH(qint64, tvmaze);
        QFETCH(QStringList, conflicts);
        const std::optional<IdTokens> taken = takeIdTokens(name);
        // A name without tokens gives an empty optional, not a result with the name unchanged.
        QCOMPARE(taken.has_value(), !rest.isEmpty());
        if (!taken)
            return;
        QCOMPARE(taken->rest, rest);
        QCOMPARE(taken->ids, (NameIds{imdb, tmdb, tvdb, tvmaze, conflicts}));
    }

    // The rest parses as the name would without its tokens: the same title, year and key.
    void keysAreThoseWithoutTheTokens_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("without");
        // 1924 looks like a year. Left in the name, it could be taken for the film's year and end
        // up in the key.
        QTest::newRow("year after a token") << u"/m/Superman [tmdbid=1924].mkv"_s << u"/m/Superman.mkv"_s;
        QTest::newRow("token after the year") << u"/m/Heat (1995) [imdbid-tt0113277].mkv"_s << u"/m/Heat (1995).mkv"_s;
        QTest::newRow("folder token") << u"/m/The Matrix (1999) {imdb-tt0133093}/movie.mkv"_s
                                      << u"/m/The Matrix (1999)/movie.mkv"_s;
        QTest::newRow("series folder") << u"/m/Lost (tvdb-73739)/Season 1/Lost S01E02.mkv"_s
                                       << u"/m/Lost/Season 1/Lost S01E02.mkv"_s;
        // The token stands between dots, and the space put in its place must not disturb the year
        // before it or the release token after it.
        QTest::newRow("dotted release") << u"/m/Heat.1995.[imdbid-tt0113277].1080p.mkv"_s
                                        << u"/m/Heat.1995.1080p.mkv"_s;
    }

    void keysAreThoseWithoutTheTokens()
    {
        QFETCH(QString, path);
        QFETCH(QString, without);
        const clock::ScopedYear pinned(2025);
        const ParsedName parsed = parseFileName(path, PathStyle::posix);
        // Compares the whole parse result, not just the key, so the season and episode of the
        // series row count too.
        QCOMPARE(parsed, parseFileName(without, PathStyle::posix));
        // This works only because no title in the table contains "id" itself. A new row with such
        // a title would fail here without any token being left.
        QVERIFY(!parsed.title.contains(u"id"_s, Qt::CaseInsensitive));
    }
};

VIDARIUM_TEST_MAIN(TestIdTokens)
#include "tst_id_tokens.moc"
