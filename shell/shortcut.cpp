#include "shell/shortcut.h"

#include <filesystem>

#include "shell/desktop_entry.h"

namespace qm {

bool TacShortcut::SaveShortcut(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty() || LinkTarget.empty()) return false;

    std::vector<std::string> args;
    if (!Parameters.empty()) args.push_back(Parameters);
    // The program starts in its tray when it sees this argument.
    if (RunAs == raMinimized) args.push_back("/minimized");
    auto exec = desktop_entry::ExecValue(LinkTarget, args);
    // A launcher is named like its file, as the desktop shows it.
    auto name = desktop_entry::EscapeValue(fs::path(path).stem().string());
    auto icon = desktop_entry::EscapeValue(IconForEntry(IconLocation.empty() ? LinkTarget : IconLocation));
    if (!exec || !name || !icon || name->empty()) return false;

    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=" + *name + "\n"
                        "Icon=" + *icon + "\n"
                        "Exec=" + *exec + "\n";
    if (!WorkingDirectory.empty()) {
        auto dir = desktop_entry::EscapeValue(WorkingDirectory);
        if (!dir) return false;
        entry += "Path=" + *dir + "\n";
    }
    if (!ShortDescription.empty()) {
        auto comment = desktop_entry::EscapeValue(ShortDescription);
        if (!comment) return false;
        entry += "Comment=" + *comment + "\n";
    }
    entry += "Terminal=false\n";

    // Desktops start a launcher only when it is executable.
    if (!desktop_entry::WriteFileAtomic(path, entry, 0755)) return false;
    // GNOME's file manager also wants it marked trusted; without a session
    // bus this fails quietly and the desktop asks once instead.
    desktop_entry::RunTool("gio", {"set", path, "metadata::trusted", "true"});
    return true;
}

std::string ShortcutPath(const std::string& desktopFolder) {
    if (desktopFolder.empty()) return {};
    std::string path = desktopFolder;
    if (path.back() != '/') path += '/';
    return path + kShortcutFileName;
}

}  // namespace qm
