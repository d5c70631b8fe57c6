#include "shell/autostart.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "shell/desktop_entry.h"
#include "shell/file_messages.h"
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

Result<bool> Autostart::registerEntry() const {
    const std::string path = entryPath();
    if (path.empty()) return Result<bool>::failure(translated(kNoConfigFolder));
    if (isRegistered()) return {false};
    auto exec = desktop_entry::execValue(programPath_, {});
    if (!exec) return Result<bool>::failure(desktop_entry::unusableProgramPath(programPath_));
    const std::string entry = std::string("[Desktop Entry]\n"
                                          "Type=Application\n"
                                          "Name=") + kEntryName + "\n"
                              "Icon=" + kProgramIconName + "\n"
                              "Exec=" + *exec + "\n"
                              "Terminal=false\n";
    if (auto written = writeXdgFile(path, entry); !written) return Result<bool>::failure(written.error);
    return {true};
}

Result<bool> Autostart::unregisterEntry() const {
    const std::string path = entryPath();
    if (path.empty()) return {false};
    if (::unlink(path.c_str()) == 0) return {true};
    if (errno == ENOENT) return {false};
    return Result<bool>::failure(cannotDeleteFile(path, std::strerror(errno)));
}

}  // namespace qm
