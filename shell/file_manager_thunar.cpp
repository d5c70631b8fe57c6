#include <algorithm>
#include <cstdlib>
#include <exception>
#include <set>

#include "shell/desktop_entry.h"
#include "shell/file_manager_integration.h"
#include "shell/file_messages.h"
#include "shell/file_ops.h"
#include "shell/paths.h"

namespace qm {

namespace {

constexpr const char* kThunarPath = "Thunar/uca.xml";

std::string thunarId(Way way) { return std::string("quillmark-") + wayWord(way); }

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
        // One that cannot be read is passed over, as one that is not there.
        if (auto text = readWholeFile(joinPath(dir, kThunarPath));
            text && text.value && readUcaLayout(*text.value))
            return *text.value;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n";
}

std::string notUnderstood(const std::string& path) {
    return withArgs(
        //: %1 is the path of Thunar's actions file, uca.xml.
        translated(QT_TRANSLATE_NOOP(
            "Quillmark", "\"%1\" is not a file of Thunar's actions that Quillmark understands; it is "
                         "left as it is.")),
        {path});
}

// Two actions in the user's uca.xml (made from the system's when the user has
// none), the user's own actions kept as they are.
class Thunar : public FileManagerIntegration {
public:
    Result<std::vector<UserFile>> userFiles(const std::string& program, const std::string&,
                                            const std::string& configHome) const override {
        std::string ours;
        for (Way way : kWays) ours += thunarAction(program, way);
        const std::string ucaPath = joinPath(configHome, kThunarPath);
        auto current = readWholeFile(ucaPath);
        if (!current) return Result<std::vector<UserFile>>::failure(current.error);  // left as it is
        auto merged = withoutOurActions(current.value ? *current.value : systemUcaText());
        if (!merged) return Result<std::vector<UserFile>>::failure(notUnderstood(ucaPath));
        const auto layout = readUcaLayout(*merged);
        std::size_t at = layout->closeActions, end = at;
        widenToLines(*merged, at, end);
        merged->insert(at, ours);
        return {{{ucaPath, *merged, modeOr(ucaPath, 0644)}}};
    }

    Result<> remove(const std::string&, const std::string& configHome) const override {
        if (configHome.empty()) return {translated(kNoConfigFolder)};
        const std::string ucaPath = joinPath(configHome, kThunarPath);
        auto current = readWholeFile(ucaPath);
        if (!current) return {current.error};
        if (!current.value) return {};
        const auto kept = withoutOurActions(*current.value);
        if (!kept) return {notUnderstood(ucaPath)};
        if (*kept == *current.value) return {};
        return writeXdgFile(ucaPath, *kept, modeOr(ucaPath, 0644));
    }
};

}  // namespace

const FileManagerIntegration& thunarIntegration() {
    static const Thunar thunar;
    return thunar;
}

}  // namespace qm
