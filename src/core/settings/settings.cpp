/*
 * Hands out the values fixed at build time, converted from UTF-8. Names and web site addresses are
 * returned as built, while the service addresses go through serviceUrl, which lets an environment
 * variable replace them. Nothing is cached, so the variable is read again at each call.
 */
#include "settings/settings.h"

#include "build_settings.h"

namespace vidarium::settings {
namespace {

QUrl serviceUrl(const char *variable, const char *builtIn)
{
    // An unset variable gives an empty, invalid URL and so falls through to the built-in address,
    // as does one without a host or with another scheme.
    const QUrl configured(qEnvironmentVariable(variable), QUrl::StrictMode);
    if (configured.isValid() && !configured.host().isEmpty()
        && (configured.scheme() == u"http" || configured.scheme() == u"https"))
        return configured.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    return QUrl(QString::fromUtf8(builtIn));
}

} // namespace

QString companyName()
{
    return QString::fromUtf8(build::companyName);
}
QString productName()
{
    return QString::fromUtf8(build::productName);
}
QString version()
{
    return QString::fromUtf8(build::version);
}
QString imdbWebUrl()
{
    return QString::fromUtf8(build::imdbWebUrl);
}
QString tmdbWebUrl()
{
    return QString::fromUtf8(build::tmdbWebUrl);
}
QString tavloUrl()
{
    return QString::fromUtf8(build::tavloUrl);
}
QString projectUrl()
{
    return QString::fromUtf8(build::projectUrl);
}
QString privacyPolicyUrl()
{
    return QString::fromUtf8(build::privacyPolicyUrl);
}
QString tvmazeWebUrl()
{
    return QString::fromUtf8(build::tvmazeWebUrl);
}

QUrl imdbSuggestUrl()
{
    return serviceUrl("VIDARIUM_IMDB_SUGGEST_URL", build::imdbSuggestUrl);
}
QUrl cinemetaUrl()
{
    return serviceUrl("VIDARIUM_CINEMETA_URL", build::cinemetaUrl);
}
QUrl tvmazeUrl()
{
    return serviceUrl("VIDARIUM_TVMAZE_URL", build::tvmazeUrl);
}
QUrl tmdbApiUrl()
{
    return serviceUrl("VIDARIUM_TMDB_API_URL", build::tmdbApiUrl);
}
QUrl tmdbImageUrl()
{
    return serviceUrl("VIDARIUM_TMDB_IMAGE_URL", build::tmdbImageUrl);
}

} // namespace vidarium::settings
