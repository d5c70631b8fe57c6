#pragma once
// Writing freedesktop.org desktop entries (association handler, desktop
// launcher, autostart entry) and the paths they live under. Every path that
// goes into an entry is data: it is quoted and escaped as the Desktop Entry
// format requires, never interpreted.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/directories.h"  // XdgDataHome, XdgConfigHome

namespace qm {

// The running program's full path: /proc/self/exe unless set (tests set it).
std::string ProgramPath();
void SetProgramPath(std::string path);

// Icon that entries name for the program: an executable is no icon on this
// platform, so the program's own path stands for its themed icon "quillmark".
inline constexpr const char* kProgramIconName = "quillmark";
std::string IconForEntry(const std::string& iconFile);

namespace desktop_entry {

// Value of type string / localestring: \s \n \t \r \\ escapes. nullopt for
// text the format cannot carry (invalid UTF-8, other control characters).
std::optional<std::string> EscapeValue(std::string_view text);

// One Exec argument, quoted when it holds a reserved character, with "%"
// doubled so it is never taken as a field code; the result still needs
// EscapeValue. nullopt for text the format cannot carry.
std::optional<std::string> QuoteArgument(std::string_view arg);

// A whole Exec value: program and literal arguments quoted, then field codes
// (e.g. "%f") appended as they are. Already value-escaped.
std::optional<std::string> ExecValue(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::vector<std::string>& fieldCodes = {});

// Writes the file through a temporary file in the same folder and an atomic
// rename, creating missing folders; mode is applied before the rename.
bool WriteFileAtomic(const std::string& path, const std::string& content, unsigned mode = 0644);

// Runs a tool found in $PATH with the arguments as they are (no shell),
// output discarded. False when the tool is absent or fails.
bool RunTool(const std::string& tool, const std::vector<std::string>& args);

}  // namespace desktop_entry

}  // namespace qm
