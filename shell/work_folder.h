#pragma once
// A private folder for the work files of one file's run: created inside the
// temporary folder with mode 0700 under an unpredictable name, so no other
// user can see, replace or pre-create the plaintext copies in it. Everything
// in it is deleted and the folder removed when the object goes, also when an
// error ended the run.
//
// A run that was killed cannot clean up after itself; its folder names the
// process (quillmark-<pid>-XXXXXX) and stays locked (flock) while that process
// lives, so the next run finds it and removes it.

#include <string>

namespace qm {

class WorkFolder {
public:
    // tempFolder ends with "/" (tempFolder()). Throws
    // std::runtime_error when the folder cannot be made.
    explicit WorkFolder(const std::string& tempFolder);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // The folder, ending with "/".
    const std::string& path() const { return path_; }

    // Creates an empty file of that name in the folder, exclusively, mode
    // 0600, and returns its path. Throws std::runtime_error on failure.
    std::string createFile(const std::string& name);

    // Removes the work folders in tempFolder that a process which no longer
    // runs left behind: ours (same user, private), unlocked, their process gone.
    // Every new work folder does this first.
    static void removeStale(const std::string& tempFolder);

private:
    std::string path_;
    int lockFd_ = -1;
};

}  // namespace qm
