#include "shell/autorun.h"

#include <filesystem>

#include "shell/desktop_entry.h"

namespace qm {

TAMAutoRun::~TAMAutoRun() {
    if (AutoRegister) RegisterAutoRun();
}

std::string TAMAutoRun::EntryPath() const {
    // The item name is the file name; a name with a folder in it names nothing.
    if (AppItemName.empty() || AppItemName.find('/') != std::string::npos) return {};
    std::string config = XdgConfigHome();
    if (config.empty()) return {};
    return config + "/autostart/" + AppItemName + ".desktop";
}

bool TAMAutoRun::Exists() const {
    std::string path = EntryPath();
    std::error_code ec;
    return !path.empty() && RunType == rtRun && std::filesystem::exists(path, ec);
}

void TAMAutoRun::Loaded() {
    if (boxSet_) boxSet_(Exists());
}

bool TAMAutoRun::RegisterAutoRun() {
    std::string path = EntryPath();
    if (path.empty() || RunType != rtRun || Exists()) return false;
    auto name = desktop_entry::EscapeValue(AppItemName);
    auto exec = desktop_entry::ExecValue(ProgramPath(), {});
    auto icon = desktop_entry::EscapeValue(IconForEntry(ProgramPath()));
    if (!name || !exec || !icon) return false;
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=" + *name + "\n"
                        "Icon=" + *icon + "\n"
                        "Exec=" + *exec + "\n"
                        "Terminal=false\n";
    if (!desktop_entry::WriteFileAtomic(path, entry)) return false;
    if (boxSet_) boxSet_(true);
    return true;
}

bool TAMAutoRun::UnregisterAutoRun() {
    std::string path = EntryPath();
    if (path.empty() || RunType != rtRun) return false;
    std::error_code ec;
    if (!std::filesystem::remove(path, ec)) return false;
    if (boxSet_) boxSet_(false);
    return true;
}

}  // namespace qm
