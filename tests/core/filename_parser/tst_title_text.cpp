// The single-pass text rules against the patterns they stand for: on many random texts made of
// the characters that matter, each must give exactly what the ECMAScript pattern gives.
#include "filename_parser/ecma_regex.h"
#include "filename_parser/title_text.h"
#include "support/test_main.h"

#include <QRandomGenerator>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

// Lengths run from 0 to 13, so the empty text is tested too.
QString randomText(QRandomGenerator &random)
{
    // Besides the plain blank there are a no-break space, an ideographic space, a newline and a
    // line separator, all matched by \s in ECMAScript. Each character is a single QChar, so
    // picking by index cannot split a pair.
    static const QString alphabet = u"ab1 9-._[](){}v\u00A0\u3000\n\u2028,:'’&é"_s;
    QString text;
    const int length = static_cast<int>(random.bounded(14));
    for (int i = 0; i < length; ++i)
        text += alphabet[random.bounded(alphabet.size())];
    return text;
}

// Replaces every match in a copy, so one random text can serve all the comparisons; an empty
// replacement deletes the matches.
QString replaced(const QString &text, const QString &pattern, const QString &with)
{
    QString copy = text;
    return copy.replace(ecma::regex(pattern), with);
}

} // namespace

class TestTitleText : public QObject {
    Q_OBJECT

private slots:
    void agreesWithThePatterns()
    {
        // A fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(2025);
        for (int round = 0; round < 20000; ++round) {
            const QString text = randomText(random);
            QCOMPARE(title_text::dotsToSpaces(text), replaced(text, u"[._]+"_s, u" "_s));

            QString suffix = text;
            title_text::removeReleaseGroupSuffix(suffix);
            QCOMPARE(suffix, replaced(text, u"-[A-Za-z0-9]+$"_s, QString()));

            // Any opener pairs with the next closer, whatever their kinds: "a(b[c]d" loses "(b[c]"
            // and becomes "a d".
            QCOMPARE(
                title_text::replaceBracketGroups(text), replaced(text, uR"([\[\(\{][^\]\)\}]*[\]\)\}])"_s, u" "_s));

            QString stray = text;
            title_text::replaceStrayBrackets(stray);
            QCOMPARE(stray, replaced(text, uR"([\[\]\(\)\{\}])"_s, u" "_s));

            // The dash needs a blank before it: "ab - " becomes "ab", while "ab-" stays as it is.
            QString dash = text;
            title_text::removeTrailingDash(dash);
            QCOMPARE(dash, replaced(text, uR"(\s+-\s*$)"_s, QString()));

            // Collapsing leaves at most one blank at each end, which the trim then takes off.
            QString spaces = text;
            title_text::collapseSpaces(spaces);
            QCOMPARE(spaces, ecma::trimmed(replaced(text, uR"(\s+)"_s, u" "_s)).toString());

            QString separators = text;
            title_text::removeTrailingSeparators(separators);
            QCOMPARE(separators, replaced(text, uR"([\s\-,:]+$)"_s, QString()));

            // The lazy title ends at the first dash that fits: "ab - 12v2 [" gives title "ab" and
            // number "12". "ab - 12345" gives nothing, as a fifth digit may not follow.
            static const QRegularExpression episode = ecma::regex(uR"(^(.+?)\s+-\s+(\d{1,4})(?:v\d)?(?:\s|$|\[|\())"_s);
            const QRegularExpressionMatch match = episode.match(text);
            const auto found = title_text::bracketGroupEpisode(text);
            // QCOMPARE leaves the test on a mismatch, so the captures below are read only when
            // both sides matched.
            QCOMPARE(found.has_value(), match.hasMatch());
            if (found) {
                QCOMPARE(found->title.toString(), match.captured(1));
                QCOMPARE(found->number.toString(), match.captured(2));
            }
        }
    }

