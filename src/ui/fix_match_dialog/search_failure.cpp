#include "search_failure.h"

#include "models/errors.h"
#include "net/net.h"

using namespace Qt::Literals::StringLiterals;

namespace vidarium::fix_match_dialog {
namespace {

QString statusText(int status)
{
    if (status == 401 || status == 403)
        return u"The title service refused the request (HTTP %1)"_s.arg(status);
    if (status == 429)
        return u"The title service is busy; try again in a moment (HTTP %1)"_s.arg(status);
    if (status >= 500)
        return u"The title service is not working right now (HTTP %1)"_s.arg(status);
    return u"The title service answered with an error (HTTP %1)"_s.arg(status);
}

// The client's account of the failure as part of a sentence: "Connection refused" becomes
// "connection refused", while "HTTP" or a host name stays as written.
QString inSentence(QString text)
{
    if (text.size() > 1 && text.at(0).isUpper() && text.at(1).isLower())
        text[0] = text.at(0).toLower();
    return text;
}

} // namespace

QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const net::HttpError &error) {
        return statusText(error.statusCode());
    } catch (const net::Cancelled &error) {
        return error.text();
    } catch (const net::NetworkError &error) {
        return u"Could not reach the title service (%1)"_s.arg(inSentence(error.text()));
    } catch (...) {
        return vidarium::failureText(std::current_exception());
    }
}

} // namespace vidarium::fix_match_dialog
