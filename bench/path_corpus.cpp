/*
 * Builds invented media paths by drawing words, numbers and folder layouts from one seeded random
 * generator. The function at the end owns a single Maker and picks the kind of path from its
 * position in the list, while the Maker draws the details. Each draw moves the shared generator
 * on, so a path depends on those made before it, and an extra draw or a longer table can change
 * all that follow. Only strings come out; no file is created.
 */
#include "path_corpus.h"

#include <QRandomGenerator>

namespace vidarium::bench {
namespace {

// Some words are awkward on purpose for a parser: a non-ASCII letter, a lone ampersand, an
// apostrophe and a digit inside a word.
const char *const titleWords[] = {"The", "Dark", "Knight", "Matrix", "Breaking", "Bad", "Lord", "of", "Rings", "Star",
    "Wars", "Return", "King", "Lost", "City", "Blade", "Runner", "Alien", "Amélie", "Fast", "&", "Furious", "Ocean's",
    "Eleven", "North", "West", "Doctor", "Who", "Office", "Frieren", "Spirited", "Away", "Heat", "Se7en", "Up"};
const char *const resolutions[] = {"2160p", "1080p", "720p", "480p", "4K"};
// Some entries here and in the codec and audio tables hold dots themselves, so splitting a release
// name at its dots does not give one field per table.
const char *const sources[] = {"BluRay", "WEB-DL", "WEBRip", "HDTV", "DVDRip", "BDRip", "AMZN.WEB-DL", "NF.WEBRip"};
const char *const codecs[] = {"x264", "x265", "H.264", "HEVC", "XviD", "10bit.x265"};
const char *const audio[] = {"AAC", "DTS", "DDP5.1", "AC3", "TrueHD.Atmos", "FLAC"};
const char *const groups[] = {"GROUP", "SPARKS", "RARBG", "NTb", "FLUX", "YTS", "EVO", "GalaxyRG"};
const char *const containers[] = {".mkv", ".mp4", ".avi", ".m4v", ".mov", ".ts"};

class Maker {
public:
    explicit Maker(quint32 seed) : m_random(seed) {}

    // Answers 0 to n - 1, so n must be positive; callers add an offset for another range, as 1 +
    // pick(12) for seasons 1 to 12.
    int pick(int n) { return static_cast<int>(m_random.bounded(n)); }
    // The array's length is deduced from its type, so a table can grow without a count to update.
    // The entries are read as UTF-8.
    template <typename T, std::size_t N>
    QString any(T (&items)[N])
    {
        return QString::fromUtf8(items[pick(static_cast<int>(N))]);
    }

    QString title()
    {
        QStringList words;
        // One to four words, which may repeat. The count is drawn once, in the initialiser, not at
        // each pass.
        for (int i = 0, n = 1 + pick(4); i < n; ++i)
            words << any(titleWords);
        return words.join(u' ');
    }
    int year() { return 1950 + pick(75); }
    QString root()
    {
        static const char *const roots[] = {"/srv/media", "/home/anna/Videos", "/mnt/nas/library", "/media/usb"};
        return any(roots);
    }
    // QString::replace changes the string in place, hence the copy: callers still need the title
    // with its spaces.
    QString dotted(const QString &text) { return QString(text).replace(u' ', u'.'); }

    QString release()
    {
        // Title and year are drawn once and kept, so that the folder and the file name agree on
        // them.
        const QString t = title();
        const int y = year();
        const QString name = dotted(t) + u'.' + QString::number(y) + u'.' + any(resolutions) + u'.' + any(sources)
            + u'.' + any(audio) + u'.' + any(codecs) + u'-' + any(groups);
        // Half of the releases repeat the whole release name as their folder; the others sit in a
        // plain one, as "Dark City (1998)/Dark.City.1998.1080p...".
        if (pick(2))
            return root() + u"/Movies/" + name + u'/' + name + any(containers);
        return root() + u"/Movies/" + t + u" (" + QString::number(y) + u")/" + name + any(containers);
    }

    QString episode()
    {
        const QString show = title();
        const int season = 1 + pick(12);
        const int episode = 1 + pick(24);
        // Two digits each: season 3, episode 7 gives S03E07. Only some of the styles below use it.
        const QString se =
            QStringLiteral("S%1E%2").arg(season, 2, 10, QLatin1Char('0')).arg(episode, 2, 10, QLatin1Char('0'));
        switch (pick(5)) {
            case 0:
                return root() + u"/TV/" + show + u"/Season " + QString::number(season) + u'/' + dotted(show) + u'.' + se
                    + u'.' + any(resolutions) + u'.' + any(sources) + u'-' + any(groups) + u".mkv";
            case 1:
                return root() + u"/TV/" + show + u'/' + show + u" - " + QString::number(season) + u'x'
                    + QStringLiteral("%1").arg(episode, 2, 10, QLatin1Char('0')) + u" - " + title() + u".mkv";
            // Underscores and unpadded numbers: "Lost_City_Season_3_Episode_7.avi".
            case 2:
                return root() + u"/TV/" + show + u'/' + QString(show).replace(u' ', u'_') + u"_Season_"
                    + QString::number(season) + u"_Episode_" + QString::number(episode) + u".avi";
            case 3: return root() + u"/TV/" + show + u"/Season " + QString::number(season) + u'/' + se + u".mkv";
            // The file name is the bare episode number, as "Lost.City.S03.720p.WEB-NTb/07.mkv";
            // show and season can be read from the folder alone.
            default:
                return root() + u"/TV/" + dotted(show) + u".S"
                    + QStringLiteral("%1").arg(season, 2, 10, QLatin1Char('0')) + u'.' + any(resolutions) + u".WEB-"
                    + any(groups) + u'/' + QStringLiteral("%1").arg(episode, 2, 10, QLatin1Char('0')) + u".mkv";
        }
    }

