#include "media_filter/media_filter.h"

#include "filename_parser/filename_parser.h"
#include "filename_parser/title_text.h"
#include "media_filter/device_name.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>

namespace vidarium {
namespace {

// The words looked at are runs of ASCII letters and digits, in lower case once normalised but
// also straight from a plain name: setting bit 0x20 lower-cases those letters and keeps digits.
bool sameWord(QStringView lowerCase, QStringView word)
{
    if (lowerCase.size() != word.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if ((word[i].unicode() | 0x20) != lowerCase[i].unicode())
            return false;
    }
    return true;
}

bool isWordChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A word list by first letter, so that a word is compared with only the few that could be it.
template <std::size_t N>
class WordList {
public:
    constexpr explicit WordList(const std::array<QStringView, N> &words)
    {
        for (const QStringView word : words) {
            const std::size_t slot = word.front().unicode() - u'a';
            m_byFirst[slot][m_count[slot]++] = word;
            m_lengths[slot] |= 1U << word.size();
        }
    }
    bool contains(QStringView word) const
    {
        const char16_t first = word.isEmpty() ? 0 : char16_t(word.front().unicode() | 0x20);
        if (first < u'a' || first > u'z')
            return false;
        const std::size_t slot = first - u'a';
        if (word.size() >= 32 || !(m_lengths[slot] & (1U << word.size())))
            return false;
        for (std::size_t i = 0; i < m_count[slot]; ++i) {
            if (sameWord(m_byFirst[slot][i], word))
                return true;
        }
        return false;
    }

private:
    std::array<std::array<QStringView, 6>, 26> m_byFirst{};
    std::array<std::size_t, 26> m_count{};
    std::array<quint32, 26> m_lengths{}; // bit n: a word of n letters
};

constexpr WordList learningWords{std::array<QStringView, 25>{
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
}};

constexpr WordList eventWords{std::array<QStringView, 14>{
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
}};

// The personal phrases, two words each.
constexpr std::array<std::pair<QStringView, QStringView>, 11> personalPhrases{{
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
}};

// Their first words, to pass over most words at once.
constexpr WordList phraseStarts{
    std::array<QStringView, 8>{u"camera", u"screen", u"final", u"linkedin", u"how", u"iphone", u"phone", u"home"}};

// Calls `visit` with each run of letters and digits until it answers true.
template <typename Visit>
bool anyWord(QStringView text, Visit visit)
{
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at == text.size() || !isWordChar(text[at])) {
            if (at > start && visit(text.sliced(start, at - start)))
                return true;
            start = at + 1;
        }
    }
    return false;
}

// Whether the words of a name are its normalised words as they stand, but for case: nothing in it
// folds, joins two runs (an apostrophe) or adds a word ("&").
bool isPlainName(QStringView name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c < u'\x80' && c != u'\'' && c != u'&'; });
}

// A learning or recording word, or a personal phrase as whole words, in a normalised or a plain name.
bool speaksOfLearningOrRecording(QStringView name)
{
    QStringView previous;
    return anyWord(name, [&](QStringView word) {
        if (learningWords.contains(word))
            return true;
        const bool phrase = phraseStarts.contains(previous)
            && std::any_of(personalPhrases.begin(), personalPhrases.end(),
                [&](const auto &pair) { return sameWord(pair.second, word) && sameWord(pair.first, previous); });
        previous = word;
        return phrase;
    });
}

// The lower-cased stem, as far as the device names reach: ASCII letters lowered in place, anything
// else by full Unicode lower-casing (which may change the length).
bool stemIsDeviceName(QStringView stem)
{
    const QStringView head = stem.first(std::min(stem.size(), deviceNameReach));
    std::array<char16_t, deviceNameReach> lowered{};
    for (qsizetype i = 0; i < head.size(); ++i) {
        const char16_t c = head[i].unicode();
        if (c >= 0x80)
            return isDeviceName(stem.toString().toLower());
        lowered[std::size_t(i)] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return isDeviceName(QStringView(lowered.data(), head.size()));
}

} // namespace

bool looksPersonal(QStringView path, PathStyle style)
{
    const QStringView stemText = stem(path, style);
    title_text::TextBuffer normalized;
    title_text::normalizeInto(stemText, normalized);
    const QStringView norm(normalized.constData(), normalized.size());
    // The folded form catches names with accents, such as "Skärminspelning".
    if (stemIsDeviceName(stemText) || isDeviceName(norm))
        return true;

    title_text::TextBuffer folder;
    for (const QStringView name : folderNameViews(path, style)) {
        if (isPlainName(name)) {
            if (speaksOfLearningOrRecording(name))
                return true;
            continue;
        }
        folder.clear();
        title_text::normalizeInto(name, folder);
        if (speaksOfLearningOrRecording(QStringView(folder.constData(), folder.size())))
            return true;
    }
    if (speaksOfLearningOrRecording(norm))
        return true;

    // Event words count only against no evidence of a real release (release tokens, an episode
    // number); the cheap test goes first.
    return anyWord(norm, [](QStringView word) { return eventWords.contains(word); }) && !hasReleaseTokens(stemText)
        && !parseFileName(path, style).episode;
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
