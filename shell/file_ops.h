#pragma once
// Deleting a file, and reading or writing one whole. A file written whole goes
// through a hidden file in its folder, flushed to disk and then renamed over
// the target, so the target is either the old file or the complete new one;
// nothing asks and nothing shows progress. A delete is unlink and permanent.
// Results of the pipeline go through ResultFile (shell/result_file.h).
//
// A path is always one file, whatever characters (";" included) it holds.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "cipher/descriptor.h"
#include "shell/result.h"

struct stat;

namespace qm {

// Deletes the file for good.
Result<> removeFile(const std::string& path);

// Whole writes: cipher/descriptor.h.
using cipher::writeAll;

// Flushes the folder `dir` itself (the names in it) to disk: 0, or the errno.
int syncFolder(const std::string& dir);

// True when a file's two stat answers show the same content: same size, same
// modification time.
bool sameFileVersion(const struct stat& before, const struct stat& now);

// A whole file; nullopt when it does not exist. Fails with "Cannot open file
// "%s". %s" or "Cannot read file ..." when it cannot be read.
Result<std::optional<std::string>> readWholeFile(const std::string& path);

// Replaces `path` with `content` through a flushed temporary file in the same
// folder and an atomic rename (the folder is flushed too); `mode` is set before
// the rename. On failure nothing has changed and the result says which step
// failed and why.
Result<> writeFileAtomically(const std::string& path, std::string_view content, unsigned mode);

// A file of the user's own (a desktop entry, mimeapps.list), written
// atomically (writeFileAtomically) with the given mode. A
// missing folder is created, the last one private (0700); a file kept as a
// link is written where the link points, so the link stays.
Result<> writeXdgFile(const std::string& path, const std::string& content, unsigned mode = 0644);

}  // namespace qm
