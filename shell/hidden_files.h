#pragma once
// The files and folders of ours that stand beside a user's files for a
// moment: ".quillmark-" six letters or digits, then
//   ".part"  a result being written (where no unnamed file can be made);
//   ".new"   a folder holding one complete file on its way into its place, or
//            out of it, under the name the user knew;
//   ".del"   a folder holding an original on its way out, under its name.
// Each is locked while its run lives. What a killed run left is cleared by
// the next run that writes into the folder: a part goes, a file on its way
// into or out of its place goes to the trash under its own name, and an
// original that was on its way out comes back to its name (or, should the
// name be taken, goes to the trash), as nothing tells whether it was checked.

#include <string>

#include "shell/unique_fd.h"

namespace qm {

inline constexpr char kPartSuffix[] = ".part";
inline constexpr char kNewSuffix[] = ".new";
inline constexpr char kLeavingSuffix[] = ".del";

// A fresh hidden name of ours with `suffix` in `dir` (not made).
std::string hiddenName(const std::string& dir, const char* suffix);
// Whether `name` (no folder) is one of our hidden names with `suffix`.
bool isOurHiddenName(const std::string& name, const char* suffix);

// A new hidden folder of ours in `dir` (its path in `path`), private and
// locked until the descriptor closes. None (-1), errno set, when it cannot
// be made.
UniqueFd makeHiddenFolder(const std::string& dir, const char* suffix, std::string& path);

// Removes a hidden folder of ours and the lock with it; a name still in it
// stays, and so does the folder.
void removeHiddenFolder(const std::string& path, UniqueFd& lock);

// Clears what killed runs left in `dir` (once per folder and process), as
// above. Only names of ours, only what belongs to this user, only what no
// running copy holds.
void removeStaleFiles(const std::string& dir);

}  // namespace qm
