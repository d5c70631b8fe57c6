#pragma once
// A result on its way into place. It is written into an unnamed file in its
// target's folder (where the file system offers none, a hidden private file)
// and gets the target's name only once complete, so a killed, failed or
// cancelled run leaves nothing. Naming never loses a file: whatever holds the
// name goes to the user's trash first, and a folder or the input itself at
// that name is refused with nothing replaced.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm {

class ResultFile {
public:
    // Creates the file, private (0600) until it is named, and with
    // `makeFolders` the target's missing folders first. On failure ok() is
    // false and error() says why ("Cannot create file "…". …").
    explicit ResultFile(std::string target, bool makeFolders = true);
    ~ResultFile();  // a file never named goes
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    const std::string& target() const { return target_; }
    int fd() const { return fd_; }  // open for reading and writing
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool committed() const { return committed_; }

    // Gives up the file, e.g. after a failed write (errno `err`).
    void fail(int err);

    // Writes the whole content of the file `sourceFd` (from its start, its
    // offset untouched) into this one, sharing the blocks where the file
    // system can. `keepGoing(bytesDone)` is asked between pieces; when it
    // says no, the copy stops and ECANCELED comes back. Otherwise 0, or the
    // errno of the failure, after which the file is given up.
    int copyFrom(int sourceFd, const std::function<bool(std::uint64_t)>& keepGoing);

    struct Naming {
        mode_t mode = 0600;
        // Flushed to disk before it is named, and its folder after.
        bool durable = true;
        // The file being processed; never replaced, even through a link.
        std::optional<struct stat> input;
    };
    // Names the file as its target. An existing file there goes to the trash
    // first; trashedTo() then tells where. False, with error() set and the
    // file given up, when the name holds a folder or the input, the trash
    // cannot take what is there, or the file system refuses.
    bool commit(const Naming& naming);
    const std::string& trashedTo() const { return trashedTo_; }

private:
    void abandon();

    std::string target_;
    std::string hidden_;  // the hidden file's name, where there is no unnamed file
    std::string error_;
    std::string trashedTo_;
    int fd_ = -1;
    bool committed_ = false;
};

// The process's umask, read without changing it.
mode_t currentUmask();

// Flushes every file system that holds one of `folders` to disk, once each.
void syncFileSystems(const std::vector<std::string>& folders);

}  // namespace qm
