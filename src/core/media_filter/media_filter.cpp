#include "media_filter/media_filter.h"

#include "filename_parser/ecma_regex.h"
#include "filename_parser/filename_parser.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <vector>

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

// What the device-name pattern needs before it can match: a leading s, b or w (the phrases), or a
// leading letter of a camera prefix or a digit with a digit somewhere (the numbered forms). ASCII
// letters in either case, since the stem is matched lower-cased; anything else goes to the pattern.
bool mayBeDeviceName(QStringView text)
{
    if (text.isEmpty())
        return false;
    const char16_t first = text.front().unicode();
    if (first >= 0x80)
        return true;
    const char16_t c = first >= u'A' && first <= u'Z' ? char16_t(first + 32) : first;
    if (c == u's' || c == u'b' || c == u'w')
        return true;
    if (!QStringView(u"idmvpgcru0123456789").contains(QChar(c)))
        return false;
    return std::any_of(text.begin(), text.end(), [](QChar d) { return d >= u'0' && d <= u'9'; });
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

// The personal phrases, word by word.
const std::vector<std::vector<QStringView>> &personalPhrases()
{
    static const std::vector<std::vector<QStringView>> phrases{
        {u"camera", u"roll"},
        {u"camera", u"uploads"},
        {u"screen", u"recording"},
        {u"screen", u"recordings"},
        {u"final", u"cut"},
        {u"linkedin", u"learning"},
        {u"how", u"to"},
        {u"iphone", u"videos"},
        {u"phone", u"videos"},
        {u"home", u"video"},
        {u"home", u"videos"},
    };
    return phrases;
}

// The words of a normalised text, which holds single blanks only.
QVarLengthArray<QStringView, 16> wordsOf(QStringView normalized)
{
    QVarLengthArray<QStringView, 16> words;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= normalized.size(); ++at) {
        if (at == normalized.size() || normalized[at] == u' ') {
            if (at > start)
                words.append(normalized.mid(start, at - start));
            start = at + 1;
        }
    }
    return words;
}

bool hasWordIn(const QVarLengthArray<QStringView, 16> &words, const QSet<QStringView> &list)
{
    return std::any_of(words.begin(), words.end(), [&](QStringView word) { return list.contains(word); });
}

// A learning or recording word, or a personal phrase as whole words.
bool speaksOfLearningOrRecording(QStringView normalized)
{
    const auto words = wordsOf(normalized);
    if (hasWordIn(words, learningWords()))
        return true;
    for (const auto &phrase : personalPhrases()) {
        for (qsizetype start = 0; start + static_cast<qsizetype>(phrase.size()) <= words.size(); ++start) {
            if (std::equal(phrase.begin(), phrase.end(), words.begin() + start))
                return true;
        }
    }
    return false;
}

} // namespace

bool looksPersonal(QStringView path, PathStyle style)
{
    const QStringView stemText = stem(path, style);
    const QString norm = normalizeTitle(stemText);
    // The folded form catches names with accents, such as "Skärminspelning".
    if ((mayBeDeviceName(stemText) && deviceName().match(stemText.toString().toLower()).hasMatch())
        || (mayBeDeviceName(norm) && deviceName().match(norm).hasMatch()))
        return true;

    for (const QStringView folder : folderNameViews(path, style)) {
        if (speaksOfLearningOrRecording(normalizeTitle(folder)))
            return true;
    }
    if (speaksOfLearningOrRecording(norm))
        return true;

    // Event words count only against no evidence of a real release (release tokens, an episode
    // number); the cheap test goes first.
    return hasWordIn(wordsOf(norm), eventWords()) && !hasReleaseTokens(stemText) && !parseFileName(path, style).episode;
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
