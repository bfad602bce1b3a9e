// The channel a later start uses to bring the running window to the front: where it lives, and
// that only this user's own instance is believed.
#include "startup/instance_channel.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

class TestInstanceChannel : public QObject {
    Q_OBJECT

private slots:
    // In the user's own runtime folder, not the temporary folder every user may write to.
    void nameIsInTheUsersRuntimeFolder()
    {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        QVERIFY(!runtime.isEmpty());
        const QString name = instanceChannelName(u"/data/folder"_s);
        QCOMPARE(QFileInfo(name).absolutePath(), runtime);
        QCOMPARE(QFile::permissions(runtime) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                                                   | QFile::WriteOther), QFile::Permissions());
        QCOMPARE(instanceChannelName(u"/data/folder/"_s), name);
        QVERIFY(instanceChannelName(u"/data/other"_s) != name);
    }

    // An answer counts only from a process of this user: one of another user that took the name
    // first would otherwise end every start of the program with no window.
    void onlyThisUsersInstanceIsBelieved_data()
    {
        QTest::addColumn<bool>("anotherUser");
        QTest::newRow("this user's instance") << false;
        QTest::newRow("another user's") << true;
    }
    void onlyThisUsersInstanceIsBelieved()
    {
        QFETCH(bool, anotherUser);
        if (anotherUser && ::geteuid() != 0)
            QSKIP("making another user's process needs root");
        QTemporaryDir dir;
        // A folder another user may listen in, as the shared temporary folder is.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
        const QString name = dir.filePath(u"channel"_s);
        QProcess answerer;
        if (anotherUser) {
            answerer.start(u"setpriv"_s, {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s,
                                             QStringLiteral(VIDARIUM_RAISE_ANSWERER), name});
        } else {
            answerer.start(QStringLiteral(VIDARIUM_RAISE_ANSWERER), {name});
        }
        QVERIFY(answerer.waitForReadyRead(10'000));
        QCOMPARE(answerer.readAllStandardOutput().trimmed(), QByteArray("listening"));
        QCOMPARE(askToRaise(name, 5000), !anotherUser);
        answerer.kill();
        QVERIFY(answerer.waitForFinished(10'000));
    }
};

VIDARIUM_TEST_MAIN(TestInstanceChannel)
#include "tst_instance_channel.moc"
