#include "poster_cache.h"

#include "platform/platform.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace vidarium {
namespace {

// Posters do not change under their address: a stored copy is used however old (the freshness
// rules of HTTP would ask the server again, and fail offline), and only a poster never stored is
// fetched.
class CacheFirstAccessManager final : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        if (operation != GetOperation || request.attribute(QNetworkRequest::CacheLoadControlAttribute).isValid())
            return QNetworkAccessManager::createRequest(operation, request, outgoingData);
        QNetworkRequest cacheFirst(request);
        cacheFirst.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
            isStored(request.url()) ? QNetworkRequest::AlwaysCache : QNetworkRequest::PreferCache);
        return QNetworkAccessManager::createRequest(operation, cacheFirst, outgoingData);
    }

private:
    // A whole image kept from an earlier answer, not a failure or a redirect.
    bool isStored(const QUrl &url) const
    {
        const QNetworkCacheMetaData stored = cache() != nullptr ? cache()->metaData(url) : QNetworkCacheMetaData();
        return stored.isValid() && stored.attributes().value(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    }
};

} // namespace

PosterNetworkFactory::PosterNetworkFactory(QString cacheFolder) : m_cacheFolder(std::move(cacheFolder))
{
}

QNetworkAccessManager *PosterNetworkFactory::create(QObject *parent)
{
    auto *manager = new CacheFirstAccessManager(parent);
    auto *cache = new QNetworkDiskCache(manager);
    // Which titles a user keeps shows in their posters: the folder is theirs alone.
    platform::makePrivateFolder(m_cacheFolder);
    cache->setCacheDirectory(m_cacheFolder);
    cache->setMaximumCacheSize(cacheSize);
    manager->setCache(cache);
    return manager;
}

QString posterCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/posters"_s;
}

void usePosterCache(QQmlEngine &engine)
{
    static PosterNetworkFactory factory(posterCacheFolder());
    engine.setNetworkAccessManagerFactory(&factory);
}

} // namespace vidarium
