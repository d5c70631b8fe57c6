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

class TWorkFolder {
public:
    // tempPath ends with "/" (TJvDirectories::TempPath). Throws
    // std::runtime_error when the folder cannot be made.
    explicit TWorkFolder(const std::string& tempPath);
    ~TWorkFolder();
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    // The folder, ending with "/".
    const std::string& Path() const { return path_; }

    // Creates an empty file of that name in the folder, exclusively, mode
    // 0600, and returns its path. Throws std::runtime_error on failure.
    std::string CreateFile(const std::string& name);

    // Removes the work folders in tempPath that a process which no longer
    // runs left behind: ours (same user, private), unlocked, their process gone.
    // Every new work folder does this first.
    static void RemoveStale(const std::string& tempPath);

private:
    std::string path_;
    int lockFd_ = -1;
};

}  // namespace qm
