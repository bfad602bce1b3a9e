/*
 * Reads the banner's address from the settings and opens it without waiting for the outcome.
 */
#include "promo_link.h"

#include "async/task_failure.h"
#include "platform/platform_access.h"
#include "settings/settings.h"

namespace vidarium {

QUrl PromoLink::url() const
{
    return QUrl(settings::tavloUrl());
}

void PromoLink::open() const
{
    runUnawaited(platform_access::openWebPage(url()));
}

} // namespace vidarium
