#include "format_size.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace vidarium {
namespace {

constexpr qint64 kilobyte = 1024;
constexpr qint64 megabyte = kilobyte * 1024;
constexpr qint64 gigabyte = megabyte * 1024;

// bytes / unit to the nearest whole number, ties up; split so that no step can overflow.
qint64 roundedQuotient(qint64 bytes, qint64 unit)
{
    return bytes / unit + (bytes % unit * 2 >= unit ? 1 : 0);
}

} // namespace

QString formatSize(qint64 bytes)
{
    bytes = std::max<qint64>(bytes, 0);
    if (bytes >= gigabyte) {
        // Tenths of a gigabyte: the remainder is below 1024³, so ten of it still fits.
        const qint64 tenths = bytes / gigabyte * 10 + roundedQuotient(bytes % gigabyte * 10, gigabyte);
        return u"%1.%2 GB"_s.arg(tenths / 10).arg(tenths % 10);
    }
    if (bytes >= megabyte)
        return u"%1 MB"_s.arg(roundedQuotient(bytes, megabyte));
    return u"%1 KB"_s.arg(roundedQuotient(bytes, kilobyte));
}

} // namespace vidarium
