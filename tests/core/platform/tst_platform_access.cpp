#include "async/blocking_wait.h"
#include "platform/platform_access.h"
#include "platform/platform_access_internal.h"
#include "support/keyring.h"
#include "support/recording_opener.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QUrl>

#ifndef Q_OS_WIN
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif

#include <cctype>
#include <cerrno>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

// Used both to register the fake file manager and to ask whether a real one is there. The name has
// the same text as the interface declared in FakeFileManager.
const QString fileManagerName = u"org.freedesktop.FileManager1"_s;
const QString fileManagerPath = u"/org/freedesktop/FileManager1"_s;

// Replaces what the file held before. A short write counts as failure, so a test never goes on
// with half its content.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened reads as empty, so comparing the result with non-empty content also
// proves that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folder on first use; mkpath also succeeds when it is already there, so tests and
// data functions may call this in any order.
QString moviesFolder()
{
    QString folder = QDir::homePath() + u"/Movies"_s;
    QDir().mkpath(folder);
    return folder;
}

// Only names the folder and does not create it. The variable is read anew at each call, and
// initTestCase has checked where it points.
QString trashFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + u"/Trash"_s;
}

// A URI path as the trash record must hold it: ASCII, anything outside the unreserved and
// sub-delimiting characters escaped, every "%" starting an escape.
bool isUriEscaped(const QByteArray &text)
{
    // The slash is in the list because a whole path is checked, not one name. Blank, "#", "?" and
    // "%" are not, so they have to appear as escapes.
    static const QByteArray plain = "-_.!~*'()/;:@&=+$,";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '%') {
            // Both hex digits must exist: in "a%2" the "%" is at 1 and the size is 3, so 1 + 2 >=
            // 3 rejects the text before reading past its end.
            if (i + 2 >= text.size() || !isxdigit(static_cast<unsigned char>(text.at(i + 1)))
                || !isxdigit(static_cast<unsigned char>(text.at(i + 2))))
                return false;
            // Steps over the two digits; the loop's own increment then moves past the escape.
            i += 2;
        } else if (!(isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
            && !plain.contains(c)) {
            // Also reached for bytes from 0x80 up, which isalnum may accept as letters in some
            // locales. Raw UTF-8 or Latin-1 is therefore refused.
            return false;
        }
    }
    // An empty text fails, which catches a trash record without a Path line.
    return !text.isEmpty();
}

#ifndef Q_OS_WIN
// Plays the desktop's file manager on the session bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shownItems;
    QStringList startupIds;

public slots:
    // The object is registered with ExportScriptableSlots, so without Q_SCRIPTABLE the bus would
    // not offer this slot. The parameter types form the D-Bus signature: an array of strings, then
    // a string.
    Q_SCRIPTABLE void ShowItems(const QStringList &uris, const QString &startupId)
    {
        shownItems.append(uris);
        startupIds.append(startupId);
    }
};
#endif

} // namespace

