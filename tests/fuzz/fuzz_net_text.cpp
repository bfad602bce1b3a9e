// Arbitrary bytes as what a service or a failure puts in front of the user: a Retry-After value and
// the text of an address. HTTP framing, chunking and decompression are Qt's; these are the parts of
// an answer this system reads itself. Besides crashes and sanitizer reports this checks that a wait
// is never negative, that a number of seconds is read as written, and that no "api_key" value
// survives masking.
#include "net/net.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace vidarium;

namespace {

const QString secret = QStringLiteral("k3ys3cr3tk3y");

void checkRetryAfter(const QByteArray &value)
{
    static const QDateTime now(QDate(2027, 1, 1), QTime(0, 0), QTimeZone::utc());
    const std::optional<qint64> seconds = net::retryAfterSeconds(value, now);
    if (seconds && *seconds < 0)
        std::abort();
    const QByteArray digits = value.trimmed();
    bool ok = false;
    const qlonglong written = digits.toLongLong(&ok);
    const bool plain = !digits.isEmpty() && digits.size() <= 18
        && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (plain && (!ok || seconds != written))
        std::abort();
}

void checkMasking(const QString &text)
{
    const QString masked = net::maskApiKeys(text);
    if (net::maskApiKeys(masked) != masked)
        std::abort();
    if (text.contains(secret, Qt::CaseInsensitive))
        return;
    // The key as a query parameter among whatever else the address holds, before and after it.
    for (const QString &name : {QStringLiteral("api_key"), QStringLiteral("API_KEY"), QStringLiteral("api%5Fkey")}) {
        const QString address =
            QStringLiteral("https://api.example/3/x?") + text + u'&' + name + u'=' + secret + u'&' + text;
        if (net::maskApiKeys(address).contains(secret, Qt::CaseInsensitive))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkRetryAfter(bytes);
    checkMasking(QString::fromUtf8(bytes));
    return 0;
}
