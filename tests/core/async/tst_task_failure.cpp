// The failure boundary: what taskFailure answers, and detached work whose failures reach their handler.
#include "async/blocking_wait.h"
#include "async/task_failure.h"
#include "models/errors.h"
#include "support/test_main.h"

#include <QCoro/QCoroTimer>

#include <memory>
#include <stdexcept>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

// The failures are the three kinds a boundary must tell apart: the program's own Error, another
// std::exception, and a thrown value with no what() to ask.
enum class Outcome { succeeds, failsWithError, failsWithStdException, failsWithOther };

// `token` lives in the frame: once its count is back to one, the frame has been freed.
QCoro::Task<> work(Outcome outcome, int pauseMs, std::shared_ptr<int> token)
{
    // With a pause of 0 the coroutine never suspends, so a failure arises during the first call;
    // with a pause it arises later, on resumption from the event loop.
    if (pauseMs > 0) {
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(pauseMs));
        co_await std::move(pause);
    }
    switch (outcome) {
        case Outcome::succeeds: break;
        case Outcome::failsWithError: throw Error(u"The disk is full."_s);
        case Outcome::failsWithStdException: throw std::runtime_error("plain failure");
        // An int can be caught only by a catch-all, hence the text "Unknown error" in the tables
        // below.
        case Outcome::failsWithOther: throw 42;
    }
    // Reached only on success, so 1 means that the work ran to its end and 0 that it threw.
    ++*token;
}

// Returns before the work has ended: nobody is left to await it.
void startAndReturn(Outcome outcome, std::shared_ptr<int> token, std::function<void(const QString &)> onFailure)
{
    // The token is moved on, not copied, so that after the return only the test and the coroutine
    // frame hold it.
    runUnawaited(work(outcome, 20, std::move(token)), std::move(onFailure));
}

} // namespace

Q_DECLARE_METATYPE(Outcome)

class TestSettle : public QObject {
    Q_OBJECT

private slots:
    void taskFailureAnswersTheFailureText_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<std::optional<QString>>("expected");
        // An empty optional is the answer for success; a failure answers with its text.
        const std::optional<QString> none;
        QTest::newRow("succeeds at once") << Outcome::succeeds << 0 << none;
        QTest::newRow("succeeds after a pause") << Outcome::succeeds << 20 << none;
        QTest::newRow("own error at once") << Outcome::failsWithError << 0 << std::optional(u"The disk is full."_s);
        QTest::newRow("std exception after a pause")
            << Outcome::failsWithStdException << 20 << std::optional(u"plain failure"_s);
        QTest::newRow("no std exception at once") << Outcome::failsWithOther << 0 << std::optional(u"Unknown error"_s);
        QTest::newRow("no std exception after a pause")
            << Outcome::failsWithOther << 20 << std::optional(u"Unknown error"_s);
    }

    void taskFailureAnswersTheFailureText()
    {
        QFETCH(Outcome, outcome);
        QFETCH(int, pauseMs);
        QFETCH(std::optional<QString>, expected);
        const auto token = std::make_shared<int>(0);
        // The failure comes back as a value, so no exception may leave blockingWait() here.
        const std::optional<QString> failure = blockingWait(taskFailure(work(outcome, pauseMs, token)));
        QCOMPARE(failure, expected);
        QCOMPARE(*token, expected ? 0 : 1); // a success ran to its end
    }

    void detachedFailuresReachTheirHandler_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("withHandler");
        QTest::addColumn<QString>("expected"); // empty: the handler is never called
        QTest::newRow("own error") << Outcome::failsWithError << true << u"The disk is full."_s;
        QTest::newRow("no std exception") << Outcome::failsWithOther << true << u"Unknown error"_s;
        QTest::newRow("success") << Outcome::succeeds << true << QString();
        // The failure has nowhere to go, yet it must not escape into the event loop, and the frame
        // must still be freed.
        QTest::newRow("failure without a handler") << Outcome::failsWithStdException << false << QString();
    }

    void detachedFailuresReachTheirHandler()
    {
        QFETCH(Outcome, outcome);
        QFETCH(bool, withHandler);
        QFETCH(QString, expected);
        const auto token = std::make_shared<int>(0);
        QStringList received;
        std::function<void(const QString &)> handler;
        // Without a handler the std::function stays empty and is passed on like that.
        if (withHandler)
            handler = [&received](const QString &failure) { received << failure; };
        startAndReturn(outcome, token, std::move(handler));
        QVERIFY(received.isEmpty()); // still waiting in its pause
        // One count is the test's own and the other is the suspended frame's.
        QCOMPARE(token.use_count(), 2);
        // The whole chain ends and frees itself on the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(token.use_count(), 1, 5000);
        QCOMPARE(*token, outcome == Outcome::succeeds ? 1 : 0);
        // The whole list is compared, so a handler called twice would fail too.
        QCOMPARE(received, expected.isEmpty() ? QStringList() : QStringList{expected});
    }
};

VIDARIUM_TEST_MAIN(TestSettle)
#include "tst_task_failure.moc"
