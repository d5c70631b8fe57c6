#pragma once
// Moving a file into the user's trash the way desktop file managers do
// (freedesktop.org Trash 1.0), so that a file manager lists it and can put it
// back. Files on the home file system go to the home trash; files elsewhere go
// to a trash at the top of their own file system. A file is only ever renamed
// into a trash, never copied: whenever that cannot happen, it stays where it
// was.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "shell/result.h"

namespace qm {

// Where a file went in the trash.
struct TrashedFile {
    // The trash that took the file, e.g. "/home/ann/.local/share/Trash".
    std::string trashFolder;
    // Where the file is now: trashFolder + "/files/" + the name it got there.
    std::string trashedPath;
};
using TrashResult = Result<TrashedFile>;

// Moves `path` (relative to the working folder, or absolute) into the trash. A
// symbolic link goes as the link itself. On failure nothing has changed.
// `recordedAs` is where the trash says the file was and what it calls it: a
// file of ours waiting under a hidden name goes back to the place the user
// knew when restored. A record for that same place that a killed run left
// without its file is taken over rather than left behind.
TrashResult moveToTrash(const std::string& path, const std::string& recordedAs = {});

// Drops the records that name `path` (an existing file) in the trash it
// would go to and have no file: a killed run's, whose file went back to
// its name instead.
void forgetOrphanRecords(const std::string& path);

// Puts a file moveToTrash moved back at `to` (replacing what is there) and
// drops its record. On failure nothing has changed.
Result<> restoreFromTrash(const std::string& trashedPath, const std::string& to);

// The steps of moveToTrash on their own, for callers and tests that hold a
// folder as the top of a file system.

// The top of the file system holding the existing folder `folder` (absolute,
// without links): its highest ancestor on the same device.
std::string topDirectoryOf(const std::string& folder);

// The trash for user `uid` at the top directory `topdir`, created as needed:
// topdir/.Trash/uid when topdir/.Trash is a real folder with the sticky bit,
// else topdir/.Trash-uid, which must be a real folder owned by `uid`. Empty,
// with `error` set, when neither can be used.
std::string topDirectoryTrash(const std::string& topdir, uid_t uid, std::string& error);

// Moves `path` (absolute, its folder without links) into the existing trash
// folder `trashFolder`. Its original place is recorded relative to `topdir`
// when `path` lies below it, else absolute (the home trash passes "").
TrashResult moveIntoTrash(const std::string& path, const std::string& trashFolder,
                          const std::string& topdir, const std::string& recordedAs = {});

// A path as a .trashinfo "Path=" value: every byte but letters, digits,
// "-._~" and "/" as %XX.
std::string encodeTrashPath(std::string_view path);

}  // namespace qm
