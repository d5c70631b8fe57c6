#pragma once
// Taking away an original that was read whole, and only that one. At the
// moment it leaves its name, the name must still hold the same file (device,
// inode), unchanged since it was read (size, modification and change time).
// It leaves its name in one step, into a hidden folder of ours beside it
// (shell/hidden_files.h), and is compared again there, where nothing else
// looks for it: no other file can take its place between the comparison and
// the removal. A file that changed goes back to its name.

#include <sys/stat.h>

#include <string>

#include "shell/result.h"

namespace qm {

struct Removal {
    enum class Outcome { Removed, Trashed, Changed };
    Outcome outcome = Outcome::Removed;
    std::string trashedPath;  // Trashed: where it is now
};

// Removes `path` for good, or with `toTrash` moves it to the user's trash
// under its own name, when it is still the file `read` describes (fstat of
// the descriptor it was read through, taken when it was opened). Changed
// when it is not, or no longer there; a failure, with the file kept, when
// the folder or the trash refuses.
Result<Removal> removeOriginal(const std::string& path, const struct stat& read, bool toTrash);

}  // namespace qm
