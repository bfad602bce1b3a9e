#pragma once

#include <string>
#include <vector>

class QWindow;

// What `vidarium` does for Windows alone, around the Qt window; the decisions are the Win32 layer's,
// which is tested under Wine, so this stays a few calls. Compiled only by the Windows build.
namespace vidarium::host::windows {

// First thing in main: attach to the console of the program that started us, or make one for a
// debugger, so that --version and --help (and errors) reach it.
void prepareProcess();

// The arguments after the program as UTF-8 texts, split by the Windows rules.
std::vector<std::string> arguments();

// Once the application exists: the fonts beside the program (fonts/*.ttf), so text and symbols look
// the same on every Windows, and the text family among them as the application's font.
void loadBundledFonts();

// Once the native window exists, hidden: its first place and outer size, scaled for the DPI of the
// monitor at its origin.
void placeMainWindow(QWindow &window);

} // namespace vidarium::host::windows
