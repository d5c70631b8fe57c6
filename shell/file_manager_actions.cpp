#include "shell/file_manager_actions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <exception>
#include <optional>
#include <set>
#include <string_view>

#include "shell/desktop_entry.h"
#include "shell/file_ops.h"
#include "shell/folders.h"

namespace qm {

namespace {

enum class Way { Encrypt, Decrypt };
constexpr Way kWays[] = {Way::Encrypt, Way::Decrypt};

const char* wayWord(Way way) { return way == Way::Encrypt ? "encrypt" : "decrypt"; }
// Dolphin's entries: the encrypt one is never offered on a .lok file.
const char* actionName(Way way) {
    return way == Way::Encrypt ? kEncryptActionName : kDecryptActionName;
}
// Where an entry is also offered on .lok files, which it then decrypts, its
// name says both.
const char* inclusiveName(Way way) {
    return way == Way::Encrypt ? kEitherActionName : kDecryptActionName;
}
const char* description(Way way) {
    return way == Way::Encrypt
               ? "Encrypt the selected files into .lok files, and decrypt the selected .lok "
                 "files, with Quillmark"
               : "Decrypt the selected .lok files with Quillmark";
}

// Marks our files, so removal never touches a file of the user's that happens
// to have the same name.
std::string markLine(Way way) { return std::string("X-Quillmark-Action=") + wayWord(way); }
std::string thunarId(Way way) { return std::string("quillmark-") + wayWord(way); }

std::string dolphinPath(Way way) {
    return std::string("kio/servicemenus/quillmark-") + wayWord(way) + ".desktop";
}
std::string nemoPath(Way way) {
    return std::string("nemo/actions/quillmark-") + wayWord(way) + ".nemo_action";
}
// Nautilus offers every script on every selection: one, named for both ways.
const std::string kNautilusPath = std::string("nautilus/scripts/") + kEitherActionName;
constexpr Way kNautilusMark = Way::Encrypt;
// The two scripts of earlier versions, removed where they carry our mark.
std::string oldNautilusPath(Way way) { return std::string("nautilus/scripts/") + actionName(way); }
constexpr const char* kThunarPath = "Thunar/uca.xml";

// One word for /bin/sh and for GLib's command-line parser alike.
std::string shellQuote(std::string_view text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string xmlEscape(std::string_view text) {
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

// "*.lok" in every letter case, for Thunar, which matches names case-sensitively.
std::string lokPatterns() {
    std::string out;
    for (int bits = 0; bits < 8; ++bits) {
        std::string pattern = "*.lok";
        for (int k = 0; k < 3; ++k)
            if (bits & (1 << k)) pattern[2 + k] = char(pattern[2 + k] - 'a' + 'A');
        out += (out.empty() ? "" : ";") + pattern;
    }
    return out;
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

// Nautilus runs a script with the selected files as its arguments.
std::string nautilusScript(const std::string& program) {
    return "#!/bin/sh\n"
           "# " + std::string(kEitherActionName) + ": hands the selected files to Quillmark as one drop.\n"
           "# " + markLine(kNautilusMark) + "\n"
           "exec " + shellQuote(program) + " --drop \"$@\"\n";
}

// Thunar expands %F into single-quoted paths and runs the line with /bin/sh;
// "%%" stands for "%". Only elements every Thunar since 4.x knows: an
// unknown one makes it drop the whole file.
std::string thunarAction(const std::string& program, Way way) {
    std::string quotedProgram;
    for (char c : shellQuote(program)) quotedProgram += c == '%' ? std::string("%%") : std::string(1, c);
    const std::string patterns = way == Way::Encrypt ? "*" : lokPatterns();
    return "<action>\n"
           "\t<icon>" + std::string(kProgramIconName) + "</icon>\n"
           "\t<name>" + xmlEscape(inclusiveName(way)) + "</name>\n"
           "\t<unique-id>" + thunarId(way) + "</unique-id>\n"
           "\t<command>" + xmlEscape(quotedProgram + " --drop %F") + "</command>\n"
           "\t<description>" + xmlEscape(description(way)) + "</description>\n"
           "\t<patterns>" + xmlEscape(patterns) + "</patterns>\n"
           "\t<audio-files/>\n"
           "\t<image-files/>\n"
           "\t<other-files/>\n"
           "\t<text-files/>\n"
           "\t<video-files/>\n"
           "</action>\n";
}

// ---- uca.xml ---------------------------------------------------------------

// Where the <action> elements of a uca.xml text are, and where its closing
// </actions> tag starts. Thunar writes the file itself when its actions are
// edited, so only the element structure is relied upon.
struct UcaLayout {
    struct Action {
        std::size_t begin, end;  // the element, "<action" to after "</action>"
        std::string uniqueId;
    };
    std::vector<Action> actions;
    std::size_t closeActions = std::string::npos;
};

std::string trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1));
}

std::optional<UcaLayout> readUcaLayout(std::string_view xml) {
    UcaLayout layout;
    std::vector<std::string> open;
    std::string id;
    std::size_t actionBegin = 0;
    for (std::size_t i = 0; i < xml.size();) {
        if (xml[i] != '<') {
            const std::size_t next = xml.find('<', i);
            const std::size_t end = next == std::string_view::npos ? xml.size() : next;
            if (!open.empty() && open.back() == "unique-id") id += xml.substr(i, end - i);
            i = end;
            continue;
        }
        auto skipTo = [&](std::string_view closer) -> bool {
            const std::size_t at = xml.find(closer, i);
            if (at == std::string_view::npos) return false;
            i = at + closer.size();
            return true;
        };
        if (xml.substr(i, 4) == "<!--") {
            if (!skipTo("-->")) return std::nullopt;
        } else if (xml.substr(i, 9) == "<![CDATA[") {
            if (!skipTo("]]>")) return std::nullopt;
        } else if (xml.substr(i, 2) == "<?") {
            if (!skipTo("?>")) return std::nullopt;
        } else if (xml.substr(i, 2) == "<!") {
            if (!skipTo(">")) return std::nullopt;
        } else {
            const std::size_t close = xml.find('>', i);
            if (close == std::string_view::npos) return std::nullopt;
            const bool endTag = xml[i + 1] == '/';
            const bool empty = xml[close - 1] == '/';
            const std::size_t nameStart = i + (endTag ? 2 : 1);
            const std::size_t nameEnd = xml.find_first_of(" \t\r\n/>", nameStart);
            const std::string name(xml.substr(nameStart, nameEnd - nameStart));
            if (endTag) {
                if (open.empty() || open.back() != name) return std::nullopt;
                open.pop_back();
                if (name == "action" && open.size() == 1)
                    layout.actions.push_back({actionBegin, close + 1, trimmed(id)});
                if (name == "actions" && open.empty()) layout.closeActions = i;
            } else if (!empty) {
                if (open.empty() && name != "actions") return std::nullopt;
                if (name == "action" && open.size() == 1) {
                    actionBegin = i;
                    id.clear();
                }
                open.push_back(name);
            }
            i = close + 1;
        }
    }
    if (!open.empty() || layout.closeActions == std::string::npos) return std::nullopt;
    return layout;
}

// Widens [begin, end) to whole lines when nothing else shares them.
void widenToLines(std::string_view text, std::size_t& begin, std::size_t& end) {
    std::size_t b = begin;
    while (b > 0 && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
    if (b == 0 || text[b - 1] == '\n') begin = b;
    std::size_t e = end;
    while (e < text.size() && (text[e] == ' ' || text[e] == '\t' || text[e] == '\r')) ++e;
    if (e < text.size() && text[e] == '\n') end = e + 1;
    else if (e == text.size()) end = e;
}

// The text without our actions; nullopt when it is not a uca.xml we understand.
std::optional<std::string> withoutOurActions(std::string xml) {
    const auto layout = readUcaLayout(xml);
    if (!layout) return std::nullopt;
    const std::set<std::string> ours = {thunarId(Way::Encrypt), thunarId(Way::Decrypt)};
    for (auto it = layout->actions.rbegin(); it != layout->actions.rend(); ++it) {
        if (!ours.count(it->uniqueId)) continue;
        std::size_t begin = it->begin, end = it->end;
        widenToLines(xml, begin, end);
        xml.erase(begin, end - begin);
    }
    return xml;
}

// The actions file Thunar reads: the user's, else the first system one.
std::string systemUcaText() {
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = dirs && *dirs ? dirs : "/etc/xdg";
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t colon = std::min(list.find(':', start), list.size());
        const std::string dir = list.substr(start, colon - start);
        start = colon + 1;
        if (dir.empty() || dir[0] != '/') continue;
        try {
            if (auto text = readWholeFile(joinPath(dir, kThunarPath)); text && readUcaLayout(*text))
                return *text;
        } catch (const std::exception&) {
        }
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n";
}

bool hasMarkLine(const std::string& path, Way way) {
    try {
        const auto text = readWholeFile(path);
        if (!text) return false;
        const std::string mark = markLine(way);
        for (std::size_t at = text->find(mark); at != std::string::npos; at = text->find(mark, at + 1)) {
            const bool lineStart = at == 0 || (*text)[at - 1] == '\n' || (*text)[at - 1] == ' ';
            const std::size_t after = at + mark.size();
            if (lineStart && (after == text->size() || (*text)[after] == '\n')) return true;
        }
    } catch (const std::exception&) {
    }
    return false;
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

unsigned modeOr(const std::string& path, unsigned fallback) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : fallback;
}

}  // namespace

std::vector<ActionFile> FileManagerActions::systemFiles() const {
    std::vector<ActionFile> files;
    for (Way way : kWays) {
        auto menu = dolphinMenu(programPath_, way);
        auto action = nemoAction(programPath_, way);
        if (!menu || !action) return {};
        files.push_back({dolphinPath(way), *menu, 0644});
        files.push_back({nemoPath(way), *action, 0644});
    }
    return files;
}

bool FileManagerActions::install() const {
    const std::string dataHome = xdgDataHome();
    const std::string configHome = xdgConfigHome();
    if (dataHome.empty() || configHome.empty()) return false;

    // Everything is built first, so a path the formats cannot carry, or a
    // uca.xml that is not understood, writes nothing.
    std::vector<ActionFile> files;
    std::string uca;
    for (Way way : kWays) {
        auto menu = dolphinMenu(programPath_, way);
        auto action = nemoAction(programPath_, way);
        if (!menu || !action) return false;
        // Service menus in the user's folders run only when executable.
        files.push_back({dolphinPath(way), *menu, 0755});
        if (!inSystemDataFolder(nemoPath(way))) files.push_back({nemoPath(way), *action, 0644});
        uca += thunarAction(programPath_, way);
    }
    files.push_back({kNautilusPath, nautilusScript(programPath_), 0755});
    const std::string ucaPath = joinPath(configHome, kThunarPath);
    std::optional<std::string> current;
    try {
        current = readWholeFile(ucaPath);
    } catch (const std::exception&) {
        return false;  // unreadable: left as it is
    }
    auto merged = withoutOurActions(current ? *current : systemUcaText());
    if (!merged) return false;
    const auto layout = readUcaLayout(*merged);
    std::size_t at = layout->closeActions, end = at;
    widenToLines(*merged, at, end);
    merged->insert(at, uca);

    for (Way way : kWays) {
        const std::string old = joinPath(dataHome, oldNautilusPath(way));
        if (hasMarkLine(old, way)) ::unlink(old.c_str());
    }
    bool ok = true;
    for (const ActionFile& f : files)
        ok = writeXdgFile(joinPath(dataHome, f.path), f.content, f.mode) && ok;
    return writeXdgFile(ucaPath, *merged, modeOr(ucaPath, 0644)) && ok;
}

void FileManagerActions::uninstall() const {
    const std::string dataHome = xdgDataHome();
    if (!dataHome.empty()) {
        for (Way way : kWays) {
            for (const std::string& relative : {dolphinPath(way), nemoPath(way), oldNautilusPath(way)}) {
                const std::string path = joinPath(dataHome, relative);
                if (hasMarkLine(path, way)) ::unlink(path.c_str());
            }
        }
        const std::string script = joinPath(dataHome, kNautilusPath);
        if (hasMarkLine(script, kNautilusMark)) ::unlink(script.c_str());
    }
    const std::string configHome = xdgConfigHome();
    if (configHome.empty()) return;
    const std::string ucaPath = joinPath(configHome, kThunarPath);
    try {
        const auto current = readWholeFile(ucaPath);
        if (!current) return;
        const auto kept = withoutOurActions(*current);
        if (kept && *kept != *current) writeXdgFile(ucaPath, *kept, modeOr(ucaPath, 0644));
    } catch (const std::exception&) {
    }
}

std::optional<std::string> pathFromFileUri(std::string_view uri) {
    constexpr std::string_view kScheme = "file:";
    if (uri.size() < kScheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (char(std::tolower(static_cast<unsigned char>(uri[i]))) != kScheme[i]) return std::nullopt;
    uri.remove_prefix(kScheme.size());
    if (uri.substr(0, 2) == "//") {  // an authority: none, or this machine
        uri.remove_prefix(2);
        const std::size_t slash = uri.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        const std::string_view host = uri.substr(0, slash);
        if (!host.empty() && host != "localhost") return std::nullopt;
        uri.remove_prefix(slash);
    } else if (uri.empty() || uri.front() != '/') {
        return std::nullopt;
    }
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '?' || uri[i] == '#') return std::nullopt;
        if (uri[i] != '%') {
            path += uri[i];
            continue;
        }
        const int high = i + 1 < uri.size() ? hex(uri[i + 1]) : -1;
        const int low = i + 2 < uri.size() ? hex(uri[i + 2]) : -1;
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        path += char(high * 16 + low);
        i += 2;
    }
    return path;
}

}  // namespace qm
