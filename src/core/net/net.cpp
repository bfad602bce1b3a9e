#include "net/net.h"

#include "settings/settings.h"
#include "json/json_read.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QMessageLogContext>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

namespace vidarium::net {

struct Session::State {
    Timing timing;
    bool cancelled = false;
    QList<QPointer<QNetworkReply>> replies; // in flight
    QList<QPointer<QTimer>> waits; // between attempts
    QHash<QString, int> misses; // origin -> requests in a row that could not reach it
    QHash<QString, QString> givenUp; // origin -> the failure its further requests end with

    template <typename T>
    static void track(QList<QPointer<T>> &list, T *object)
    {
        list.removeIf([](const QPointer<T> &p) { return p.isNull(); });
        list.append(object);
    }
};

namespace {

using namespace Qt::Literals::StringLiterals;

// More hops than any service of ours takes; each one costs the same request's time.
constexpr int maximumRedirects = 5;
// The longest wait a busy service may ask for (Retry-After) that a lookup sits out.
constexpr int longestRetryAfter = 30;
// How long an aborted reply gets to finish before the exchange stops waiting for it anyway.
constexpr std::chrono::milliseconds abortGrace{1000};
// Qt reads ahead only this far before we take the bytes, so an oversized answer stops early.
constexpr qint64 readAhead = qint64(1024) * 1024;

struct Response {
    int status = 0;
    QByteArray body;
    QUrl location; // of a redirect
    std::optional<qint64> retryAfter; // seconds, when a busy service said how long to wait
};

// A failed attempt; `unreachable` when the service could not be reached at all.
class AttemptFailure : public NetworkError {
public:
    AttemptFailure(const QString &text, bool unreachable) : NetworkError(text), m_unreachable(unreachable) {}
    bool unreachable() const { return m_unreachable; }

private:
    bool m_unreachable;
};

// A busy service asked for a longer wait than a lookup sits out: final, not tried again.
class AskedToWait : public NetworkError {
public:
    using NetworkError::NetworkError;
};

// On the next turn of the loop: an abort finishes the reply at once, which would resume the
// waiting coroutine inside whatever handler called it.
void abortSoon(QNetworkReply *reply)
{
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            // Also one that already reports an error: a reply whose decoding failed can stay
            // running for ever. Qt's complaint about a second error is silenced.
            if (reply->isRunning())
                reply->abort();
        },
        Qt::QueuedConnection);
}

struct LaterDeleter {
    void operator()(QObject *object) const { object->deleteLater(); }
};

QString masked(const QUrl &url)
{
    return maskApiKeys(url.toString(QUrl::FullyEncoded));
}

// Scheme, host and port: what a credential is meant for.
QString originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1);
    return scheme + u"://"_s + url.host().toLower() + u':' + QString::number(port);
}

QUrl withoutApiKey(QUrl url)
{
    if (!url.hasQuery())
        return url;
    QStringList kept;
    for (const QString &item : url.query(QUrl::FullyEncoded).split(u'&')) {
        const QString name = QUrl::fromPercentEncoding(item.section(u'=', 0, 0).toUtf8());
        if (name.compare(u"api_key"_s, Qt::CaseInsensitive) != 0)
            kept << item;
    }
    url.setQuery(kept.isEmpty() ? QString() : kept.join(u'&'), QUrl::TolerantMode);
    return url;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Qt also reports error statuses as errors; these are the ones where no complete answer came.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
        || error == QNetworkReply::ProtocolFailure;
}

bool isUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError: return true;
        default: return false;
    }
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
    // Redirects are ours to follow: credentials must not travel to another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

