#include "shell/mounts.h"

#include <algorithm>
#include <cstdio>

#include "shell/paths.h"

namespace qm {

namespace {

// File systems that bring another machine's folders.
constexpr std::string_view kNetworkTypes = " nfs nfs4 cifs smb3 smbfs 9p virtiofs afs ";

// Octal escapes of /proc/self/mounts (\040 for a blank, and so on).
std::string unescapeMountField(std::string_view field) {
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) &&
            octal(field[i + 2]) && octal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

bool isUnder(const std::string& path, const std::string& folder) {
    if (folder == "/") return !path.empty() && path.front() == '/';
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

}  // namespace

std::string readMounts() {
    std::string text;
    if (FILE* f = std::fopen("/proc/self/mounts", "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

std::vector<std::string> browsableMountPoints(std::string_view mounts, const std::string& home) {
    std::vector<std::string> places{"/"};
    const std::string homeFolder = withoutTrailingSlash(home);
    if (!homeFolder.empty() && homeFolder.front() == '/' && homeFolder != "/")
        places.push_back(homeFolder);
    std::vector<std::string> mounted;
    size_t start = 0;
    while (start < mounts.size()) {
        size_t end = mounts.find('\n', start);
        if (end == std::string_view::npos) end = mounts.size();
        std::string_view line = mounts.substr(start, end - start);
        start = end + 1;
        // device mount-point type options ...
        std::vector<std::string> fields;
        for (size_t at = 0; at < line.size() && fields.size() < 3;) {
            size_t blank = line.find(' ', at);
            if (blank == std::string_view::npos) blank = line.size();
            fields.push_back(unescapeMountField(line.substr(at, blank - at)));
            at = blank + 1;
        }
        if (fields.size() < 3) continue;
        const std::string& device = fields[0];
        const std::string point = withoutTrailingSlash(fields[1]);
        const std::string& type = fields[2];
        // What holds files a person keeps: a disk, a stick or card, a share.
        // The system's own mounts (its virtual file systems, the packages'
        // images, the boot partition) are no place to browse.
        const bool stored = !device.empty() && device.front() == '/' && type != "squashfs";
        const bool shared = kNetworkTypes.find(" " + type + " ") != std::string_view::npos ||
                            type.rfind("fuse.", 0) == 0;
        bool system = point == "/" || point.empty() || point.front() != '/';
        for (const char* own : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib"})
            system = system || isUnder(point, own);
        if (isUnder(point, "/run/media") && point != "/run/media") system = false;
        if ((stored || shared) && !system &&
            std::find(mounted.begin(), mounted.end(), point) == mounted.end())
            mounted.push_back(point);
    }
    std::sort(mounted.begin(), mounted.end());
    for (auto& m : mounted)
        if (std::find(places.begin(), places.end(), m) == places.end()) places.push_back(m);
    return places;
}

std::string placeOf(const std::vector<std::string>& places, const std::string& folder) {
    std::string best = "/";
    for (const auto& p : places)
        if (isUnder(folder, p) && p.size() > best.size()) best = p;
    return best;
}

}  // namespace qm
