/*
 * Windows' own steps of the start, each tied to a moment: console and arguments come before the
 * application object, fonts after it, and placement once the native window exists.
 */
#include "host/windows/windows_host.h"

#include "win32/host.h"
#include "win32/text.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QWindow>

#include <iostream>

namespace vidarium::host::windows {

void prepareProcess()
{
    if (win32::attachOrCreateConsole() == win32::Console::created) {
        // The C++ streams write through the reopened C streams; forget any failure from before.
        std::cout.clear();
        std::cerr.clear();
    }
}

std::vector<std::string> arguments()
{
    return win32::processArguments();
}

void loadBundledFonts()
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    bool textFamily = false;
    const QString family = QStringLiteral("Roboto");
    // Every file is registered, but only one that loads (id 0 or more) and carries the family
    // counts towards switching the default font.
    for (const QString &file : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family))
            textFamily = true;
    }
    if (!textFamily)
        return; // an incomplete folder: Windows' own font rather than none
    // Starts from the current application font, so its size and weight stay and only the family
    // changes.
    QFont font = QGuiApplication::font();
    font.setFamilies({family});
    QGuiApplication::setFont(font);
}

void placeMainWindow(QWindow &window)
{
    win32::placeWindow(reinterpret_cast<void *>(window.winId()), win32::initialWindowPlacement());
}

} // namespace vidarium::host::windows
