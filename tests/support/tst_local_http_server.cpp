// The test HTTP server against Qt's own client, and a raw socket for what that client never sends.
#include "support/local_http_server.h"
#include "support/test_main.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>

#include <memory>

using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// What a test needs from a reply, copied out so that it can still be checked after the
// QNetworkReply is deleted. A status of 0 means that no HTTP status arrived, because a missing
// attribute converts to 0.
struct Answer {
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    QUrl url;
    QByteArray contentType;
    QByteArray connection;
    QByteArray servedBy;
};

// Starts a GET and returns without waiting, so that several requests can be under way together.
// The caller owns the reply and passes it to await(), which deletes it. With a timeoutMs of 0 no
// transfer timeout is set.
QNetworkReply *send(QNetworkAccessManager &manager, const QUrl &url, const Headers &headers = {}, int timeoutMs = 0)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    if (timeoutMs > 0)
        request.setTransferTimeout(timeoutMs);
    return manager.get(request);
}

// Takes ownership of the reply and runs the event loop until it finishes, for 10 seconds at most.
// The result of the wait is not checked here: a reply that is still open shows as `finished` being
// false, which the caller has to test.
Answer await(QNetworkReply *reply)
{
    const std::unique_ptr<QNetworkReply> owner(reply);
    // A reply that finished earlier does not emit the signal again, so waiting for it would cost
    // the full 10 seconds. This happens when several replies are awaited one after another.
    if (!reply->isFinished())
        QSignalSpy(reply, &QNetworkReply::finished).wait(10000);
    Answer answer;
    answer.finished = reply->isFinished();
    answer.error = reply->error();
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply that failed may already be closed, and reading a closed device gives a warning
    // instead of data; the body then stays empty.
    if (reply->isOpen())
        answer.body = reply->readAll();
    answer.url = reply->url();
    answer.contentType = reply->rawHeader("Content-Type");
    answer.connection = reply->rawHeader("Connection");
    answer.servedBy = reply->rawHeader("X-Served-By");
    return answer;
}

// Returns when the answer is in, so requests made through it follow one another. Tests that need
// overlapping requests, or have to act while one is pending, call send() and await() themselves.
Answer get(QNetworkAccessManager &manager, const QUrl &url, const Headers &headers = {}, int timeoutMs = 0)
{
    return await(send(manager, url, headers, timeoutMs));
}

// Bodies of the complete responses at the start of a raw byte stream.
QList<QByteArray> responseBodies(const QByteArray &stream)
{
    QList<QByteArray> bodies;
    // `at` is where the next response starts. Parsing stops at the first response that is not
    // whole, so a caller can add newly read bytes to its stream and parse it again from the
    // beginning.
    qsizetype at = 0;
    while (true) {
        const qsizetype headEnd = stream.indexOf("\r\n\r\n", at);
        if (headEnd < 0)
            return bodies;
        // Stays -1 when the head has no Content-Length, which ends the parsing because the end of
        // the body cannot be told. A length of 0 is valid and adds an empty body.
        qsizetype length = -1;
        for (const QByteArray &line : stream.mid(at, headEnd - at).split('\n')) {
            // The prefix is 15 characters long, and trimming the rest also removes the carriage
            // return left by splitting at the line feed.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // The 4 bytes are the blank line that ends the head. With headEnd at 40 and a length of 1,
        // the body is byte 44 and the stream must hold at least 45 bytes.
        if (length < 0 || stream.size() < headEnd + 4 + length)
            return bodies;
        bodies.append(stream.mid(headEnd + 4, length));
        at = headEnd + 4 + length;
    }
}

} // namespace

// The data tables below carry these types in their columns, and QFETCH can read them back only if
// they are known to the meta-type system.
Q_DECLARE_METATYPE(vidarium::test::ScriptedResponse)
Q_DECLARE_METATYPE(QList<vidarium::test::ScriptedResponse>)

