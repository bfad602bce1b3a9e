// One editor per data folder: the lock, what a second editor is told, and the OS releasing it.
#include "async/blocking_wait.h"
#include "platform/platform.h"
#include "store/data_folder_lock.h"
#include "store/store.h"
#include "support/test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

QString inUse(qint64 process)
{
    return u"The data folder is in use by another Vidarium (process %1)."_s.arg(process);
}

// The failure text of a second editor, or empty text when it got the lock.
QString secondEditor(const QString &folder, std::chrono::milliseconds wait)
{
    try {
        auto lock = blockingWait(DataFolderLock::acquire(folder, wait));
        return {};
    } catch (const DataFolderInUse &error) {
        return error.text();
    }
}

} // namespace

class TestDataFolderLock : public QObject {
    Q_OBJECT

private slots:
    void secondEditorIsToldWhoHoldsIt()
    {
        QTemporaryDir dir;
        auto held = DataFolderLock::tryAcquire(dir.path());
        QVERIFY(held);
        QCOMPARE(QFile(DataFolderLock::lockFile(dir.path())).open(QIODevice::ReadOnly), true);
        QCOMPARE(DataFolderLock::holderOf(dir.path()), platform::processId());
        QVERIFY(!DataFolderLock::tryAcquire(dir.path()));
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(secondEditor(dir.path(), 300ms), inUse(platform::processId()));
        QVERIFY(waited.elapsed() >= 300); // it waited before giving up

        held.reset();
        QCOMPARE(secondEditor(dir.path(), 0ms), QString());
    }

    void lockReleasedDuringTheWaitIsTaken()
    {
        QTemporaryDir dir;
        auto held = DataFolderLock::tryAcquire(dir.path());
        QVERIFY(held);
        QTimer::singleShot(200, [&held] { held.reset(); });
        QCOMPARE(secondEditor(dir.path(), 5000ms), QString());
    }

    // The holder is another process; when it dies without unlocking, the OS lets go at once.
    void deadHolderReleasesTheLock()
    {
        QTemporaryDir dir;
        QProcess holder;
        holder.start(QStringLiteral(VIDARIUM_LOCK_HOLDER), {dir.path()});
        QVERIFY(holder.waitForReadyRead(10'000));
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));
        QCOMPARE(secondEditor(dir.path(), 100ms), inUse(holder.processId()));

        holder.kill();
        QVERIFY(holder.waitForFinished(10'000));
        QVERIFY(QFile::exists(DataFolderLock::lockFile(dir.path()))); // a stale file, but no lock
        QCOMPARE(secondEditor(dir.path(), 0ms), QString());
    }

    // Opening the store to edit takes the lock for the store's life; opening it to read does not.
    void storeHoldsTheLockWhileItEdits()
    {
        QTemporaryDir dir;
        StoreOpening editing;
        editing.directory = dir.path();
        editing.lockWait = 0ms;
        auto store = blockingWait(Store::open(editing));
        QVERIFY(!DataFolderLock::tryAcquire(dir.path()));

        QString failure;
        try {
            blockingWait(Store::open(editing));
        } catch (const DataFolderInUse &error) {
            failure = error.text();
        }
        QCOMPARE(failure, inUse(platform::processId()));

        StoreOpening reading = editing;
        reading.access = StoreAccess::read;
        QVERIFY(blockingWait(Store::open(reading)));

        store.reset();
        QVERIFY(DataFolderLock::tryAcquire(dir.path()));
    }

    // An editor whose lock file another program removed, or whose folder it replaced, never saves
    // over what another editor saved meanwhile: it takes the lock again only while the files are
    // as it last saw them, and otherwise saves nothing and says so.
    void editorWhoseLockWasTakenAwaySavesNothingOverAnother_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("saved");
        QTest::newRow("lock file removed, nothing else") << u"remove lock"_s << true;
        QTest::newRow("lock file removed, another editor saved") << u"another saved"_s << false;
        QTest::newRow("lock file removed, another editor still there") << u"another holds"_s << false;
        QTest::newRow("data folder made anew by another editor") << u"folder anew"_s << false;
    }
    void editorWhoseLockWasTakenAwaySavesNothingOverAnother()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        StoreOpening editing;
        editing.directory = dir.path();
        editing.lockWait = 0ms;
        auto first = blockingWait(Store::open(editing));
        first->setMyRating(u"tt1"_s, 5);
        blockingWait(first->saveLibrary());

        std::shared_ptr<Store> second;
        if (meanwhile == u"folder anew") {
            QVERIFY(QDir(dir.path()).removeRecursively());
            QVERIFY(QDir().mkpath(dir.path()));
        } else {
            QVERIFY(QFile::remove(DataFolderLock::lockFile(dir.path())));
        }
        if (meanwhile != u"remove lock") {
            second = blockingWait(Store::open(editing));
            second->setMyRating(u"tt2"_s, 9);
            blockingWait(second->saveLibrary());
            if (meanwhile != u"another holds")
                second.reset();
        }

        first->setMyRating(u"tt1"_s, 6);
        QString failure;
        try {
            blockingWait(first->saveLibrary());
        } catch (const FileSystemError &error) {
            failure = error.text();
        }
        StoreOpening reading = editing;
        reading.access = StoreAccess::read;
        const auto onDisk = blockingWait(Store::open(reading));
        if (saved) {
            QCOMPARE(failure, QString());
            QCOMPARE(onDisk->library().myRatings.value(u"tt1"_s), 6);
            QVERIFY(!DataFolderLock::tryAcquire(dir.path())); // it holds the folder again
        } else {
            QCOMPARE(failure, u"The data folder was changed by another program; nothing was saved."_s);
            QCOMPARE(onDisk->library().myRatings.value(u"tt2"_s), 9);
            QVERIFY(onDisk->library().myRatings.value(u"tt1"_s) != 6); // the first's edit was not written
        }
    }
};

VIDARIUM_TEST_MAIN(TestDataFolderLock)
#include "tst_data_folder_lock.moc"
