#pragma once
// Well-known folders. Every answer ends with "/" or is empty when the
// platform names no such folder.

#include <string>
#include <string_view>

namespace qm {

class TJvDirectories {
public:
    // $TMPDIR, else /tmp.
    std::string TempPath() const;
    // The XDG desktop folder ($XDG_CONFIG_HOME/user-dirs.dirs), else ~/Desktop.
    std::string Desktop() const;
};

// The user's home folder: $HOME when absolute, else the password database;
// empty when neither names one.
std::string HomeFolder();

// Base Directory folders, without a trailing slash: $XDG_DATA_HOME and
// $XDG_CONFIG_HOME when set to an absolute path, else $HOME/.local/share and
// $HOME/.config. Empty when neither can be found.
std::string XdgDataHome();
std::string XdgConfigHome();

// Replaces `path` with `content` through a flushed temporary file in the same
// folder and an atomic rename (the folder is flushed too); `mode` is set before
// the rename. False, with nothing changed, when any step fails.
bool WriteFileAtomically(const std::string& path, std::string_view content, unsigned mode);

// Appends "/" to a folder path that lacks one; an empty path stays empty.
std::string IncludeTrailingPathDelimiter(const std::string& folder);

}  // namespace qm