class TestLocalHttpServer : public QObject {
    Q_OBJECT

private:
    // Shared by the tests, so connections it keeps open can be used again by a later request to
    // the same server.
    QNetworkAccessManager m_manager;

private slots:
    void initTestCase()
    {
        m_manager.setProxy(QNetworkProxy::NoProxy); // whatever the environment says
    }

    // A row with more statuses than scripted answers checks the repeat: the first one scripts
    // three answers and expects five, so the fourth and fifth requests must get the 200 again.
    void scriptedAnswersInOrder_data()
    {
        QTest::addColumn<QList<ScriptedResponse>>("script");
        QTest::addColumn<QList<int>>("statuses");
        QTest::newRow("busy twice, then the last answer repeats")
            << QList{ScriptedResponse::status(503), ScriptedResponse::status(503), ScriptedResponse::json("{}")}
            << QList{503, 503, 200, 200, 200};
        QTest::newRow("one answer for every request") << QList{ScriptedResponse::status(429)} << QList{429, 429, 429};
        QTest::newRow("no route: not found") << QList<ScriptedResponse>() << QList{404, 404};
    }

    void scriptedAnswersInOrder()
    {
        QFETCH(QList<ScriptedResponse>, script);
        QFETCH(QList<int>, statuses);
        LocalHttpServer server;
        QVERIFY(server.isListening());
        // Routed first so that a 500 among the seen statuses would show that the next call had
        // added to the script instead of replacing it.
        server.route(u"/doc.json"_s, {ScriptedResponse::status(500)});
        server.route(u"/doc.json"_s, script); // replaces, and an empty script removes
        QList<int> seen;
        for (qsizetype i = 0; i < statuses.size(); ++i) {
            const Answer answer = get(m_manager, server.url(u"/doc.json"_s));
            QVERIFY(answer.finished);
            seen.append(answer.status);
        }
        QCOMPARE(seen, statuses);
        QCOMPARE(server.requestsTo(u"/doc.json"_s).size(), statuses.size());
    }

    // The route is written with a plain space while the client sends %20, so this also checks that
    // routes are matched on the decoded path and that the record keeps both forms.
    void recordsTheRequestAsSent()
    {
        LocalHttpServer server;
        auto answer = ScriptedResponse::json(R"({"d":[]})");
        answer.headers.emplaceBack("X-Served-By", "local");
        server.route(u"/suggestion/t/the matrix.json"_s, {answer});
        // Built from encoded bytes so that the escapes, the order b, a, a and the repeated key go
        // out exactly as written, which the rawQuery check below relies on.
        const QUrl url =
            QUrl::fromEncoded(server.baseUrl().toEncoded() + "/suggestion/t/the%20matrix.json?b=2&a=x%20y&a=1");
        const Answer got = get(m_manager, url, {{"X-Custom-Token", "AbC"}});
        QCOMPARE(got.status, 200);
        QCOMPARE(got.body, QByteArray(R"({"d":[]})"));
        QCOMPARE(got.contentType, QByteArray("application/json"));
        QCOMPARE(got.servedBy, QByteArray("local"));

        const QList<RecordedRequest> requests = server.requests();
        QCOMPARE(requests.size(), 1);
        const RecordedRequest &request = requests[0];
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, u"/suggestion/t/the matrix.json"_s);
        QCOMPARE(request.rawPath, QByteArray("/suggestion/t/the%20matrix.json"));
        QCOMPARE(request.rawQuery, QByteArray("b=2&a=x%20y&a=1"));
        const QList<QPair<QString, QString>> items{{u"b"_s, u"2"_s}, {u"a"_s, u"x y"_s}, {u"a"_s, u"1"_s}};
        QCOMPARE(request.query.queryItems(QUrl::FullyDecoded), items);
        // Header names are recorded in lower case, so looking one up in the spelling that was sent
        // finds nothing. The value keeps its case.
        QCOMPARE(request.headers.value("x-custom-token"), QByteArray("AbC"));
        QVERIFY(!request.headers.contains("X-Custom-Token"));
        QCOMPARE(request.headers.value("host"), "127.0.0.1:" + QByteArray::number(server.baseUrl().port()));
        QVERIFY(request.body.isEmpty());
        QCOMPARE(server.requestsTo(u"/suggestion/t/the matrix.json"_s).size(), 1);
        QVERIFY(server.requestsTo(u"/suggestion/t/the%20matrix.json"_s).isEmpty());

