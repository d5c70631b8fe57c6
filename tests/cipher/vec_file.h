#pragma once
// Reader for the known-answer files in tests/data: "[Section]" lines, then
// groups of "Name = value" lines separated by blank lines; "#" starts a comment.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qm {

struct VecGroup {
    std::string file;
    int line = 0;  // first line of the group, for failure messages
    std::string section;
    std::map<std::string, std::string> values;

    const std::string& get(const std::string& name) const;           // throws if absent
    std::vector<std::uint8_t> bytes(const std::string& name) const;  // hexadecimal value
    std::uint64_t number(const std::string& name) const;
    std::string where() const { return file + ":" + std::to_string(line); }
};

std::vector<VecGroup> readVecFile(const std::string& name);  // name inside tests/data
std::vector<std::uint8_t> fromHex(const std::string& hex);
std::string toHex(const std::uint8_t* p, std::size_t n);
inline std::string toHex(const std::vector<std::uint8_t>& v) {
    return toHex(v.data(), v.size());
}

}  // namespace qm
