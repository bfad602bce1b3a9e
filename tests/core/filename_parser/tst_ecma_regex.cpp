// Where PCRE2 and ECMAScript read the same pattern differently, the translated pattern must
// behave as ECMAScript does. Each row is one such difference (or a sameness we rely on).
#include "filename_parser/ecma_regex.h"
#include "filename_parser/filename_parser.h"
#include "support/test_main.h"

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

// Matches each pattern twice, once through ecma::regex and once as a plain QRegularExpression, and
// fixes both results, so that a row shows the difference as well as the wanted behaviour. The
// remaining tests put the same kinds of characters through ecma::trimmed and parseName, where a
// wrong reading would show up as a different title or key.
class TestEcmaRegex : public QObject {
    Q_OBJECT

private slots:
    void semantics_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("ecmaMatches");
        QTest::addColumn<bool>("pcreMatches"); // the untranslated pattern, for contrast
        // Without Unicode properties PCRE2 takes only ASCII white space for \s, while ECMAScript
        // adds the no-break space, the byte-order mark, the line separators and the other Unicode
        // spaces.
        QTest::newRow("\\s and no-break space") << uR"(a\sb)"_s << false << u"a\u00A0b"_s << true << false;
        QTest::newRow("\\s and ideographic space") << uR"(a\sb)"_s << false << u"a\u3000b"_s << true << false;
        QTest::newRow("\\s and byte-order mark") << uR"(a\sb)"_s << false << u"a\uFEFFb"_s << true << false;
        QTest::newRow("\\s and line separator") << uR"(a\sb)"_s << false << u"a\u2028b"_s << true << false;
        QTest::newRow("\\s in a class") << uR"(a[\s,]b)"_s << false << u"a\u202Fb"_s << true << false;
        QTest::newRow("\\S excludes them") << uR"(a\Sb)"_s << false << u"a\u00A0b"_s << false << true;
        // ECMAScript ends a line at \n, \r, U+2028 and U+2029, and the dot matches none of them.
        // The plain pattern stops only at \n.
        QTest::newRow(". stops at a line separator") << u"a.b"_s << false << u"a\u2028b"_s << false << true;
        QTest::newRow(". stops at a carriage return") << u"a.b"_s << false << u"a\rb"_s << false << true;
        // A plain $ also matches just before a last newline, so "12\n" would pass for a number of
        // one to three digits.
        QTest::newRow("$ is the end, not before a final newline")
            << u"^\\d{1,3}$"_s << false << u"12\n"_s << false << true;
        // Unicode case folding joins U+212A with k and U+017F with s. ECMAScript without its u
        // flag never folds a non-ASCII character to an ASCII one.
        QTest::newRow("case-insensitive k is not the Kelvin sign")
            << u"\\b4k"_s << true << u"4\u212A"_s << false << true;
        QTest::newRow("case-insensitive s is not the long s") << u"^s01"_s << true << u"\u017F01"_s << false << true;
        QTest::newRow("case-insensitive ASCII still folds")
            << u"\\bs(\\d{1,2})e"_s << true << u"S01E"_s << true << true;
        QTest::newRow("class range folds both cases") << u"^[a-c]+$"_s << true << u"aBC"_s << true << true;
        QTest::newRow("\\d is ASCII only") << u"\\d"_s << false << u"\u0661"_s << false << false;
        QTest::newRow("\\b treats accented letters as non-word")
            << u"\\b1999\\b"_s << false << u"é1999"_s << true << true;
    }

    void semantics()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, caseInsensitive);
        QFETCH(QString, subject);
        QFETCH(bool, ecmaMatches);
        QFETCH(bool, pcreMatches);
        QCOMPARE(ecma::regex(pattern, caseInsensitive).match(subject).hasMatch(), ecmaMatches);
        const QRegularExpression raw(
            pattern, caseInsensitive ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
        // If this fails while the check above holds, the plain engine has changed and the row no
        // longer shows the difference it names.
        QCOMPARE(raw.match(subject).hasMatch(), pcreMatches);
    }

    void trimRemovesEcmaWhitespace()
    {
        QCOMPARE(ecma::trimmed(u"\uFEFF\u00A0 Title\u3000\u2029").toString(), u"Title"_s);
        // Trimming stops at the first character that is not white space, so the ordinary space
        // behind the zero-width one stays as well.
        QCOMPARE(ecma::trimmed(u"\u200B x").toString(), u"\u200B x"_s); // a zero-width space is not white space
    }

    // The same differences, seen through the parser.
    void parserFollowsEcma_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        QTest::newRow("words joined by no-break spaces")
            << u"The\u00A0Matrix\u00A01999"_s << u"The Matrix"_s << u"movie|the matrix|1999"_s;
        QTest::newRow("trailing dash after an ideographic space")
            << u"Title\u3000-"_s << u"Title"_s << u"movie|title|"_s;
        // Read as 4k, the last word would be cut from the title as a release token.
        QTest::newRow("Kelvin sign is no release token")
            << u"Movie 4\u212A"_s << u"Movie 4\u212A"_s << u"movie|movie 4k|"_s; // lower-casing does make it a k
        // The long s is lower case already, so lower-casing does not turn it into an ASCII letter
        // and it drops out of the key. A season marker would have made the kind series.
        QTest::newRow("long s is no season marker")
            << u"Show \u017F01e02"_s << u"Show \u017F01e02"_s << u"movie|show 01e02|"_s;
    }

    void parserFollowsEcma()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, key);
        const ParsedName parsed = parseName(name);
        QCOMPARE(parsed.title, title);
        QCOMPARE(parsed.queryKey(), key);
    }
};

VIDARIUM_TEST_MAIN(TestEcmaRegex)
#include "tst_ecma_regex.moc"
