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
#include <optional>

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

using Headers = QList<QPair<QByteArray, QByteArray>>;

// The time limits; tests shorten them.
struct Timing {
    std::chrono::milliseconds exchangeLimit{20000}; // the whole exchange, body included
    std::chrono::milliseconds busyWait{2000}; // after a 429 or 5xx: once, then twice this
    std::chrono::milliseconds failureWait{1000}; // after a first failure of another kind
};

// GET `url` with the system's headers (the caller's replace those of the same name) and decode the
// body as JSON. Nothing on 404. Retries 429 and 5xx twice and other failures once; throws
// HttpError, or NetworkError when retrying does not help.
QCoro::Task<std::optional<boost::json::value>> getJson(QUrl url, Headers headers = {}, Timing timing = {});

// "User-Agent" for every request.
QByteArray userAgent();

// Text with the value of every "api_key" query parameter replaced.
QString maskApiKeys(const QString &text);

// Plain text from a short HTML fragment: tags removed, &amp; &quot; &#39; decoded, trimmed.
QString stripHtml(const QString &text);

// The process's one HTTP client (UI thread only).
QNetworkAccessManager &client();

} // namespace vidarium::net
