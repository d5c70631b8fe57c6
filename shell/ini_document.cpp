#include "shell/ini_document.h"

#include "shell/text.h"

namespace qm {

namespace {

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool isSectionLine(std::string_view text) {
    text = trim(text);
    return !text.empty() && text.front() == '[';
}

std::string_view sectionName(std::string_view text) {
    text = trim(text);
    text.remove_prefix(1);
    return trim(text.substr(0, text.find(']')));
}

// A key line: "key=value" that is neither a section nor a comment.
bool splitKeyLine(std::string_view text, std::string_view& key, std::string_view& raw) {
    std::string_view t = trim(text);
    if (t.empty() || t.front() == '[' || t.front() == ';') return false;
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    key = trim(text.substr(0, eq));
    raw = text.substr(eq + 1);
    return true;
}

bool isQuote(char c) { return c == '"' || c == '\''; }

}  // namespace

std::string iniEncodeValue(std::string_view value) {
    if (value.empty()) return {};
    bool quote = isBlank(value.front()) || isBlank(value.back()) ||
                 (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front());
    if (!quote) return std::string(value);
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    out += value;
    out += '"';
    return out;
}

std::string iniDecodeValue(std::string_view raw) {
    std::string_view v = trim(raw);
    if (v.size() >= 2 && isQuote(v.front()) && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return std::string(v.substr(0, kIniMaxValue));
}

IniDocument::IniDocument(std::string_view content) {
    while (!content.empty()) {
        std::size_t lf = content.find('\n');
        if (lf == std::string_view::npos) {
            lines_.push_back({std::string(content), ""});
            break;
        }
        std::string_view text = content.substr(0, lf);
        if (!text.empty() && text.back() == '\r')
            lines_.push_back({std::string(text.substr(0, text.size() - 1)), "\r\n"});
        else
            lines_.push_back({std::string(text), "\n"});
        content.remove_prefix(lf + 1);
    }
}

std::string IniDocument::content() const {
    std::string out;
    for (const Line& l : lines_) {
        out += l.text;
        out += l.end;
    }
    return out;
}

std::size_t IniDocument::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (isSectionLine(lines_[i].text) && sameText(sectionName(lines_[i].text), section))
            return i;
    return std::string::npos;
}

std::size_t IniDocument::sectionEnd(std::size_t sectionLine) const {
    std::size_t i = sectionLine + 1;
    while (i < lines_.size() && !isSectionLine(lines_[i].text)) ++i;
    return i;
}

std::size_t IniDocument::findKey(std::size_t sectionLine, std::string_view key) const {
    std::size_t end = sectionEnd(sectionLine);
    for (std::size_t i = sectionLine + 1; i < end; ++i) {
        std::string_view k, raw;
        if (splitKeyLine(lines_[i].text, k, raw) && sameText(k, key)) return i;
    }
    return std::string::npos;
}

void IniDocument::insert(std::size_t at, std::string text) {
    // A last line without a line ending gets one before anything follows it.
    if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = "\r\n";
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), "\r\n"});
}

bool IniDocument::hasSection(std::string_view section) const {
    return findSection(section) != std::string::npos;
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
    return readValue(section, key).value_or(std::string(def));
}

std::optional<std::string> IniDocument::readValue(std::string_view section,
                                                  std::string_view key) const {
    std::size_t s = findSection(section);
    if (s == std::string::npos) return std::nullopt;
    std::size_t k = findKey(s, key);
    if (k == std::string::npos) return std::nullopt;
    std::string_view name, raw;
    splitKeyLine(lines_[k].text, name, raw);
    return iniDecodeValue(raw);
}

void IniDocument::writeString(std::string_view section, std::string_view key,
                           std::string_view value) {
    std::string line = std::string(key) + "=" + iniEncodeValue(value);
    std::size_t s = findSection(section);
    if (s == std::string::npos) {
        insert(lines_.size(), '[' + std::string(section) + ']');
        insert(lines_.size(), std::move(line));
        return;
    }
    std::size_t k = findKey(s, key);
    if (k != std::string::npos) {
        lines_[k].text = std::move(line);
        return;
    }
    // After the section's last line that is not blank, so blank lines that
    // separate it from the next section stay where they are.
    std::size_t at = s + 1;
    for (std::size_t i = s + 1, end = sectionEnd(s); i < end; ++i)
        if (!trim(lines_[i].text).empty()) at = i + 1;
    insert(at, std::move(line));
}

std::vector<std::pair<std::string, std::string>> IniDocument::readSection(
    std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t s = findSection(section);
    if (s == std::string::npos) return out;
    for (std::size_t i = s + 1, end = sectionEnd(s); i < end; ++i) {
        std::string_view k, raw;
        if (splitKeyLine(lines_[i].text, k, raw))
            out.emplace_back(std::string(k), iniDecodeValue(raw));
    }
    return out;
}

}  // namespace qm
