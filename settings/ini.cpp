#include "settings/ini.h"

namespace qm {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }


bool IsSectionLine(std::string_view text) {
    text = Trim(text);
    return !text.empty() && text.front() == '[';
}

std::string_view SectionName(std::string_view text) {
    text = Trim(text);
    text.remove_prefix(1);
    return Trim(text.substr(0, text.find(']')));
}

// A key line: "key=value" that is neither a section nor a comment.
bool SplitKeyLine(std::string_view text, std::string_view& key, std::string_view& raw) {
    std::string_view t = Trim(text);
    if (t.empty() || t.front() == '[' || t.front() == ';') return false;
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(text.substr(0, eq));
    raw = text.substr(eq + 1);
    return true;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string IniEncodeValue(std::string_view value) {
    if (value.empty()) return {};
    bool quote = IsBlank(value.front()) || IsBlank(value.back()) ||
                 (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front());
    if (!quote) return std::string(value);
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    out += value;
    out += '"';
    return out;
}

std::string IniDecodeValue(std::string_view raw) {
    std::string_view v = Trim(raw);
    if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return std::string(v.substr(0, kIniMaxValue));
}

TIniText::TIniText(std::string_view content) {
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

std::string TIniText::Content() const {
    std::string out;
    for (const Line& l : lines_) {
        out += l.text;
        out += l.end;
    }
    return out;
}

std::size_t TIniText::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (IsSectionLine(lines_[i].text) && SameText(SectionName(lines_[i].text), section))
            return i;
    return std::string::npos;
}

std::size_t TIniText::SectionEnd(std::size_t sectionLine) const {
    std::size_t i = sectionLine + 1;
    while (i < lines_.size() && !IsSectionLine(lines_[i].text)) ++i;
    return i;
}

std::size_t TIniText::FindKey(std::size_t sectionLine, std::string_view key) const {
    std::size_t end = SectionEnd(sectionLine);
    for (std::size_t i = sectionLine + 1; i < end; ++i) {
        std::string_view k, raw;
        if (SplitKeyLine(lines_[i].text, k, raw) && SameText(k, key)) return i;
    }
    return std::string::npos;
}

void TIniText::Insert(std::size_t at, std::string text) {
    // A last line without a line ending gets one before anything follows it.
    if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = "\r\n";
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), "\r\n"});
}

bool TIniText::HasSection(std::string_view section) const {
    return FindSection(section) != std::string::npos;
}

std::string TIniText::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    std::size_t s = FindSection(section);
    if (s == std::string::npos) return std::string(def);
    std::size_t k = FindKey(s, key);
    if (k == std::string::npos) return std::string(def);
    std::string_view name, raw;
    SplitKeyLine(lines_[k].text, name, raw);
    return IniDecodeValue(raw);
}

void TIniText::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) {
    std::string line = std::string(key) + "=" + IniEncodeValue(value);
    std::size_t s = FindSection(section);
    if (s == std::string::npos) {
        Insert(lines_.size(), "[" + std::string(section) + "]");
        Insert(lines_.size(), std::move(line));
        return;
    }
    std::size_t k = FindKey(s, key);
    if (k != std::string::npos) {
        lines_[k].text = std::move(line);
        return;
    }
    // After the section's last line that is not blank, so blank lines that
    // separate it from the next section stay where they are.
    std::size_t at = s + 1;
    for (std::size_t i = s + 1, end = SectionEnd(s); i < end; ++i)
        if (!Trim(lines_[i].text).empty()) at = i + 1;
    Insert(at, std::move(line));
}

void TIniText::EraseSection(std::string_view section) {
    std::size_t s = FindSection(section);
    if (s == std::string::npos) return;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(s),
                 lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(s)));
}

std::vector<std::pair<std::string, std::string>> TIniText::ReadSection(
    std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t s = FindSection(section);
    if (s == std::string::npos) return out;
    for (std::size_t i = s + 1, end = SectionEnd(s); i < end; ++i) {
        std::string_view k, raw;
        if (SplitKeyLine(lines_[i].text, k, raw))
            out.emplace_back(std::string(k), IniDecodeValue(raw));
    }
    return out;
}

}  // namespace qm
