#pragma once

#include "models/errors.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <boost/json/value.hpp>

#include <chrono>
#include <memory>
#include <optional>

class QDateTime;
class QNetworkAccessManager;

// JSON documents over HTTP: the one road to the metadata services.
namespace vidarium::net {

// An unwanted HTTP status. Its text is "HTTP <status> for <address>", with any "api_key" value masked.
class HttpError : public Error {
public:
    HttpError(int statusCode, const QUrl &url);
    int statusCode() const { return m_statusCode; }
    QString url() const { return m_url; }

private:
    int m_statusCode;
    QString m_url;
};

// The request did not bring a usable answer: no connection, time-out, a body that is not UTF-8
// JSON. The text never holds an "api_key" value.
class NetworkError : public Error {
public:
    using Error::Error;
};

// The run was cancelled: its requests in flight were aborted and no new ones are made.
class Cancelled : public Error {
public:
    Cancelled();
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

// The time limits; tests shorten them.
struct Timing {
    std::chrono::milliseconds exchangeLimit{20000}; // the whole exchange, body included
    std::chrono::milliseconds busyWait{2000}; // after a 429 or 5xx: once, then twice this
    std::chrono::milliseconds failureWait{1000}; // after a first failure of another kind
};

// Largest answer body taken; a longer one fails rather than filling the memory.
inline constexpr qint64 maximumAnswerSize = 16ll * 1024 * 1024;

// What the requests of one run (a scan, a discovery) share: one cancellation that aborts them all,
// and which services could not be reached. A service that could not be reached by two requests in a
// row is not asked again in this run: its further requests fail at once with the same text, so an
// offline run ends in seconds instead of waiting out every request's limits. Copies share the run;
// one made from bare timing (as a lone request gets) shares nothing. UI thread only.
class Session {
public:
    Session(Timing timing = {}); // NOLINT(google-explicit-constructor): a lone request's own session
    const Timing &timing() const;
    // Aborts the requests in flight and cuts their waits short; they and later ones throw Cancelled.
    void cancel() const;
    bool isCancelled() const;

    struct State;
    State &state() const { return *m_state; }

private:
    std::shared_ptr<State> m_state;
};

// GET `url` with the system's headers (the caller's replace those of the same name) and decode the
// body as JSON. Nothing on 404. Retries 429 and 5xx twice and other failures once; throws
// HttpError, NetworkError when retrying does not help, or Cancelled. Redirects are followed; one to
// another origin loses the credentials (the "Authorization" header and any "api_key" value).
QCoro::Task<std::optional<boost::json::value>> getJson(QUrl url, Headers headers = {}, Session session = {});

// The wait a Retry-After value asks for, in seconds from `now`: a number of seconds or an HTTP
// date. Nothing when it is neither.
std::optional<qint64> retryAfterSeconds(const QByteArray &value, const QDateTime &now);

// "User-Agent" for every request.
QByteArray userAgent();

// Text with the value of every "api_key" query parameter replaced.
QString maskApiKeys(const QString &text);

// Plain text from a short HTML fragment: tags removed, &amp; &quot; &#39; decoded, trimmed.
QString stripHtml(const QString &text);

// The process's one HTTP client (UI thread only).
QNetworkAccessManager &client();

// Drops one warning Qt's HTTP code prints when a refused connection reports its failure to a
// request twice; it says nothing about this program. Every other message passes on unchanged.
void silenceDoubleErrorWarning();

} // namespace vidarium::net
