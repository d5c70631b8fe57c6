#include "shell/lok_association.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <optional>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "shell/desktop_entry.h"
#include "shell/file_messages.h"
#include "shell/file_ops.h"
#include "shell/folders.h"
#include "shell/run_tool.h"
#include "shell/unique_fd.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// Marks the files we write, so removal never touches another program's.
constexpr const char* kMarker = "X-Quillmark-Association=.lok";
constexpr const char* kPackageName = "quillmark-encrypted-file.xml";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

bool isSection(const std::string& line) {
    std::string t = trim(line);
    return !t.empty() && t.front() == '[';
}

// mimeapps.list as lines; nullopt, with the reason in `error`, when it
// exists but cannot be read. Only a missing file reads as empty: rewriting
// any other from nothing would drop every line it holds.
std::optional<std::vector<std::string>> readMimeApps(const std::string& path, std::string& error) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::vector<std::string>{};
        error = cannotOpenFile(path, std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = cannotReadFile(path, std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return splitLines(text);
}

std::string mimeAppsPath() {
    std::string config = xdgConfigHome();
    return config.empty() ? std::string() : config + "/mimeapps.list";
}

bool writeMimeApps(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    struct stat st {};
    unsigned mode = (::stat(path.c_str(), &st) == 0) ? (st.st_mode & 07777) : 0644;
    return bool(writeXdgFile(path, text, mode));
}

// Makes id the one default handler of mime in the file's lines; other lines
// stay as they are.
bool setDefaultHandler(const std::string& path, const std::vector<std::string>& lines,
                       const std::string& mime, const std::string& id) {
    const std::string entry = mime + "=" + id + ";";
    bool inDefaults = false, written = false;
    size_t sectionEnd = std::string::npos;
    std::vector<std::string> out;
    for (const auto& line : lines) {
        if (isSection(line)) {
            inDefaults = trim(line) == "[Default Applications]";
            if (inDefaults) sectionEnd = out.size() + 1;
            out.push_back(line);
            continue;
        }
        if (inDefaults) {
            size_t eq = line.find('=');
            if (eq != std::string::npos && trim(line.substr(0, eq)) == mime) {
                if (!written) out.push_back(entry);
                written = true;
                sectionEnd = out.size();
                continue;
            }
            if (!trim(line).empty()) sectionEnd = out.size() + 1;
        }
        out.push_back(line);
    }
    if (!written) {
        if (sectionEnd == std::string::npos) {
            if (!out.empty() && !trim(out.back()).empty()) out.push_back("");
            out.push_back("[Default Applications]");
            out.push_back(entry);
        } else {
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
        }
    }
    return writeMimeApps(path, out);
}

// Takes our handler ids out of the default and added lists; a line left
// without handlers goes, a line that names others keeps them.
void removeHandlers(const std::string& path, const std::vector<std::string>& lines,
                    const std::set<std::string>& ids) {
    if (path.empty() || ids.empty() || lines.empty()) return;
    bool inLists = false, changed = false;
    std::vector<std::string> out;
    for (const auto& line : lines) {
        if (isSection(line)) {
            std::string t = trim(line);
            inLists = t == "[Default Applications]" || t == "[Added Associations]";
            out.push_back(line);
            continue;
        }
        size_t eq = line.find('=');
        if (!inLists || eq == std::string::npos) {
            out.push_back(line);
            continue;
        }
        std::vector<std::string> kept;
        bool removed = false;
        std::istringstream values(line.substr(eq + 1));
        for (std::string v; std::getline(values, v, ';');) {
            std::string t = trim(v);
            if (t.empty()) continue;
            if (ids.count(t)) {
                removed = true;
            } else {
                kept.push_back(t);
            }
        }
        if (!removed) {
            out.push_back(line);
            continue;
        }
        changed = true;
        if (kept.empty()) continue;
        std::string rewritten = trim(line.substr(0, eq)) + "=";
        for (const auto& k : kept) rewritten += k + ";";
        out.push_back(rewritten);
    }
    if (changed) writeMimeApps(path, out);
}

bool hasLine(const std::string& text, const std::string& line) {
    for (const auto& l : splitLines(text))
        if (trim(l) == line) return true;
    return false;
}

void refreshDatabases(const std::string& dataHome) {
    // Best effort: without the tools the entries still work after the next
    // refresh the desktop runs itself.
    (void)runTool("update-mime-database", {dataHome + "/mime"});
    (void)runTool("update-desktop-database", {dataHome + "/applications"});
}

}  // namespace

