#include "vec_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace qm {
namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

const std::string& VecGroup::get(const std::string& name) const {
    const auto it = values.find(name);
    if (it == values.end()) throw std::runtime_error(where() + ": no " + name);
    return it->second;
}

std::vector<std::uint8_t> VecGroup::bytes(const std::string& name) const {
    return fromHex(get(name));
}

std::uint64_t VecGroup::number(const std::string& name) const {
    return std::stoull(get(name));
}

std::vector<std::uint8_t> fromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) throw std::runtime_error("odd hex length: " + hex);
    std::vector<std::uint8_t> out(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = std::uint8_t(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return out;
}

std::string toHex(const std::uint8_t* p, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::vector<VecGroup> readVecFile(const std::string& name) {
    const std::string path = std::string(QM_SOURCE_DIR) + "/tests/data/" + name;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<VecGroup> groups;
    std::string section, line;
    VecGroup current;
    auto finish = [&] {
        if (!current.values.empty()) groups.push_back(current);
        current = VecGroup{};
    };
    for (int number = 1; std::getline(in, line); ++number) {
        line = trim(line);
        if (!line.empty() && line[0] == '#') continue;
        if (line.empty()) {
            finish();
        } else if (line.front() == '[' && line.back() == ']') {
            finish();
            section = line.substr(1, line.size() - 2);
        } else {
            const auto eq = line.find('=');
            if (eq == std::string::npos) throw std::runtime_error(path + ": bad line " + line);
            if (current.values.empty()) {
                current.file = name;
                current.line = number;
                current.section = section;
            }
            current.values[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
        }
    }
    finish();
    return groups;
}

}  // namespace qm
