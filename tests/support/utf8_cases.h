#pragma once
// Byte strings at the edges of UTF-8, with whether each is well-formed: one
// table for every place that must tell text from other bytes.

#include <string_view>

namespace qm::test {

struct Utf8Case {
    std::string_view bytes;
    bool wellFormed;
};

inline constexpr Utf8Case kUtf8Cases[] = {
    {"", true},
    {"plain", true},
    {"\xc2\x80", true},                   // U+0080, the first two-byte form
    {"\xc2\x9b", true},                   // U+009B: text, if unwise at a terminal
    {"\xef\xbf\xbd", true},               // U+FFFD
    {"\xf0\x9f\x98\x80", true},           // U+1F600
    {"\xf4\x8f\xbf\xbf", true},           // U+10FFFF, the last
    {"\xff", false},                      // never in UTF-8
    {"\x80", false},                      // a continuation alone
    {"\xc3", false},                      // cut short
    {"\xe2\x82", false},                  // cut short
    {"\xc0\xaf", false},                  // overlong "/"
    {"\xc1\xbf", false},                  // overlong
    {"\xe0\x80\xaf", false},              // overlong "/"
    {"\xf0\x80\x80\xaf", false},          // overlong "/"
    {"\xed\xa0\x80", false},              // a surrogate
    {"\xf4\x90\x80\x80", false},          // past U+10FFFF
    {"\xf5\x80\x80\x80", false},          // past U+10FFFF
    {"ok\xc3(", false},                   // a lead byte before ASCII
};

}  // namespace qm::test
