/*
 * Turns a listing into one block of bytes and back, and keeps that block in a file. Encoding
 * writes the folders and their files into a payload, then puts a header in front that describes
 * it. Decoding checks the header before it reads any of the payload, and then takes the fields in
 * exactly the order they were written, so the two functions must change together. Reader remembers
 * a failure instead of reporting it at each field, and a listing that failed anywhere is dropped
 * whole.
 */
#include "library/listing_cache.h"

#include "platform/platform.h"
#include "store/file_io.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

// Spelled as single characters so that there is no closing zero: sizeof magic is exactly the 8
// bytes written and compared.
constexpr char magic[8] = {'V', 'D', 'L', 'I', 'S', 'T', 'N', 'G'};
// Raised whenever what is kept of a file changes: a file of another version is not read.
constexpr std::uint32_t formatVersion = 1;
constexpr qsizetype headerSize = 8 + 4 + 8 + 8; // magic, version, payload size, checksum
// Stands for an absent year, season or episode, which keeps 0 usable as a real value.
constexpr std::int32_t noNumber = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t noTime = std::numeric_limits<std::int64_t>::min();

// What a file holds must follow MediaFile: a field added there needs a place here (and a new
// version), or a start from the cache would show files without it.
static_assert(sizeof(MediaFile) == 104 && sizeof(ParsedName) == 56,
    "MediaFile changed: keep its new fields in the "
    "listing cache and raise formatVersion");

// Word-wise, so that checking a large listing costs a millisecond or two; catches damage and a
// file cut short, not tampering.
std::uint64_t checksum(QByteArrayView bytes)
{
    // The length goes into the starting value, so inputs of different lengths start from different
    // states.
    std::uint64_t hash = 0xCBF29CE484222325ull ^ static_cast<std::uint64_t>(bytes.size());
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    for (; left >= 8; left -= 8, p += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, because the bytes need not be aligned
        // for a 64-bit word.
        std::memcpy(&word, p, sizeof word);
        hash = (hash ^ word) * 0x100000001B3ull;
        // Multiplying carries a change only towards the higher bits; the shift brings it back down
        // to the lower ones.
        hash ^= hash >> 31;
    }
    // The rest that fills no word: of 21 bytes, two words are taken above and five single bytes
    // here.
    for (; left > 0; --left, ++p)
        hash = (hash ^ static_cast<unsigned char>(*p)) * 0x100000001B3ull;
    return hash;
}

class Writer {
public:
    QByteArray bytes;

    // The type sets how many bytes are written, so callers cast or name it, and Reader must ask
    // for the same type.
    template <typename T>
    void number(T value)
    {
        // Little-endian on every platform the program runs on.
        bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    void text(const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        // The length counts UTF-8 bytes, not characters: "é" is stored as the number 2 and two
        // bytes, six in all.
        number(static_cast<std::uint32_t>(utf8.size()));
        bytes.append(utf8);
    }
    void optionalNumber(const std::optional<int> &value) { number<std::int32_t>(value.value_or(noNumber)); }
};

// Reads from a view it does not own, so the bytes must outlive it. After the first failure each
// read gives an empty or zero value and moves no further; such values mean nothing until failed()
// has been asked.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_at == m_bytes.size(); }

    template <typename T>
    T number()
    {
        T value{};
        if (!take(sizeof value))
            return value;
        // take() has already moved past the value, so it starts its own size before the present
        // position.
        std::memcpy(&value, m_bytes.data() + m_at - qsizetype(sizeof value), sizeof value);
        return value;
    }
    QString text()
    {
        const auto size = number<std::uint32_t>();
        if (!take(qsizetype(size)))
            return {};
        return QString::fromUtf8(m_bytes.data() + m_at - qsizetype(size), qsizetype(size));
    }
    std::optional<int> optionalNumber()
    {
        const auto value = number<std::int32_t>();
        return value == noNumber ? std::nullopt : std::optional<int>(value);
    }
    // A count of records of at least `smallest` bytes each: more than the rest could hold is damage.
    std::uint32_t count(qsizetype smallest)
    {
        const auto value = number<std::uint32_t>();
        // With 90 bytes left and records of at least 37 bytes, a count of 2 passes and 3 fails.
        // Checking here keeps a damaged count from reserving a huge list.
        if (qsizetype(value) > (m_bytes.size() - m_at) / smallest)
            m_failed = true;
        return m_failed ? 0 : value;
    }

private:
    bool take(qsizetype size)
    {
        // Compared with what is left instead of adding to the position, so a large size cannot
        // overflow the sum.
        if (m_failed || size > m_bytes.size() - m_at) {
            m_failed = true;
            return false;
        }
        m_at += size;
        return true;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_failed = false;
};

// A file with empty path and title: path length, size, time, title length, year, kind, season and
// episode, 37 bytes. It must follow what encodeListing writes; too large a value would refuse good
// listings.
constexpr qsizetype smallestFile = 4 + 8 + 8 + 4 + 4 + 1 + 4 + 4;
constexpr qsizetype smallestFolder = 4 + 1 + 4;

} // namespace

