// The texts of a stored record made as slices of one allocation: each must behave as a QString of
// its own, whatever is done to the others.
#include "support/test_main.h"

#include "store/record_texts.h"

#include <string>
#include <vector>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

std::vector<QString> makeAll(const QStringList &texts, std::vector<std::string> &utf8)
{
    utf8.clear();
    for (const QString &text : texts)
        utf8.push_back(text.toStdString());
    SharedTexts shared;
    for (const std::string &text : utf8)
        shared.add(text);
    shared.make();
    std::vector<QString> made;
    for (std::size_t i = 0; i < utf8.size(); ++i)
        made.push_back(shared.take(i));
    return made;
}

} // namespace

class TestRecordTexts : public QObject {
    Q_OBJECT

private slots:
    void slices_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("ascii") << QStringList{u"tt0133093"_s, u"The Matrix"_s, u"https://img/x.jpg"_s};
        QTest::newRow("two- and four-byte characters")
            << QStringList{u"Amélie"_s, u"千と千尋の神隠し"_s, u"emoji \U0001F3AC end"_s};
        QTest::newRow("empty ones between") << QStringList{QString(), u"a"_s, QString(), u"bc"_s, QString()};
        QTest::newRow("one") << QStringList{u"only"_s};
        QTest::newRow("all empty") << QStringList{QString(), QString()};
    }

    // Each slice reads as its text, ends with the terminator C callers rely on, and is changed
    // without touching the others: in place, grown at the end (where the next slice lies), or
    // after the others are gone and it holds the allocation alone.
    void slices()
    {
        QFETCH(QStringList, texts);
        std::vector<std::string> utf8;
        const std::vector<QString> made = makeAll(texts, utf8);
        QCOMPARE(made.size(), std::size_t(texts.size()));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QCOMPARE(made[std::size_t(i)], texts[i]);
            QCOMPARE(made[std::size_t(i)].isEmpty(), texts[i].isEmpty());
            if (!texts[i].isEmpty())
                QCOMPARE(made[std::size_t(i)].utf16()[texts[i].size()], u'\0');
        }

        for (qsizetype changed = 0; changed < texts.size(); ++changed) {
            std::vector<QString> copies = makeAll(texts, utf8);
            QString &edited = copies[std::size_t(changed)];
            if (!edited.isEmpty())
                edited.data()[0] = u'#';
            edited.append(u"-appended-text-longer-than-any-slice"_s);
            for (qsizetype other = 0; other < texts.size(); ++other) {
                if (other != changed)
                    QCOMPARE(copies[std::size_t(other)], texts[other]);
            }
            QVERIFY(edited.endsWith(u"-appended-text-longer-than-any-slice"_s));
        }

        for (qsizetype kept = 0; kept < texts.size(); ++kept) {
            QString alone;
            {
                std::vector<QString> copies = makeAll(texts, utf8);
                alone = copies[std::size_t(kept)];
            }
            QCOMPARE(alone, texts[kept]);
            alone.append(u"+more"_s);
            QCOMPARE(alone, texts[kept] + u"+more"_s);
        }
    }

    // Pools hand out one shared copy of an equal text; long texts are not pooled but still equal.
    void poolSharesRepeatedTexts()
    {
        TextPool pool;
        const QString first = pool.get("Drama");
        const QString again = pool.get("Drama");
        QCOMPARE(again, u"Drama"_s);
        QVERIFY(first.isSharedWith(again));
        QVERIFY(!first.isSharedWith(pool.get("Comedy")));
        const std::string longText(100, 'x');
        QCOMPARE(pool.get(longText), QString(100, u'x'));
    }
};

VIDARIUM_TEST_MAIN(TestRecordTexts)
#include "tst_record_texts.moc"
