#include "host/windows/windows_host.h"

#include "win32/host.h"
#include "win32/text.h"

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

void placeMainWindow(QWindow &window)
{
    win32::placeWindow(reinterpret_cast<void *>(window.winId()), win32::initialWindowPlacement());
}

} // namespace vidarium::host::windows
