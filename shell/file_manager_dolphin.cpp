#include <unistd.h>

#include "shell/desktop_entry.h"
#include "shell/file_manager_integration.h"
#include "shell/file_messages.h"
#include "shell/paths.h"

namespace qm {

namespace {

std::string dolphinPath(Way way) {
    return std::string("kio/servicemenus/quillmark-") + wayWord(way) + ".desktop";
}

// KDE service menu. Dolphin matches all/allfiles, and any type inheriting
// application/octet-stream, by its own rules.
std::optional<std::string> dolphinMenu(const std::string& program, Way way) {
    auto exec = desktop_entry::execValue(program, {"--drop"}, {"%F"});
    if (!exec) return std::nullopt;
    std::string entry = "[Desktop Entry]\nType=Service\n";
    if (way == Way::Encrypt) {
        entry += "MimeType=all/allfiles;\n"
                 "ExcludeServiceTypes=application/x-quillmark-encrypted-file\n";
    } else {
        entry += "MimeType=application/x-quillmark-encrypted-file;\n";
    }
    // The program needs paths it can open: local files only.
    entry += "X-KDE-Protocols=file\n"
             "Actions=" + std::string(wayWord(way)) + ";\n" +
             markLine(way) + "\n"
             "\n"
             "[Desktop Action " + wayWord(way) + "]\n"
             "Name=" + actionName(way) + "\n"
             "Icon=" + kProgramIconName + "\n"
             "Exec=" + *exec + "\n";
    return entry;
}

class Dolphin : public FileManagerIntegration {
public:
    std::optional<std::vector<ActionFile>> systemFiles(const std::string& program) const override {
        std::vector<ActionFile> files;
        for (Way way : kWays) {
            auto menu = dolphinMenu(program, way);
            if (!menu) return std::nullopt;
            files.push_back({dolphinPath(way), *menu, 0644});
        }
        return files;
    }

    Result<std::vector<UserFile>> userFiles(const std::string& program, const std::string& dataHome,
                                            const std::string&) const override {
        std::vector<UserFile> files;
        for (Way way : kWays) {
            auto menu = dolphinMenu(program, way);
            if (!menu) return Result<std::vector<UserFile>>::failure(desktop_entry::unusableProgramPath(program));
            // Service menus in the user's folders run only when executable.
            files.push_back({joinPath(dataHome, dolphinPath(way)), *menu, 0755});
        }
        return {files};
    }

    Result<> remove(const std::string& dataHome, const std::string&) const override {
        if (dataHome.empty()) return {translated(kNoDataFolder)};
        Result<> result;
        for (Way way : kWays) {
            auto removed = removeIfMarked(joinPath(dataHome, dolphinPath(way)), way);
            if (result) result = removed;
        }
        return result;
    }
};

}  // namespace

const FileManagerIntegration& dolphinIntegration() {
    static const Dolphin dolphin;
    return dolphin;
}

}  // namespace qm