    // Episodes count from 1 to 1100 without a season. Folder and file draw their titles
    // separately, so the two usually differ. The hexadecimal tag is not padded and can be shorter
    // than eight digits.
    QString anime()
    {
        static const char *const fansubs[] = {"SubsPlease", "Erai-raws", "HorribleSubs", "Judas"};
        return root() + u"/Anime/" + title() + u"/[" + any(fansubs) + u"] " + title() + u" - "
            + QString::number(1 + pick(1100)) + u" (" + any(resolutions) + u") ["
            + QString::number(m_random.generate(), 16).toUpper() + u"].mkv";
    }

    // The title and year stand only in the folder; the file names are the numbered ones of a disc,
    // such as VTS_02_3.VOB or 00417.m2ts.
    QString disc()
    {
        const QString folder = root() + u"/Movies/" + title() + u" (" + QString::number(year()) + u')';
        switch (pick(3)) {
            case 0: return folder + QStringLiteral("/VIDEO_TS/VTS_0%1_%2.VOB").arg(1 + pick(4)).arg(1 + pick(6));
            case 1: return folder + QStringLiteral("/BDMV/STREAM/%1.m2ts").arg(pick(900), 5, 10, QLatin1Char('0'));
            default: return folder + QStringLiteral("/Disc %1/title0%2.mkv").arg(1 + pick(3)).arg(pick(9));
        }
    }

    QString personal()
    {
        switch (pick(6)) {
            case 0:
                return QStringLiteral("/home/anna/Pictures/DCIM/100APPLE/IMG_") + QString::number(1000 + pick(9000))
                    + u".MOV";
            // Months run from 01 to 09 and days from 10 to 27, so the date is always a real one;
            // the last number is any six digits from 100000 to 899999.
            case 1:
                return QStringLiteral("/home/anna/Camera Roll/2023%1%2_%3.mp4")
                    .arg(1 + pick(9), 2, 10, QLatin1Char('0'))
                    .arg(10 + pick(18))
                    .arg(100000 + pick(800000));
            case 2:
                return QStringLiteral("/home/anna/Videos/WhatsApp Video 2023-0%1-1%2 at 10.%3.00.mp4")
                    .arg(1 + pick(9))
                    .arg(pick(9))
                    .arg(10 + pick(49));
            case 3:
                return QStringLiteral("/home/anna/Videos/Screen Recording 2024-05-0%1 at 1%2.00.00.mov")
                    .arg(1 + pick(9))
                    .arg(pick(9));
            case 4:
                return QStringLiteral("/home/anna/Courses/Udemy/Python Bootcamp/Section %1/%2 Lesson.mp4")
                    .arg(1 + pick(20))
                    .arg(pick(99), 2, 10, QLatin1Char('0'));
            default: return QStringLiteral("/media/usb/GoPro/GH01%1.MP4").arg(1000 + pick(9000));
        }
    }

    QString deep()
    {
        QString path = root();
        // Four to eleven folders below the root, each a title two times out of three and otherwise
        // a bare year, which competes with the year in the file name.
        for (int i = 0, n = 4 + pick(8); i < n; ++i)
            path += u'/' + (pick(3) ? title() : QString::number(year()));
        return path + u'/' + dotted(title()) + u'.' + QString::number(year()) + any(containers);
    }

private:
    QRandomGenerator m_random;
};

} // namespace

QStringList pathCorpus(int count)
{
    // The fixed seed repeats the same draws at each run, so timings compare like with like. A
    // shorter corpus is the beginning of a longer one.
    Maker maker(20261231);
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Of ten paths in a row, three are releases, three episodes and one of each other kind. A
        // count of 25 gives 9 releases, 8 episodes and 2 of each other kind.
        switch (i % 10) {
            case 0:
            case 1:
            case 2: paths << maker.release(); break;
            case 3:
            case 4:
            case 5: paths << maker.episode(); break;
            case 6: paths << maker.anime(); break;
            case 7: paths << maker.disc(); break;
            case 8: paths << maker.personal(); break;
            default: paths << maker.deep(); break;
        }
    }
    return paths;
}

} // namespace vidarium::bench