// One exchange, within what is left of the request's time (Qt's own transfer timeout only watches
// for silence, so a trickling answer would never end). It ends by then whatever the reply does.
QCoro::Task<Response> exchange(QUrl url, Headers headers, Session session, QDeadlineTimer deadline)
{
    Session::State &state = session.state();
    if (deadline.hasExpired())
        throw AttemptFailure(u"No complete answer within %1 s from %2"_s
                                 .arg(std::chrono::duration<double>(state.timing.exchangeLimit).count())
                                 .arg(masked(url)),
            true);
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(client().get(requestFor(url, headers)));
    reply->setReadBufferSize(readAhead);
    Session::State::track(state.replies, reply.get());
    enum class Cut { none, timedOut, tooLarge };
    Cut cut = Cut::none;
    QByteArray body;
    QTimer timer;
    QObject guard; // ends the connections below with this exchange
    const auto stop = [&cut, raw = reply.get()](Cut why) {
        if (cut != Cut::none)
            return;
        cut = why;
        abortSoon(raw);
    };
    QNetworkReply *raw = reply.get();
    QObject::connect(raw, &QNetworkReply::metaDataChanged, &guard, [raw, &stop] {
        const QVariant length = raw->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maximumAnswerSize)
            stop(Cut::tooLarge);
    });
    QObject::connect(raw, &QNetworkReply::readyRead, &guard, [raw, &stop, &cut, &body] {
        if (cut != Cut::none)
            return;
        body += raw->readAll();
        if (body.size() > maximumAnswerSize)
            stop(Cut::tooLarge);
    });
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &guard, [&stop] { stop(Cut::timedOut); });
    const auto left = std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime()));
    timer.start(left);
    // An aborted reply gets a moment to finish; one that does not (its decoding failed, say) is
    // not waited for any longer.
    auto finished = qCoro(raw, &QNetworkReply::finished, left + abortGrace);
    co_await std::move(finished);
    timer.stop();
    if (!raw->isFinished())
        stop(Cut::timedOut);
    if (state.cancelled)
        throw Cancelled();
    if (cut == Cut::timedOut)
        throw AttemptFailure(u"No complete answer within %1 s from %2"_s
                                 .arg(std::chrono::duration<double>(state.timing.exchangeLimit).count())
                                 .arg(masked(url)),
            true);
    if (cut == Cut::none && raw->isOpen()) // an abort (a service given up) closes it
        body += raw->readAll();
    if (cut == Cut::tooLarge || body.size() > maximumAnswerSize)
        throw AttemptFailure(u"The answer from %1 is larger than 16 MiB"_s.arg(masked(url)), false);
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isTransportFailure(raw->error()))
        throw AttemptFailure(maskApiKeys(raw->errorString()), isUnreachable(raw->error()));
    // A success whose body Qt could not give whole: one that unpacks past Qt's safety limit, or a
    // broken compressed body. What it gave is no answer, whatever it parses as.
    if (status.toInt() / 100 == 2 && raw->error() != QNetworkReply::NoError) {
        QString why = raw->errorString().trimmed();
        if (why.endsWith(u':'))
            why.chop(1);
        throw AttemptFailure(u"The answer from %1 could not be read: %2"_s.arg(masked(url), maskApiKeys(why)), false);
    }
    co_return Response{status.toInt(), body, raw->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl(),
        retryAfterSeconds(raw->rawHeader("Retry-After"), QDateTime::currentDateTimeUtc())};
}

// The answer at the end of the redirects, all of them within the one request's time.
QCoro::Task<Response> follow(QUrl url, Headers headers, Session session)
{
    const QDeadlineTimer deadline(session.state().timing.exchangeLimit);
    for (int hop = 0;; ++hop) {
        auto exchanging = exchange(url, headers, session, deadline);
        Response response = co_await std::move(exchanging);
        if (!isRedirect(response.status) || response.location.isEmpty())
            co_return response;
        if (hop == maximumRedirects)
            throw AttemptFailure(u"Too many redirects from %1"_s.arg(masked(url)), false);
        const QUrl next = url.resolved(response.location);
        const QString scheme = next.scheme().toLower();
        if ((scheme != u"http" && scheme != u"https") || (url.scheme() == u"https" && scheme == u"http"))
            throw AttemptFailure(u"Refused the redirect from %1 to %2"_s.arg(masked(url), masked(next)), false);
        if (originOf(next) != originOf(url)) {
            headers.removeIf(
                [](const auto &header) { return header.first.compare("Authorization", Qt::CaseInsensitive) == 0; });
            url = withoutApiKey(next);
        } else {
            url = next;
        }
    }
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

// Later requests to the origin fail at once; those in flight are aborted, or a lookup started just
// before would still wait out its limits.
void giveUp(Session::State &state, const QString &origin, const QString &failure)
{
    state.givenUp.insert(origin, failure);
    for (const QPointer<QNetworkReply> &reply : std::as_const(state.replies)) {
        if (reply && reply->isRunning() && originOf(reply->url()) == origin)
            abortSoon(reply.data());
    }
}

// A wait between attempts that a cancellation cuts short.
QCoro::Task<> pause(std::chrono::milliseconds length, Session session)
{
    QTimer timer;
    timer.setSingleShot(true);
    Session::State::track(session.state().waits, &timer);
    timer.start(length);
    auto waiting = qCoro(timer).waitForTimeout();
    co_await std::move(waiting);
    if (session.isCancelled())
        throw Cancelled();
}

} // namespace

