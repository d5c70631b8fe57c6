#pragma once
// Letter case in names the program compares: INI sections and keys, settings
// values, command-line switches and file names. ASCII only, as those names are.

#include <string>
#include <string_view>

namespace qm {

// Equal without regard to ASCII letter case.
bool sameText(std::string_view a, std::string_view b);

// The text with ASCII capitals turned into small letters; other bytes stay.
std::string lowerAscii(std::string_view text);

}  // namespace qm
