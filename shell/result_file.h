#pragma once
// A result on its way into place. It is written into an unnamed file in its
// target's folder (where the file system offers none, a hidden file named as
// ours, ".quillmark-XXXXXX.part") and gets the target's name only once
// complete, so a killed, failed or cancelled run leaves nothing partial
// under a name the user sees. What a killed run left behind is cleared by
// the next result made in that folder (shell/hidden_files.h).
//
// Naming never loses a file: a regular file (or a link) that holds the name
// is swapped with the result in one step, so the name always holds the old
// file or the new one, and only then goes to the user's trash. A folder, a
// device, a FIFO, a socket or the input itself at that name is refused with
// nothing replaced.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/hidden_files.h"
#include "shell/unique_fd.h"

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
    int fd() const { return fd_.get(); }  // open for reading and writing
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
        // Nothing that holds the name is replaced: the naming fails with
        // "File exists" instead, however late the name was taken.
        bool noReplace = false;
    };
    // Names the file as its target. An existing file there goes to the trash
    // once the result holds the name; trashedTo() then tells where. False,
    // with error() set and the file given up, when the name holds anything
    // but a regular file or a link, or the input, when the trash cannot take
    // what is there (it is then put back), or when a flush or the file
    // system fails. The file stays open for reading back (fd()).
    bool commit(const Naming& naming);
    const std::string& trashedTo() const { return trashedTo_; }

    // For a result named without `durable`: flushes it and its folder to
    // disk. 0, or the errno of the failed flush.
    int flush();

    // Takes a named result away again, as its content cannot be trusted (a
    // flush failed, it reads back wrong): the name goes, should it still be
    // this file's, and error() says why (`why`, or errno `err`'s text).
    void withdraw(int err, const std::string& why = {});

private:
    void abandon();
    bool nameNew();
    int replace(const struct stat& there);
    std::string stage();
    void unstage();

    std::string target_;
    std::string hidden_;  // the file's hidden name while it has one
    std::string stagingFolder_;  // the hidden folder it is staged in, while it is
    UniqueFd staging_;           // that folder's lock
    std::string error_;
    std::string trashedTo_;
    UniqueFd fd_;
    bool committed_ = false;
};

// A file of ours in the existing folder `dir`, hidden as
// ".quillmark-XXXXXX.part" (its path in `name`), open for reading and writing
// and locked while it is open, so that no other run's clean-up takes it.
// None (-1), with errno set, when it cannot be made.
UniqueFd createHiddenPart(const std::string& dir, std::string& name);

// The process's umask, read without changing it.
mode_t currentUmask();

}  // namespace qm