Cancelled::Cancelled() : Error(u"Cancelled."_s)
{
}

Session::Session(Timing timing) : m_state(std::make_shared<State>())
{
    m_state->timing = timing;
}

const Timing &Session::timing() const
{
    return m_state->timing;
}

void Session::cancel() const
{
    if (m_state->cancelled)
        return;
    m_state->cancelled = true;
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_state->replies)) {
        if (reply)
            abortSoon(reply.data());
    }
    for (const QPointer<QTimer> &wait : std::as_const(m_state->waits)) {
        if (wait && wait->isActive())
            wait->start(0);
    }
}

bool Session::isCancelled() const
{
    return m_state->cancelled;
}

HttpError::HttpError(int statusCode, const QUrl &url)
    : Error(u"HTTP %1 for %2"_s.arg(statusCode).arg(masked(url))), m_statusCode(statusCode), m_url(masked(url))
{
}

QByteArray userAgent()
{
    return "Vidarium/1.0 (+" + settings::projectUrl().toUtf8() + ')';
}

QNetworkAccessManager &client()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager;
        // Ended first thing in the application's destructor, not as its child (after it): its HTTP
        // thread may still deliver the last events of replies, and they must find the application.
        qAddPostRoutine([] { delete manager.data(); });
    }
    return *manager;
}

QCoro::Task<std::optional<boost::json::value>> getJson(QUrl url, Headers headers, Session session)
{
    Session::State &state = session.state();
    const QString origin = originOf(url);
    for (int attempt = 0;; ++attempt) {
        if (state.cancelled)
            throw Cancelled();
        if (const auto givenUp = state.givenUp.constFind(origin); givenUp != state.givenUp.cend())
            throw NetworkError(*givenUp);
        std::exception_ptr failure;
        try {
            auto exchanging = follow(url, headers, session);
            const Response response = co_await std::move(exchanging);
            state.misses.remove(origin); // any status is an answer
            if (response.status == 404)
                co_return std::nullopt;
            const bool busy = response.status == 429 || response.status >= 500;
            if (busy && response.retryAfter && *response.retryAfter > longestRetryAfter)
                throw AskedToWait(u"The service asks to wait %1 s (%2)"_s.arg(*response.retryAfter)
                                      .arg(HttpError(response.status, url).text()));
            if (busy && attempt < 2) {
                const auto asked = std::chrono::seconds(response.retryAfter.value_or(0));
                const auto wait = response.retryAfter ? std::chrono::duration_cast<std::chrono::milliseconds>(asked)
                                                      : state.timing.busyWait * (attempt + 1);
                auto waiting = pause(wait, session);
                co_await std::move(waiting);
                continue;
            }
            if (response.status != 200)
                throw HttpError(response.status, url);
            co_return decoded(response.body, url);
        } catch (const HttpError &) {
            throw;
        } catch (const Cancelled &) {
            throw;
        } catch (const AskedToWait &) {
            throw;
        } catch (const AttemptFailure &error) {
            if (attempt > 0 && error.unreachable() && ++state.misses[origin] >= 2 && !state.givenUp.contains(origin))
                giveUp(state, origin, error.text());
            failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
        // Given up meanwhile (this request was aborted for it): the same failure as the others.
        if (const auto givenUp = state.givenUp.constFind(origin); givenUp != state.givenUp.cend())
            throw NetworkError(*givenUp);
        if (attempt > 0)
            std::rethrow_exception(failure);
        auto waiting = pause(state.timing.failureWait, session);
        co_await std::move(waiting);
    }
}

namespace {
QtMessageHandler previousHandler = nullptr;

void filteredMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(u"QNetworkReplyImplPrivate::error: Internal problem"))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

void silenceDoubleErrorWarning()
{
    previousHandler = qInstallMessageHandler(filteredMessage);
}

} // namespace vidarium::net
