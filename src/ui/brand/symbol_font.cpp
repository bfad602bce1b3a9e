/*
 * Finds the family name for drawing symbols, trying a known font file before the installed
 * families, and remembers the outcome for the whole process.
 */
#include "ui/brand/symbol_font.h"

#include <QFontDatabase>
#include <QLoggingCategory>

namespace vidarium::brand {

QStringList symbolFontFiles()
{
    return {QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf")};
}

QString loadSymbolFontFile(const QStringList &files)
{
    const QString wanted = QString::fromLatin1(symbolFamily);
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(file);
        // A negative id means Qt could not load the file, so the next one gets its turn.
        if (id < 0)
            continue;
        if (QFontDatabase::applicationFontFamilies(id).contains(wanted))
            return QString::fromLatin1(symbolFamily);
        QFontDatabase::removeApplicationFont(id); // some other font: not ours to add
    }
    return {};
}

QString symbolFontFamily()
{
    // Runs once, so the warning appears at most once, and a font installed later goes unnoticed
    // until a restart.
    static const QString family = [] {
        QString found = loadSymbolFontFile(symbolFontFiles());
        if (found.isEmpty() && QFontDatabase::families().contains(QString::fromLatin1(symbolFamily)))
            found = QString::fromLatin1(symbolFamily);
        if (found.isEmpty())
            qWarning("The Material Icons font is not installed (Debian: fonts-material-design-icons-iconfont); "
                     "symbols show as their names.");
        return found;
    }();
    return family;
}

} // namespace vidarium::brand
