#pragma once
// Well-known folders. Every answer ends with "/" or is empty when the
// platform names no such folder.

#include <string>

class TJvDirectories {
public:
    // $TMPDIR, else /tmp.
    std::string TempPath() const;
    // The XDG desktop folder ($XDG_CONFIG_HOME/user-dirs.dirs), else ~/Desktop.
    std::string Desktop() const;
};

// Appends "/" to a folder path that lacks one; an empty path stays empty.
std::string IncludeTrailingPathDelimiter(const std::string& folder);