class TestPlatformAccess : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this before all other tests and skips them if it fails, so nothing is trashed
    // when the home is not the throwaway one.
    void initTestCase()
    {
        // Files get trashed below: only ever into the throwaway home.
        QVERIFY(qEnvironmentVariable("XDG_DATA_HOME").startsWith(QDir::tempPath() + u'/'));
        QVERIFY(qEnvironmentVariable("XDG_DATA_HOME").startsWith(QDir::homePath() + u'/'));
    }

    // The path style is given explicitly instead of taken from the system, so the Windows rows run
    // on every platform.
    void uris_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<PathStyle>("style");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("uri");
        const auto posix = PathStyle::posix;
        const auto windows = PathStyle::windows;
        // An unescaped "#" would start a fragment and cut the path off at "x".
        QTest::newRow("posix blank and hash")
            << false << posix << u"/home/a b/x#1.mkv"_s << u"file:///home/a%20b/x%231.mkv"_s;
        QTest::newRow("posix non-ASCII as UTF-8")
            << false << posix << u"/films/Amélie 東京.mkv"_s << u"file:///films/Am%C3%A9lie%20%E6%9D%B1%E4%BA%AC.mkv"_s;
        // "%" must become "%25", or what follows it could be read as an escape; a bare "?" would
        // start a query.
        QTest::newRow("posix percent and question mark")
            << false << posix << u"/films/100% sure?.mkv"_s << u"file:///films/100%25%20sure%3F.mkv"_s;
        // Under the posix style a backslash is an ordinary character and is escaped; under the
        // windows style, below, it separates folders and turns into "/".
        QTest::newRow("posix backslash is part of a name")
            << false << posix << u"/films/a\\b.mkv"_s << u"file:///films/a%5Cb.mkv"_s;
        // Left as it is, "//films" would make "films" the host of the URI.
        QTest::newRow("posix leading double slash is the root")
            << false << posix << u"//films/x.mkv"_s << u"file:///films/x.mkv"_s;
        // A drive path has no host, hence three slashes: an empty host, then "/C:/".
        QTest::newRow("windows drive") << false << windows << u"C:\\My Movies\\a #1.mkv"_s
                                       << u"file:///C:/My%20Movies/a%20%231.mkv"_s;
        QTest::newRow("windows forward slashes")
            << false << windows << u"D:/Filme/Über.mkv"_s << u"file:///D:/Filme/%C3%9Cber.mkv"_s;
        // The server of a share becomes the host, so only two slashes precede it.
        QTest::newRow("windows share") << false << windows << u"\\\\server\\share\\x.mkv"_s
                                       << u"file://server/share/x.mkv"_s;
        QTest::newRow("folder posix") << true << posix << u"/home/a b"_s << u"file:///home/a%20b/"_s;
        // A folder URI ends in exactly one slash, whether the path had one or not. The root and
        // the Windows rows below hold to the same rule.
        QTest::newRow("folder posix with slash") << true << posix << u"/home/a b/"_s << u"file:///home/a%20b/"_s;
        QTest::newRow("folder posix root") << true << posix << u"/"_s << u"file:///"_s;
        QTest::newRow("folder windows") << true << windows << u"C:\\My Movies"_s << u"file:///C:/My%20Movies/"_s;
        QTest::newRow("folder windows with backslash") << true << windows << u"C:\\Films\\"_s << u"file:///C:/Films/"_s;
        QTest::newRow("folder windows drive root") << true << windows << u"C:\\"_s << u"file:///C:/"_s;
        QTest::newRow("folder windows share") << true << windows << u"\\\\server\\share"_s << u"file://server/share/"_s;
    }

    void uris()
    {
        QFETCH(bool, folder);
        QFETCH(PathStyle, style);
        QFETCH(QString, path);
        QFETCH(QString, uri);
        const QUrl made = folder ? platform_access::folderUri(path, style) : platform_access::fileUri(path, style);
        QVERIFY(made.isValid());
        // Compared fully encoded, because the default form of toString decodes some escapes and
        // would hide a missing one.
        QCOMPARE(made.toString(QUrl::FullyEncoded), uri);
    }

    void trashErrorText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("with a message") << u"Permission denied"_s
                                        << u"FileSystemError: Permission denied, path = '/m/it's.mkv'"_s;
        // Without a message the text takes a shorter form: the path alone, with neither label nor
        // quotes.
        QTest::newRow("without") << QString() << u"FileSystemError: /m/it's.mkv"_s;
    }

    void trashErrorText()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        const TrashError error(message, u"/m/it's.mkv"_s);
        QCOMPARE(error.text(), text);
        QCOMPARE(error.message(), message);
        QCOMPARE(error.path(), u"/m/it's.mkv"_s);
    }

    // Both calls complete with an empty optional, even for a folder that exists, so callers must
    // be ready for no value.
    void bookmarksGiveNothing()
    {
        QVERIFY(!blockingWait(platform_access::bookmark(QDir::homePath())).has_value());
        QVERIFY(!blockingWait(platform_access::resolve(u"bookmark"_s)).has_value());
    }

    void homeFollowsTheEnvironment()
    {
#ifdef Q_OS_WIN
        const char *variable = "USERPROFILE";
#else
        const char *variable = "HOME";
#endif
        const QByteArray saved = qgetenv(variable);
        // Puts the variable back even when a comparison below fails and returns early; the tests
        // that follow build their paths from the home.
        const auto restore = qScopeGuard([&] { qputenv(variable, saved); });
        qputenv(variable, u"/elsewhere/Jürgen Ö"_s.toLocal8Bit());
        QCOMPARE(platform_access::home(), u"/elsewhere/Jürgen Ö"_s);
        // With the variable unset the answer is empty; no other source for the home is consulted.
        // It also shows that the value set above was not remembered.
        qunsetenv(variable);
        QCOMPARE(platform_access::home(), QString());
    }

    void trashIsNamedAsTheDesktopNamesIt()
    {
#ifdef Q_OS_WIN
        QCOMPARE(platform_access::trashName(), u"Recycle Bin"_s);
#else
        QCOMPARE(platform_access::trashName(), u"Trash"_s);
#endif
    }

    // The three calls leave three URLs in call order. Local paths arrive as URIs, "#1" as "%231"
    // and the folder with a closing slash, while the web address keeps its query and fragment.
    void launchesGoThroughTheInstalledOpener()
    {
        test::RecordingOpener opener;
        blockingWait(platform_access::play(u"/films/a b/x#1.mkv"_s));
        blockingWait(platform_access::openFolder(u"/films/a b"_s));
        blockingWait(platform_access::openWebPage(QUrl(u"https://example.org/a?b=c#d"_s)));
        QCOMPARE(opener.opened(),
            (QList<QUrl>{QUrl(u"file:///films/a%20b/x%231.mkv"_s), QUrl(u"file:///films/a%20b/"_s),
                QUrl(u"https://example.org/a?b=c#d"_s)}));
    }

