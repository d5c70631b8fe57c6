#include "shell/directories.h"

#include <cstdlib>
#include <fstream>

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The value of XDG_DESKTOP_DIR in user-dirs.dirs: "$HOME/..." or an absolute
// path, shell-quoted. Anything else is not a folder we can name.
std::string DesktopFromUserDirs(const std::string& home) {
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') {
        if (home.empty()) return "";
        config = home + "/.config";
    }
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DESKTOP_DIR=\"";
    while (std::getline(in, line)) {
        auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value;
        bool closed = false;
        for (std::size_t i = start + key.size(); i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) continue;
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
            if (home.empty()) return "";
            return home + value.substr(5);
        }
        if (!value.empty() && value[0] == '/') return value;
    }
    return "";
}

}  // namespace

std::string IncludeTrailingPathDelimiter(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + '/';
}

std::string TJvDirectories::TempPath() const {
    std::string tmp = Env("TMPDIR");
    return IncludeTrailingPathDelimiter(tmp.empty() ? "/tmp" : tmp);
}

std::string TJvDirectories::Desktop() const {
    std::string home = Env("HOME");
    std::string desktop = DesktopFromUserDirs(home);
    if (desktop.empty() && !home.empty()) desktop = home + "/Desktop";
    return IncludeTrailingPathDelimiter(desktop);
}
