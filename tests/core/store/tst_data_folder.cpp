#include "async/blocking_wait.h"
#include "settings/settings.h"
#include "store/data_folder.h"
#include "store/store.h"
#include "support/test_main.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
        QTest::newRow("Unicode blanks at the end") << u"Acme\u00A0\u2007\u3000\u2029"_s << u"Acme"_s;
        QTest::newRow("look-alikes of blanks stay") << u"Acme\u200B\u2060"_s << u"Acme\u200B\u2060"_s;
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

    // A folder given by the caller is made as the user's own is; anything else there is refused.
    void openGivenFolder_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("isFile");
        QTest::addColumn<QString>("failure"); // empty: opens
        QTest::newRow("missing with parents") << u"a/b/data"_s << false << QString();
        QTest::newRow("a file") << u"data"_s << true << u"The data folder %1 is not a folder."_s;
        QTest::newRow("below a file") << u"data/inner"_s << true << u"Could not create the data folder %1: "_s;
    }

    void openGivenFolder()
    {
        QFETCH(QString, relative);
        QFETCH(bool, isFile);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        if (isFile) {
            QFile blocker(dir.filePath(u"data"_s));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        StoreOpening opening;
        opening.directory = dir.filePath(relative);
        QString message;
        std::shared_ptr<Store> store;
        try {
            store = blockingWait(Store::open(opening));
        } catch (const FileSystemError &error) {
            message = error.text();
        }
        if (failure.isEmpty()) {
            QVERIFY2(store, qPrintable(message));
            QVERIFY(QFileInfo(dir.filePath(relative)).isDir());
            store->setFolders({u"/m"_s});
            blockingWait(store->saveSettings());
            QVERIFY(QFileInfo::exists(dir.filePath(relative + u"/settings.json"_s)));
        } else {
            QVERIFY(!store);
            QVERIFY2(message.startsWith(failure.arg(dir.filePath(relative))), qPrintable(message));
        }
    }
};

VIDARIUM_TEST_MAIN(TestDataFolder)
#include "tst_data_folder.moc"
