/*
 * Scans an .nfo file's text tag by tag without an XML parser and settles on at most one id per
 * service. readNfoFile checks the file and hands its bytes to readNfo, which decodes them, tracks
 * nesting depth and offers ids from the root's direct children to Candidates with a rank.
 * Candidates keeps the best-ranked id for a service and remembers ties that disagree. When no
 * element gave a usable id, offerLinks searches the whole text for page links. Every value passes
 * idOf before it is offered, so equal ids compare equal as strings.
 */
#include "nfo/nfo_reader.h"

#include "platform/native_text.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <optional>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

// The values double as indexes into serviceNames and Candidates::best, so they must run from zero
// without gaps, with serviceCount last.
enum Service { imdb, tmdb, tvdb, tvmaze, serviceCount };

// In the order of the enum. These spellings also go out as `preferred` and `conflicts`, which
// readNfo compares with each other, so both must be taken from here.
constexpr std::array<QStringView, serviceCount> serviceNames{u"imdb", u"tmdb", u"tvdb", u"tvmaze"};

std::optional<Service> serviceNamed(QStringView name)
{
    for (std::size_t i = 0; i < serviceNames.size(); ++i) {
        if (name.compare(serviceNames[i], Qt::CaseInsensitive) == 0)
            return static_cast<Service>(i);
    }
    return std::nullopt;
}

