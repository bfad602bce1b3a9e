// Arbitrary bytes as an .nfo file. Besides crashes, sanitizer reports and time (the reader must be
// linear: real files are broken in every way), it checks the shape of what is read.
#include "nfo/nfo_reader.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

using namespace vidarium;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const NfoIds read = readNfo(bytes);
    static const QRegularExpression imdbId(QStringLiteral("^tt\\d{7,8}$"));
    check(read.ids.imdb.isEmpty() || imdbId.match(read.ids.imdb).hasMatch());
    check(read.ids.tmdb >= 0 && read.ids.tvdb >= 0 && read.ids.tvmaze >= 0);
    // An episode's file never names its series; a service in conflict gives no id.
    if (read.kind == NfoKind::episode)
        check(read.ids.isEmpty() && read.ids.conflicts.isEmpty());
    if (read.ids.conflicts.contains(QStringLiteral("imdb")))
        check(read.ids.imdb.isEmpty());
    if (!read.preferred.isEmpty())
        check(!read.ids.conflicts.contains(read.preferred));
    return 0;
}
