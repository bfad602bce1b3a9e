// getJson against a real server on 127.0.0.1 with scripted answers; waits and limits shortened.
#include "async/blocking_wait.h"
#include "net/net.h"
#include "support/local_http_server.h"
#include "support/refused_address.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimeZone>
#include <QTimer>

#include <array>
#include <limits>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The first duration is the time limit of a request, which is why the failure texts below speak of
// 0.4 s.
const net::Timing fast{std::chrono::milliseconds(400), std::chrono::milliseconds(20), std::chrono::milliseconds(10)};

// Three results can be told apart: a value, a failure text, or neither of them when the document
// was not found. httpStatus stays 0 for failures that are not an HttpError.
struct Outcome {
    std::optional<boost::json::value> value;
    QString failure; // what() of the exception, when there was one
    int httpStatus = 0; // of an HttpError
};

// The default argument makes a new session for each call, so one lookup's failures do not count
// against the next. Tests about giving up or cancelling pass one session to several calls instead.
Outcome fetch(const QUrl &url, const net::Headers &headers = {}, net::Session session = fast)
{
    Outcome outcome;
    try {
        outcome.value = blockingWait(net::getJson(url, headers, session));
    } catch (const net::HttpError &error) {
        // This handler stands before the general one so that the status is kept along with the
        // text.
        outcome.failure = QString::fromUtf8(error.what());
        outcome.httpStatus = error.statusCode();
    } catch (const std::exception &error) {
        outcome.failure = QString::fromUtf8(error.what());
    }
    return outcome;
}

// A body far beyond the limit, sent only as fast as it is read.
constexpr qint64 streamedSize = 256ll * 1024 * 1024;

// The most a connection's receiving and sending socket buffers hold on this system.
qint64 socketBuffersAtMost()
{
    qint64 total = 0;
    for (const char *file : {"/proc/sys/net/ipv4/tcp_rmem", "/proc/sys/net/ipv4/tcp_wmem"}) {
        QFile limits(QString::fromLatin1(file));
        // simplified() turns tabs and the final line break into single or no spaces, so the split
        // gives exactly three fields: minimum, default and maximum. When the file cannot be read,
        // the empty list selects the fallback of 8 MiB.
        const QList<QByteArray> fields =
            limits.open(QIODevice::ReadOnly) ? limits.readAll().simplified().split(' ') : QList<QByteArray>{};
        total += fields.size() == 3 ? fields[2].toLongLong() : 8 * 1024 * 1024;
    }
    return total;
}

// A gzip member around the raw deflate data inside a zlib stream.
QByteArray gzipMember(const QByteArray &zlib, const QByteArray &inflated)
{
    // The trailer of a gzip member holds a CRC-32 of the inflated data, which a zlib stream does
    // not carry, so it is computed here. The table holds the effect of each byte value, which lets
    // the loop over 256 MiB take one lookup per byte instead of eight steps.
    quint32 crc = 0xFFFFFFFFu;
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    for (const char byte : inflated)
        crc = table[(crc ^ static_cast<quint8>(byte)) & 0xFF] ^ (crc >> 8);
    crc ^= 0xFFFFFFFFu;
    QByteArray member("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    // A zlib stream has two bytes of header and four of checksum around its deflate data. Starting
    // at 2 and taking six fewer than the full size leaves just that data.
    member += zlib.mid(2, zlib.size() - 6);
    const quint32 size = static_cast<quint32>(inflated.size());
    // The checksum comes first, then the inflated size, each with its lowest byte first. 256 MiB
    // is 0x10000000 and is written as 00 00 00 10.
    for (const quint32 value : {crc, size}) {
        for (int shift = 0; shift < 32; shift += 8)
            member += static_cast<char>((value >> shift) & 0xFF);
    }
    return member;
}

} // namespace

// Lets the scripted answers travel through Qt Test's data columns. It has to stand outside the
// namespaces and before the first use of the type in a column.
Q_DECLARE_METATYPE(vidarium::test::ScriptedResponse)
Q_DECLARE_METATYPE(QList<vidarium::test::ScriptedResponse>)

