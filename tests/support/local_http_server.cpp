/*
 * Plays back scripted HTTP answers over real sockets, so a test decides what its client receives
 * and when. Each accepted socket gets a Connection that buffers bytes, cuts whole requests out of
 * them, logs each in the server and emits requestReceived. It then picks the scripted answer for
 * the path, renders it to bytes and queues it; a timer or an immediate call marks it ready, and
 * ready answers are written from the front of the queue. Connections share the server's log,
 * routes, extra delay and byte count, so the server must outlive them.
 */
#include "support/local_http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <deque>
#include <optional>

namespace vidarium::test {

namespace {

// Far above any real request head; a client that sends more is broken or hostile.
constexpr qsizetype maxHeadSize = 64 * 1024;

// A code missing from the table still gets a phrase, so the status line stays well formed for
// whatever number a test scripts.
QByteArray reasonPhrase(int code)
{
    switch (code) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "Status";
    }
}

// Compares whole comma-separated items, ignoring case and surrounding spaces: "keep-alive, Close"
// contains "close", while "closed" does not.
bool hasToken(const QByteArray &list, const char *token)
{
    for (const QByteArray &item : list.split(',')) {
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The version travels beside the request because RecordedRequest has no field for it; takeRequest
// needs it to choose the default for keeping the connection open.
struct ParsedHead {
    RecordedRequest request;
    QByteArray version;
};

// The request line and header fields, without the blank line that ends them.
std::optional<ParsedHead> parseHead(const QByteArray &head)
{
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // split() returns at least one item even for empty input, so takeFirst() always has a line to
    // take. A doubled space yields an extra empty part and fails the size check below.
    const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
    if (requestLine.size() != 3 || requestLine[0].isEmpty() || requestLine[1].isEmpty()
        || !requestLine[2].startsWith("HTTP/1."))
        return std::nullopt;

    ParsedHead parsed;
    RecordedRequest &request = parsed.request;
    request.method = requestLine[0];
    parsed.version = requestLine[2];
    const QByteArray &target = requestLine[1];
    // The target is cut at the first '?' before decoding, so an encoded %3F stays in the path.
    // "/a%20b?q=1" gives rawPath "/a%20b", path "/a b" and rawQuery "q=1".
    const qsizetype question = target.indexOf('?');
    request.rawPath = question < 0 ? target : target.left(question);
    if (question >= 0)
        request.rawQuery = target.mid(question + 1);
    request.path = QUrl::fromPercentEncoding(request.rawPath);
    request.query = QUrlQuery(QString::fromUtf8(request.rawQuery));

    for (const QByteArray &line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(':');
        // Rejects a line with no colon (-1) as well as one with an empty name (0); either makes
        // the whole request a 400.
        if (colon <= 0)
            return std::nullopt;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // operator[] creates an empty entry on first sight, which the next line fills or extends.
        // Two Content-Length fields of 5 become "5, 5", which takeRequest then fails to read as a
        // number and refuses.
        QByteArray &stored = request.headers[name];
        stored = stored.isEmpty() ? value : stored + ", " + value;
    }
    return parsed;
}

// The bytes of one answer; sets closeAfter when the script makes the connection unusable afterwards.
QByteArray render(const ScriptedResponse &response, bool headRequest, bool &closeAfter)
{
    const bool streamed = response.streamedBodySize > 0 && !headRequest;
    const bool trickled = response.trickleMs > 0 && !headRequest;
    // Only ever turned on, here and below: a close asked for by the client cannot be undone by a
    // scripted "Connection: keep-alive".
    closeAfter = closeAfter || streamed || trickled;
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(response.statusCode) + ' ' + reasonPhrase(response.statusCode) + "\r\n";
    bool ownLength = true;
    bool ownConnection = true;
    for (const auto &[name, value] : response.headers) {
        if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
            ownLength = false;
            // A length that differs from the body leaves the client unable to tell where the next
            // answer starts. With a body of 10 bytes and a scripted length of 20, the close is
            // what ends the client's wait.
            closeAfter = closeAfter || value.trimmed().toLongLong() != response.body.size();
        } else if (name.compare("connection", Qt::CaseInsensitive) == 0) {
            ownConnection = false;
            closeAfter = closeAfter || hasToken(value, "close");
        }
        out += name + ": " + value + "\r\n";
    }
    // A streamed answer has no length of its own, so its end is marked by the close. A stalled or
    // trickled one still announces the full body size.
    if (ownLength && !streamed)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    // Must follow the loop, since a scripted header may have just turned closeAfter on.
    if (ownConnection)
        out +=
            closeAfter ? QByteArrayLiteral("Connection: close\r\n") : QByteArrayLiteral("Connection: keep-alive\r\n");
    out += "\r\n";
    if (!headRequest && !response.stallAfterHead && !trickled)
        out += response.body;
    return out;
}

} // namespace

// One accepted socket. Requests are parsed as they arrive; answers leave in request order (HTTP/1.1
// pipelining), each when its delay has passed, so a stalled answer holds back those behind it.
class LocalHttpServer::Connection : public QObject {
public:
    Connection(LocalHttpServer *server, QTcpSocket *socket, int serial)
        : QObject(server), m_server(server), m_socket(socket), m_serial(serial)
    {
        // Takes the socket over from the listener, so that it lives exactly as long as this
        // object.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, &Connection::readAvailable);
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        connect(socket, &QTcpSocket::bytesWritten, this, &Connection::pump);
        // Bytes that arrived before the connects above may already have been announced, so they
        // are read now instead of waiting for another readyRead.
        readAvailable();
    }

