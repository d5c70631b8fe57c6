#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "shell/desktop_entry.h"
#include "shell/file_manager_integration.h"
#include "shell/file_messages.h"
#include "shell/paths.h"

namespace qm {

namespace {

std::string nemoPath(Way way) {
    return std::string("nemo/actions/quillmark-") + wayWord(way) + ".nemo_action";
}

// Nemo puts each selected file's URI in double quotes and parses the line as
// GLib's shell parser does. URIs hold no quote or backslash, so any name
// arrives whole; paths would not (Nemo's escaping of them differs between
// versions). Nemo has no escape for "%".
std::optional<std::string> nemoAction(const std::string& program, Way way) {
    if (program.find('%') != std::string::npos) return std::nullopt;
    auto exec = desktop_entry::escapeValue(shellQuote(program) + " --drop-uris %U");
    if (!exec) return std::nullopt;
    return "[Nemo Action]\n"
           "Name=" + std::string(inclusiveName(way)) + "\n"
           "Comment=" + description(way) + "\n"
           "Exec=" + *exec + "\n"
           "Quote=double\n"
           "Icon-Name=" + kProgramIconName + "\n"
           "Selection=notnone\n" +
           // Nemo compares endings without regard to letter case.
           (way == Way::Encrypt ? "Extensions=nodirs;\n" : "Extensions=.lok;\n") +
           markLine(way) + "\n";
}

// True when a system data folder (XDG_DATA_DIRS) holds `relative`.
bool inSystemDataFolder(const std::string& relative) {
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t colon = std::min(list.find(':', start), list.size());
        const std::string dir = list.substr(start, colon - start);
        start = colon + 1;
        struct stat st {};
        if (!dir.empty() && dir[0] == '/' && ::stat(joinPath(dir, relative).c_str(), &st) == 0)
            return true;
    }
    return false;
}

class Nemo : public FileManagerIntegration {
public:
    std::optional<std::vector<ActionFile>> systemFiles(const std::string& program) const override {
        std::vector<ActionFile> files;
        for (Way way : kWays) {
            auto action = nemoAction(program, way);
            if (!action) return std::nullopt;
            files.push_back({nemoPath(way), *action, 0644});
        }
        return files;
    }

    // An action the system folders already hold is not written again: Nemo
    // would list it twice.
    Result<std::vector<UserFile>> userFiles(const std::string& program, const std::string& dataHome,
                                            const std::string&) const override {
        std::vector<UserFile> files;
        for (Way way : kWays) {
            auto action = nemoAction(program, way);
            if (!action) return Result<std::vector<UserFile>>::failure(desktop_entry::unusableProgramPath(program));
            if (!inSystemDataFolder(nemoPath(way)))
                files.push_back({joinPath(dataHome, nemoPath(way)), *action, 0644});
        }
        return {files};
    }

    Result<> remove(const std::string& dataHome, const std::string&) const override {
        if (dataHome.empty()) return {translated(kNoDataFolder)};
        Result<> result;
        for (Way way : kWays) {
            auto removed = removeIfMarked(joinPath(dataHome, nemoPath(way)), way);
            if (result) result = removed;
        }
        return result;
    }
};

}  // namespace

const FileManagerIntegration& nemoIntegration() {
    static const Nemo nemo;
    return nemo;
}

}  // namespace qm
