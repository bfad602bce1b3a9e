// The texts the shared widgets build from numbers: file sizes and rating badges.
#include "support/test_main.h"
#include "ui/widgets/format_size.h"
#include "ui/widgets/rating_text.h"

#include <QLocale>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

// A locale whose decimal point is "," and whose numbers are grouped: the texts must not follow it.
struct GermanLocale {
    // A default-constructed QLocale is the current default, and members are initialised before the
    // constructor body runs, so this holds the locale that was in force before German was set.
    QLocale before;
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(before); }
};

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name without that ending,
// which runs once for each row.
class TestWidgetTexts : public QObject {
    Q_OBJECT

private slots:
    void fileSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        constexpr qint64 mib = 1024 * 1024;
        constexpr qint64 gib = mib * 1024;
        QTest::newRow("nothing") << qint64(0) << u"0 KB"_s;
        QTest::newRow("500 bytes round down") << qint64(500) << u"0 KB"_s;
        QTest::newRow("half a kilobyte rounds up") << qint64(512) << u"1 KB"_s;
        QTest::newRow("just below half a kilobyte") << qint64(511) << u"0 KB"_s;
        QTest::newRow("one and a half kilobytes") << qint64(1536) << u"2 KB"_s;
        // 1048575 / 1024 is 1023.999, which rounds to 1024. The unit follows from the bytes before
        // rounding, so the text stays in KB and does not turn into "1 MB".
        QTest::newRow("one byte below a megabyte") << mib - 1 << u"1024 KB"_s;
        QTest::newRow("a megabyte") << mib << u"1 MB"_s;
        QTest::newRow("700 megabytes") << 700 * mib << u"700 MB"_s;
        QTest::newRow("half a megabyte over rounds up") << mib + mib / 2 << u"2 MB"_s;
        QTest::newRow("a byte below that rounds down") << mib + mib / 2 - 1 << u"1 MB"_s;
        QTest::newRow("one byte below a gigabyte") << gib - 1 << u"1024 MB"_s;
        QTest::newRow("a gigabyte") << gib << u"1.0 GB"_s;
        QTest::newRow("one and a half gigabytes") << gib + gib / 2 << u"1.5 GB"_s;
        // 1.25 has an exact binary form, so this is a true tie; rounding half to even would give
        // 1.2.
        QTest::newRow("a tenth's tie rounds up") << gib + gib / 4 << u"1.3 GB"_s;
        QTest::newRow("a byte below the tie") << gib + gib / 4 - 1 << u"1.2 GB"_s;
        QTest::newRow("rounding carries into the whole") << 2 * gib - 1 << u"2.0 GB"_s;
        QTest::newRow("ten terabytes, no grouping") << 10240 * gib << u"10240.0 GB"_s;
        // 2^63 - 1 over 2^30 rounds to 2^33. Adding half a unit to the bytes before dividing would
        // overflow at this value.
        QTest::newRow("the largest size") << std::numeric_limits<qint64>::max() << u"8589934592.0 GB"_s;
        QTest::newRow("below zero") << qint64(-5000) << u"0 KB"_s;
    }

    void fileSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(formatSize(bytes), text);
        // The same text is asked for again under the German default, where a text that followed
        // the locale would have "1,5" for "1.5". The destructor restores the old default even when
        // the comparison fails and returns early.
        const GermanLocale german;
        QCOMPARE(formatSize(bytes), text);
    }

    void ratings_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("value alone") << 7.8 << QString() << u"7.8"_s;
        QTest::newRow("with its source") << 7.8 << u"IMDb"_s << u"IMDb 7.8"_s;
        QTest::newRow("a tie rounds up") << 8.25 << u"TVmaze"_s << u"TVmaze 8.3"_s;
        // The nearest double to 7.85 is slightly less than 7.85, so rounding the stored value
        // exactly would give 7.8. The expected text follows the decimal number as it is written.
        QTest::newRow("a decimal tie stored below it") << 7.85 << QString() << u"7.9"_s;
        QTest::newRow("below a tie") << 7.84 << QString() << u"7.8"_s;
        QTest::newRow("a whole number") << 7.0 << QString() << u"7.0"_s;
        QTest::newRow("ten") << 10.0 << u"TMDB"_s << u"TMDB 10.0"_s;
        QTest::newRow("rounding carries") << 9.96 << QString() << u"10.0"_s;
    }

    void ratings()
    {
        QFETCH(double, value);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QCOMPARE(ratingText(value, label), text);
        // Covers the label and the number together, so neither the decimal point nor the joining
        // may change with the default locale.
        const GermanLocale german;
        QCOMPARE(ratingText(value, label), text);
    }
};

VIDARIUM_TEST_MAIN(TestWidgetTexts)
#include "tst_widget_texts.moc"
