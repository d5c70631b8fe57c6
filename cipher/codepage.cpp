#include "cipher/codepage.h"

#include <cstdint>
#include <cstdio>

namespace qm::cipher {
namespace {

// Code points of bytes 80 to 9F; the unassigned ones map to themselves.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int byteFor(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes one character starting at s[i], advancing i.
char32_t decode(std::string_view s, std::size_t& i) {
    char32_t c = 0;
    const std::size_t n = utf8Sequence(s, i, c);
    if (n == 0) throw CodePageError("The text is not valid UTF-8");
    i += n;
    return c;
}

}  // namespace

std::string utf8ToWin1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t c = decode(utf8, i);
        const int b = byteFor(c);
        if (b < 0) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
            throw CodePageError("The character \"" + std::string(utf8.substr(start, i - start)) +
                                 "\" (" + code + ") has no Windows-1252 byte");
        }
        out += char(b);
    }
    return out;
}

std::size_t utf8Sequence(std::string_view s, std::size_t i, char32_t& code) {
    if (i >= s.size()) return 0;
    const auto b = std::uint8_t(s[i]);
    if (b < 0x80) {
        code = b;
        return 1;
    }
    // C0 and C1 lead only overlong forms; F5 and above only values past U+10FFFF.
    const std::size_t n = b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    char32_t c = b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto next = std::uint8_t(s[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        c = c << 6 | (next & 0x3F);
    }
    const bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;
    code = c;
    return n;
}

bool isUtf8(std::string_view bytes) {
    char32_t c = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = utf8Sequence(bytes, i, c);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string win1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto b = std::uint8_t(ch);
        appendUtf8(out, (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char32_t(b));
    }
    return out;
}

}  // namespace qm::cipher
