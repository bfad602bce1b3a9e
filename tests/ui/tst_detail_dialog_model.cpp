// The detail dialog's model on a library over a temporary folder (its trash in the test's
// temporary data home) with a scripted provider: the title it was opened on, followed through
// what the Library says each title became.
#include "core/library/library_fixture.h"
#include "support/test_main.h"
#include "ui/detail_dialog/detail_dialog_model.h"

#include <QSignalSpy>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Only the id and the title are filled in; the other fields of the candidate keep their defaults.
Candidate candidate(const QString &id, const QString &name)
{
    Candidate hit;
    hit.id = id;
    hit.title = name;
    return hit;
}

} // namespace

class TestDetailDialogModel : public QObject {
    Q_OBJECT

private slots:
    // Each row starts from the same three files: two named Heat, with the years 1995 and 1996, and
    // one unknown. "shown" is the identity the model must end on, "files" the number of files it
    // then holds, and "closes" whether it asks to be closed.
    void followsTheTitle_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("closes");
        const QString heat95 = u"movie|heat|1995"_s;
        const QString unknown = u"movie|unknown thing|"_s;
        QTest::newRow("identified, its other year merged") << u"identify Heat"_s << heat95 << u"tt2"_s << 2 << false;
        // The two Heat files already share tt2, so the unknown file makes three.
        QTest::newRow("merged by hand into a title shown")
            << u"fix the unknown as Heat"_s << unknown << u"tt2"_s << 3 << false;
        QTest::newRow("matched anew") << u"fix Heat"_s << u"tt2"_s << u"tt9"_s << 2 << false;
        // The reverse of the first row: without an answer for Heat the two years part again, and
        // the model is left with the 1995 file alone.
        QTest::newRow("unidentified by a refresh") << u"refresh while Heat fails"_s << u"tt2"_s << heat95 << 1 << false;
        QTest::newRow("one of its files trashed") << u"trash one"_s << u"tt2"_s << u"tt2"_s << 1 << false;
        // Gone: the dialog shows what it was opened with until it closes.
        QTest::newRow("all of its files trashed") << u"trash all"_s << unknown << unknown << 1 << true;
    }

    void followsTheTitle()
    {
        QFETCH(QString, action);
        QFETCH(QString, opened);
        QFETCH(QString, shown);
        QFETCH(int, files);
        QFETCH(bool, closes);
        // The fixture and the model are built anew for each row, so files trashed or titles merged
        // in one row do not reach the next.
        LibraryFixture f;
        f.folder(u"Media"_s);
        for (const QString &name : {u"Heat.1995.mkv"_s, u"Heat (1996).avi"_s, u"Unknown Thing.mkv"_s})
            f.file(u"Media/"_s + name, MiB);
        f.provider->titles[u"Heat"_s] = title(u"tt2"_s, u"Heat"_s, 1995);
        f.provider->titles[u"Zodiac"_s] = title(u"tt9"_s, u"Zodiac"_s, 2007);
        // This has to come before the first scan: the row opens the dialog on the title's parsed
        // key, and a lookup that succeeded would have put the files under tt2 instead.
        if (action == u"identify Heat")
            f.provider->failing << u"Heat"_s;
        f.scan();
        DetailDialogModel model;
        model.setLibrary(f.library.get());
        model.setIdentity(opened);
        model.setOpen(true);
        QCOMPARE(model.currentIdentity(), opened);
        // Attached after the dialog is open, so it counts only what the action causes.
        QSignalSpy closed(&model, &DetailDialogModel::closeRequested);

        if (action == u"identify Heat") {
            f.provider->failing.clear();
            f.scan(true);
        } else if (action == u"fix the unknown as Heat") {
            blockingWait(f.library->fixMatch(model.current(), candidate(u"tt2"_s, u"Heat"_s)));
        } else if (action == u"fix Heat") {
            blockingWait(f.library->fixMatch(model.current(), candidate(u"tt9"_s, u"Zodiac"_s)));
        } else if (action == u"refresh while Heat fails") {
            f.provider->failing << u"Heat"_s;
            f.scan(true);
        } else if (action == u"trash one" || action == u"trash all") {
            // Taken before the trashing, as the wait below is for a count smaller than this one.
            const qsizetype before = model.current().files.size();
            if (action == u"trash one")
                model.trashFile(model.current().files.first().path);
            else
                model.trashAll();
            model.answerConfirmation(true);
            // Asks the library, not the model: after "trash all" the model still shows its one
            // file. An item that is gone counts as no files, so that row goes from 1 to 0.
            const auto left = [&] {
                const std::optional<LibraryItem> item = f.library->item(opened);
                return item ? item->files.size() : 0;
            };
            // For the trash rows the opened and the shown identity are equal, so the comparison
            // below would pass at once; this wait makes sure that the files have really left the
            // library first.
            QTRY_VERIFY(left() < before);
        } else {
            QFAIL("no such action");
        }
        QTRY_COMPARE(model.currentIdentity(), shown);
        // The identity is compared once more after the flush, so one that was right only for a
        // moment fails the test.
        model.flush();
        QCOMPARE(model.currentIdentity(), shown);
        QCOMPARE(model.current().files.size(), files);
        QVERIFY(model.found());
        // An exact count: a second request to close would fail the row too.
        QCOMPARE(closed.size(), closes ? 1 : 0);
    }
};

VIDARIUM_TEST_MAIN(TestDetailDialogModel)
#include "tst_detail_dialog_model.moc"
