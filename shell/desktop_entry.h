#pragma once
// Writing freedesktop.org desktop entries (association handler, desktop
// launcher, autostart entry). Every path that goes into an entry is data: it
// is quoted and escaped as the Desktop Entry format requires, never
// interpreted.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The icon every entry names for the program: its themed icon, installed
// under this name.
inline constexpr const char* kProgramIconName = "quillmark";

namespace desktop_entry {

// Value of type string / localestring: \s \n \t \r \\ escapes. nullopt for
// text the format cannot carry (invalid UTF-8, other control characters).
std::optional<std::string> escapeValue(std::string_view text);

// One Exec argument, quoted when it holds a reserved character, with "%"
// doubled so it is never taken as a field code; the result still needs
// escapeValue. nullopt for text the format cannot carry.
std::optional<std::string> quoteArgument(std::string_view arg);

// Why a program path cannot be started from a desktop entry, or empty when
// it can: text that is not UTF-8, a control character, and a "%" (GLib looks
// for the program before it turns "%%" back into "%", so it never finds it).
// execValue gives an entry exactly when this is empty.
std::string unusableProgramPath(const std::string& program);

// A whole Exec value: program and literal arguments quoted, then field codes
// (e.g. "%f") appended as they are. Already value-escaped.
std::optional<std::string> execValue(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::vector<std::string>& fieldCodes = {});

}  // namespace desktop_entry

}  // namespace qm
