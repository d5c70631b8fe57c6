#pragma once
// The desktop launcher: a desktop entry "Quillmark.desktop" in the desktop
// folder that starts the program in its tray ("/minimized").

#include <string>

#include "shell/paths.h"
#include "shell/result.h"

namespace qm {

inline constexpr const char* kLauncherFileName = "Quillmark.desktop";

class DesktopLauncher {
public:
    // programPath: what the launcher starts.
    explicit DesktopLauncher(std::string programPath = executablePath())
        : programPath_(std::move(programPath)) {}

    // The launcher's path in a desktop folder (a desktopFolder() answer).
    // Empty when the folder is unknown, so nothing lands in the file-system
    // root.
    static std::string pathIn(const std::string& desktopFolder);

    // Writes the launcher to path (the folder is created when missing),
    // replacing any file there, executable, and asks the desktop to trust it
    // where it can. Nothing is written when a step fails, and the result
    // says why. Never deletes.
    Result<> save(const std::string& path) const;

private:
    std::string programPath_;
};

}  // namespace qm