    ~Connection() override
    {
        // Its farewell signals must not reach this half-destroyed object; pending timers die with it.
        m_socket->disconnect(this);
        // Drops unsent bytes and closes at once. The socket is a child, so it is still valid here
        // and is deleted later by ~QObject.
        m_socket->abort();
    }

private:
    // One answer waiting its turn. At most one ending applies, tested by markReady in the order
    // holdOpen, trickle, stream, plain close.
    struct Pending {
        QByteArray bytes;
        bool ready = false;
        bool closeAfter = false;
        bool holdOpen = false; // nothing follows these bytes
        qint64 streamed = 0; // bytes to send after them
        QByteArray trickled; // sent after them a byte at a time
        int trickleMs = 0;
    };

    void readAvailable()
    {
        m_buffer += m_socket->readAll();
        const QPointer<Connection> alive(this);
        // Slots of requestReceived run inside takeRequest and may lead to this object's deletion,
        // so the guard has to be tested before any member is read.
        while (alive && !m_lastRequestTaken && takeRequest()) {}
    }

    // Takes one complete request off the buffer; false when more bytes are needed or no more are read.
    bool takeRequest()
    {
        while (m_buffer.startsWith("\r\n")) // tolerated before a request line
            m_buffer.remove(0, 2);
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            // Measured only while the blank line is missing: 65536 bytes without one still wait
            // for more, and one byte further gets a 431.
            if (m_buffer.size() > maxHeadSize)
                refuse(431);
            return false;
        }
        std::optional<ParsedHead> parsed = parseHead(m_buffer.left(headEnd));
        if (!parsed) {
            refuse(400);
            return false;
        }
        RecordedRequest &request = parsed->request;
        // Chunked bodies are not decoded, so the end of such a request, and the start of the next,
        // cannot be found.
        if (request.headers.contains("transfer-encoding")) {
            refuse(501);
            return false;
        }
        qsizetype length = 0;
        if (request.headers.contains("content-length")) {
            bool ok = false;
            length = request.headers.value("content-length").toLongLong(&ok);
            if (!ok || length < 0) {
                refuse(400);
                return false;
            }
        }
        const qsizetype bodyStart = headEnd + 4;
        // Nothing has been removed yet, so the head is simply parsed again when more bytes arrive.
        // With headEnd 100 and a length of 20, the request is complete at 124 bytes; anything
        // beyond that belongs to the next one.
        if (m_buffer.size() - bodyStart < length)
            return false;
        request.body = m_buffer.mid(bodyStart, length);
        m_buffer.remove(0, bodyStart + length);
        request.connection = m_serial;

        const QByteArray connection = request.headers.value("connection");
        // HTTP/1.1 stays open unless told to close; HTTP/1.0 closes unless told to stay open.
        bool closeAfter =
            hasToken(connection, "close") || (parsed->version == "HTTP/1.0" && !hasToken(connection, "keep-alive"));

        // The request is off the buffer and in the log before any slot runs, so a slot already
        // finds it in requests(). A route() call made there still decides this very answer, which
        // is picked afterwards.
        m_server->m_requests.append(request);
        const QPointer<Connection> alive(this);
        emit m_server->requestReceived(request);
        if (!alive)
            return false;

