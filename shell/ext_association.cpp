#include "shell/ext_association.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "shell/desktop_entry.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// Marks the files we write, so removal never touches another program's.
constexpr std::string_view kMarkerKey = "X-Quillmark-Association=";

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Slug(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (std::isalnum(c)) {
            out += static_cast<char>(std::tolower(c));
        } else if (!out.empty() && out.back() != '-') {
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

std::string NormalExtension(const std::string& extension) {
    std::string ext = Lower(extension);
    if (!ext.empty() && ext.front() != '.') ext.insert(ext.begin(), '.');
    return ext;
}

std::string XmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

bool IsSection(const std::string& line) {
    std::string t = Trim(line);
    return !t.empty() && t.front() == '[';
}

std::string MimeAppsPath() {
    std::string config = XdgConfigHome();
    return config.empty() ? std::string() : config + "/mimeapps.list";
}

bool WriteMimeApps(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    struct stat st {};
    unsigned mode = (::stat(path.c_str(), &st) == 0) ? (st.st_mode & 07777) : 0644;
    return desktop_entry::WriteFileAtomic(path, text, mode);
}

// Makes id the one default handler of mime; other lines stay as they are.
bool SetDefaultHandler(const std::string& mime, const std::string& id) {
    std::string path = MimeAppsPath();
    if (path.empty()) return false;
    std::vector<std::string> lines = Lines(ReadFile(path));
    const std::string entry = mime + "=" + id + ";";
    bool inDefaults = false, written = false;
    size_t sectionEnd = std::string::npos;
    std::vector<std::string> out;
    for (const auto& line : lines) {
        if (IsSection(line)) {
            inDefaults = Trim(line) == "[Default Applications]";
            if (inDefaults) sectionEnd = out.size() + 1;
            out.push_back(line);
            continue;
        }
        if (inDefaults) {
            size_t eq = line.find('=');
            if (eq != std::string::npos && Trim(line.substr(0, eq)) == mime) {
                if (!written) out.push_back(entry);
                written = true;
                sectionEnd = out.size();
                continue;
            }
            if (!Trim(line).empty()) sectionEnd = out.size() + 1;
        }
        out.push_back(line);
    }
    if (!written) {
        if (sectionEnd == std::string::npos) {
            if (!out.empty() && !Trim(out.back()).empty()) out.push_back("");
            out.push_back("[Default Applications]");
            out.push_back(entry);
        } else {
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
        }
    }
    return WriteMimeApps(path, out);
}

// Takes our handler ids out of the default and added lists; a line left
// without handlers goes, a line that names others keeps them.
void RemoveHandlers(const std::set<std::string>& ids) {
    std::string path = MimeAppsPath();
    if (path.empty() || ids.empty() || !fs::exists(path)) return;
    std::vector<std::string> lines = Lines(ReadFile(path));
    bool inLists = false, changed = false;
    std::vector<std::string> out;
    for (const auto& line : lines) {
        if (IsSection(line)) {
            std::string t = Trim(line);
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
            std::string t = Trim(v);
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
        std::string rewritten = Trim(line.substr(0, eq)) + "=";
        for (const auto& k : kept) rewritten += k + ";";
        out.push_back(rewritten);
    }
    if (changed) WriteMimeApps(path, out);
}

std::string Marker(const std::string& ext) { return std::string(kMarkerKey) + ext; }

bool HasLine(const std::string& text, const std::string& line) {
    for (const auto& l : Lines(text))
        if (Trim(l) == line) return true;
    return false;
}

void RefreshDatabases(const std::string& dataHome) {
    // Best effort: without the tools the entries still work after the next
    // refresh the desktop runs itself.
    desktop_entry::RunTool("update-mime-database", {dataHome + "/mime"});
    desktop_entry::RunTool("update-desktop-database", {dataHome + "/applications"});
}

}  // namespace

std::string TacExtAssociation::MimeTypeFor(const std::string& typeKeyName) {
    std::string slug = Slug(typeKeyName);
    return slug.empty() ? std::string() : "application/x-" + slug;
}

std::string TacExtAssociation::DesktopIdFor(const std::string& typeKeyName) {
    std::string slug = Slug(typeKeyName);
    return slug.empty() ? std::string() : slug + ".desktop";
}

bool TacExtAssociation::Associate(const std::string& extension, const std::string& programPath,
                                  int iconIndex, const std::string& iconFile,
                                  const std::string& typeText, const std::string& typeKeyName,
                                  const std::string& paramText) {
    (void)iconIndex;  // icons are named, not indexed, here
    if (extension.empty()) return false;
    const std::string keyName = typeKeyName.empty() ? extension + "file" : typeKeyName;
    const std::string ext = NormalExtension(extension);
    const std::string slug = Slug(keyName);
    const std::string mime = MIMEType.empty() ? MimeTypeFor(keyName) : MIMEType;
    const std::string id = DesktopIdFor(keyName);
    const std::string dataHome = XdgDataHome();
    if (slug.empty() || ext.size() < 2 || dataHome.empty() || MimeAppsPath().empty()) return false;

    // Build every entry first, so text the format cannot carry writes nothing.
    std::vector<std::string> args, codes;
    if (paramText == "%1") {
        codes.push_back("%f");
    } else if (!paramText.empty()) {
        args.push_back(paramText);
    }
    auto exec = desktop_entry::ExecValue(programPath, args, codes);
    auto name = desktop_entry::EscapeValue(typeText.empty() ? keyName : typeText);
    const std::string icon = IconForEntry(iconFile.empty() ? programPath : iconFile);
    auto iconValue = desktop_entry::EscapeValue(icon);
    auto mimeValue = desktop_entry::EscapeValue(mime);
    if (!exec || !name || !iconValue || !mimeValue) return false;

    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- " + Marker(ext) + " -->\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" + XmlEscape(mime) + "\">\n"
        "    <comment>" + XmlEscape(typeText.empty() ? keyName : typeText) + "</comment>\n";
    if (icon.find('/') == std::string::npos)
        xml += "    <icon name=\"" + XmlEscape(icon) + "\"/>\n";
    // Globs match in any letter case unless marked case-sensitive.
    xml += "    <glob pattern=\"*" + XmlEscape(ext) + "\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";

    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=" + *name + "\n"
                        "Icon=" + *iconValue + "\n"
                        "Exec=" + *exec + "\n"
                        "MimeType=" + *mimeValue + ";\n"
                        "NoDisplay=true\n"
                        "Terminal=false\n" +
                        Marker(ext) + "\n";

    bool ok = desktop_entry::WriteFileAtomic(dataHome + "/mime/packages/" + slug + ".xml", xml) &&
              desktop_entry::WriteFileAtomic(dataHome + "/applications/" + id, entry) &&
              SetDefaultHandler(mime, id);
    RefreshDatabases(dataHome);
    return ok;
}

void TacExtAssociation::Unassociate(const std::string& extension) {
    const std::string ext = NormalExtension(extension);
    const std::string dataHome = XdgDataHome();
    if (ext.size() < 2 || dataHome.empty()) return;
    const std::string marker = Marker(ext);
    const std::string xmlMarker = "<!-- " + marker + " -->";
    bool removed = false;
    std::error_code ec;

    for (const auto& e : fs::directory_iterator(dataHome + "/mime/packages", ec)) {
        if (e.path().extension() != ".xml" || !e.is_regular_file(ec)) continue;
        if (HasLine(ReadFile(e.path()), xmlMarker)) removed |= fs::remove(e.path(), ec);
    }
    std::set<std::string> ids;
    for (const auto& e : fs::directory_iterator(dataHome + "/applications", ec)) {
        if (e.path().extension() != ".desktop" || !e.is_regular_file(ec)) continue;
        if (HasLine(ReadFile(e.path()), marker)) {
            ids.insert(e.path().filename().string());
            removed |= fs::remove(e.path(), ec);
        }
    }
    RemoveHandlers(ids);
    if (removed) RefreshDatabases(dataHome);

    DefCommandName.clear();
    EXTENSION.clear();
    ExecutableFile.clear();
    ExtDescription.clear();
    FileDescription.clear();
    ParamString.clear();
    MIMEType.clear();
    IconFile.clear();
    IconIndex = 0;
}

}  // namespace qm
