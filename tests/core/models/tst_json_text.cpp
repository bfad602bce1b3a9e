/*
 * Checks the JSON layer in both directions: how numbers, strings and nested values are written,
 * and which bytes the parser takes. Most written texts are parsed again, so that writer and reader
 * are held to each other. Strings can be written through json::Writer or as a value through
 * json::write, and both ways must give the same bytes. The last test covers the readers that tell
 * integers from reals.
 */
#include "support/test_main.h"
#include "json/json_read.h"
#include "json/json_writer.h"

#include <boost/json/value.hpp>

#include <cstring>

using namespace vidarium;

class TestJsonText : public QObject {
    Q_OBJECT

private slots:
    void formatReal_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QByteArray>("text");
        // The ".0" keeps a whole real apart from an integer: a bare "8" would be read back as an
        // integer.
        QTest::newRow("whole") << 8.0 << QByteArray("8.0");
        QTest::newRow("half") << 7.5 << QByteArray("7.5");
        QTest::newRow("hundred") << 100.0 << QByteArray("100.0");
        QTest::newRow("shortest") << 0.1 << QByteArray("0.1");
        QTest::newRow("score") << 71.33333333333333 << QByteArray("71.33333333333333");
        QTest::newRow("negative") << -2.0 << QByteArray("-2.0");
        // The exponent already marks the number as a real, so no ".0" is added.
        QTest::newRow("large") << 1e21 << QByteArray("1e+21");
        QTest::newRow("tiny") << 1e-7 << QByteArray("1e-07");
    }

    void formatReal()
    {
        QFETCH(double, number);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(json::formatReal(number)), text);
        // Whatever the form, it reads back as the same double.
        const auto back = json::parse(text);
        // The type is checked first because get_double requires a value that holds a double.
        QVERIFY(back && back->is_double());
        QCOMPARE(back->get_double(), number);
    }

    void prettyFormHasOneBlankPerLevel()
    {
        // The members are expected in the order they were added, and empty containers stay on one
        // line. The text ends at the closing brace, without a line break.
        boost::json::object object;
        object["list"] = boost::json::array{1, "two"};
        object["empty"] = boost::json::array();
        object["map"] = boost::json::object{{"k", nullptr}};
        object["none"] = boost::json::object();
        object["real"] = 3.0;
        QCOMPARE(QByteArray::fromStdString(json::write(object, json::Style::pretty)),
            QByteArray("{\n \"list\": [\n  1,\n  \"two\"\n ],\n \"empty\": [],\n \"map\": {\n  \"k\": null\n },\n"
                       " \"none\": {},\n \"real\": 3.0\n}"));
    }

    void stringsAreEscapedAndKeepUnicode()
    {
        // Only the quote, the backslash and the control characters are escaped; accented and
        // Japanese letters are written as plain UTF-8.
        const boost::json::value text = json::toJsonString(QStringLiteral("a\"b\\c\nd\te\x01 Amélie 東京"));
        const std::string written = json::write(text, json::Style::compact);
        QCOMPARE(QByteArray::fromStdString(written), QByteArray("\"a\\\"b\\\\c\\nd\\te\\u0001 Amélie 東京\""));
        const auto back = json::parse(QByteArray::fromStdString(written));
        QVERIFY(back);
        QCOMPARE(json::toQString(back->get_string()), QStringLiteral("a\"b\\c\nd\te\x01 Amélie 東京"));
    }

    void textsAreWrittenAsTheyRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("ASCII") << QStringLiteral("movie|heat|1995");
        QTest::newRow("ASCII edges kept") << QStringLiteral("\x1F is escaped, \x7F and ~ are not");
        QTest::newRow("accents") << QStringLiteral("Amélie");
        // One character but two UTF-16 units, a surrogate pair, which must become a single
        // four-byte UTF-8 sequence.
        QTest::newRow("outside the BMP") << QStringLiteral("\U0001F3AC clapper");
        QTest::newRow("escapes in ASCII") << QStringLiteral("a\"b\\c\nd");
        QTest::newRow("escapes beside accents") << QStringLiteral("\"Léon\"\t東京");
        // Long texts go through the writer a block of eight units at a time: what needs care at
        // every place of a block, and in the tail after the last whole block.
        QTest::newRow("long ASCII") << QStringLiteral("https://images.example.org/M/tt0133093._V1_.jpg");
        // The quote is at index 7, the last unit of the first block; in the next row the backslash
        // is at index 8, the first unit of the second.
        QTest::newRow("quote ending a block") << QStringLiteral("1234567\"abcdefgh");
        QTest::newRow("backslash opening a block") << QStringLiteral("12345678\\bcdefgh");
        // Eight units fill one block, so the control character falls among the four left over.
        QTest::newRow("control in the tail") << QStringLiteral("12345678abc\x01");
        // These are the highest ASCII codes, 0x7E and 0x7F; a range check that is off by one would
        // escape them or treat them as non-ASCII.
        QTest::newRow("DEL and tilde in a block") << QStringLiteral("12345678\x7F~~~~~~~1");
        QTest::newRow("first non-ASCII unit") << QStringLiteral("1234567\u0080abcdefgh");
        // The low bytes of these letters are 0x22, 0x5C and 0x0A: quote, backslash and line feed.
        // A check must look at the whole 16-bit unit, or it escapes them wrongly.
        QTest::newRow("low bytes of a quote and a backslash")
            << QStringLiteral("abcdefgh\u0122\u015C\u010A and more text");
        // Units with the top bit set turn negative in a signed 16-bit comparison and could then
        // pass for control characters.
        QTest::newRow("units above 0x8000") << QStringLiteral("abcdefgh 한국어 텍스트 abcdefgh");
    }

    void textsAreWrittenAsTheyRead()
    {
        // Each way a text can take through the writer gives the bytes of the reference writer.
        QFETCH(QString, text);
        json::Writer writer(json::Style::compact);
        writer.value(text);
        QCOMPARE(QByteArray::fromStdString(writer.text()),
            QByteArray::fromStdString(json::write(json::toJsonString(text), json::Style::compact)));
        const auto back = json::parse(QByteArray::fromStdString(writer.text()));
        QVERIFY(back && back->is_string());
        QCOMPARE(json::toQString(back->get_string()), text);
    }

    void parseIsStrict_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("object") << QByteArray(R"({"a":1})") << true;
        // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte.
        QTest::newRow("invalid utf-8 in string") << QByteArray("{\"a\":\"\xC3\x28\"}") << false;
        QTest::newRow("latin-1 byte") << QByteArray("{\"a\":\"caf\xE9\"}") << false;
        QTest::newRow("trailing comma") << QByteArray(R"({"a":1,})") << false;
        QTest::newRow("comment") << QByteArray("{\"a\":1 /* x */}") << false;
        QTest::newRow("truncated") << QByteArray(R"({"a":[1,2)") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void parseIsStrict()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(json::parse(bytes).has_value(), valid);
    }

    void integersAreToldFromReals()
    {
        QCOMPARE(json::asInt(*json::parse("1999")), 1999);
        // The way a number is written decides, not its value: a decimal point or an exponent makes
        // it a real, even when it is whole.
        QVERIFY(!json::asInt(*json::parse("1999.0")));
        QVERIFY(!json::asInt(*json::parse("1e3")));
        QVERIFY(!json::asInt(*json::parse("99999999999"))); // does not fit
        QCOMPARE(json::asReal(*json::parse("8")), 8.0);
        // The largest unsigned 64-bit number does not fit a signed one, so asReal must handle
        // unsigned integers besides signed ones and doubles.
        QCOMPARE(json::asReal(*json::parse("18446744073709551615")), 18446744073709551615.0);
        QVERIFY(!json::asReal(*json::parse("\"8\"")));
    }
};

VIDARIUM_TEST_MAIN(TestJsonText)
#include "tst_json_text.moc"
