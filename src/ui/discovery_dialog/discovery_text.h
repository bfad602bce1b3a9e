#pragma once

#include "discovery/discovery.h"

#include <QString>
#include <QStringList>

// The texts the discovery dialog builds from the engine's records.
namespace vidarium::discovery_dialog {

// Under the progress bar: titles checked of the total once there are titles to check, the folders
// searched and videos found before that.
QString progressLine(const DiscoveryProgress &progress);
// The bar's value: titles checked ÷ titles total, or -1 while there is no total (the bar moves).
double progressFraction(const DiscoveryProgress &progress);
QString note();

QString failure(const QString &error);
QString nothingFound();
// "Found N folder(s) with movies or TV shows:".
QString header(int proposals);
// The first four titles, then how many more.
QString titlesLine(const QStringList &titles);
// Already in the library, only movies, or what will be hidden.
QString statusLine(const DiscoveredFolder &folder);
QString addButton(int selected);

} // namespace vidarium::discovery_dialog
