#pragma once
// The program's one INI reader and writer, for the settings file and the
// window placement. It keeps the rules the settings file has always been
// written with:
// - a write replaces a key's value in its own line, or adds the line at the end
//   of its section; it creates the section (at the end) when absent; every
//   other line stays byte for byte as it was;
// - sections and keys are found without regard to ASCII letter case; a read
//   yields the default when the section or key is absent;
// - a value read is at most 2047 characters;
// - new lines end in CR LF; lines ending in LF alone read the same.
//
// Values keep their exact text: a value that reading would otherwise change
// (characters with codes 0 to 32 at either end, or a pair of matching quotes
// around it) is written inside double quotes, and reading removes one pair of
// matching quotes. A plain unquoted value reads as it always did.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

inline constexpr std::size_t kIniMaxValue = 2047;

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view content);

    std::string content() const;

    bool hasSection(std::string_view section) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // The value, or nullopt when the section or key is absent.
    std::optional<std::string> readValue(std::string_view section, std::string_view key) const;
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    // The section's entries in the file's order, values as readString gives them.
    std::vector<std::pair<std::string, std::string>> readSection(std::string_view section) const;

private:
    struct Line {
        std::string text;  // without its line ending
        std::string end;   // "\r\n", "\n", or "" for a last line without one
    };
    // Index of the section's line, or npos.
    std::size_t findSection(std::string_view section) const;
    // One past the section's last line (the next section's line, or the end).
    std::size_t sectionEnd(std::size_t sectionLine) const;
    std::size_t findKey(std::size_t sectionLine, std::string_view key) const;
    void insert(std::size_t at, std::string text);

    std::vector<Line> lines_;
};

// The text written after "key=" for a value, and the value a written text reads as.
std::string iniEncodeValue(std::string_view value);
std::string iniDecodeValue(std::string_view raw);

}  // namespace qm
