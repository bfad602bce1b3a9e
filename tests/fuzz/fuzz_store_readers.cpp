// Arbitrary bytes as settings.json and library.json. Besides crashes and sanitizer reports this
// checks that both readers take exactly the documents the strict parser takes, that whatever is
// read writes back to a document that reads back the same, whole, and that a library read whole
// named no key twice.
#include "store/store_format.h"
#include "json/json_read.h"

#include <cstdint>
#include <cstdlib>

using namespace vidarium;

namespace {

bool sameMatches(const OrderedMap<MediaInfoPtr> &a, const OrderedMap<MediaInfoPtr> &b)
{
    if (a.keys() != b.keys())
        return false;
    for (const auto &entry : a) {
        const MediaInfoPtr other = b.value(entry.key);
        if (bool(other) != bool(entry.value) || (other && !(*other == *entry.value)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const bool isJson = json::parse(bytes).has_value();
    if (parseSettings(bytes).isJson != isJson || parseLibrary(bytes).isJson != isJson)
        std::abort();
    if (isJson == json::syntaxError(bytes).has_value())
        std::abort();

    const Parsed<StoredSettings> settings = parseSettings(bytes);
    const Parsed<StoredSettings> settingsAgain = parseSettings(settingsText(settings.data));
    if (settingsAgain.state != ReadState::whole || settingsAgain.data.folders != settings.data.folders
        || !(settingsAgain.data.strictFolders == settings.data.strictFolders)
        || !(settingsAgain.data.bookmarks == settings.data.bookmarks)
        || settingsAgain.data.setupDone != settings.data.setupDone)
        std::abort();

    const Parsed<StoredLibrary> library = parseLibrary(bytes);
    // A library read whole gave no section and no entry of a section twice.
    if (library.state == ReadState::whole) {
        const QStringList sections{
            QStringLiteral("matches"), QStringLiteral("pinned"), QStringLiteral("scores"), QStringLiteral("myRatings")};
        for (const json::DuplicateKey &twice : json::duplicateKeys(bytes, 2)) {
            if ((twice.depth == 1 && sections.contains(twice.key))
                || (twice.depth == 2 && sections.contains(twice.parent) && twice.parent != u"pinned"))
                std::abort();
        }
    }
    const Parsed<StoredLibrary> again = parseLibrary(libraryText(library.data));
    if (again.state != ReadState::whole || !sameMatches(again.data.matches, library.data.matches)
        || !(again.data.pinned == library.data.pinned) || !(again.data.myRatings == library.data.myRatings)
        || again.data.scores.keys() != library.data.scores.keys())
        std::abort();
    return 0;
}
