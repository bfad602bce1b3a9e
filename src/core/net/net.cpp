#include "net/net.h"

#include "settings/settings.h"
#include "json/json_read.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

#include <memory>

namespace vidarium::net {
namespace {

using namespace Qt::Literals::StringLiterals;

struct Response {
    int status = 0;
    QByteArray body;
};

struct LaterDeleter {
    void operator()(QObject *object) const { object->deleteLater(); }
};

QString masked(const QUrl &url)
{
    return maskApiKeys(url.toString(QUrl::FullyEncoded));
}

QNetworkRequest requestFor(const QUrl &url, const Headers &headers)
{
    Headers all{{"User-Agent", userAgent()}, {"Accept", "application/json"}};
    for (const auto &[name, value] : headers) {
        bool replaced = false;
        for (auto &[existing, existingValue] : all) {
            if (existing.compare(name, Qt::CaseInsensitive) == 0) {
                existingValue = value;
                replaced = true;
            }
        }
        if (!replaced)
            all.append({name, value});
    }
    QNetworkRequest request(url);
    for (const auto &[name, value] : all)
        request.setRawHeader(name, value);
    return request;
}

// One exchange, within the limit for the whole of it (Qt's own transfer timeout only watches for
// silence, so a trickling answer would never end).
QCoro::Task<Response> exchange(QUrl url, Headers headers, std::chrono::milliseconds limit)
{
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(client().get(requestFor(url, headers)));
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply.get(), [&timedOut, raw = reply.get()] {
        timedOut = true;
        raw->abort();
    });
    timer.start(limit);
    auto finished = qCoro(reply.get()).waitForFinished();
    co_await std::move(finished);
    timer.stop();
    if (timedOut)
        throw NetworkError(u"No complete answer within %1 s from %2"_s.arg(limit.count() / 1000.0).arg(masked(url)));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw NetworkError(maskApiKeys(reply->errorString()));
    co_return Response{status.toInt(), reply->readAll()};
}

boost::json::value decoded(const QByteArray &body, const QUrl &url)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        throw NetworkError(u"The answer from %1 is not valid UTF-8"_s.arg(masked(url)));
    std::optional<boost::json::value> value = json::parse(body);
    if (!value)
        throw NetworkError(u"The answer from %1 is not valid JSON"_s.arg(masked(url)));
    return std::move(*value);
}

} // namespace

HttpError::HttpError(int statusCode, const QUrl &url)
    : Error(u"HTTP %1 for %2"_s.arg(statusCode).arg(masked(url))), m_statusCode(statusCode), m_url(masked(url))
{
}

QByteArray userAgent()
{
    return "Vidarium/1.0 (+" + settings::projectUrl().toUtf8() + ')';
}

QString maskApiKeys(const QString &text)
{
    static const QRegularExpression apiKey(u"(api_key=)[^&#\\s\"']*"_s);
    QString result = text;
    return result.replace(apiKey, u"\\1***"_s);
}

QString stripHtml(const QString &text)
{
    static const QRegularExpression tag(u"<[^>]+>"_s);
    QString result = text;
    result.remove(tag);
    result.replace(u"&amp;"_s, u"&"_s);
    result.replace(u"&quot;"_s, u"\""_s);
    result.replace(u"&#39;"_s, u"'"_s);
    return result.trimmed();
}

QNetworkAccessManager &client()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QCoro::Task<std::optional<boost::json::value>> getJson(QUrl url, Headers headers, Timing timing)
{
    for (int attempt = 0;; ++attempt) {
        std::exception_ptr failure;
        try {
            auto exchanging = exchange(url, headers, timing.exchangeLimit);
            const Response response = co_await std::move(exchanging);
            if (response.status == 404)
                co_return std::nullopt;
            if ((response.status == 429 || response.status >= 500) && attempt < 2) {
                auto waiting = QCoro::sleepFor(timing.busyWait * (attempt + 1));
                co_await std::move(waiting);
                continue;
            }
            if (response.status != 200)
                throw HttpError(response.status, url);
            co_return decoded(response.body, url);
        } catch (const HttpError &) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        if (attempt > 0)
            std::rethrow_exception(failure);
        auto waiting = QCoro::sleepFor(timing.failureWait);
        co_await std::move(waiting);
    }
}

} // namespace vidarium::net
