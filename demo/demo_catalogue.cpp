/*
 * Invents a catalogue of films and series and derives from each title its file names, the two JSON
 * answers that describe it and a poster. Only the catalogue draws random numbers, from a fixed
 * seed; the other functions compute their result from the DemoTitle they are given, so they can be
 * called in any order and repeatedly. The id ties the parts together: it selects the naming style,
 * the rank and the poster's colour, and both JSON documents use it in the poster's address.
 */
#include "demo/demo_catalogue.h"

#include "json/json_writer.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace vidarium::demo {
namespace {

// The catalogue draws from this table and the next with a literal bound of 20, and from the genres
// with 10. A table that shrinks without its bound would be read past its end.
const char *const firstWords[] = {"Silent", "Crimson", "Hollow", "Northern", "Last", "Glass", "Iron", "Wandering",
    "Golden", "Broken", "Midnight", "Distant", "Paper", "Burning", "Quiet", "Electric", "Winter", "Hidden", "Salt",
    "Velvet"};
const char *const secondWords[] = {"Harbor", "Meridian", "Orchard", "Signal", "Kingdom", "Garden", "Frontier",
    "Lantern", "Circuit", "Voyage", "Empire", "Tide", "Archive", "Engine", "Station", "Canyon", "Letter", "Parade",
    "Compass", "Lighthouse"};
const char *const genreNames[] = {"Drama", "Thriller", "Comedy", "Science Fiction", "Adventure", "Mystery", "Romance",
    "Animation", "Documentary", "Crime"};
const char *const qualities[] = {
    "1080p.BluRay.x264", "720p.WEB-DL.H.264", "2160p.WEB-DL.x265.HDR", "1080p.WEBRip.x265", "720p.BluRay.x264"};
const char *const groups[] = {"DEMO", "LUMEN", "NOGRP", "VDRM"}; // "SAMPLE" would mark a sample clip

// Films come first, so ids ending in 000 to 179 are films and 180 to 203 are series. Changing this
// count moves the boundary and the random draws after it.
constexpr int movieCount = 180;
constexpr int seriesCount = 24;

QString dotted(const QString &title)
{
    QString name = title;
    return name.replace(u' ', u'.');
}

} // namespace

QList<DemoTitle> catalogue()
{
    QRandomGenerator random(2026);
    QList<DemoTitle> titles;
    QStringList used;
    // Draws until a title is new. The two tables give 400 pairs, and films may add an article,
    // which counts as a different title. The loop ends only while unused titles remain, so the
    // catalogue must stay well below that number.
    const auto freshTitle = [&](bool article) {
        for (;;) {
            QString title = QString::fromLatin1(firstWords[random.bounded(20)]) + u' '
                + QString::fromLatin1(secondWords[random.bounded(20)]);
            if (article && random.bounded(3) == 0)
                title.prepend(random.bounded(2) ? QStringLiteral("The ") : QStringLiteral("A "));
            if (!used.contains(title)) {
                used.append(title);
                return title;
            }
        }
    };
    for (int i = 0; i < movieCount + seriesCount; ++i) {
        DemoTitle title;
        title.kind = i < movieCount ? MediaKind::movie : MediaKind::series;
        // Index 0 becomes tt9100000 and index 203 becomes tt9100203. The last digits are the
        // index, which the functions below rely on.
        title.id = QStringLiteral("tt9%1").arg(100000 + i, 6, 10, QLatin1Char('0'));
        title.title = freshTitle(title.kind == MediaKind::movie);
        title.year = 1972 + static_cast<int>(random.bounded(53));
        title.genres = {QString::fromLatin1(genreNames[random.bounded(10)])};
        if (random.bounded(2))
            title.genres.append(QString::fromLatin1(genreNames[random.bounded(10)]));
        // The second genre is drawn from the same table and can equal the first.
        title.genres.removeDuplicates();
        // From 4.5 to 9.4 in steps of a tenth.
        title.rating = 4.5 + static_cast<double>(random.bounded(50)) / 10.0;
        title.runtime = title.kind == MediaKind::movie ? 84 + static_cast<int>(random.bounded(70))
                                                       : 24 + static_cast<int>(random.bounded(40));
        if (title.kind == MediaKind::series) {
            title.seasons = 1 + static_cast<int>(random.bounded(3));
            title.episodesPerSeason = 4 + static_cast<int>(random.bounded(5));
            // With at most three seasons, the cap keeps the end year at 2021 or earlier. An end
            // year of 0 marks a series that is still running.
            title.year = std::min(title.year, 2018);
            title.endYear = random.bounded(2) ? title.year + title.seasons : 0;
        }
        title.summary = QStringLiteral("A made-up %1 for the Vidarium demo: %2 of the %3.")
                            .arg(title.kind == MediaKind::movie ? QStringLiteral("film") : QStringLiteral("series"),
                                title.genres.first().toLower(), title.title.toLower());
        titles.append(title);
    }
    return titles;
}