        const ScriptedResponse response = m_server->nextResponse(request.path);
        const QByteArray bytes = render(response, request.method == "HEAD", closeAfter);
        const bool body = request.method != "HEAD";
        // A stall becomes -1, which the extra delay must not touch; otherwise both delays add up,
        // 100 and 50 giving 150 ms. A HEAD request turns off holding, streaming and trickling, as
        // it has no body to play them on.
        queue(bytes, closeAfter, response.stall ? -1 : response.delayMs + m_server->m_extraDelayMs,
            body && response.stallAfterHead, body && !response.stallAfterHead ? response.streamedBodySize : 0,
            body && response.trickleMs > 0 ? response.body : QByteArray(), body ? response.trickleMs : 0);
        return !m_lastRequestTaken;
    }

    // Clears the buffer because the next request's start is unknown after a malformed one. The
    // refusal is queued behind earlier answers, so it still leaves in order, and it skips the
    // extra delay.
    void refuse(int code)
    {
        m_buffer.clear();
        bool closeAfter = true;
        queue(render(ScriptedResponse::status(code), false, closeAfter), true, 0);
    }

    // delayMs < 0: never answered.
    void queue(const QByteArray &bytes, bool closeAfter, int delayMs, bool holdOpen = false, qint64 streamed = 0,
        const QByteArray &trickled = {}, int trickleMs = 0)
    {
        m_lastRequestTaken = m_lastRequestTaken || closeAfter || holdOpen;
        // Ids count on from the front: with m_frontId 5 and two entries waiting, the new one is 7.
        // Timers hold an id instead of a position, which shifts whenever an answer leaves.
        const quint64 id = m_frontId + m_pending.size();
        m_pending.push_back({bytes, false, closeAfter, holdOpen, streamed, trickled, trickleMs});
        if (delayMs == 0)
            markReady(id);
        else if (delayMs > 0)
            QTimer::singleShot(delayMs, this, [this, id] { markReady(id); });
    }

    // Marks one answer and then writes as many as are ready at the front. If answer 0 waits 100 ms
    // and answer 1 none, 1 is marked at once but stays queued until 0 is ready, and then both go
    // out in the same loop.
    void markReady(quint64 id)
    {
        // The first test also keeps the unsigned subtraction from wrapping around.
        if (id < m_frontId || id - m_frontId >= m_pending.size())
            return; // dropped when the connection closed
        m_pending[id - m_frontId].ready = true;
        while (!m_pending.empty() && m_pending.front().ready) {
            // Moved out before the pop destroys the entry, as its bytes and flags are needed
            // below. m_frontId has to advance with every entry removed, or later ids would point
            // at the wrong answer.
            const Pending done = std::move(m_pending.front());
            m_pending.pop_front();
            ++m_frontId;
            if (m_socket->state() == QAbstractSocket::ConnectedState) {
                m_socket->write(done.bytes);
                m_server->m_bytesSent += done.bytes.size();
            }
            if (done.holdOpen) {
                m_frontId += m_pending.size();
                m_pending.clear();
                return;
            }
            // This branch and the streaming one return before the closeAfter test, because closing
            // now would cut off a body still to be sent; trickle() and pump() close at the end
            // themselves.
            if (done.trickleMs > 0) {
                m_frontId += m_pending.size();
                m_pending.clear();
                trickle(done.trickled, done.trickleMs);
                return;
            }
            if (done.streamed > 0) {
                m_streamLeft = done.streamed;
                m_frontId += m_pending.size();
                m_pending.clear();
                pump();
                return;
            }
            if (done.closeAfter) {
                m_frontId += m_pending.size();
                m_pending.clear();
                m_socket->disconnectFromHost(); // after the written bytes have gone
                return;
            }
        }
    }

    // A byte now, the next one an interval later.
    void trickle(QByteArray left, int intervalMs)
    {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (left.isEmpty()) {
            m_socket->disconnectFromHost();
            return;
        }
        m_socket->write(left.left(1));
        m_server->m_bytesSent += 1;
        // Having this object as the timer's context cancels the chain when the connection is
        // deleted.
        QTimer::singleShot(intervalMs, this, [this, rest = left.mid(1), intervalMs] { trickle(rest, intervalMs); });
    }

