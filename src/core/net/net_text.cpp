// The text helpers of net.h: pure, so that the document parsers can use them without the client.
#include "net/net.h"

#include <QRegularExpression>

namespace vidarium::net {

using namespace Qt::Literals::StringLiterals;

QString maskApiKeys(const QString &text)
{
    static const QRegularExpression apiKey(
        u"(api(?:_|%5f)key=)[^&#\\s\"']*"_s, QRegularExpression::CaseInsensitiveOption);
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

} // namespace vidarium::net
