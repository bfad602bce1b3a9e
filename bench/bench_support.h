#pragma once

#include "store/credential_vault.h"
#include "store/store.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace vidarium::bench {

// No keyring takes part in what the benchmarks measure.
class NoVault final : public CredentialVault {
public:
    QCoro::Task<std::optional<QString>> read() override { co_return std::nullopt; }
    QCoro::Task<> write(QString) override { co_return; }
    QCoro::Task<> remove() override { co_return; }
};

// A number written in letters ("a", "b", … "ba"), so that no generated title reads as a year or
// an episode; `capital` makes the first one upper case.
inline QString letters(int n, bool capital = false)
{
    QString text;
    for (; n > 0 || text.isEmpty(); n /= 26)
        text.prepend(QChar(u'a' + n % 26));
    if (capital)
        text[0] = text[0].toUpper();
    return text;
}

// A library shaped like a real one, `entries` titles of random words drawn from `seed`: full
// records with scores, some pinned and rated, and one in fifty looked up without a match.
inline void fillLibrary(Store &store, int entries, quint32 seed)
{
    static const char *const words[] = {"the", "dark", "night", "matrix", "breaking", "bad", "lord", "rings", "star",
        "wars", "return", "king", "lost", "city", "blade", "runner", "alien", "love", "story", "north"};
    static const char *const genres[] = {
        "Drama", "Action", "Comedy", "Sci-Fi", "Thriller", "Crime", "Animation", "Documentary"};
    QRandomGenerator random(seed);
    for (int i = 0; i < entries; ++i) {
        QString title;
        for (int w = 0, n = 1 + static_cast<int>(random.bounded(4)); w < n; ++w)
            title += (w ? QStringLiteral(" ") : QString()) + QString::fromLatin1(words[random.bounded(20)]);
        title += QStringLiteral(" %1").arg(i);
        const bool series = random.bounded(4) == 0;
        const int year = 1950 + static_cast<int>(random.bounded(75));
        const QString key = (series ? QStringLiteral("series|") : QStringLiteral("movie|")) + title + u'|'
            + (series ? QString() : QString::number(year));
        if (random.bounded(50) == 0) {
            store.setMatch(key, nullptr);
            store.setScore(key, 0);
            continue;
        }
        MediaInfo info;
        info.id = QStringLiteral("tt%1").arg(1000000 + i, 7, 10, QLatin1Char('0'));
        info.imdbId = info.id;
        info.title = title;
        info.year = year;
        info.kind = series ? MediaKind::series : MediaKind::movie;
        info.posterUrl = QStringLiteral("https://images.example.org/M/%1._V1_QL75_UX400_.jpg").arg(info.id);
        info.ratings.append({QStringLiteral("IMDb"), static_cast<double>(random.bounded(100)) / 10.0});
        if (series)
            info.ratings.append({QStringLiteral("TVmaze"), static_cast<double>(random.bounded(100)) / 10.0});
        info.summary = QStringLiteral("A story about %1 that spans many years, told with care by people who love "
                                      "the form, across continents and generations, and still finds room for "
                                      "the small moments that make it.")
                           .arg(title);
        info.genres = {QString::fromLatin1(genres[random.bounded(8)]), QString::fromLatin1(genres[random.bounded(8)])};
        info.runtime = QStringLiteral("%1 min").arg(80 + random.bounded(90));
        store.setMatch(key, std::make_shared<const MediaInfo>(std::move(info)));
        store.setScore(key, 35.0 + static_cast<double>(random.bounded(6500)) / 100.0);
        if (random.bounded(20) == 0)
            store.pin(key);
        if (random.bounded(10) == 0)
            store.setMyRating(QStringLiteral("tt%1").arg(1000000 + i, 7, 10, QLatin1Char('0')),
                1 + static_cast<int>(random.bounded(10)));
    }
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds a command takes as a whole, its output thrown away: the reference of a benchmark.
inline double commandMs(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The longest the event loop went without running a 1 ms timer, while started.
class LoopWatch {
public:
    LoopWatch()
    {
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.elapsed());
            m_sinceTick.restart();
        });
    }
    void start()
    {
        m_sinceTick.start();
        m_ticker.start();
    }
    void stop() { m_ticker.stop(); }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

// The environment a benchmark starts the program in: a home of its own, no session bus, no key,
// every service at `services`, offscreen.
inline QProcessEnvironment programEnvironment(const QString &home, const QUrl &services)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home + u"/no-bus");
    environment.remove(QStringLiteral("VIDARIUM_TMDB_KEY"));
    for (const char *name : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL",
             "VIDARIUM_TMDB_API_URL", "VIDARIUM_TMDB_IMAGE_URL"})
        environment.insert(QString::fromLatin1(name), services.toString());
    return environment;
}

} // namespace vidarium::bench
