#include "async/blocking_wait.h"
#include "settings/settings.h"
#include "store/data_folder.h"
#include "store/store.h"
#include "support/test_main.h"

#include <QCoro/QCoroTask>
#include <QDir>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

class TestDataFolder : public QObject {
    Q_OBJECT

private slots:
    void cleanFolderName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("plain") << u"Vidarium"_s << u"Vidarium"_s;
        QTest::newRow("reserved characters") << u"A<b>c:d\"e/f\\g|h?i*j"_s << u"A_b_c_d_e_f_g_h_i_j"_s;
        QTest::newRow("trailing blanks then dots") << u"Acme Inc.. \t "_s << u"Acme Inc"_s;
        QTest::newRow("dots before blanks stay") << u"Acme . "_s << u"Acme "_s;
        QTest::newRow("only dots") << u"..."_s << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("long") << QString(300, u'x') << QString(255, u'x');
        QTest::newRow("cut never halves a character") << QString(254, u'x') + u"😀"_s << QString(254, u'x');
    }

    void cleanFolderName()
    {
        QFETCH(QString, name);
        QFETCH(QString, cleaned);
        QCOMPARE(vidarium::cleanFolderName(name), cleaned);
    }

    void dataFolderPath_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << u"Acme: Films"_s << u"Vidarium"_s << u"/base/Acme_ Films/Vidarium"_s;
        QTest::newRow("no company") << QString() << u"Vidarium"_s << u"/base/Vidarium"_s;
        QTest::newRow("company cleans to nothing") << u"...  "_s << u"Vidarium"_s << u"/base/Vidarium"_s;
        QTest::newRow("no product") << u"Acme"_s << QString() << u"/base/Acme/vidarium-host"_s;
    }

    void dataFolderPath()
    {
        QFETCH(QString, company);
        QFETCH(QString, product);
        QFETCH(QString, expected);
        platform::ProgramNames names;
        if (!company.isNull())
            names.company = company;
        if (!product.isNull())
            names.product = product;
        QCOMPARE(vidarium::dataFolderPath(u"/base/"_s, names, u"vidarium-host"_s), expected);
    }

    void openCreatesTheFolderUnderTheUsersDataHome()
    {
        const QString expected =
            qEnvironmentVariable("XDG_DATA_HOME") + u'/' + settings::companyName() + u'/' + settings::productName();
        QVERIFY(!QDir(expected).exists());
        const auto store = blockingWait(Store::open());
        QCOMPARE(store->directory(), expected);
        QVERIFY(QDir(expected).exists());
    }
};

VIDARIUM_TEST_MAIN(TestDataFolder)
#include "tst_data_folder.moc"
