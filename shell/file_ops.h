#pragma once
// Every copy, delete and rename of a file in the program runs through these.
// A copy goes through an unnamed (else hidden) file in the target folder, is
// flushed to disk and then renamed over the target, so a target is either the
// old file or the complete new one; missing folders are created; nothing asks
// and nothing shows progress. A delete is unlink and permanent.
//
// A path is always one file, whatever characters (";" included) it holds.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct stat;

namespace qm {

struct CopyOptions {
    // Permission bits of the copy; unset takes the source's.
    std::optional<mode_t> mode;
    // The copy is flushed to disk before it replaces its target. Work files
    // that are thrown away after the run need no flush; clearing this saves a
    // full write to disk per copy. Such a copy also removes the old target
    // before its rename: ext4 starts writing a file to disk when a rename
    // replaces another one, which is the cost being avoided.
    bool durable = true;
    // Bytes copied so far over bytes to copy, during the copy.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
};

// How a file operation ended: true when it did all it was asked; otherwise
// `error` says why in the program's wording ("Cannot create file "%s". %s").
struct FileOpResult {
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

// Copies the file `from` onto `to`, replacing any file there.
FileOpResult copyFile(const std::string& from, const std::string& to,
                      const CopyOptions& options = {});
// Deletes the file for good.
FileOpResult removeFile(const std::string& path);
// Renames `from` to `to` within one file system, replacing any file there.
FileOpResult renameFile(const std::string& from, const std::string& to);

// True when a file's two stat answers show the same content: same size, same
// modification time.
bool sameFileVersion(const struct stat& before, const struct stat& now);

// A whole file; nullopt when it does not exist. Other errors throw
// std::runtime_error ("Cannot open file "%s". %s", "Cannot read file ...").
std::optional<std::string> readWholeFile(const std::string& path);

// Replaces `path` with `content` through a flushed temporary file in the same
// folder and an atomic rename (the folder is flushed too); `mode` is set before
// the rename. False, with nothing changed, when any step fails.
bool writeFileAtomically(const std::string& path, std::string_view content, unsigned mode);

}  // namespace qm