// Paths are relative, with one entry for a film and one per episode for a series. They hang on the
// id's last digits: tt9100012 takes quality 12 % 5 = 2, group 2 % 4 = 2 and layout 2 % 3 = 2, a
// dotted name under Films.
QStringList fileNames(const DemoTitle &title)
{
    const QString quality = QString::fromLatin1(qualities[title.id.right(2).toInt() % 5]);
    const QString group = QString::fromLatin1(groups[title.id.right(1).toInt() % 4]);
    if (title.kind == MediaKind::movie) {
        switch (title.id.right(1).toInt() % 3) {
            case 0:
                return {
                    dotted(title.title) + u'.' + QString::number(title.year) + u'.' + quality + u'-' + group + u".mkv"};
            // Each placeholder occurs twice, and arg replaces both, so folder and file share title
            // and year. Quality and group are left out of this style.
            case 1: return {QStringLiteral("%1 (%2)/%1 (%2).mp4").arg(title.title).arg(title.year)};
            default:
                return {QStringLiteral("Films/%1.%2.%3-%4.mkv")
                            .arg(dotted(title.title))
                            .arg(title.year)
                            .arg(quality, group)};
        }
    }
    QStringList names;
    for (int season = 1; season <= title.seasons; ++season) {
        // Every season has the same number of episodes, so 2 seasons of 5 give 10 names.
        for (int episode = 1; episode <= title.episodesPerSeason; ++episode)
            names << QStringLiteral("TV/%1/Season %2/%3.S%4E%5.%6-%7.mkv")
                         .arg(title.title)
                         .arg(season)
                         .arg(dotted(title.title))
                         .arg(season, 2, 10, QLatin1Char('0'))
                         .arg(episode, 2, 10, QLatin1Char('0'))
                         .arg(quality, group);
    }
    return names;
}

// An object whose "d" array holds exactly one suggestion. The writer is driven step by step: each
// key needs its value or container next, and each begin its matching end. posterBase comes without
// a trailing slash.
QByteArray suggestionDocument(const DemoTitle &title, const QString &posterBase)
{
    json::Writer writer(json::Style::compact);
    writer.beginObject();
    writer.key("d");
    writer.beginArray();
    writer.beginObject();
    writer.key("i");
    writer.beginObject();
    writer.key("imageUrl");
    writer.value(posterBase + u'/' + title.id + u".png");
    writer.endObject();
    writer.key("id");
    writer.value(title.id);
    writer.key("l");
    writer.value(title.title);
    writer.key("qid");
    writer.value(title.kind == MediaKind::movie ? QStringLiteral("movie") : QStringLiteral("tvSeries"));
    writer.key("rank");
    // The last three digits keep ranks distinct, from 100 to 303 for this catalogue.
    writer.value(std::int64_t(100 + title.id.right(3).toInt()));
    writer.key("s");
    writer.value(QStringLiteral("Demo Cast"));
    writer.key("y");
    writer.value(std::int64_t(title.year));
    writer.endObject();
    writer.endArray();
    writer.endObject();
    return QByteArray::fromStdString(writer.text());
}

QByteArray metaDocument(const DemoTitle &title, const QString &posterBase)
{
    json::Writer writer(json::Style::compact);
    writer.beginObject();
    writer.key("meta");
    writer.beginObject();
    writer.key("name");
    writer.value(title.title);
    writer.key("year");
    // A series has a range as its year: "2015–2017", or "2015–" with nothing after the dash while
    // it runs. The year is text here, but a number in the suggestion.
    if (title.kind == MediaKind::series)
        writer.value(QString::number(title.year) + u'–' + (title.endYear ? QString::number(title.endYear) : QString()));
    else
        writer.value(QString::number(title.year));
    writer.key("releaseInfo");
    writer.value(QString::number(title.year));
    writer.key("imdbRating");
    // One decimal is always written, so 7 becomes "7.0".
    writer.value(QString::number(title.rating, 'f', 1));
    writer.key("description");
    writer.value(title.summary);
    writer.key("genres");
    writer.beginArray();
    for (const QString &genre : title.genres)
        writer.value(genre);
    writer.endArray();
    writer.key("runtime");
    writer.value(QStringLiteral("%1 min").arg(title.runtime));
    writer.key("poster");
    writer.value(posterBase + u'/' + title.id + u".png");
    writer.endObject();
    writer.endObject();
    return QByteArray::fromStdString(writer.text());
}

// Drawing text needs a QGuiApplication to exist. The result is a PNG of 400 × 600 pixels.
QByteArray posterImage(const DemoTitle &title)
{
    QImage image(400, 600, QImage::Format_RGB32);
    // Called without a seed, qHash leaves out the process's random one, so a title keeps its
    // colour between runs. The remainder is taken before the cast, which keeps the hue within 0 to
    // 359.
    const int hue = static_cast<int>(qHash(title.id) % 360);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 600);
    gradient.setColorAt(0, QColor::fromHsv(hue, 150, 170));
    // Hues form a circle: 340 + 40 wraps round to 20.
    gradient.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 200, 40));
    // A new QImage holds undefined pixels; this fill covers them all.
    painter.fillRect(image.rect(), gradient);
    // Mostly transparent white, so the rings, with radii from 40 to 180, only tint the gradient.
    painter.setPen(QColor(255, 255, 255, 40));
    for (int ring = 0; ring < 6; ++ring)
        painter.drawEllipse(QPoint(200, 230), 40 + ring * 28, 40 + ring * 28);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(38);
    font.setBold(true);
    // The painter keeps its own copy of the font, so each change of size or weight has to be set
    // again.
    painter.setFont(font);
    painter.drawText(QRect(24, 380, 352, 140), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title.title);
    font.setPixelSize(22);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(24, 530, 352, 40), Qt::AlignHCenter, QString::number(title.year));
    // Painting has to be finished before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace vidarium::demo