bool allDigits(QStringView text)
{
    // Only ASCII digits count; QChar::isDigit would also take those of other scripts. Empty text
    // needs its own test because all_of is true for it.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The id a value stands for, or empty: "tt" and 7 or 8 digits for IMDb, a positive number else.
QString idOf(Service service, QStringView value)
{
    value = value.trimmed();
    if (service == imdb) {
        // 9 or 10 characters are "tt" and 7 or 8 digits. The size is tested first, as first(2) and
        // sliced(2) need at least two characters.
        if (value.size() < 9 || value.size() > 10 || value.first(2).compare(u"tt", Qt::CaseInsensitive) != 0
            || !allDigits(value.sliced(2)))
            return {};
        QString id = value.toString();
        id[0] = u't'; // "TT" too
        id[1] = u't';
        return id;
    }
    // With at most 12 digits toLongLong cannot overflow, so a result of 0 can only mean the number
    // zero.
    if (!allDigits(value) || value.size() > 12 || value.toLongLong() == 0)
        return {};
    // The way through a number drops leading zeros: "00603" and "603" both give "603" and so do
    // not count as a conflict.
    return QString::number(value.toLongLong());
}

// XML's five named entities and numeric references; a bare "&" stays as it is.
QString decoded(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    // One pass over the input, never over the output: "&amp;lt;" gives "&lt;", not "<".
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A reference is short: only the next few characters are looked at, so a text of many
        // bare "&" stays linear.
        qsizetype end = -1;
        if (text[i] == u'&') {
            // Ten characters are enough for the largest code point: "&#x10FFFF;" has nine after
            // its "&".
            const qsizetype found = text.sliced(i + 1, std::min<qsizetype>(10, text.size() - i - 1)).indexOf(u';');
            end = found < 0 ? -1 : i + 1 + found;
        }
        if (end < 0) {
            out += text[i];
            continue;
        }
        const QStringView name = text.sliced(i + 1, end - i - 1);
        char32_t code = 0;
        if (name == u"amp")
            code = u'&';
        else if (name == u"lt")
            code = u'<';
        else if (name == u"gt")
            code = u'>';
        else if (name == u"quot")
            code = u'"';
        else if (name == u"apos")
            code = u'\'';
        else if (name.startsWith(u'#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            // A lone "#" or "#x" leaves no digits to parse, so `ok` stays false and the reference
            // is treated as unknown.
            code = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (!ok || code == 0 || code > 0x10FFFF)
                code = 0;
        }
        // An unknown name or an invalid number: only the "&" is written and the rest is read on as
        // plain text, so "&foo;" comes out unchanged.
        if (code == 0) {
            out += text[i];
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        // Onto the ";", which the loop's own step then passes.
        i = end;
    }
    return out;
}

// The value of one attribute in a tag's attribute text, or nothing.
std::optional<QString> attribute(QStringView attributes, QStringView wanted)
{
    // Walks name, "=" and value from left to right, so that words inside a quoted value are not
    // taken for names. The first match wins. A value that is present but empty gives an empty
    // string, not nothing.
    qsizetype i = 0;
    const qsizetype n = attributes.size();
    while (i < n) {
        while (i < n && attributes[i].isSpace())
            ++i;
        const qsizetype nameStart = i;
        while (i < n && attributes[i] != u'=' && !attributes[i].isSpace())
            ++i;
        const QStringView name = attributes.sliced(nameStart, i - nameStart);
        while (i < n && attributes[i].isSpace())
            ++i;
        // A name without a value: i already stands behind it, at the next name or the end, so the
        // loop still moves forward.
        if (i >= n || attributes[i] != u'=')
            continue;
        ++i;
        while (i < n && attributes[i].isSpace())
            ++i;
        if (i >= n)
            break;
        const QChar quote = attributes[i];
        qsizetype valueStart = i;
        qsizetype valueEnd = i;
        if (quote == u'"' || quote == u'\'') {
            valueStart = i + 1;
            valueEnd = attributes.indexOf(quote, valueStart);
            // An unclosed quote takes the rest of the tag; i then becomes n + 1, which ends the
            // loop.
            if (valueEnd < 0)
                valueEnd = n;
            i = valueEnd + 1;
        } else {
            while (valueEnd < n && !attributes[valueEnd].isSpace())
                ++valueEnd;
            i = valueEnd;
        }
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return decoded(attributes.sliced(valueStart, valueEnd - valueStart));
    }
    return std::nullopt;
}

// Each service's best id so far: a lower rank wins; two ids of one rank are a conflict.
struct Candidates {
    // The initial rank of 100 is worse than the ranks offered here (0 to 3), so the first usable
    // id replaces it.
    struct Best {
        int rank = 100;
        QString id;
        bool conflict = false;
    };
    std::array<Best, serviceCount> best;

    // Example: tmdbid elements with 603 and then 604 tie at rank 2 and mark a conflict; a later
    // uniqueid with 603 has rank 1, replaces the entry and clears the mark. A worse rank than the
    // one held changes nothing, not even the mark.
    void offer(Service service, int rank, const QString &id)
    {
        // An unusable value must neither displace a good id nor clash with it.
        if (id.isEmpty())
            return;
        Best &b = best[service];
        if (rank < b.rank)
            b = Best{rank, id, false};
        else if (rank == b.rank && id != b.id)
            b.conflict = true;
    }
    // True for ids in conflict too, so a file whose elements disagree does not fall back to its
    // links.
    bool any() const
    {
        return std::any_of(best.begin(), best.end(), [](const Best &b) { return !b.id.isEmpty(); });
    }
    NameIds ids() const
    {
        NameIds out;
        for (std::size_t i = 0; i < best.size(); ++i) {
            const Best &b = best[i];
            if (b.id.isEmpty())
                continue;
            // Neither of the two ids is passed on, only the service's name.
            if (b.conflict) {
                out.conflicts << serviceNames[i].toString();
                continue;
            }
            switch (static_cast<Service>(i)) {
                case imdb: out.imdb = b.id; break;
                case tmdb: out.tmdb = b.id.toLongLong(); break;
                case tvdb: out.tvdb = b.id.toLongLong(); break;
                case tvmaze: out.tvmaze = b.id.toLongLong(); break;
                case serviceCount: break;
            }
        }
        return out;
    }
};

// The ranks of the id elements, as the file's own statement of which id it means.
constexpr int rankDefault = 0, rankUniqueId = 1, rankNamed = 2, rankPlainId = 3;

// Links to a title's page anywhere in the text: IMDb, TMDB and TVmaze.
void offerLinks(QStringView text, Candidates &found, NfoKind &kind)
{
    // The (?!\d) refuses a longer run of digits instead of cutting it: an IMDb link with nine
    // digits does not match, rather than giving its first eight. The limit of 12 digits is the one
    // idOf keeps.
    static const QRegularExpression imdbLink(
        uR"(imdb\.com/(?:[a-z-]+/)?title/(tt\d{7,8})(?!\d))"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tmdbLink(
        uR"(themoviedb\.org/(movie|tv)/(\d{1,12})(?!\d))"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tvmazeLink(
        uR"(tvmaze\.com/shows/(\d{1,12})(?!\d))"_s, QRegularExpression::CaseInsensitiveOption);
    // All links share rank 0, so links to two titles of one service are a conflict, while the same
    // link repeated is not.
    for (auto it = imdbLink.globalMatch(text); it.hasNext();)
        found.offer(imdb, 0, idOf(imdb, it.next().capturedView(1)));
    for (auto it = tmdbLink.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found.offer(tmdb, 0, idOf(tmdb, match.capturedView(2)));
        // A link sets the kind only where the root element left it unknown. The first TMDB link
        // decides, ahead of any TVmaze link, because this loop runs earlier.
        if (kind == NfoKind::unknown)
            kind = match.capturedView(1).compare(u"tv", Qt::CaseInsensitive) == 0 ? NfoKind::tvshow : NfoKind::movie;
    }
    for (auto it = tvmazeLink.globalMatch(text); it.hasNext();) {
        found.offer(tvmaze, 0, idOf(tvmaze, it.next().capturedView(1)));
        if (kind == NfoKind::unknown)
            kind = NfoKind::tvshow;
    }
}

QString textOf(const QByteArray &bytes)
{
    const QByteArrayView body =
        bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    if (std::optional<QString> utf8 = platform::strictUtf8(body))
        return *utf8;
    // Latin-1 has a character for every byte, so this fallback cannot fail.
    return QString::fromLatin1(body);
}

} // namespace

NfoIds readNfo(const QByteArray &bytes)
{
    const QString text = textOf(bytes);
    // The names, attributes and contents below are views into `text`, which must stay unchanged
    // while they are in use.
    const QStringView all(text);
    NfoIds result;
    Candidates found;
    QString preferred;
    // How many elements are open: 0 outside the root, 1 directly inside it. Tags are counted, not
    // matched by name.
    int depth = 0;
    bool rootSeen = false;
    bool rootDone = false;
    const qsizetype n = all.size();
    // The next search starts at i + 1, so each branch that goes on leaves i on the last character
    // it has dealt with.
    for (qsizetype i = all.indexOf(u'<'); i >= 0 && i < n; i = all.indexOf(u'<', i + 1)) {
        const QStringView rest = all.sliced(i);
        if (rest.startsWith(u"<!--")) {
            // A comment ends only at "-->", as it may hold whole tags; these must neither give ids
            // nor change the depth.
            const qsizetype end = all.indexOf(u"-->", i + 4);
            if (end < 0)
                break;
            i = end + 2;
            continue;
        }
        if (rest.startsWith(u"<?") || rest.startsWith(u"<!")) {
            const qsizetype end = all.indexOf(u'>', i + 2);
            if (end < 0)
                break;
            i = end;
            continue;
        }
        const bool closing = rest.startsWith(u"</");
        qsizetype nameStart = i + (closing ? 2 : 1);
        qsizetype nameEnd = nameStart;
        while (nameEnd < n
            && (all[nameEnd].isLetterOrNumber() || all[nameEnd] == u'_' || all[nameEnd] == u'-' || all[nameEnd] == u':'
                || all[nameEnd] == u'.'))
            ++nameEnd;
        if (nameEnd == nameStart)
            continue; // a bare "<" in text
        const qsizetype tagEnd = all.indexOf(u'>', nameEnd);
        if (tagEnd < 0)
            break;
        const QStringView name = all.sliced(nameStart, nameEnd - nameStart);
        i = tagEnd;
        if (closing) {
            // A stray closing tag before the root must not push the depth below zero, or the root
            // would not be met at depth 0.
            depth = std::max(0, depth - 1);
            if (depth == 0 && rootSeen)
                rootDone = true; // what follows the root (more roots, pasted text) is not the file's
            continue;
        }
        const bool selfClosing = all[tagEnd - 1] == u'/';
        if (depth == 0 && !rootSeen) {
            rootSeen = true;
            if (name.compare(u"movie", Qt::CaseInsensitive) == 0)
                result.kind = NfoKind::movie;
            else if (name.compare(u"tvshow", Qt::CaseInsensitive) == 0)
                result.kind = NfoKind::tvshow;
            else if (name.compare(u"episodedetails", Qt::CaseInsensitive) == 0)
                result.kind = NfoKind::episode;
        }
        // The ids are the root's own children; whatever lies deeper (actors, sets) is another title's.
        if (depth == 1 && !rootDone && !selfClosing
            && (result.kind == NfoKind::movie || result.kind == NfoKind::tvshow)) {
            // The content ends at the next "<" of any kind. i stays at tagEnd, so the tag that
            // starts there is still visited and counted.
            const qsizetype contentEnd = all.indexOf(u'<', tagEnd + 1);
            const QString content =
                decoded(all.sliced(tagEnd + 1, (contentEnd < 0 ? n : contentEnd) - tagEnd - 1)).trimmed();
            const QStringView attributes = all.sliced(nameEnd, tagEnd - nameEnd - (selfClosing ? 1 : 0));
            if (name.compare(u"uniqueid", Qt::CaseInsensitive) == 0) {
                // A missing type becomes an empty name, which matches no service, so the element
                // is passed over like one of an unknown service.
                if (const auto service = serviceNamed(attribute(attributes, u"type").value_or(QString()))) {
                    const QString id = idOf(*service, content);
                    const bool isDefault =
                        attribute(attributes, u"default").value_or(QString()).compare(u"true", Qt::CaseInsensitive)
                        == 0;
                    found.offer(*service, isDefault ? rankDefault : rankUniqueId, id);
                    // The first default with a usable id keeps the place; later ones still compete
                    // for their own service's id.
                    if (isDefault && !id.isEmpty() && preferred.isEmpty())
                        preferred = serviceNames[*service].toString();
                }
            } else if (name.compare(u"imdbid", Qt::CaseInsensitive) == 0
                || name.compare(u"imdb_id", Qt::CaseInsensitive) == 0
                || name.compare(u"imdb", Qt::CaseInsensitive) == 0) {
                found.offer(imdb, rankNamed, idOf(imdb, content));
            } else if (name.compare(u"tmdbid", Qt::CaseInsensitive) == 0) {
                found.offer(tmdb, rankNamed, idOf(tmdb, content));
            } else if (name.compare(u"tvdbid", Qt::CaseInsensitive) == 0) {
                found.offer(tvdb, rankNamed, idOf(tvdb, content));
            } else if (name.compare(u"tvmazeid", Qt::CaseInsensitive) == 0) {
                found.offer(tvmaze, rankNamed, idOf(tvmaze, content));
            } else if (name.compare(u"id", Qt::CaseInsensitive) == 0) {
                found.offer(imdb, rankPlainId, idOf(imdb, content)); // a bare number could be any service's
            }
        }
        // Inside a tvshow root the depth is 1 and inside its actor element 2, so an id element
        // there fails the test for depth 1.
        if (!selfClosing)
            ++depth;
    }
    // Returns before the link search, so a link in an episode's file gives no id either.
    if (result.kind == NfoKind::episode)
        return result;
    if (!found.any()) {
        offerLinks(all, found, result.kind);
        result.fromUrl = found.any();
    }
    result.ids = found.ids();
    // A preferred service whose id was lost to a conflict prefers nothing.
    if (!preferred.isEmpty() && !result.ids.conflicts.contains(preferred))
        result.preferred = preferred;
    return result;
}

NfoFile readNfoFile(const QString &path)
{
    NfoFile file;
    const QFileInfo info(path);
    // Only a plain file: a pipe or a device would never end.
    if (!info.isFile()) {
        file.problem = u"not a plain file"_s;
        return file;
    }
    // Refuses by the reported size before the file is opened; the read below checks again with
    // what really arrives.
    if (info.size() > largestNfo) {
        file.problem = u"larger than 1 MiB"_s;
        return file;
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        file.problem = u"could not be read (%1)"_s.arg(in.errorString());
        return file;
    }
    // One byte more than allowed is asked for: 1,048,577 bytes back mean the file grew after its
    // size was taken, and it is refused rather than parsed cut short.
    const QByteArray bytes = in.read(largestNfo + 1);
    if (bytes.size() > largestNfo) {
        file.problem = u"larger than 1 MiB"_s;
        return file;
    }
    file.read = readNfo(bytes);
    if (file.read.kind == NfoKind::episode)
        file.problem = u"an episode's file names no series"_s;
    else if (file.read.ids.isEmpty())
        file.problem =
            file.read.ids.conflicts.isEmpty() ? u"holds no id"_s : u"holds two different ids for one service"_s;
    return file;
}

} // namespace vidarium