class TestNet : public QObject {
    Q_OBJECT

private slots:
    void retries_data()
    {
        QTest::addColumn<QList<ScriptedResponse>>("script");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("httpStatus"); // 0: no HttpError
        QTest::addColumn<QString>("failure"); // start of the failure text; empty: success
        const auto ok = ScriptedResponse::json(R"({"ok":true})");
        // The script lists the answers in request order, and the last one repeats once the list is
        // used up. That is how a row with a single 429 can still expect three requests.
        QTest::newRow("busy twice, then the answer")
            << QList{ScriptedResponse::status(503), ScriptedResponse::status(503), ok} << 3 << 0 << QString();
        QTest::newRow("always too many requests")
            << QList{ScriptedResponse::status(429)} << 3 << 429 << u"HTTP 429 for "_s;
        QTest::newRow("unauthorised at once") << QList{ScriptedResponse::status(401)} << 1 << 401 << u"HTTP 401 for "_s;
        QTest::newRow("created is no success") << QList{ScriptedResponse::json("{}", 201)} << 1 << 201 << u"HTTP 201"_s;
        // An unreadable answer gets one more attempt, a busy status two. No HTTP status is
        // reported, because the status itself was a success.
        QTest::newRow("not JSON, retried once")
            << QList{ScriptedResponse::json("<html>")} << 2 << 0 << u"The answer from "_s;
        QTest::newRow("not JSON once") << QList{ScriptedResponse::json("<html>"), ok} << 2 << 0 << QString();
        QTest::newRow("not UTF-8") << QList{ScriptedResponse::json("{\"t\":\"caf\xE9\"}")} << 2 << 0
                                   << u"The answer from "_s;
        // The attempts do not add up across kinds of failure: after the 502, the unreadable answer
        // in the second attempt ends the lookup, and the good third answer is never requested.
        QTest::newRow("busy, then a failure in a later attempt is final") << QList{ScriptedResponse::status(502),
            ScriptedResponse::json("nope"), ok} << 2 << 0 << u"The answer from "_s;
        auto stalled = ScriptedResponse::status(200);
        stalled.stall = true;
        QTest::newRow("stalls twice") << QList{stalled} << 2 << 0 << u"No complete answer within 0.4 s"_s;
        QTest::newRow("stalls once") << QList{stalled, ok} << 2 << 0 << QString();
        auto waitLong = ScriptedResponse::status(503);
        waitLong.headers = {{"Retry-After", "120"}};
        // A wait this long ends the lookup after one request. The failure is not an HttpError, so
        // the status column is 0 although the text names 503.
        QTest::newRow("asked to wait longer than a lookup sits out")
            << QList{waitLong} << 1 << 0 << u"The service asks to wait 120 s (HTTP 503 for "_s;
        auto waitASecond = ScriptedResponse::status(429);
        waitASecond.headers = {{"Retry-After", "1"}};
        QTest::newRow("asked to wait a second") << QList{waitASecond, ok} << 2 << 0 << QString();
        auto waitACentury = ScriptedResponse::status(503);
        waitACentury.headers = {{"Retry-After", "Fri, 01 Jan 2123 00:00:00 GMT"}};
        QTest::newRow("asked to wait until a date a century away")
            << QList{waitACentury} << 1 << 0 << u"The service asks to wait "_s;
        // As many seconds as wrap round to a negative int.
        waitACentury.headers = {{"Retry-After", "Fri, 01 Jan 2123 00:00:00 +0000"}};
        QTest::newRow("asked to wait until a date a century away, in mail form")
            << QList{waitACentury} << 1 << 0 << u"The service asks to wait "_s;
    }

