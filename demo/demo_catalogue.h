#pragma once

#include "models/media_kind.h"

#include <QList>
#include <QString>
#include <QStringList>

// The made-up catalogue of the demo: titles, their release-style file names, and the answers the
// stand-in services give for them. The same every time, so the files and the services agree.
namespace vidarium::demo {

struct DemoTitle {
    QString id; // "tt9" and seven digits: never a real title's
    QString title;
    int year = 0;
    int endYear = 0; // a series' last year; 0 while it runs
    MediaKind kind = MediaKind::movie;
    int seasons = 0;
    int episodesPerSeason = 0;
    QStringList genres;
    double rating = 0;
    int runtime = 0; // minutes
    QString summary;
};

QList<DemoTitle> catalogue();

// The files of a title, relative to the library folder, named as releases are.
QStringList fileNames(const DemoTitle &title);

// The stand-in services' documents; `posterBase` is where the posters are served.
QByteArray suggestionDocument(const DemoTitle &title, const QString &posterBase);
QByteArray metaDocument(const DemoTitle &title, const QString &posterBase);

// A poster drawn for the title: PNG bytes, 400 × 600.
QByteArray posterImage(const DemoTitle &title);

} // namespace vidarium::demo