    // The pattern is built from the rule's own token list, so this checks how tokens are matched,
    // not which ones are listed.
    void releaseTokensAgreeWithTheirPattern()
    {
        QStringList words;
        for (const QStringView token : title_text::releaseTokens())
            words << token.toString();
        // Only the start of the match is compared, so the order of the words does not matter: when
        // one fails at the closing \b, the next is tried from the same start.
        static const QRegularExpression pattern = ecma::regex(QString(u"\\b(" + words.join(u'|') + u")\\b"), true);
        // Texts made of token pieces, word characters and the boundaries that matter (an
        // underscore is a word character; a non-ASCII letter and a Kelvin sign are not).
        static const QStringList pieces = {u"x264"_s, u"X26"_s, u"4"_s, u"h 2"_s, u"64"_s, u"Blu"_s, u" "_s, u"ray"_s,
            u"web"_s, u"-dl"_s, u"DL"_s, u"_"_s, u"."_s, u"a"_s, u"é"_s, u"\u212A"_s, u"5"_s, u"1"_s, u"dts"_s,
            u" hd"_s, u"(2020)"_s, u"directors"_s, u" cut"_s, u"ts"_s, u"nf"_s, u"NF"_s, u"ſ"_s, u"1080"_s, u"P"_s};
        QRandomGenerator random(99);
        for (int round = 0; round < 30000; ++round) {
            QString text;
            // Up to seven pieces are joined, so tokens also arise across joins: "X26" and "4" give
            // "X264", and a "_" after it takes away the boundary the closing \b needs.
            for (int i = 0, n = static_cast<int>(random.bounded(8)); i < n; ++i)
                text += pieces.at(random.bounded(pieces.size()));
            const QRegularExpressionMatch match = pattern.match(text);
            QCOMPARE(title_text::firstReleaseToken(text), match.hasMatch() ? match.capturedStart(0) : -1);
        }
        // Each token must be found on its own in capitals, right after the six characters of
        // "Title ".
        for (const QString &word : words) {
            QCOMPARE(title_text::firstReleaseToken(QString(u"Title "_s + word.toUpper())), 6);
            // The underscore removes the boundary after the token. The answer still comes from the
            // pattern, as a shorter token inside a longer one may match.
            const QString glued = u"Title "_s + word + u'_';
            const QRegularExpressionMatch match = pattern.match(glued);
            QCOMPARE(title_text::firstReleaseToken(glued), match.hasMatch() ? match.capturedStart(0) : -1);
        }
    }

    void normalizeFollowsItsSteps()
    {
        // Lower-case, "&" as " and ", fold, drop apostrophes, then runs outside a-z0-9 as one blank.
        static const QStringList letters = {u"A"_s, u"z"_s, u"0"_s, u" "_s, u"&"_s, u"'"_s, u"’"_s, u"É"_s, u"À"_s,
            u"Æ"_s, u"ß"_s, u"İ"_s, u"\u212A"_s, u"\u212B"_s, u"Σ"_s, u"\U00010400"_s, u"-"_s};
        QRandomGenerator random(7);
        for (int round = 0; round < 20000; ++round) {
            QString text = randomText(random);
            for (int i = 0, n = static_cast<int>(random.bounded(6)); i < n; ++i) {
                // The extra 1 allows an insertion at the very end, where there is no character to
                // look at.
                qsizetype at = random.bounded(text.size() + 1);
                if (at < text.size() && text[at].isLowSurrogate())
                    ++at; // never between the halves of a pair
                text.insert(at, letters.at(random.bounded(letters.size())));
            }
            // Lower-casing first lets the folds below list small letters only: U+212B becomes "å"
            // and then "a", and the Kelvin sign becomes a plain "k" that the last filter keeps.
            QString expected = text.toLower();
            expected.replace(u'&', u" and "_s);
            for (const auto &[accented, plain] : {std::pair(u"é"_s, u"e"_s), std::pair(u"à"_s, u"a"_s),
                     std::pair(u"æ"_s, u"ae"_s), std::pair(u"ß"_s, u"ss"_s), std::pair(u"å"_s, u"a"_s)})
                expected.replace(accented, plain);
            // Dropped before the filter below, which would turn them into blanks: "b'1" must give
            // "b1", not "b 1".
            expected.remove(ecma::regex(u"['’]"_s));
            expected.replace(ecma::regex(u"[^a-z0-9]+"_s), u" "_s);
            QCOMPARE(title_text::normalize(text), ecma::trimmed(expected).toString());
        }
    }
};

VIDARIUM_TEST_MAIN(TestTitleText)
#include "tst_title_text.moc"
