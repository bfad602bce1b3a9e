// The text helpers of net.h: pure, so that the document parsers can use them without the client.
#include "net/net.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace vidarium::net {

using namespace Qt::Literals::StringLiterals;

QString maskApiKeys(const QString &text)
{
    static const QRegularExpression apiKey(
        u"(api(?:_|%5f)key=)[^&#\\s\"']*"_s, QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    return result.replace(apiKey, u"\\1***"_s);
}

std::optional<qint64> retryAfterSeconds(const QByteArray &value, const QDateTime &now)
{
    const QByteArray text = value.trimmed();
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        bool ok = false;
        const qlonglong seconds = text.toLongLong(&ok);
        // Too many digits to count is as long a wait as any.
        return ok ? seconds : std::numeric_limits<qint64>::max();
    }
    // An HTTP date names its zone "GMT", which Qt's reading of mail dates does not take.
    QString date = QString::fromLatin1(text);
    if (date.endsWith(u" GMT"))
        date = date.chopped(3) + u"+0000"_s;
    const QDateTime when = QDateTime::fromString(date, Qt::RFC2822Date);
    if (!when.isValid())
        return std::nullopt;
    return std::max<qint64>(0, now.secsTo(when));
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

} // namespace vidarium::net
