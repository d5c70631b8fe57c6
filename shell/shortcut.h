#pragma once
// The desktop launcher: a desktop entry "Quillmark.desktop" in the desktop
// folder that starts the program.

#include <cstdint>
#include <string>

namespace qm {

enum TacShortcutRunAs { raNormal, raMinimized, raMaximized };

class TacShortcut {
public:
    std::string LinkTarget;
    std::string Parameters;        // one literal argument when not empty
    std::string WorkingDirectory;  // Path= when not empty
    std::string ShortDescription;  // Comment= when not empty
    std::string IconLocation;      // the program path stands for its icon
    int IconIndex = 0;
    uint16_t HotKey = 0;           // no launcher counterpart; kept, not written
    TacShortcutRunAs RunAs = raNormal;  // raMinimized passes "/minimized"

    // Writes the launcher to path (the folder is created when missing),
    // replacing any file there, executable, and asks the desktop to trust it
    // where it can. Nothing is written when a step fails. Never deletes.
    bool SaveShortcut(const std::string& path);
};

inline constexpr const char* kShortcutFileName = "Quillmark.desktop";

// The launcher's path in the given desktop folder (a TJvDirectories::Desktop
// answer, ending with a separator). Empty when the folder is unknown, so
// nothing lands in the file-system root.
std::string ShortcutPath(const std::string& desktopFolder);

}  // namespace qm