Result<> LokAssociation::associate() const {
    const std::string dataHome = xdgDataHome();
    const std::string mimeApps = mimeAppsPath();
    if (dataHome.empty() || mimeApps.empty())
        return {translated(QT_TRANSLATE_NOOP("Quillmark", "No home folder for the association"))};

    // Build every entry first, so text the format cannot carry writes nothing.
    if (std::string why = desktop_entry::unusableProgramPath(programPath_); !why.empty())
        return {why};
    auto exec = desktop_entry::execValue(programPath_, {}, {"%f"});
    if (!exec) return {desktop_entry::unusableProgramPath(programPath_)};
    std::string error;
    const std::optional<std::vector<std::string>> lines = readMimeApps(mimeApps, error);
    if (!lines) return {error};

    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- " + std::string(kMarker) + " -->\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" + std::string(kLokMimeType) + "\">\n"
        "    <comment>" + std::string(kLokFileType) + "</comment>\n"
        "    <icon name=\"" + std::string(kProgramIconName) + "\"/>\n"
        // Globs match in any letter case unless marked case-sensitive.
        "    <glob pattern=\"*.lok\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";

    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=" + std::string(kLokFileType) + "\n"
                              "Icon=" + std::string(kProgramIconName) + "\n"
                              "Exec=" + *exec + "\n"
                              "MimeType=" + std::string(kLokMimeType) + ";\n"
                              "NoDisplay=true\n"
                              "Terminal=false\n" +
                              std::string(kMarker) + "\n";

    const std::string package = dataHome + "/mime/packages/" + kPackageName;
    const std::string handler = dataHome + "/applications/" + kLokDesktopId;
    //: %1 is a file's path.
    const std::string cannotCreate =
        translated(QT_TRANSLATE_NOOP("Quillmark", "Cannot create file \"%1\"."));
    Result<> result;
    if (!writeXdgFile(package, xml))
        result.error = withArgs(cannotCreate, {package});
    else if (!writeXdgFile(handler, entry))
        result.error = withArgs(cannotCreate, {handler});
    else if (!setDefaultHandler(mimeApps, *lines, kLokMimeType, kLokDesktopId))
        result.error = withArgs(cannotCreate, {mimeApps});
    refreshDatabases(dataHome);
    return result;
}

Result<> LokAssociation::unassociate() const {
    const std::string dataHome = xdgDataHome();
    if (dataHome.empty()) return {};
    const std::string mimeApps = mimeAppsPath();
    std::string error;
    std::optional<std::vector<std::string>> lines = std::vector<std::string>{};
    if (!mimeApps.empty()) lines = readMimeApps(mimeApps, error);
    if (!lines) return {error};
    const std::string xmlMarker = "<!-- " + std::string(kMarker) + " -->";
    bool removed = false;
    std::error_code ec;

    for (const auto& e : fs::directory_iterator(dataHome + "/mime/packages", ec)) {
        if (e.path().extension() != ".xml" || !e.is_regular_file(ec)) continue;
        if (hasLine(readFile(e.path()), xmlMarker)) removed |= fs::remove(e.path(), ec);
    }
    std::set<std::string> ids;
    for (const auto& e : fs::directory_iterator(dataHome + "/applications", ec)) {
        if (e.path().extension() != ".desktop" || !e.is_regular_file(ec)) continue;
        if (hasLine(readFile(e.path()), kMarker)) {
            ids.insert(e.path().filename().string());
            removed |= fs::remove(e.path(), ec);
        }
    }
    removeHandlers(mimeApps, *lines, ids);
    if (removed) refreshDatabases(dataHome);
    return {};
}

}  // namespace qm