bool listedFor(const QStringList &folders, const QStringList &strict, const QStringList &libraryFolders,
    const QStringList &libraryStrict)
{
    // The order of the folders counts, that of the strict ones does not. A strict entry that is
    // not among the folders is ignored.
    return folders == libraryFolders && std::all_of(folders.begin(), folders.end(), [&](const QString &folder) {
        return strict.contains(folder) == libraryStrict.contains(folder);
    });
}

bool CachedListing::isFor(const QStringList &libraryFolders, const QStringList &strict) const
{
    return listedFor(folders, strictFolders, libraryFolders, strict);
}

QString defaultListingCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QByteArray encodeListing(const CachedListing &listing)
{
    Writer payload;
    qsizetype files = 0;
    for (const QList<MediaFile> &folder : listing.listed)
        files += folder.size();
    // Only an estimate to spare reallocations; a longer payload still grows as needed.
    payload.bytes.reserve(64 + files * 120);
    payload.number(static_cast<std::uint32_t>(listing.folders.size()));
    for (qsizetype f = 0; f < listing.folders.size(); ++f) {
        const QString &folder = listing.folders.at(f);
        payload.text(folder);
        payload.number<std::uint8_t>(listing.strictFolders.contains(folder) ? 1 : 0);
        // value() gives an empty list where a folder has no listing of its own, so the folder is
        // still written, with no files.
        const QList<MediaFile> listed = listing.listed.value(f);
        payload.number(static_cast<std::uint32_t>(listed.size()));
        for (const MediaFile &file : listed) {
            payload.text(file.path);
            payload.number<std::int64_t>(file.size);
            payload.number<std::int64_t>(file.modified.isValid() ? file.modified.toMSecsSinceEpoch() : noTime);
            payload.text(file.parsed.title);
            payload.optionalNumber(file.parsed.year);
            payload.number<std::uint8_t>(file.parsed.kind == MediaKind::series ? 1 : 0);
            payload.optionalNumber(file.parsed.season);
            payload.optionalNumber(file.parsed.episode);
        }
    }
    Writer whole;
    whole.bytes.reserve(headerSize + payload.bytes.size());
    whole.bytes.append(magic, sizeof magic);
    whole.number(formatVersion);
    whole.number(static_cast<std::uint64_t>(payload.bytes.size()));
    whole.number(checksum(payload.bytes));
    whole.bytes.append(payload.bytes);
    return whole.bytes;
}

std::optional<CachedListing> decodeListing(QByteArrayView bytes)
{
    // The length is checked first, so that the comparison and the slices below stay within the
    // bytes.
    if (bytes.size() < headerSize || std::memcmp(bytes.data(), magic, sizeof magic) != 0)
        return std::nullopt;
    Reader header(bytes.sliced(sizeof magic, headerSize - qsizetype(sizeof magic)));
    const auto version = header.number<std::uint32_t>();
    const auto size = header.number<std::uint64_t>();
    const auto sum = header.number<std::uint64_t>();
    const QByteArrayView payload = bytes.sliced(headerSize);
    // The size is compared before the checksum, so a file cut short is refused without hashing its
    // payload.
    if (version != formatVersion || size != static_cast<std::uint64_t>(payload.size()) || sum != checksum(payload))
        return std::nullopt;

    Reader in(payload);
    CachedListing listing;
    const std::uint32_t folders = in.count(smallestFolder);
    for (std::uint32_t f = 0; f < folders && !in.failed(); ++f) {
        const QString folder = in.text();
        const bool strict = in.number<std::uint8_t>() != 0;
        listing.folders.append(folder);
        if (strict)
            listing.strictFolders.append(folder);
        QList<MediaFile> files;
        const std::uint32_t count = in.count(smallestFile);
        files.reserve(count);
        for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
            MediaFile file;
            file.path = in.text();
            file.size = in.number<std::int64_t>();
            // Stored as milliseconds since the epoch, so the time comes back as the same instant
            // in UTC, whatever zone it had. An invalid time stays invalid.
            if (const auto ms = in.number<std::int64_t>(); ms != noTime)
                file.modified = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
            file.parsed.title = in.text();
            file.parsed.year = in.optionalNumber();
            file.parsed.kind = in.number<std::uint8_t>() != 0 ? MediaKind::series : MediaKind::movie;
            file.parsed.season = in.optionalNumber();
            file.parsed.episode = in.optionalNumber();
            // Kept once per folder in the file and copied to each of its videos here.
            file.strict = strict;
            files.append(std::move(file));
        }
        // Appended even when empty, so that listed and folders keep matching positions.
        listing.listed.append(std::move(files));
    }
    // Bytes left over refuse the listing just as missing ones do.
    if (in.failed() || !in.atEnd())
        return std::nullopt;
    return listing;
}

std::optional<CachedListing> readListingCache(const QString &file)
{
    const fileio::ReadResult read = fileio::readWholeFile(file);
    if (!read.exists || !read.complete)
        return std::nullopt;
    return decodeListing(read.bytes);
}

QString writeListingCache(const QString &file, const CachedListing &listing)
{
    // The folder must exist before the file can be written into it; if it cannot be made, its
    // error is returned and nothing is written.
    QString error = platform::makePrivateFolder(QFileInfo(file).absolutePath());
    if (!error.isEmpty())
        return error;
    return fileio::writeReplacing(fileio::WriteRequest{file, encodeListing(listing)}).error;
}

} // namespace vidarium
