#pragma once

#include "net/net.h"

#include <QString>
#include <QUrl>

namespace vidarium {

// One request to a metadata service, as net::getJson takes it.
struct ServiceRequest {
    QUrl url;
    net::Headers headers;

    friend bool operator==(const ServiceRequest &, const ServiceRequest &) = default;
};

// `base` (scheme and host) with a path that is already percent-encoded.
inline QUrl serviceAddress(const QUrl &base, const QString &encodedPath)
{
    QUrl url = base;
    url.setPath(encodedPath, QUrl::TolerantMode);
    return url;
}

} // namespace vidarium
