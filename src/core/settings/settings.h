#pragma once

#include <QString>

// The build's fixed settings: names that place the data folder and the web sites the system links to.
namespace vidarium::settings {

QString companyName();
QString productName();
QString version();
QString imdbWebUrl();
QString tmdbWebUrl();

} // namespace vidarium::settings
