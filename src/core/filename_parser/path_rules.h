#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

namespace vidarium {

// How a path is taken apart. Both rule sets are always available, so Windows paths can be parsed
// anywhere; the platform's own is the default.
enum class PathStyle {
    posix, // "/" separates, "/" is the root
    windows, // "\" and "/" separate; roots are drives ("C:\") and shares ("\\server\share")
};

constexpr PathStyle nativePathStyle()
{
#ifdef Q_OS_WIN
    return PathStyle::windows;
#else
    return PathStyle::posix;
#endif
}

// The last component of the path.
QStringView baseName(QStringView path, PathStyle style = nativePathStyle());
// From the base name's last dot to its end, dot included; empty when there is no dot or the
// base name starts with its only dot.
QStringView extension(QStringView path, PathStyle style = nativePathStyle());
// The base name without its extension.
QStringView stem(QStringView path, PathStyle style = nativePathStyle());
// Whether `inner` lies below `outer` (never the folder itself). Windows rules compare letters
// without regard to case and take both separators as one.
bool liesInside(QStringView inner, QStringView outer, PathStyle style = nativePathStyle());

// The components of the folder part, outermost first, the root (as written) first of all.
QStringList folderNames(QStringView path, PathStyle style = nativePathStyle());
// The same as views into the path, without copying.
QVarLengthArray<QStringView, 16> folderNameViews(QStringView path, PathStyle style = nativePathStyle());

} // namespace vidarium
