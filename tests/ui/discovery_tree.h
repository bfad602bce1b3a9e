#pragma once

#include "core/library/library_fixture.h"
#include "ui/discovery_dialog/discovery_dialog_model.h"

namespace vidarium::test {

using namespace Qt::Literals::StringLiterals;

// Three folders the engine proposes below one root, one of them already in the library, and 60
// empty folders so the search reports once. The root itself holds a home clip, so it is not
// proposed whole.
struct DiscoveryTree {
    LibraryFixture files;
    QString root = files.path(u"tree"_s);

    DiscoveryTree()
    {
        for (const auto &[name, year] : {std::pair{u"Alien"_s, 1979}, {u"Heat"_s, 1995}, {u"Zodiac"_s, 2007}}) {
            files.file(u"tree/Films/%1.%2.mkv"_s.arg(name).arg(year));
            files.provider->titles[name] = title(u"tt%1"_s.arg(year), name, year);
        }
        files.file(u"tree/Shows/Breaking.Bad.S01E01.mkv"_s);
        files.file(u"tree/Shows/Breaking.Bad.S01E02.mkv"_s);
        files.file(u"tree/Shows/Family/party.mp4"_s, 2 * MiB);
        files.provider->titles[u"Breaking Bad"_s] = title(u"tt0903747"_s, u"Breaking Bad"_s, 2008, MediaKind::series);
        files.file(u"tree/Old/Jaws.1975.mkv"_s);
        files.provider->titles[u"Jaws"_s] = title(u"tt0073195"_s, u"Jaws"_s, 1975);
        files.folder(u"tree/Old"_s);
        files.file(u"tree/clip.mp4"_s, 2 * MiB);
        for (int i = 0; i < 60; ++i)
            QDir().mkpath(files.path(u"tree/Empty/%1"_s.arg(i)));
    }

    void open(DiscoveryDialogModel &model, const QString &from) const
    {
        model.setLibrary(files.library.get());
        model.setRoots({from});
        model.start();
    }
};

} // namespace vidarium::test
