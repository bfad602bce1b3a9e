#pragma once

#include "matcher/matcher.h"
#include "net/net.h"

#include <memory>

namespace vidarium {

// The provider in use: TMDB when the user has a credential, the keyless one otherwise.
std::shared_ptr<MetadataProvider> providerFor(const QString &tmdbCredential, net::Session session = {});

} // namespace vidarium