        server.clearRequests();
        QVERIFY(server.requests().isEmpty());
        // A path without a route is answered with 404 and still recorded, so the count goes from 0
        // after the clearing to 1.
        QCOMPARE(get(m_manager, server.url(u"/elsewhere"_s)).status, 404);
        QCOMPARE(server.requests().size(), 1);
    }

    void delaysTheAnswer_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("extraDelayMs");
        QTest::newRow("its own delay") << 150 << 0;
        QTest::newRow("the server's extra delay") << 0 << 150;
        QTest::newRow("both add up") << 100 << 100;
    }

    // Checks a lower limit alone, since a busy machine can make the answer later but must not make
    // it earlier. In the last row the two delays of 100 ms have to give at least 200 ms.
    void delaysTheAnswer()
    {
        QFETCH(int, delayMs);
        QFETCH(int, extraDelayMs);
        LocalHttpServer server;
        auto slow = ScriptedResponse::json("{}");
        slow.delayMs = delayMs;
        server.route(u"/slow"_s, {slow});
        server.setExtraDelayMs(extraDelayMs);
        QElapsedTimer clock;
        clock.start();
        const Answer answer = get(m_manager, server.url(u"/slow"_s));
        QCOMPARE(answer.status, 200);
        QVERIFY2(clock.elapsed() >= delayMs + extraDelayMs, qPrintable(QString::number(clock.elapsed())));
    }

    // The five requests stay within the six connections that Qt's client opens to one host, so the
    // fast one does not have to queue in the client behind a slow one.
    void delayedAnswersDoNotHoldUpOthers()
    {
        LocalHttpServer server;
        auto slow = ScriptedResponse::json("{}");
        slow.delayMs = 300;
        server.route(u"/slow"_s, {slow});
        server.route(u"/fast"_s, {ScriptedResponse::json("{}")});
        QStringList finishOrder;
        QList<QNetworkReply *> replies;
        // The fast path is requested last, so it can finish first only if the server does not make
        // it wait for the four answers of 300 ms.
        for (const QString &path : {u"/slow"_s, u"/slow"_s, u"/slow"_s, u"/slow"_s, u"/fast"_s}) {
            QNetworkReply *reply = send(m_manager, server.url(path));
            connect(reply, &QNetworkReply::finished, this, [&finishOrder, path] { finishOrder.append(path); });
            replies.append(reply);
        }
        // Replies are awaited in the order of sending; the finishing order comes from the signal
        // handlers above, not from this loop.
        for (QNetworkReply *reply : std::as_const(replies))
            QCOMPARE(await(reply).status, 200);
        QCOMPARE(finishOrder.size(), 5);
        QCOMPARE(finishOrder.first(), u"/fast"_s);
        QCOMPARE(server.requestsTo(u"/slow"_s).size(), 4);
    }

    void clientGivesUp_data()
    {
        QTest::addColumn<ScriptedResponse>("response");
        auto stalled = ScriptedResponse::json("{}");
        stalled.stall = true;
        auto late = ScriptedResponse::json("{}");
        late.delayMs = 600;
        QTest::newRow("stalled") << stalled;
        QTest::newRow("later than the client waits") << late;
    }

    // The client gives up after 300 ms, before either scripted answer: one is stalled and the
    // other is due at 600 ms. The server must outlive the abandoned request and go on answering.
    void clientGivesUp()
    {
        QFETCH(ScriptedResponse, response);
        LocalHttpServer server;
        server.route(u"/hang"_s, {response});
        // Made before the request is sent, because a spy records just the signals emitted while it
        // exists.
        QSignalSpy received(&server, &LocalHttpServer::requestReceived);
        QNetworkReply *reply = send(m_manager, server.url(u"/hang"_s), {}, 300);
        QVERIFY(received.wait(5000));
        QVERIFY(!reply->isFinished()); // recorded before any answer
        QCOMPARE(received.first().first().value<RecordedRequest>().path, u"/hang"_s);
        const Answer answer = await(reply);
        QVERIFY(answer.finished);
        // Either error is accepted for a transfer timeout, so the test does not depend on which of
        // them the client reports.
        QVERIFY2(answer.error == QNetworkReply::OperationCanceledError || answer.error == QNetworkReply::TimeoutError,
            qPrintable(QString::number(answer.error)));

        QTest::qWait(400); // past the late answer's timer, whose connection is gone
        server.route(u"/ok"_s, {ScriptedResponse::json("{}")});
        QCOMPARE(get(m_manager, server.url(u"/ok"_s)).status, 200);
    }

    void destroyedWhileAnswering_data()
    {
        QTest::addColumn<ScriptedResponse>("response");
        auto stalled = ScriptedResponse::json("{}");
        stalled.stall = true;
        auto late = ScriptedResponse::json("{}");
        late.delayMs = 300;
        QTest::newRow("stalled") << stalled;
        QTest::newRow("delayed") << late;
    }

    // The server is held by pointer so that it can be deleted while an answer is still owed.
    // Waiting for requestReceived first makes sure that the request has arrived, so that its
    // connection and any delay timer are in use at that moment.
    void destroyedWhileAnswering()
    {
        QFETCH(ScriptedResponse, response);
        auto server = std::make_unique<LocalHttpServer>();
        server->route(u"/hang"_s, {response});
        QSignalSpy received(server.get(), &LocalHttpServer::requestReceived);
        QNetworkReply *reply = send(m_manager, server->url(u"/hang"_s));
        QVERIFY(received.wait(5000));
        server.reset();
        const Answer answer = await(reply);
        QVERIFY(answer.finished);
        QVERIFY(answer.error != QNetworkReply::NoError);
        // No status line had been sent when the server went, so the reply must end with an error
        // and without a status.
        QCOMPARE(answer.status, 0);
        QTest::qWait(400); // a timer left behind would fire now
    }

    void followsRedirects_data()
    {
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<int>("code");
        QTest::newRow("found, absolute location") << true << 302;
        QTest::newRow("temporary, relative location") << false << 307;
    }

    // The final URL and body must be those of the target. A relative location is resolved by the
    // client against the address of the first request, so both rows end at the same URL.
    void followsRedirects()
    {
        QFETCH(bool, absolute);
        QFETCH(int, code);
        LocalHttpServer server;
        const QByteArray location = absolute ? server.url(u"/new"_s).toEncoded() : QByteArray("/new");
        server.route(u"/old"_s, {ScriptedResponse::redirect(location, code)});
        server.route(u"/new"_s, {ScriptedResponse::json(R"({"moved":true})")});
        const Answer answer = get(m_manager, server.url(u"/old"_s));
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.url, server.url(u"/new"_s));
        QCOMPARE(answer.body, QByteArray(R"({"moved":true})"));
        // Qt 6.4's client, after a redirect answered on a kept-alive connection, now and then sends the
        // original GET once more on that connection before it asks for the target (about one follow in
        // three when the answer is immediate): the server records what arrived, so only the target's
        // request is counted exactly.
        const QList<RecordedRequest> requests = server.requests();
        QVERIFY(requests.size() >= 2);
        QCOMPARE(requests.first().path, u"/old"_s);
        QCOMPARE(requests.last().path, u"/new"_s);
        QCOMPARE(server.requestsTo(u"/new"_s).size(), 1);
        // Every request but the last must have gone to the old path: of two requests that is 1,
        // and with one repeat, of three, it is 2.
        QCOMPARE(server.requestsTo(u"/old"_s).size(), requests.size() - 1);
    }

    void keepsConnectionsAlive_data()
    {
        QTest::addColumn<QByteArray>("clientConnection"); // the request's Connection header; empty: none
        QTest::addColumn<QByteArray>("answered");
        QTest::addColumn<bool>("sameConnection");
        QTest::newRow("persistent") << QByteArray() << QByteArray("keep-alive") << true;
        QTest::newRow("client asks to close") << QByteArray("close") << QByteArray("close") << false;
    }

    // On a socket of its own: a client's connection pool may open a second connection by itself
    // whenever the first one is not free yet, which says nothing about the server.
    void keepsConnectionsAlive()
    {
        QFETCH(QByteArray, clientConnection);
        QFETCH(QByteArray, answered);
        QFETCH(bool, sameConnection);
        LocalHttpServer server;
        server.setFallback(ScriptedResponse::json("{}"));
        QTcpSocket socket;
        QSignalSpy connected(&socket, &QTcpSocket::connected);
        QSignalSpy disconnected(&socket, &QTcpSocket::disconnected);
        socket.connectToHost(QHostAddress::LocalHost, server.baseUrl().port());
        QVERIFY(connected.wait(10000));
        // Without this header an HTTP/1.1 connection is persistent by default, which is what the
        // first row tests.
        const QByteArray header =
            clientConnection.isEmpty() ? QByteArray() : "Connection: " + clientConnection + "\r\n";
        QByteArray stream;
        for (const QByteArray &path : {QByteArray("/a"), QByteArray("/b")}) {
            // Once the server has closed the connection there is nothing to send the second
            // request on, so the loop ends with one response.
            if (socket.state() != QAbstractSocket::ConnectedState)
                break;
            // Counted before writing, so that the wait below ends on a newly completed response
            // and not on one from the previous turn.
            const qsizetype before = responseBodies(stream).size();
            socket.write("GET " + path + " HTTP/1.1\r\nHost: x\r\n" + header + "\r\n");
            // The condition is evaluated again on every try and appends whatever has arrived
            // since, so a response that comes in several parts is put together here.
            QTRY_VERIFY_WITH_TIMEOUT(responseBodies(stream += socket.readAll()).size() > before, 10000);
            QVERIFY(stream.toLower().contains(QByteArray("connection: " + answered)));
        }
        if (sameConnection) {
            QCOMPARE(responseBodies(stream).size(), 2);
            QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!disconnected.isEmpty(), 10000); // the server closed it
            QCOMPARE(responseBodies(stream).size(), 1);
        }
        const QList<RecordedRequest> requests = server.requests();
        QCOMPARE(requests.size(), sameConnection ? 2 : 1);
        // The recorded connection value must be equal for two requests that came over the same
        // socket.
        if (sameConnection)
            QCOMPARE(requests[0].connection, requests[1].connection);
    }

    void scriptedContentLengthTruncatesTheAnswer()
    {
        LocalHttpServer server;
        // The body is 9 bytes long while the header below promises 100, so the client is still
        // waiting for 91 bytes when the connection ends.
        ScriptedResponse truncated = ScriptedResponse::json(R"({"title":)");
        truncated.headers.emplaceBack("Content-Length", "100");
        // Every attempt is cut short: Qt's client asks again by itself, up to twice, when a
        // connection ends early, depending on where in the answer it notices the end.
        server.route(u"/broken.json"_s, {truncated});
        const Answer broken = get(m_manager, server.url(u"/broken.json"_s));
        QVERIFY(broken.finished);
        QCOMPARE(broken.error, QNetworkReply::RemoteHostClosedError);
        // Taken before the next request, so that the number of attempts, from 1 to 3, can be told
        // apart from the good request that follows.
        const qsizetype attempts = server.requests().size();
        QVERIFY(attempts >= 1 && attempts <= 3);
        server.route(u"/broken.json"_s, {ScriptedResponse::json("{}")});
        const Answer next = get(m_manager, server.url(u"/broken.json"_s));
        QCOMPARE(next.status, 200);
        const QList<RecordedRequest> requests = server.requests();
        QCOMPARE(requests.size(), attempts + 1);
        for (qsizetype i = 0; i < attempts; ++i) // a closed connection is never used again
            QVERIFY(requests[i].connection != requests.last().connection);
    }

    // A trickled body comes a byte at a time, then the connection closes.
    void tricklesTheBody()
    {
        LocalHttpServer server;
        ScriptedResponse quick = ScriptedResponse::json(R"({"a":1})");
        quick.trickleMs = 1;
        ScriptedResponse slow = quick;
        slow.trickleMs = 60000; // the second byte comes long after the test looked
        server.route(u"/quick.json"_s, {quick});
        server.route(u"/slow.json"_s, {slow});

        const Answer whole = get(m_manager, server.url(u"/quick.json"_s));
        QCOMPARE(whole.status, 200);
        QCOMPARE(whole.body, QByteArray(R"({"a":1})"));
        QCOMPARE(whole.connection, QByteArray("close"));

        // A raw socket shows the bytes as they arrive, so the test can look at a body that is
        // still incomplete.
        QTcpSocket socket;
        socket.connectToHost(server.baseUrl().host(), static_cast<quint16>(server.baseUrl().port()));
        QVERIFY(socket.waitForConnected(10000));
        socket.write("GET /slow.json HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray received;
        QTRY_VERIFY_WITH_TIMEOUT((received += socket.readAll()).contains("\r\n\r\n{"), 30000);
        // The wait above would also accept a stream with more after the brace; this check fails if
        // a second byte of the body came along with the first.
        QVERIFY(received.endsWith("\r\n\r\n{"));
    }

    // The pieces break the first request inside a header name, again inside another one and then
    // inside its body. The last piece ends that body and holds the whole second request, so the
    // server must keep partial input and also go on with what is left over.
    void splitAndPipelinedRequests()
    {
        // Answers leave in request order even when the first one waits longer.
        LocalHttpServer server;
        // The first answer waits 100 ms and the second has no delay, so a server that wrote
        // answers as they became ready would send B before A.
        ScriptedResponse first = ScriptedResponse::status(201);
        first.body = "A";
        first.delayMs = 100;
        server.route(u"/a"_s, {first});
        ScriptedResponse second;
        second.body = "B";
        server.route(u"/b"_s, {second});

        QTcpSocket socket;
        QSignalSpy connected(&socket, &QTcpSocket::connected);
        socket.connectToHost(QHostAddress::LocalHost, server.baseUrl().port());
        QVERIFY(connected.wait(5000));
        // The pieces "hel" and "lo" make up the 5 bytes that Content-Length announces, so the GET
        // right after them has to be read as a new request and not as more of the body.
        for (const QByteArray &piece :
            {QByteArray("POST /a HTTP/1.1\r\nHo"), QByteArray("st: x\r\nContent-Len"), QByteArray("gth: 5\r\n\r\nhel"),
                QByteArray("lo"
                           "GET /b HTTP/1.1\r\nHost: x\r\n\r\n")}) {
            socket.write(piece);
            QTest::qWait(30); // let the server read each piece on its own
        }
        QByteArray stream;
        QSignalSpy readable(&socket, &QTcpSocket::readyRead);
        // Bytes already buffered are read without waiting, since their signal may have been
        // emitted before. If nothing arrives for 5 seconds the loop ends, and the comparison below
        // reports what is absent.
        while (responseBodies(stream).size() < 2 && (socket.bytesAvailable() > 0 || readable.wait(5000)))
            stream += socket.readAll();
        QCOMPARE(responseBodies(stream), (QList<QByteArray>{"A", "B"}));
        QVERIFY(stream.startsWith("HTTP/1.1 201 Created\r\n"));

        const QList<RecordedRequest> requests = server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].body, QByteArray("hello"));
        QCOMPARE(requests[0].headers.value("host"), QByteArray("x"));
        QCOMPARE(requests[1].path, u"/b"_s);
        QCOMPARE(requests[1].connection, requests[0].connection);
    }
};

// The generated main() creates one test object and runs all its slots, so m_manager lasts for the
// whole run. The .moc include has to stay because the Q_OBJECT class is defined in this source
// file.
VIDARIUM_TEST_MAIN(TestLocalHttpServer)
#include "tst_local_http_server.moc"
