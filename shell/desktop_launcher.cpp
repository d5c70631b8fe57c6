#include "shell/desktop_launcher.h"

#include <filesystem>

#include "shell/desktop_entry.h"
#include "shell/file_messages.h"
#include "shell/file_ops.h"
#include "shell/run_tool.h"

namespace qm {

std::string DesktopLauncher::pathIn(const std::string& desktopFolder) {
    if (desktopFolder.empty()) return {};
    return withTrailingSlash(desktopFolder) + kLauncherFileName;
}

Result<> DesktopLauncher::save(const std::string& path) const {
    if (path.empty()) return {translated(kNoDesktopFolder)};
    // The program starts in its tray when it sees this argument.
    auto exec = desktop_entry::execValue(programPath_, {"/minimized"});
    // A launcher is named like its file, as the desktop shows it.
    auto name = desktop_entry::escapeValue(std::filesystem::path(path).stem().string());
    if (!exec) return {desktop_entry::unusableProgramPath(programPath_)};
    if (!name || name->empty()) return {cannotCreateFile(path, translated(kNameNotText))};

    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=" + *name + "\n"
                              "Icon=" + std::string(kProgramIconName) + "\n"
                              "Exec=" + *exec + "\n"
                              "Terminal=false\n";

    // Desktops start a launcher only when it is executable.
    if (auto written = writeXdgFile(path, entry, 0755); !written) return written;
    // GNOME's file manager also wants it marked trusted; without a session
    // bus this fails quietly and the desktop asks once instead.
    (void)runTool("gio", {"set", path, "metadata::trusted", "true"});
    return {};
}

}  // namespace qm
