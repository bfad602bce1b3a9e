#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

class QQmlEngine;

namespace vidarium {

// The network access of QML's images: one disk cache in the user's cache folder, so that posters
// show again offline and a poster seen once is never fetched again.
class PosterNetworkFactory final : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr qint64 cacheSize = 256LL * 1024 * 1024;

    explicit PosterNetworkFactory(QString cacheFolder);

    // Called by the engine on its image loader's thread, too.
    QNetworkAccessManager *create(QObject *parent) override;

private:
    QString m_cacheFolder;
};

// "posters" in the user's cache folder ($XDG_CACHE_HOME/<company>/<product> on Linux).
QString posterCacheFolder();

// Sets one factory over posterCacheFolder() on the engine, before anything loads an image; the
// factory outlives every engine.
void usePosterCache(QQmlEngine &engine);

} // namespace vidarium