#ifndef Q_OS_WIN
    // The Windows edition trashes and shows in folder through this; here it runs real programs.
    void childProcesses_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("variable"); // VIDARIUM_TRASH for the child
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("standardOutput");
        QTest::addColumn<QString>("standardErrorHas");
        const QString missing = QDir::homePath() + u"/no such file"_s;
        // printf repeats its format for each further argument, so five arguments give five pieces
        // ending in "|". A shell would have replaced $HOME and "*", and split arguments would show
        // as extra pieces.
        QTest::newRow("arguments as given, no shell")
            << u"printf"_s << QStringList{u"%s|"_s, u"a b"_s, u"it's"_s, u"$HOME"_s, u"*"_s, u"東京"_s} << QString()
            << true << 0 << u"a b|it's|$HOME|*|東京|"_s << QString();
        // Quotes, blanks and "$" in the value must arrive unchanged; the newline at the end is
        // printenv's own.
        QTest::newRow("environment reaches the child")
            << u"printenv"_s << QStringList{u"VIDARIUM_TRASH"_s} << u"C:\\My Movies\\it's $x.mkv"_s << true << 0
            << u"C:\\My Movies\\it's $x.mkv\n"_s << QString();
        // cat without arguments reads its input until the end, so this row finishes only if the
        // child finds its standard input closed or empty.
        QTest::newRow("no input") << u"cat"_s << QStringList() << QString() << true << 0 << QString() << QString();
        // A child that ran and failed still counts as started. Only the path is looked for in the
        // error output, as the wording around it depends on the system.
        QTest::newRow("exit code and standard error")
            << u"cat"_s << QStringList{missing} << QString() << true << 1 << QString() << missing;
        // A program that cannot be started is reported in the outcome, not thrown, with -1 as its
        // exit code.
        QTest::newRow("cannot start") << u"vidarium-no-such-program"_s << QStringList() << QString() << false << -1
                                      << QString() << QString();
    }

    void childProcesses()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, variable);
        QFETCH(bool, started);
        QFETCH(int, exitCode);
        QFETCH(QString, standardOutput);
        QFETCH(QString, standardErrorHas);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A null cell leaves the variable out altogether, which is not the same as setting it to
        // an empty text.
        if (!variable.isNull())
            environment.insert(u"VIDARIUM_TRASH"_s, variable);
        const auto outcome = blockingWait(platform_access::detail::runChild(program, arguments, environment));
        QCOMPARE(outcome.started, started);
        QCOMPARE(outcome.crashed, false);
        QCOMPARE(outcome.exitCode, exitCode);
        QCOMPARE(outcome.standardOutput, standardOutput);
        // Every text contains the empty one, so rows with an empty cell do not check the error
        // output.
        QVERIFY2(outcome.standardError.contains(standardErrorHas), qPrintable(outcome.standardError));
        // errorString tells of a failed start only: it stays empty for a child that ends with a
        // non-zero exit code.
        QCOMPARE(outcome.errorString.isEmpty(), started);
    }

    void trashMovesIntoTheHomeTrash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blank") << u"The Iron Giant.mkv"_s;
        // Written unescaped, "%41" would read back as "A" and "%" alone is no escape at all.
        QTest::newRow("percent") << u"100% sure %41%2F.mkv"_s;
        QTest::newRow("apostrophe") << u"Ocean's Eleven.mkv"_s;
        QTest::newRow("dollar sign") << u"$9.99 $HOME.mkv"_s;
        QTest::newRow("Cyrillic") << u"Стальной гигант.mkv"_s;
        QTest::newRow("all of them") << u"It's $5 — 100% Стальной 東京 story.mkv"_s;
    }

    void trashMovesIntoTheHomeTrash()
    {
        QFETCH(QString, name);
        // Only ever the throwaway home's trash.
        const QString trash = trashFolder();
        QVERIFY(trash.startsWith(QDir::homePath() + u'/'));
        QVERIFY(trash.startsWith(QDir::tempPath() + u'/'));
        const QString path = moviesFolder() + u'/' + name;
        // The length is given because the NUL would otherwise end the literal. NUL and FF show
        // that the content is moved as bytes and not as text.
        const QByteArray content = name.toUtf8() + QByteArray("\0\xff\n", 3);
        QVERIFY(writeFile(path, content));

        blockingWait(platform_access::trash(path));

        QVERIFY(!QFileInfo::exists(path));
        // The trash keeps each file in "files" and its record under the same name in "info". The
        // exact name is expected here, so no earlier file of that name may still lie in the trash.
        const QString trashed = trash + u"/files/"_s + name;
        QCOMPARE(readFile(trashed), content);
        const QString infoPath = trash + u"/info/"_s + name + u".trashinfo"_s;
        const QList<QByteArray> lines = readFile(infoPath).split('\n');
        QCOMPARE(lines.value(0), "[Trash Info]");
        QByteArray recordedPath;
        QByteArray deletionDate;
        // The entries are found by their keys, so their order does not matter; 5 and 13 are the
        // lengths of "Path=" and "DeletionDate=".
        for (const QByteArray &line : lines) {
            if (line.startsWith("Path="))
                recordedPath = line.mid(5);
            else if (line.startsWith("DeletionDate="))
                deletionDate = line.mid(13);
        }
        // Checked before decoding, since decoding alone would not show characters left unescaped.
        // "100% sure %41%2F.mkv", for one, has to be recorded as "100%25%20sure%20%2541%252F.mkv",
        // which decodes back to the very same name.
        QVERIFY2(isUriEscaped(recordedPath), recordedPath.constData());
        const QString original = QUrl::fromPercentEncoding(recordedPath);
        QCOMPARE(original, path);
        QVERIFY(QDateTime::fromString(QString::fromLatin1(deletionDate), Qt::ISODate).isValid());

        // Restored as a file manager does it, by the record alone.
        QVERIFY(QFile::rename(trashed, original));
        // The record goes with the file, so the trash keeps no entry for something that is no
        // longer in it.
        QVERIFY(QFile::remove(infoPath));
        QCOMPARE(readFile(path), content);
    }

    void trashFailsWithAClearText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("messageHas");
        // The expected words come from the system itself, so the row holds in any language.
        // moviesFolder creates the folder, which leaves the file as the only thing missing.
        QTest::newRow("missing file") << moviesFolder() + u"/it's never there.mkv"_s << qt_error_string(ENOENT);
        // Never taken for the working folder, and said plainly.
        QTest::newRow("empty path") << QString() << u"no file given"_s;
    }

    void trashFailsWithAClearText()
    {
        QFETCH(QString, path);
        QFETCH(QString, messageHas);
        const QString work = QDir::homePath() + u"/working folder"_s;
        QVERIFY(QDir().mkpath(work));
        // An empty path taken as a relative one would mean the working folder. This file is the
        // witness: it must still be there at the end.
        QVERIFY(writeFile(work + u"/kept.mkv"_s, "kept"));
        const QString previousFolder = QDir::currentPath();
        // Leaves the folder before removing it, so the process is not left in a working folder
        // that no longer exists.
        const auto restore = qScopeGuard([&] {
            QDir::setCurrent(previousFolder);
            QDir(work).removeRecursively();
        });
        QVERIFY(QDir::setCurrent(work));

        try {
            blockingWait(platform_access::trash(path));
            QFAIL("trashed what is not a file");
        } catch (const FileSystemError &error) {
            // Caught as the base class, as a general handler would, and then checked to be the
            // trash's own error, which carries message and path separately.
            const auto *trashError = dynamic_cast<const TrashError *>(&error);
            QVERIFY(trashError);
            QCOMPARE(trashError->path(), path);
            QVERIFY2(trashError->message().contains(messageHas), qPrintable(trashError->message()));
            QCOMPARE(error.text(), u"FileSystemError: %1, path = '%2'"_s.arg(trashError->message(), path));
        }
        QCOMPARE(readFile(work + u"/kept.mkv"_s), "kept");
    }

    void trashWithoutAHomeTrashLeavesTheFileInPlace()
    {
        // A plain file where the home trash belongs: the film stays, and nothing of a trash appears
        // in the working folder (where Qt 6.4's own trash puts one).
        const QString trash = trashFolder();
        const QString aside = trash + u".aside"_s;
        const QString work = QDir::homePath() + u"/work"_s;
        QVERIFY(QDir().mkpath(work));
        const QString previousFolder = QDir::currentPath();
        // Works whether or not an earlier test has already created a trash.
        QVERIFY(!QFileInfo::exists(trash) || QDir().rename(trash, aside));
        // The order matters: the plain file has to go before the real trash can take its name
        // back, because QDir::rename does not replace an existing target.
        const auto restore = qScopeGuard([&] {
            QDir::setCurrent(previousFolder);
            QFile::remove(trash);
            if (QFileInfo::exists(aside))
                QDir().rename(aside, trash);
        });
        // A file of this name keeps the folders "files" and "info" from being created below it.
        QVERIFY(writeFile(trash, "not a folder"));
        QVERIFY(QDir::setCurrent(work));
        const QString path = moviesFolder() + u"/stray.mkv"_s;
        QVERIFY(writeFile(path, "the film"));

        try {
            blockingWait(platform_access::trash(path));
            QFAIL("trashed without a trash");
        } catch (const TrashError &error) {
            // Only the path and the presence of a message are fixed, not its wording.
            QCOMPARE(error.path(), path);
            QVERIFY(!error.message().isEmpty());
        }
        QCOMPARE(readFile(path), "the film");
        // Hidden entries are listed too, or a trash folder whose name starts with a dot would go
        // unnoticed.
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void theDefaultOpenerStartsXdgOpen()
    {
        // A stand-in xdg-open, first on PATH, writes down what it was given.
        const QString bin = QDir::homePath() + u"/bin"_s;
        const QString record = QDir::homePath() + u"/opened"_s;
        QVERIFY(QDir().mkpath(bin));
        // The script writes the number of arguments and then each on its own line. It writes to a
        // ".part" file and renames it at the end, so the record exists only once it is complete.
        QVERIFY(writeFile(bin + u"/xdg-open"_s,
            "#!/bin/sh\n"
            "{ echo \"$#\"; printf '%s\\n' \"$@\"; } > \"$VIDARIUM_TEST_OPENED.part\"\n"
            "mv \"$VIDARIUM_TEST_OPENED.part\" \"$VIDARIUM_TEST_OPENED\"\n"));
        // A newly written file is not executable, and the search along PATH would pass over it.
        QVERIFY(QFile::setPermissions(bin + u"/xdg-open"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray savedPath = qgetenv("PATH");
        const auto restore = qScopeGuard([&] {
            qputenv("PATH", savedPath);
            qunsetenv("VIDARIUM_TEST_OPENED");
        });
        // The old PATH stays behind the new folder because the script itself needs mv.
        qputenv("PATH", QFile::encodeName(bin) + ':' + savedPath);
        qputenv("VIDARIUM_TEST_OPENED", QFile::encodeName(record));
        // An empty opener puts the default one in effect, whatever an earlier test had installed.
        platform_access::setUrlOpener({});

        blockingWait(platform_access::play(u"/films/it's $5 — 東京.mkv"_s));

        // The end of play does not mean that the script has finished, so the record is waited for,
        // up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 10000);
        // The "1" shows that the blanks did not split the URI into several arguments. "$" and the
        // apostrophe may stand unescaped in a URI, while the dash becomes its three UTF-8 bytes.
        QCOMPARE(QString::fromUtf8(readFile(record)).split(u'\n', Qt::SkipEmptyParts),
            (QStringList{u"1"_s, u"file:///films/it's%20$5%20%E2%80%94%20%E6%9D%B1%E4%BA%AC.mkv"_s}));
    }

    void showInFolderAsksTheFileManager()
    {
        // On a user's own session bus the name may belong to a real file manager, so this runs
        // only in the private session.
        if (!test::privateKeyring())
            QSKIP("needs the private session bus: run the suite with scripts/test");
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        FakeFileManager fileManager;
        // The object is registered before the name, so whoever sees the name on the bus also finds
        // the object behind it.
        QVERIFY(bus.registerObject(fileManagerPath, &fileManager, QDBusConnection::ExportScriptableSlots));
        // Declared after fileManager and so run before it is destroyed: the bus never refers to an
        // object that is gone.
        const auto unregister = qScopeGuard([&bus] {
            bus.unregisterService(fileManagerName);
            bus.unregisterObject(fileManagerPath);
        });
        QVERIFY(bus.registerService(fileManagerName));
        test::RecordingOpener opener;

        blockingWait(platform_access::showInFolder(u"/films/a b/x#1 — 東京.mkv"_s));

        QCOMPARE(fileManager.shownItems, QList<QStringList>{QStringList {
            u"file:///films/a%20b/x%231%20%E2%80%94%20%E6%9D%B1%E4%BA%AC.mkv"_s
        }});
        QCOMPARE(fileManager.startupIds, QStringList{QString()});
        // Once the file manager has taken the request, the opener must not be used as well, or a
        // second window would open.
        QCOMPARE(opener.opened(), QList<QUrl>());
    }

    void showInFolderFallsBackToTheFolder()
    {
        // Outside the private session the test home points the bus nowhere; inside it, no one may
        // own the file manager's name.
        if (test::privateKeyring()) {
            // Two separate questions: no one may own the name now, and the bus must not be able to
            // start an owner when the name is called. The first fails the test, the second only
            // skips it.
            const QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
            QVERIFY(bus);
            QVERIFY(!bus->isServiceRegistered(fileManagerName).value());
            if (bus->activatableServiceNames().value().contains(fileManagerName))
                QSKIP("this bus would start a real file manager");
        }
        test::RecordingOpener opener;

        blockingWait(platform_access::showInFolder(u"/films/a b/x#1.mkv"_s));

        // The folder that holds the file is opened, not the file itself, which would start playing
        // it.
        QCOMPARE(opener.opened(), QList<QUrl>{QUrl(u"file:///films/a%20b/"_s)});
    }
#endif
};

VIDARIUM_TEST_MAIN(TestPlatformAccess)
#include "tst_platform_access.moc"
