/*
 * Words the discovery dialog's progress, results and buttons from the counts and flags it is
 * given, keeping no state. Whether titlesTotal is above zero decides both the progress line and
 * the fraction, so the two change over together.
 */
#include "discovery_text.h"

using namespace Qt::Literals::StringLiterals;

namespace vidarium::discovery_dialog {
namespace {

constexpr qsizetype titlesShown = 4;

QString folders(int count)
{
    return count == 1 ? u"1 folder"_s : u"%1 folders"_s.arg(count);
}

} // namespace

QString progressLine(const DiscoveryProgress &progress)
{
    if (progress.titlesTotal > 0) {
        return u"%1 of %2 possible titles checked (%3 videos found)"_s.arg(progress.titlesChecked)
            .arg(progress.titlesTotal)
            .arg(progress.videosFound);
    }
    return u"%1 folders searched, %2 videos found"_s.arg(progress.foldersSearched).arg(progress.videosFound);
}

double progressFraction(const DiscoveryProgress &progress)
{
    if (progress.titlesTotal <= 0)
        return -1;
    // The cast avoids integer division: 5 of 20 gives 0.25. Without a total the answer above is
    // -1, outside the range of a real fraction, and nothing is divided by zero.
    return double(progress.titlesChecked) / progress.titlesTotal;
}

QString note()
{
    return u"Home videos, screen recordings and tutorials are left out.\n"
           u"Your computer may ask for permission to access some folders."_s;
}

QString failure(const QString &error)
{
    return u"Search failed: "_s + error;
}

QString nothingFound()
{
    return u"No folders with recognisable movies or TV shows were found.\n"
           u"You can still add folders by hand with \"Add folder\"."_s;
}

QString header(int proposals)
{
    return u"Found %1 with movies or TV shows:"_s.arg(folders(proposals));
}

QString titlesLine(const QStringList &titles)
{
    QString line = titles.mid(0, titlesShown).join(u", "_s);
    // Six titles give four names and " and 2 more"; exactly four give no ending.
    if (titles.size() > titlesShown)
        line += u" and %1 more"_s.arg(titles.size() - titlesShown);
    return line;
}

QString statusLine(const DiscoveredFolder &folder)
{
    if (folder.inLibrary)
        return u"Already in your library"_s;
    // The order matters: a strict folder without other videos passes both tests and gets the last
    // text, about new files, while any other videos are counted whether or not the folder is
    // strict.
    if (folder.otherCount == 0 && !folder.strict)
        return u"Only movies/TV · %1 files"_s.arg(folder.mediaCount);
    if (folder.otherCount > 0)
        return u"%1 movie/TV files · %2 other videos will be hidden"_s.arg(folder.mediaCount).arg(folder.otherCount);
    return u"%1 movie/TV files · new non-movie files will be hidden"_s.arg(folder.mediaCount);
}

QString addButton(int selected)
{
    return u"Add "_s + folders(selected);
}

} // namespace vidarium::discovery_dialog
