#pragma once

#include "matcher/matcher.h"
#include "providers/service_request.h"

#include <QList>
#include <QPair>

#include <optional>

// The requests to TMDB's API (version 3). The credential goes with each: a read access token as a
// Bearer header, an API key as the last query item, "api_key".
namespace vidarium::tmdb {

using Parameters = QList<QPair<QString, QString>>;

// A read access token (a long JWT) rather than an API key.
bool isReadAccessToken(const QString &credential);

// GET `path` below "/3" of the API at `base` with `parameters`, each name and value escaped in full.
ServiceRequest request(const QUrl &base, const QString &credential, const QString &path, Parameters parameters = {});

// A search of the movie catalogue (`kind` movie) or the TV one, narrowed to a year when one is given.
ServiceRequest searchRequest(
    const QUrl &base, const QString &credential, const QString &query, std::optional<int> year, MediaKind kind);

// The details of a title ("tmdb:movie:603") with its external ids; nothing for an id that is not
// TMDB's.
std::optional<ServiceRequest> detailsRequest(const QUrl &base, const QString &credential, const QString &titleId);

// The API's configuration: what checks that TMDB takes a credential.
ServiceRequest configurationRequest(const QUrl &base, const QString &credential);

} // namespace vidarium::tmdb
