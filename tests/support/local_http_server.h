#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

namespace vidarium::test {

// One request as it reached the server.
struct RecordedRequest {
    QByteArray method; // "GET"
    QString path; // decoded, e.g. "/suggestion/t/the matrix.json"
    QByteArray rawPath; // as sent, e.g. "/suggestion/t/the%20matrix.json"
    QUrlQuery query; // items in the order sent
    QByteArray rawQuery; // as sent, without '?'
    QMap<QByteArray, QByteArray> headers; // names lower-cased; a repeated header's values joined with ", "
    QByteArray body; // per Content-Length; empty without one
    int connection = 0; // serial number of the TCP connection it came on, from 1: shows connection reuse
};

// What the server answers to one request.
struct ScriptedResponse {
    int statusCode = 200;
    QByteArray body;
    // Extra headers, sent in this order. A name given here replaces the server's own: a Content-Length
    // that does not match the body makes a truncated or overlong answer, after which the server closes.
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0; // waits this long (on a timer) before answering
    bool stall = false; // reads the request, never answers, keeps the connection open
    bool stallAfterHead = false; // sends the status line and headers, then nothing more, connection open
    // A body of this many bytes sent piece by piece as the client takes them, after `body`; no
    // Content-Length unless given, and the connection closes at its end.
    qint64 streamedBodySize = 0;
    // Sends `body` one byte at a time, this many milliseconds apart, the first with the head; the
    // connection closes at its end.
    int trickleMs = 0;

    static ScriptedResponse json(const QByteArray &content, int code = 200); // Content-Type: application/json
    static ScriptedResponse status(int code); // empty body
    static ScriptedResponse redirect(const QByteArray &location, int code = 302);
};

// An HTTP/1.1 server on 127.0.0.1 and an ephemeral port, running on the event loop of the thread that
// made it: tests wait in nested event loops, so it answers while they wait. Persistent connections,
// pipelined requests (answered in order) and any number of concurrent connections and delayed answers.
class LocalHttpServer : public QObject {
    Q_OBJECT

public:
    explicit LocalHttpServer(QObject *parent = nullptr);
    ~LocalHttpServer() override;

    bool isListening() const;
    QUrl baseUrl() const; // "http://127.0.0.1:<port>"
    QUrl url(const QString &pathAndQuery) const; // baseUrl() with this path and query

    // Answers for an exact decoded path (without query), used in order, one per request; the last one
    // left answers every further request. An empty list removes the route.
    void route(const QString &path, QList<ScriptedResponse> responses);
    void setFallback(ScriptedResponse response); // for paths without a route; by default 404, empty body
    void setExtraDelayMs(int ms); // added before every answer

    QList<RecordedRequest> requests() const; // every request received, in order
    qint64 bytesSent() const { return m_bytesSent; } // of every answer, heads included
    QList<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests();

signals:
    // When a request's head (and body) is complete, before it is answered. Do not destroy the server
    // from a slot connected directly to this signal.
    void requestReceived(const vidarium::test::RecordedRequest &request);

private:
    class Connection;

    void acceptConnections();
    ScriptedResponse nextResponse(const QString &path);

    QTcpServer m_listener;
    QHash<QString, QList<ScriptedResponse>> m_routes;
    ScriptedResponse m_fallback = ScriptedResponse::status(404);
    int m_extraDelayMs = 0;
    QList<RecordedRequest> m_requests;
    int m_connectionCount = 0;
    qint64 m_bytesSent = 0;
};

// Every service the providers ask (IMDb suggestions, Cinemeta, TVmaze, TMDB and its images) at
// `server`, for the requests of this process.
inline void serveEveryService(const LocalHttpServer &server)
{
    const QByteArray base = server.baseUrl().toEncoded();
    for (const char *variable : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL",
             "VIDARIUM_TMDB_API_URL", "VIDARIUM_TMDB_IMAGE_URL"})
        qputenv(variable, base);
}

} // namespace vidarium::test
