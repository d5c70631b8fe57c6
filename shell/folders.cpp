#include "shell/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "shell/paths.h"

namespace qm {

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The value of XDG_DESKTOP_DIR in user-dirs.dirs: "$HOME/..." or an absolute
// path, shell-quoted. Anything else is not a folder we can name.
std::string desktopFromUserDirs(const std::string& home) {
    std::string config = env("XDG_CONFIG_HOME");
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

std::string xdgFolder(const char* variable, const char* fallback) {
    // Relative values are invalid under the Base Directory rules and ignored.
    const char* value = std::getenv(variable);
    std::string folder;
    if (value && value[0] == '/') {
        folder = value;
    } else {
        std::string home = homeFolder();
        if (home.empty()) return {};
        folder = home + "/" + fallback;
    }
    return withoutTrailingSlash(folder);
}

}  // namespace

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return {};
}

std::string xdgDataHome() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string xdgConfigHome() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string desktopFolder() {
    std::string home = env("HOME");
    std::string desktop = desktopFromUserDirs(home);
    if (desktop.empty() && !home.empty()) desktop = home + "/Desktop";
    return withTrailingSlash(desktop);
}

}  // namespace qm
