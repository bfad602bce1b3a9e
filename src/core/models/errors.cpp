/*
 * Gets a failure's text by rethrowing it, as an exception_ptr hides its type; the pointer must not
 * be null.
 */
#include "models/errors.h"

namespace vidarium {

QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace vidarium
