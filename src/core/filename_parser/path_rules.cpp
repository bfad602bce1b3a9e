#include "filename_parser/path_rules.h"

namespace vidarium {
namespace {

bool isSeparator(QChar c, PathStyle style)
{
    return c == u'/' || (style == PathStyle::windows && c == u'\\');
}

// Length of the root at the start of the path; 0 for a relative path.
qsizetype rootLength(QStringView path, PathStyle style)
{
    if (style == PathStyle::posix)
        return path.startsWith(u'/') ? 1 : 0;
    const qsizetype n = path.size();
    // A share: two separators, the server, a separator, the share name.
    if (n >= 2 && isSeparator(path[0], style) && isSeparator(path[1], style)) {
        qsizetype i = 2;
        while (i < n && !isSeparator(path[i], style))
            ++i;
        if (i < n)
            ++i;
        while (i < n && !isSeparator(path[i], style))
            ++i;
        return i;
    }
    // A drive, with its separator when there is one.
    if (n >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128)
        return n >= 3 && isSeparator(path[2], style) ? 3 : 2;
    return n > 0 && isSeparator(path[0], style) ? 1 : 0;
}

} // namespace

bool liesInside(QStringView inner, QStringView outer, PathStyle style)
{
    const auto normalized = [style](QStringView path) {
        QString text = path.toString();
        if (style == PathStyle::windows)
            text.replace(u'\\', u'/');
        while (text.size() > 1 && text.endsWith(u'/'))
            text.chop(1);
        return text;
    };
    const QString in = normalized(inner);
    const QString out = normalized(outer);
    const Qt::CaseSensitivity cs = style == PathStyle::windows ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (in.size() <= out.size() || !in.startsWith(out, cs))
        return false;
    return out.endsWith(u'/') || in[out.size()] == u'/';
}

QStringView baseName(QStringView path, PathStyle style)
{
    const qsizetype root = rootLength(path, style);
    qsizetype end = path.size();
    while (end > root && isSeparator(path[end - 1], style))
        --end; // a trailing separator does not end the name
    qsizetype start = end;
    while (start > root && !isSeparator(path[start - 1], style))
        --start;
    return path.mid(start, end - start);
}

namespace {

// Where the extension of a base name starts, or its size when it has none.
qsizetype extensionStart(QStringView base)
{
    for (qsizetype at = base.size() - 1; at > 0; --at) {
        if (base[at] == u'.')
            return at;
    }
    return base.size();
}

} // namespace

QStringView extension(QStringView path, PathStyle style)
{
    const QStringView base = baseName(path, style);
    return base.sliced(extensionStart(base));
}

QStringView stem(QStringView path, PathStyle style)
{
    // The extension taken off is the base name's own read as a path: by Windows rules a base name
    // "C:.mkv" is the drive C: and ".mkv", which has none.
    const QStringView base = baseName(path, style);
    const QStringView rest = base.sliced(rootLength(base, style));
    return base.chopped(rest.size() - extensionStart(rest));
}

QVarLengthArray<QStringView, 16> folderNameViews(QStringView path, PathStyle style)
{
    QVarLengthArray<QStringView, 16> names;
    const qsizetype root = rootLength(path, style);
    if (root > 0)
        names.append(path.left(root));
    const QStringView base = baseName(path, style);
    // The folder part ends where the base name starts (base is a view into path).
    const qsizetype folderEnd = base.isEmpty() ? root : base.data() - path.data();
    qsizetype start = root;
    for (qsizetype i = root; i <= folderEnd; ++i) {
        if (i == folderEnd || isSeparator(path[i], style)) {
            if (i > start)
                names.append(path.mid(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

QStringList folderNames(QStringView path, PathStyle style)
{
    QStringList names;
    for (const QStringView name : folderNameViews(path, style))
        names.append(name.toString());
    return names;
}

} // namespace vidarium
