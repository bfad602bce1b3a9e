#include "settings/settings.h"

#include "build_settings.h"

namespace vidarium::settings {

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

} // namespace vidarium::settings
