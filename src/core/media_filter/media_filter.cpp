#include "media_filter/media_filter.h"

#include "filename_parser/ecma_regex.h"
#include "filename_parser/filename_parser.h"

#include <QSet>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

const QRegularExpression &deviceName()
{
    static const QRegularExpression pattern = ecma::regex(
        u"^(img|dsc[nf]?|mvi|vid|pxl|gopr|gh\\d\\d|gx\\d\\d|dji|mah|clip|mov|rec|untitled|video|movie)[ _-]?\\d{3,}"
        u"|^\\d{8}[ _-]\\d{4,6}|^\\d{4}-\\d{2}-\\d{2}"
        u"|^(screen recording|skarminspelning|bildschirmaufnahme|screencast|screenshot|whatsapp video|signal-)");
    return pattern;
}

const QSet<QStringView> &learningWords()
{
    static const QSet<QStringView> words{
        u"tutorial",
        u"tutorials",
        u"lesson",
        u"lessons",
        u"lecture",
        u"lectures",
        u"course",
        u"courses",
        u"webinar",
        u"webinars",
        u"udemy",
        u"coursera",
        u"skillshare",
        u"pluralsight",
        u"egghead",
        u"screencast",
        u"screencasts",
        u"gameplay",
        u"vlog",
        u"dcim",
        u"imovie",
        u"whatsapp",
        u"obs",
        u"camtasia",
        u"loom",
    };
    return words;
}

// With a blank on either side, so that only whole words match.
const QStringList &personalPhrases()
{
    static const QStringList phrases{
        u" camera roll "_s,
        u" camera uploads "_s,
        u" screen recording "_s,
        u" screen recordings "_s,
        u" final cut "_s,
        u" linkedin learning "_s,
        u" how to "_s,
        u" iphone videos "_s,
        u" phone videos "_s,
        u" home video "_s,
        u" home videos "_s,
    };
    return phrases;
}

const QSet<QStringView> &eventWords()
{
    static const QSet<QStringView> words{
        u"wedding",
        u"birthday",
        u"vacation",
        u"meeting",
        u"recording",
        u"presentation",
        u"demo",
        u"zoom",
        u"teams",
        u"interview",
        u"module",
        u"chapter",
        u"workshop",
        u"training",
    };
    return words;
}

bool hasWordIn(QStringView normalized, const QSet<QStringView> &words)
{
    for (const QStringView word : normalized.tokenize(u' ')) {
        if (words.contains(word))
            return true;
    }
    return false;
}

bool speaksOfLearningOrRecording(const QString &normalized)
{
    if (hasWordIn(normalized, learningWords()))
        return true;
    const QString padded = u' ' + normalized + u' ';
    for (const QString &phrase : personalPhrases()) {
        if (padded.contains(phrase))
            return true;
    }
    return false;
}

} // namespace

bool looksPersonal(QStringView path, PathStyle style)
{
    const QStringView stemText = stem(path, style);
    const QString norm = normalizeTitle(stemText);
    // The folded form catches names with accents, such as "Skärminspelning".
    if (deviceName().match(stemText.toString().toLower()).hasMatch() || deviceName().match(norm).hasMatch())
        return true;

    for (const QString &folder : folderNames(path, style)) {
        if (speaksOfLearningOrRecording(normalizeTitle(folder)))
            return true;
    }
    if (speaksOfLearningOrRecording(norm))
        return true;

    // Against evidence of a real release, event words do not count.
    if (hasReleaseTokens(stemText) || parseFileName(path, style).episode)
        return false;
    return hasWordIn(norm, eventWords());
}

bool isConfidentMatch(QStringView path, const ParsedName &parsed, double score, PathStyle style)
{
    if (score >= confidentScore)
        return true;
    if (score < acceptableScore)
        return false;
    if (!parsed.year && !parsed.episode)
        return hasReleaseTokens(stem(path, style));
    return true;
}

} // namespace vidarium
