#pragma once
// Passphrases are byte strings. Text typed by a person becomes a passphrase
// through Windows-1252, one byte per character, so that keys derived from the
// same text agree with files and settings written on either platform.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qm::cipher {

class CodePageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// UTF-8 text to Windows-1252 bytes. Throws CodePageError for invalid UTF-8 and
// for a character that has no Windows-1252 byte, naming the character.
std::string utf8ToWin1252(std::string_view utf8);

// The length (1 to 4) of the well-formed UTF-8 sequence that starts at s[i],
// with its code point in `code`; 0 when the bytes there are not UTF-8
// (overlong forms, surrogates, values beyond U+10FFFF, a sequence cut short).
// The one reader of UTF-8 for every part of the program.
std::size_t utf8Sequence(std::string_view s, std::size_t i, char32_t& code);

// True when the bytes are well-formed UTF-8 throughout.
bool isUtf8(std::string_view bytes);

// Windows-1252 bytes to UTF-8 text. Total: the five bytes without a character
// (81, 8D, 8F, 90, 9D) become the control characters of the same number, so
// every byte string survives the round trip.
std::string win1252ToUtf8(std::string_view bytes);

}  // namespace qm::cipher
