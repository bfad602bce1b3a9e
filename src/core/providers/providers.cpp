#include "providers/providers.h"

#include "providers/keyless/keyless_provider.h"
#include "providers/tmdb/tmdb_provider.h"

namespace vidarium {

std::shared_ptr<MetadataProvider> providerFor(const QString &tmdbCredential, net::Timing timing)
{
    if (!tmdbCredential.trimmed().isEmpty())
        return std::make_shared<TmdbProvider>(tmdbCredential.trimmed(), timing);
    return std::make_shared<KeylessProvider>(timing);
}

} // namespace vidarium
