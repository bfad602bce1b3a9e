/*
 * Builds the TMDB provider when the credential holds more than blanks, trimming it first, and
 * otherwise the keyless one; either takes over the session.
 */
#include "providers/providers.h"

#include "providers/keyless/keyless_provider.h"
#include "providers/tmdb/tmdb_provider.h"

namespace vidarium {

std::shared_ptr<MetadataProvider> providerFor(const QString &tmdbCredential, net::Session session)
{
    if (!tmdbCredential.trimmed().isEmpty())
        return std::make_shared<TmdbProvider>(tmdbCredential.trimmed(), std::move(session));
    return std::make_shared<KeylessProvider>(std::move(session));
}

} // namespace vidarium