    void retryAfterSeconds_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("seconds"); // -1: no wait asked for
        QTest::newRow("seconds") << QByteArray("120") << qint64(120);
        QTest::newRow("padded") << QByteArray(" 7 ") << qint64(7);
        QTest::newRow("none at all") << QByteArray("0") << qint64(0);
        // This is 2 to the power of 32, which would become 0 if it were cut down to 32 bits.
        QTest::newRow("more than an int") << QByteArray("4294967296") << qint64(4294967296);
        // A number of digits too large for the type is held at the largest value, so it still
        // counts as a very long wait and not as no wait.
        QTest::newRow("more digits than any number")
            << QByteArray("99999999999999999999999") << std::numeric_limits<qint64>::max();
        QTest::newRow("negative") << QByteArray("-5") << qint64(-1);
        QTest::newRow("signed") << QByteArray("+5") << qint64(-1);
        QTest::newRow("fraction") << QByteArray("1.5") << qint64(-1);
        QTest::newRow("empty") << QByteArray() << qint64(-1);
        QTest::newRow("words") << QByteArray("soon") << qint64(-1);
        QTest::newRow("a date a minute ahead") << QByteArray("Fri, 01 Jan 2027 00:01:00 GMT") << qint64(60);
        // A date already past means a wait of 0, which differs from the -1 of a value that cannot
        // be understood.
        QTest::newRow("a date gone") << QByteArray("Thu, 31 Dec 2026 23:00:00 GMT") << qint64(0);
        // The hundred years hold 24 leap days, as 2100 has none: 36524 days of 86400 seconds are
        // 3155673600, more than a signed 32-bit number can hold.
        QTest::newRow("a date a century ahead") << QByteArray("Wed, 01 Jan 2127 00:00:00 GMT") << qint64(3155673600);
    }

    // What a busy service asks for, however large: a wait wrapped round to a negative one never ended.
    void retryAfterSeconds()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, seconds);
        // A fixed present makes the date rows exact: one minute past this midnight is 60 seconds
        // whenever the test runs.
        const QDateTime now(QDate(2027, 1, 1), QTime(0, 0), QTimeZone::utc());
        QCOMPARE(net::retryAfterSeconds(value, now).value_or(-1), seconds);
    }

    // The wait a busy service asks for is sat out, not the usual short one.
    void retryAfterIsHonoured()
    {
        LocalHttpServer server;
        auto busy = ScriptedResponse::status(503);
        busy.headers = {{"Retry-After", "1"}};
        server.route(u"/doc.json"_s, {busy, ScriptedResponse::json(R"({"ok":true})")});
        QElapsedTimer took;
        took.start();
        const Outcome outcome = fetch(server.url(u"/doc.json"_s));
        QVERIFY2(outcome.value, qPrintable(outcome.failure));
        // The bound is slightly under the requested second to allow for coarse timers. It is still
        // well above the three durations of the shortened timing together, which come to 430 ms.
        QVERIFY2(took.elapsed() >= 950, qPrintable(QString::number(took.elapsed())));
    }

    // Redirects are few, only to web addresses, and all within the one request's time.
    void redirectsShareTheRequestsTime_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<int>("hopDelayMs");
        QTest::addColumn<QString>("failure"); // start; empty: the answer
        QTest::newRow("five hops") << 5 << 0 << QString();
        QTest::newRow("six hops") << 6 << 0 << u"Too many redirects from "_s;
        // Each hop's 180 ms fits into the limit of 400 ms, but three take 540 ms. The row fails if
        // the clock starts again at each redirect.
        QTest::newRow("three slow hops") << 3 << 180 << u"No complete answer within 0.4 s"_s;
    }
    void redirectsShareTheRequestsTime()
    {
        QFETCH(int, hops);
        QFETCH(int, hopDelayMs);
        QFETCH(QString, failure);
        LocalHttpServer server;
        // Each address leads to the next, and the one after the last redirect holds the answer.
        // Five hops therefore run from /hop0 to /hop5 and take six requests.
        for (int hop = 0; hop < hops; ++hop) {
            auto redirect = ScriptedResponse::redirect("/hop" + QByteArray::number(hop + 1), 302);
            redirect.delayMs = hopDelayMs;
            server.route(u"/hop%1"_s.arg(hop), {redirect});
        }
        server.route(u"/hop%1"_s.arg(hops), {ScriptedResponse::json(R"({"ok":true})")});
        const Outcome outcome = fetch(server.url(u"/hop0"_s));
        if (failure.isEmpty())
            QVERIFY2(outcome.value && outcome.value->at("ok").as_bool(), qPrintable(outcome.failure));
        else
            QVERIFY2(outcome.failure.startsWith(failure), qPrintable(outcome.failure));
    }

    // An answer that inflates far past the size limit ends the request within its time; Qt marks
    // such a reply failed but can leave it running for ever.
    void compressionBombEndsInTime_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("gzip") << QByteArray("gzip");
        QTest::newRow("deflate") << QByteArray("deflate");
    }
    void compressionBombEndsInTime()
    {
        QFETCH(QByteArray, encoding);
        // One repeated character compresses extremely well, so a small body on the wire inflates
        // to 256 MiB.
        const QByteArray inflated(256 * 1024 * 1024, '0');
        const QByteArray zlib = qCompress(inflated, 9).mid(4); // qCompress puts the size first
        ScriptedResponse bomb;
        // HTTP's "deflate" means a zlib stream, so that row sends the data as it is. The gzip row
        // wraps the same compressed data differently.
        bomb.body = encoding == "deflate" ? zlib : gzipMember(zlib, inflated);
        bomb.headers = {{"Content-Type", "application/json"}, {"Content-Encoding", encoding}};
        LocalHttpServer server;
        server.route(u"/doc.json"_s, {bomb});
        QElapsedTimer took;
        took.start();
        const Outcome outcome = fetch(server.url(u"/doc.json"_s));
        QVERIFY(!outcome.value);
        // Said as what it is, not as an answer that is no JSON.
        QVERIFY2(outcome.failure.contains(u" could not be read: Decompress"_s), qPrintable(outcome.failure));
        // Two attempts of at most the limit and the moment an aborted reply gets, and one pause.
        QVERIFY2(took.elapsed() < 2 * (400 + 1000) + 1000, qPrintable(QString::number(took.elapsed())));
    }

    void retries()
    {
        QFETCH(QList<ScriptedResponse>, script);
        QFETCH(int, requests);
        QFETCH(int, httpStatus);
        QFETCH(QString, failure);
        LocalHttpServer server;
        server.route(u"/doc.json"_s, script);
        const Outcome outcome = fetch(server.baseUrl().resolved(QUrl(u"/doc.json"_s)));
        // The number of requests is what shows whether a failure was retried; the final text alone
        // would not.
        QCOMPARE(server.requestsTo(u"/doc.json"_s).size(), requests);
        QCOMPARE(outcome.httpStatus, httpStatus);
        if (failure.isEmpty()) {
            QVERIFY2(outcome.failure.isEmpty(), qPrintable(outcome.failure));
            QVERIFY(outcome.value && outcome.value->at("ok").as_bool());
        } else {
            QVERIFY2(outcome.failure.startsWith(failure), qPrintable(outcome.failure));
        }
    }

    // A path without a route gives neither a value nor a failure, and the single request shows
    // that it is not tried again.
    void notFoundIsNothing()
    {
        LocalHttpServer server;
        const Outcome outcome = fetch(server.baseUrl().resolved(QUrl(u"/missing.json"_s)));
        QVERIFY(outcome.failure.isEmpty());
        QVERIFY(!outcome.value);
        QCOMPARE(server.requests().size(), 1);
    }

    void followsRedirectsAndDecodesUtf8WhateverTheCharset()
    {
        LocalHttpServer server;
        server.route(u"/old"_s, {ScriptedResponse::redirect(server.baseUrl().resolved(QUrl(u"/new"_s)).toEncoded())});
        auto answer = ScriptedResponse::json("{\"title\":\"Am\xC3\xA9lie\"}");
        // The body is UTF-8 but the header claims Latin-1. Believing the header would turn the two
        // bytes of "é" into two separate characters.
        answer.headers = {{"Content-Type", "application/json; charset=iso-8859-1"}};
        server.route(u"/new"_s, {answer});
        const Outcome outcome = fetch(server.baseUrl().resolved(QUrl(u"/old"_s)));
        QVERIFY2(outcome.value, qPrintable(outcome.failure));
        QCOMPARE(QString::fromUtf8(outcome.value->at("title").as_string().c_str()), u"Amélie"_s);
    }

    void sendsTheSystemsHeadersUnlessReplaced()
    {
        LocalHttpServer server;
        server.setFallback(ScriptedResponse::json("{}"));
        fetch(server.baseUrl().resolved(QUrl(u"/a"_s)));
        // The lower-case name must replace the built-in Accept header rather than add a second
        // one, so names have to match regardless of case.
        fetch(server.baseUrl().resolved(QUrl(u"/b"_s)), {{"accept", "text/plain"}, {"X-Extra", "1"}});
        const QList<RecordedRequest> requests = server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].headers.value("user-agent"), net::userAgent());
        QVERIFY(net::userAgent().startsWith("Vidarium/1.0 (+http"));
        QCOMPARE(requests[0].headers.value("accept"), QByteArray("application/json"));
        QCOMPARE(requests[1].headers.value("accept"), QByteArray("text/plain"));
        QCOMPARE(requests[1].headers.value("x-extra"), QByteArray("1"));
    }

    void keysNeverShowInFailures()
    {
        LocalHttpServer server;
        server.route(u"/3/movie/1"_s, {ScriptedResponse::status(500)});
        const Outcome http = fetch(server.baseUrl().resolved(QUrl(u"/3/movie/1?api_key=secret123&x=1"_s)));
        QCOMPARE(http.httpStatus, 500);
        // Only the key has to go from the address in the text; the harmless x=1 stays, so the
        // message still shows what was asked for.
        QVERIFY2(!http.failure.contains(u"secret123"_s) && http.failure.contains(u"x=1"_s), qPrintable(http.failure));

        // A port nobody listens on: the platform's own failure text.
        const Outcome refused = fetch(refusedUrl().resolved(QUrl(u"/x?api_key=secret123"_s)));
        QVERIFY(!refused.failure.isEmpty());
        QVERIFY2(!refused.failure.contains(u"secret123"_s), qPrintable(refused.failure));
    }

    void credentialsStayWithTheirOrigin_data()
    {
        QTest::addColumn<bool>("otherOrigin");
        QTest::newRow("same origin keeps them") << false;
        QTest::newRow("another port loses them") << true;
    }

    void credentialsStayWithTheirOrigin()
    {
        QFETCH(bool, otherOrigin);
        LocalHttpServer first;
        LocalHttpServer second;
        // In the same-origin case this is the first server itself, so one set of routes and checks
        // covers both rows.
        LocalHttpServer &target = otherOrigin ? second : first;
        // The redirect address carries the key too. Towards another origin it must therefore be
        // taken out of the new address, and not merely left uncopied from the old one.
        first.route(u"/3/start"_s,
            {ScriptedResponse::redirect(target.url(u"/3/end?x=1&api_key=secret123"_s).toEncoded(), 307)});
        target.route(u"/3/end"_s, {ScriptedResponse::json(R"({"ok":true})")});
        const Outcome outcome =
            fetch(first.url(u"/3/start?api_key=secret123&x=1"_s), {{"Authorization", "Bearer token.secret"}});
        QVERIFY2(outcome.failure.isEmpty(), qPrintable(outcome.failure));
        const QList<RecordedRequest> arrived = target.requestsTo(u"/3/end"_s);
        QCOMPARE(arrived.size(), 1);
        // An ordinary parameter arrives in both rows, which shows that only the credentials are
        // removed and not the entire query.
        QCOMPARE(arrived[0].query.queryItemValue(u"x"_s), u"1"_s);
        QCOMPARE(arrived[0].headers.contains("authorization"), !otherOrigin);
        QCOMPARE(arrived[0].query.hasQueryItem(u"api_key"_s), !otherOrigin);
        // Makes sure the redirect really left the first server; otherwise the missing credentials
        // would prove nothing.
        if (otherOrigin)
            QVERIFY(first.requestsTo(u"/3/end"_s).isEmpty());
    }

    void oversizedAndBrokenAnswers_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("failure"); // end of the failure text
        auto declared = ScriptedResponse::json("[");
        // 200 MiB is announced, but nothing follows the head. Waiting for the body would end in
        // the time limit, with a different failure text.
        declared.headers.append({"Content-Length", QByteArray::number(200ll * 1024 * 1024)});
        declared.stallAfterHead = true; // only the declared length can tell in time
        QTest::newRow("declared larger") << declared << u"is larger than 16 MiB"_s;
        // Here the size shows only while the body arrives, so the bytes received have to be
        // counted as well.
        auto streamed = ScriptedResponse::json("[");
        streamed.streamedBodySize = streamedSize;
        QTest::newRow("larger than declared") << streamed << u"is larger than 16 MiB"_s;
        auto broken = ScriptedResponse::json(R"({"ok":)");
        // The body is six bytes long while 1000 are announced, so the connection ends before the
        // answer is complete.
        broken.headers.append({QByteArray("Content-Length"), QByteArray("1000")});
        QTest::newRow("connection breaks after the head") << broken << u"closed"_s;
    }

    void oversizedAndBrokenAnswers()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, failure);
        LocalHttpServer server;
        server.route(u"/doc.json"_s, {answer});
        const Outcome outcome = fetch(server.url(u"/doc.json?api_key=secret123"_s));
        // Letter case is ignored because the text for a broken connection comes from Qt and need
        // not match the row's spelling.
        QVERIFY2(outcome.failure.endsWith(failure, Qt::CaseInsensitive), qPrintable(outcome.failure));
        QVERIFY2(!outcome.failure.contains(u"secret123"_s), qPrintable(outcome.failure));
        // Reading stopped soon after the limit: no more went out than the limit, Qt's read-ahead
        // and what the system's socket buffers hold at most (they grow under load).
        const qsizetype attempts = server.requestsTo(u"/doc.json"_s).size();
        // With the 16 MiB limit, 2 MiB of read-ahead and the fallback of 8 MiB for each buffer,
        // this comes to 34 MiB per attempt.
        const qint64 perAttempt = net::maximumAnswerSize + 2 * 1024 * 1024 + socketBuffersAtMost();
        QVERIFY2(server.bytesSent() < attempts * perAttempt,
            qPrintable(u"%1 of at most %2"_s.arg(server.bytesSent()).arg(attempts * perAttempt)));
        // Guards the check above: on a system with very large socket buffers the bound could grow
        // until even a fully sent body passed it. It has to stay below 128 MiB.
        QVERIFY(perAttempt < streamedSize / 2); // so the body read whole would still show
    }

    void unreachableServiceIsGivenUp_data()
    {
        QTest::addColumn<QList<ScriptedResponse>>("script");
        QTest::addColumn<int>("lookups");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("givenUp"); // the last lookup failed at once with its predecessor's text
        auto stalled = ScriptedResponse::status(200);
        stalled.stall = true;
        // A stalled lookup makes two requests. The first two lookups make four, and the third and
        // fourth fail without sending any.
        QTest::newRow("two lookups in a row") << QList{stalled} << 4 << 4 << true;
        // The lookups take 2, 1, 2 and 2 requests, seven in all. The 404 in second place clears
        // the earlier failure, so the third lookup still reaches the server.
        QTest::newRow("an answer between resets the count")
            << QList{stalled, stalled, ScriptedResponse::status(404), stalled, stalled, stalled} << 4 << 7 << true;
        // Three lookups with three attempts each make nine requests: a service that answers with
        // errors is still asked every time.
        QTest::newRow("error statuses are answers") << QList{ScriptedResponse::status(503)} << 3 << 9 << false;
    }

    void unreachableServiceIsGivenUp()
    {
        QFETCH(QList<ScriptedResponse>, script);
        QFETCH(int, lookups);
        QFETCH(int, requests);
        QFETCH(bool, givenUp);
        LocalHttpServer server;
        server.route(u"/doc.json"_s, script);
        // One session for all lookups, since the count of failures in a row lives there. It is
        // passed by value, yet the count carries over, so copies share their state.
        const net::Session run(fast);
        QList<Outcome> outcomes;
        for (int i = 0; i < lookups; ++i)
            outcomes << fetch(server.url(u"/doc.json"_s), {}, run);
        QCOMPARE(server.requests().size(), requests);
        QVERIFY(!outcomes.last().failure.isEmpty());
        QCOMPARE(outcomes.last().failure == outcomes[lookups - 2].failure, true);
        // Giving up is not an HttpError, so its status is 0; the 503 row keeps the real status to
        // the end.
        QCOMPARE(outcomes.last().httpStatus == 0, givenUp);

        // The next run asks again.
        server.clearRequests();
        // A new session starts with no failures counted, so the server must see a request again.
        fetch(server.url(u"/doc.json"_s), {}, net::Session(fast));
        QVERIFY(!server.requests().isEmpty());
    }

    void refusedConnectionsAreGivenUp()
    {
        RefusedAddress refused;
        QVERIFY(refused.isValid());
        const QUrl closed = refused.url().resolved(QUrl(u"/x"_s));
        const net::Session run(fast);
        const Outcome first = fetch(closed, {}, run);
        // The second failure in a row is the one that makes this run give up. Its text is what
        // later lookups have to repeat.
        const Outcome second = fetch(closed, {}, run);
        // Opened again: a run that gave up does not see it, a new run does.
        refused.release();
        QTcpServer probe;
        // Listens on the very port that refused before, so an attempt to connect would now
        // succeed. It can be bound only after the release above.
        QVERIFY(probe.listen(QHostAddress::LocalHost, closed.port()));
        QVERIFY(!first.failure.isEmpty());
        QCOMPARE(fetch(closed, {}, run).failure, second.failure);
        QSignalSpy arrived(&probe, &QTcpServer::newConnection);
        // The probe accepts connections but never answers, so this lookup's result is ignored and
        // only the arriving connection counts.
        fetch(closed, {}, net::Session(fast));
        QVERIFY(arrived.count() > 0);
    }

    void cancelEndsRequestsAndWaits_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        auto stalled = ScriptedResponse::status(200);
        stalled.stall = true;
        QTest::newRow("in flight") << stalled;
        // The 503 is answered at once, so the cancellation, triggered by the request's arrival,
        // meets the pause before the next attempt instead of a running request.
        QTest::newRow("between attempts") << ScriptedResponse::status(503);
    }

    void cancelEndsRequestsAndWaits()
    {
        QFETCH(ScriptedResponse, answer);
        LocalHttpServer server;
        server.route(u"/doc.json"_s, {answer});
        // The real limits: only the cancellation can end this in time.
        const net::Session run;
        // The lambda holds a copy of the session. Cancelling the copy ends the lookup that uses
        // another one, since they share their state.
        QObject::connect(&server, &LocalHttpServer::requestReceived, &server, [run] { run.cancel(); });
        QString failure;
        bool ended = false;
        // The lambda captures nothing, because a coroutine does not keep its lambda's captures
        // alive once it is suspended. The address and session are parameters by value and live in
        // the coroutine; the two references lead to locals that outlast it.
        const auto request = [](QUrl url, net::Session session, QString &text, bool &done) -> QCoro::Task<> {
            try {
                co_await net::getJson(url, {}, session);
            } catch (const std::exception &error) {
                text = QString::fromUtf8(error.what());
            }
            done = true;
        };
        // The task starts running at this call. It is kept in a variable and not waited on, so the
        // test itself can limit the time.
        auto task = request(server.url(u"/doc.json"_s), run, failure, ended);
        // Keeps the event loop running while it waits; the server, the request and the
        // cancellation all depend on that.
        QTRY_VERIFY_WITH_TIMEOUT(ended, 5000);
        QCOMPARE(failure, u"Cancelled."_s);
        QCOMPARE(server.requests().size(), 1);
        // Cancelling is permanent for a session: a later lookup fails with the same text, and the
        // request count below stays at one.
        const Outcome later = fetch(server.url(u"/doc.json"_s), {}, run);
        QCOMPARE(later.failure, u"Cancelled."_s);
        QCOMPARE(server.requests().size(), 1);
    }

    void stripHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("tags and ampersand")
            << u"<p>A chemistry teacher &amp; his partner.</p>"_s << u"A chemistry teacher & his partner."_s;
        QTest::newRow("quotes") << u"<b>&quot;Hi&quot;</b> it&#39;s"_s << u"\"Hi\" it's"_s;
        // The ampersand is decoded first and the quote after it, so text that was escaped twice
        // comes out fully decoded.
        QTest::newRow("escaped entity ends decoded") << u"&amp;quot;"_s << u"\""_s;
        // Only the spaces at the ends are removed. &lt; and &gt; stay encoded, so the result gains
        // no angle brackets that were not in the input as such.
        QTest::newRow("other entities stay") << u" &lt;x&gt; &nbsp; "_s << u"&lt;x&gt; &nbsp;"_s;
    }

    void stripHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(net::stripHtml(html), text);
    }
};

VIDARIUM_TEST_MAIN(TestNet)
#include "tst_net.moc"
