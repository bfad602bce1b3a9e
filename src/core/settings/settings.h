#pragma once

#include <QString>
#include <QUrl>

// The build's fixed settings: names that place the data folder and the web sites the system links to.
namespace vidarium::settings {

QString companyName();
QString productName();
QString version();
QString imdbWebUrl();
QString tmdbWebUrl();
QString projectUrl();
QString privacyPolicyUrl();
QString tvmazeWebUrl();
QString tavloUrl(); // the download page of the maker's word game, behind the promo banner

// The metadata services: the build's addresses, or the environment variable of the same name
// (VIDARIUM_IMDB_SUGGEST_URL and so on) when it holds an http or https address. Scheme, host
// and port only; the paths below them are fixed.
QUrl imdbSuggestUrl();
QUrl cinemetaUrl();
QUrl tvmazeUrl();
QUrl tmdbApiUrl();
QUrl tmdbImageUrl();

} // namespace vidarium::settings
