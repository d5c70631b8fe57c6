#include "shell/autostart.h"

#include <filesystem>

#include "shell/desktop_entry.h"
#include "shell/file_ops.h"
#include "shell/folders.h"

namespace qm {

namespace {

// The entry's file name and its Name= line.
constexpr const char* kEntryName = "Quillmark";

}  // namespace

std::string Autostart::entryPath() {
    const std::string config = xdgConfigHome();
    if (config.empty()) return {};
    return config + "/autostart/" + kEntryName + ".desktop";
}

bool Autostart::isRegistered() const {
    const std::string path = entryPath();
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

bool Autostart::registerEntry() const {
    const std::string path = entryPath();
    if (path.empty() || isRegistered()) return false;
    auto exec = desktop_entry::execValue(programPath_, {});
    if (!exec) return false;
    const std::string entry = std::string("[Desktop Entry]\n"
                                          "Type=Application\n"
                                          "Name=") + kEntryName + "\n"
                              "Icon=" + kProgramIconName + "\n"
                              "Exec=" + *exec + "\n"
                              "Terminal=false\n";
    return writeXdgFile(path, entry);
}

bool Autostart::unregisterEntry() const {
    const std::string path = entryPath();
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::remove(path, ec);
}

}  // namespace qm
