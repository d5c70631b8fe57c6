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

    const std::string& Get(const std::string& name) const;  // fails the test if absent
    std::vector<std::uint8_t> Bytes(const std::string& name) const;  // hexadecimal value
    std::uint64_t Number(const std::string& name) const;
    std::string Where() const { return file + ":" + std::to_string(line); }
};

std::vector<VecGroup> ReadVecFile(const std::string& name);  // name inside tests/data
std::vector<std::uint8_t> FromHex(const std::string& hex);
std::string ToHex(const std::uint8_t* p, std::size_t n);
inline std::string ToHex(const std::vector<std::uint8_t>& v) { return ToHex(v.data(), v.size()); }

}  // namespace qm
