// Names as bytes: valid UTF-8 decodes exactly as Qt's decoder reads it (a leading U+FEFF kept),
// anything else is told apart, replaced or escaped byte by byte; ASCII runs of every length around
// the eight-byte steps meet the other characters at every position.
#include "platform/native_text.h"
#include "support/test_main.h"

#include <QRandomGenerator>
#include <QStringDecoder>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

class TestNativeText : public QObject {
    Q_OBJECT

private slots:
    void decodesAsQtReadsValidUtf8()
    {
        // Whole sequences and pieces of them: two, three and four bytes, a leading byte without its
        // continuation, a stray continuation, overlong forms, a surrogate, bytes never in UTF-8.
        static const QList<QByteArray> pieces = {"a"_ba, "Z"_ba, "/"_ba, "\x7f"_ba, "\xc3\xa9"_ba, "\xe2\x80\x99"_ba,
            "\xef\xbb\xbf"_ba, "\xf0\x9f\x98\x80"_ba, "\xc3"_ba, "\xa9"_ba, "\xc0\xaf"_ba, "\xe0\x80\xaf"_ba,
            "\xed\xa0\x80"_ba, "\xf4\x90\x80\x80"_ba, "\xff"_ba, "\xf0\x9f"_ba};
        QRandomGenerator random(8);
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes(static_cast<qsizetype>(random.bounded(20)), 'a');
            for (int i = 0, n = static_cast<int>(random.bounded(4)); i < n; ++i)
                bytes.insert(random.bounded(bytes.size() + 1), pieces.at(random.bounded(pieces.size())));
            QStringDecoder qt(
                QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
            const QString expected = qt.decode(bytes);
            const std::optional<QString> strict = platform::strictUtf8(bytes);
            QVERIFY2(strict.has_value() == !qt.hasError(), bytes.toHex().constData());
            if (!strict)
                continue;
            QCOMPARE(*strict, expected);
            QCOMPARE(platform::lenientUtf8(bytes), expected);
            QCOMPARE(platform::readableBytes(bytes), expected);
        }
    }

    void invalidBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("lenient");
        QTest::addColumn<QString>("readable");
        QTest::newRow("after a long ASCII run")
            << "abcdefghijklmnop\xff"_ba << u"abcdefghijklmnop\uFFFD"_s << u"abcdefghijklmnop\\xFF"_s;
        QTest::newRow("a lead byte cut short") << "ab\xc3"_ba << u"ab\uFFFD"_s << u"ab\\xC3"_s;
        QTest::newRow("each byte of an overlong form")
            << "\xc0\xaf.mkv"_ba << u"\uFFFD\uFFFD.mkv"_s << u"\\xC0\\xAF.mkv"_s;
        QTest::newRow("between valid letters") << "\xc3\xa9\xfe\xc3\xa9"_ba << u"é\uFFFDé"_s << u"é\\xFEé"_s;
        QTest::newRow("an encoded surrogate") << "\xed\xa0\x80"_ba << u"\uFFFD\uFFFD\uFFFD"_s << u"\\xED\\xA0\\x80"_s;
    }
    void invalidBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, lenient);
        QFETCH(QString, readable);
        QVERIFY(!platform::strictUtf8(bytes));
        QCOMPARE(platform::lenientUtf8(bytes), lenient);
        QCOMPARE(platform::readableBytes(bytes), readable);
    }

    void noBytesAreAnEmptyText()
    {
        for (const QByteArrayView bytes : {QByteArrayView(), QByteArrayView("", 0)}) {
            const std::optional<QString> text = platform::strictUtf8(bytes);
            QVERIFY(text && text->isEmpty() && !text->isNull());
        }
    }
};

VIDARIUM_TEST_MAIN(TestNativeText)
#include "tst_native_text.moc"
