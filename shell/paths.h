#pragma once
// Path text, split and joined in one way for the whole program. Paths are
// bytes with "/" between folders; nothing here touches the file system except
// where a function says so.

#include <sys/types.h>

#include <string>

#include "shell/result.h"

namespace qm {

// The folder part of a path: "." for a bare name, "/" for a file in the root.
std::string folderOf(const std::string& path);
// The part after the last "/" (the whole path when there is none).
std::string fileNameOf(const std::string& path);

// folder + "/" + name, with one "/" after the root folder.
std::string joinPath(const std::string& folder, const std::string& name);

// Appends "/" to a folder path that lacks one; an empty path stays empty.
std::string withTrailingSlash(const std::string& folder);
// Removes trailing "/" characters, keeping a lone "/".
std::string withoutTrailingSlash(std::string folder);

// The running program's full path, from /proc/self/exe; empty when the
// system does not tell.
std::string executablePath();

// Creates the folder and every missing folder above it (mkdir -p); the folders
// it creates get `mode`, less the umask. Fails with "Cannot create folder
// "%s". %s" when one cannot be made.
Result<> makeFolders(const std::string& folder, mode_t mode);

// folder + "/" + the entry of `folder` whose name equals `name` without regard
// to letter case (the lower-case spelling when several do), or the lower-case
// spelling of `name` when none exists yet: "Quillmark.INI" and "quillmark.ini"
// are one file.
std::string resolveInFolder(const std::string& folder, const std::string& name);

}  // namespace qm