    // Keeps a little of a streamed body in the socket's buffer, so it goes only as fast as it is read.
    void pump()
    {
        constexpr qint64 piece = 64 * 1024;
        // bytesWritten calls this for ordinary answers too; their m_streamLeft is 0, so they leave
        // here and never reach the disconnect below.
        if (m_streamLeft <= 0 || m_socket->state() != QAbstractSocket::ConnectedState)
            return;
        // Tops the buffer up to at least 256 KiB while body remains, then waits for bytesWritten.
        // A body of 100000 bytes goes as pieces of 65536 and 34464.
        while (m_streamLeft > 0 && m_socket->bytesToWrite() < 4 * piece) {
            const qint64 size = std::min(piece, m_streamLeft);
            m_socket->write(QByteArray(size, 'x'));
            m_server->m_bytesSent += size;
            m_streamLeft -= size;
        }
        if (m_streamLeft == 0)
            m_socket->disconnectFromHost();
    }

    LocalHttpServer *m_server;
    QTcpSocket *m_socket;
    qint64 m_streamLeft = 0;
    int m_serial;
    // Received bytes not yet taken as a request; while requests are still read, it starts at a
    // request boundary.
    QByteArray m_buffer;
    std::deque<Pending> m_pending;
    quint64 m_frontId = 0; // id of m_pending.front()
    // Never reset: once an answer will close or hold the connection, further bytes are no longer
    // parsed.
    bool m_lastRequestTaken = false;
};

ScriptedResponse ScriptedResponse::json(const QByteArray &content, int code)
{
    ScriptedResponse response;
    response.statusCode = code;
    response.body = content;
    response.headers = {{"Content-Type", "application/json"}};
    return response;
}

ScriptedResponse ScriptedResponse::status(int code)
{
    ScriptedResponse response;
    response.statusCode = code;
    return response;
}

ScriptedResponse ScriptedResponse::redirect(const QByteArray &location, int code)
{
    ScriptedResponse response;
    response.statusCode = code;
    response.headers = {{"Location", location}};
    return response;
}

LocalHttpServer::LocalHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_listener, &QTcpServer::newConnection, this, &LocalHttpServer::acceptConnections);
    // Port 0 lets the system pick a free one. A failure is not reported here; it shows as
    // isListening() being false and baseUrl() being empty.
    m_listener.listen(QHostAddress::LocalHost, 0);
}

LocalHttpServer::~LocalHttpServer()
{
    m_listener.close();
    // Connections go first, while the routes and the log they use still exist.
    const QObjectList children = this->children();
    // Loops over a copy, as each delete removes the child from the server's own list.
    for (QObject *child : children) {
        // Connection has no Q_OBJECT macro, so qobject_cast cannot be used to recognise it.
        if (dynamic_cast<Connection *>(child))
            delete child;
    }
}

bool LocalHttpServer::isListening() const
{
    return m_listener.isListening();
}

QUrl LocalHttpServer::baseUrl() const
{
    if (!isListening())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_listener.serverPort());
    return url;
}

QUrl LocalHttpServer::url(const QString &pathAndQuery) const
{
    return baseUrl().resolved(QUrl(pathAndQuery));
}

// Replaces whatever was left of an earlier script for the path. Empty lists are never stored,
// which is what lets nextResponse call first() without a check.
void LocalHttpServer::route(const QString &path, QList<ScriptedResponse> responses)
{
    if (responses.isEmpty())
        m_routes.remove(path);
    else
        m_routes.insert(path, std::move(responses));
}

void LocalHttpServer::setFallback(ScriptedResponse response)
{
    m_fallback = std::move(response);
}

// Read when a request is taken, so answers already queued keep the delay they were given.
void LocalHttpServer::setExtraDelayMs(int ms)
{
    m_extraDelayMs = ms;
}

QList<RecordedRequest> LocalHttpServer::requests() const
{
    return m_requests;
}

QList<RecordedRequest> LocalHttpServer::requestsTo(const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

// Connection serials and the byte count run on, so numbers seen after a clear do not start again
// from 1.
void LocalHttpServer::clearRequests()
{
    m_requests.clear();
}

void LocalHttpServer::acceptConnections()
{
    // One newConnection signal may stand for several waiting sockets, so the queue is emptied.
    // Each Connection is owned by the server but deletes itself once its socket disconnects.
    while (QTcpSocket *socket = m_listener.nextPendingConnection())
        new Connection(this, socket, ++m_connectionCount);
}

ScriptedResponse LocalHttpServer::nextResponse(const QString &path)
{
    const auto found = m_routes.find(path);
    if (found == m_routes.end())
        return m_fallback;
    // With A, B and C scripted, the requests get A, B, C, C and so on, since the list is never
    // taken below one item.
    return found->size() > 1 ? found->takeFirst() : found->first();
}

} // namespace vidarium::test
