#pragma once
// Every copy and delete of a file in the program runs through a TAMHFileOp.
// On Linux: a copy goes through a temporary file in the target folder, is
// flushed to disk and then renamed over the target, so a target is either the
// old file or the complete new one; missing folders are created; nothing asks
// and nothing shows progress. A delete is unlink and permanent.
//
// Paths are kept as lists, never as one ";"-separated string: a path that
// contains ";" names one file.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct stat;

namespace qm {

// True when a file's two stat answers show the same content: same size, same
// modification time.
bool SameFileVersion(const struct stat& before, const struct stat& now);

enum TFileOp { foCopy, foDelete, foMove, foRename };

enum TFileOpFlag {
    fofAllowUndo,
    fofConfirmMouse,
    fofFilesOnly,
    fofMultiDestFiles,
    fofNoConfirmation,
    fofNoConfirmMkDir,
    fofRenameOnCollision,
    fofSilent,
    fofSimpleProgress,
    fofWantMappingHandle
};
using TFileOpFlags = std::set<TFileOpFlag>;

class TAMHFileOp {
public:
    explicit TAMHFileOp(TFileOp operation = foCopy) : Operation(operation) {}

    TFileOp Operation;
    // foCopy, foMove, foRename: FilesFrom[i] goes to FilesTo[i]; with several
    // sources and one destination, the destination is a folder. foDelete
    // removes FilesFrom and ignores FilesTo.
    std::vector<std::string> FilesFrom;
    std::vector<std::string> FilesTo;
    // Kept for the forms; Linux copies never confirm, never undo and never show
    // a progress dialog, whatever is set here.
    TFileOpFlags Flags{fofNoConfirmation, fofNoConfirmMkDir, fofSilent};
    // Permission bits of copied files; unset takes the source's.
    std::optional<mode_t> Mode;
    // A copy is flushed to disk before it replaces its target. Work files that
    // are thrown away after the run need no flush; clearing this saves a full
    // write to disk per copy. Such a copy also removes the old target before
    // its rename: ext4 starts writing a file to disk when a rename replaces
    // another one, which is the cost being avoided.
    bool Durable = true;
    // Bytes copied so far over bytes to copy, during a copy.
    std::function<void(std::uint64_t done, std::uint64_t total)> OnProgress;

    // True when every path was handled completely. On false, LastError holds
    // the reason in the program's wording ("Cannot create file "%s". %s").
    bool Execute();
    const std::string& LastError() const { return lastError_; }

private:
    bool Fail(std::string message);
    bool CopyOne(const std::string& from, const std::string& to);
    bool DeleteOne(const std::string& path);
    bool MoveOne(const std::string& from, const std::string& to);

    std::string lastError_;
};

}  // namespace qm
