#pragma once
// The road every file travels: the drop window, the command line, the file
// administration window and `lok` all run it. One file at a time: the input is
// copied into a private work folder, passed through every encryption system
// that has a passphrase (1 to 4 encrypting, 4 to 1 decrypting), and the result
// is copied to the chosen places; the input is deleted only when asked for and
// when every result copy succeeded.
//
// Errors that end a file (an input that cannot be read, a damaged .lok file)
// are exceptions carrying the program's message; the work folder is removed
// all the same.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class MainWindowState;

// Who runs a file. They differ only in the wording of the encryption's third
// log line; showing and hiding a window is the caller's (OnFileStart, OnFileEnd).
enum class TPipelineCaller { DropWindow, CommandLine, FileAdministration };

// Where the progress log goes: a window's Memo1, or lok's stdout.
class TProgressLog {
public:
    virtual ~TProgressLog() = default;
    virtual void Clear() = 0;
    virtual void Add(const std::string& line) = 0;
};

// A file that cannot be processed at all (missing, unreadable, work folder
// unavailable). Cipher errors arrive as the cipher's own exceptions.
class EPipelineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A run was asked for while another one is still going (for example a drop
// while the folder prompt of the previous drop is open). Nothing was touched.
class EPipelineBusy : public std::runtime_error {
public:
    EPipelineBusy();
};

enum class TFileOutcome {
    Done,     // every result copy asked for was written
    Skipped,  // not a regular file (folder, device, pipe, socket); nothing written
    Failed    // a result copy failed or its folder prompt was cancelled (input
              // kept), or the input could not be deleted as asked
};

struct TFileResult {
    std::string Path;
    TFileOutcome Outcome = TFileOutcome::Done;
    std::string Message;  // why, for Skipped and Failed
};

// Direction test: true (decrypt) when the extension of the path's last
// component, A to Z lower-cased, is exactly ".lok".
bool IsLokPath(std::string_view path);

// One per program, shared by every caller, so that its guard keeps a second
// run from starting while one is in progress.
class TPipeline {
public:
    explicit TPipeline(MainWindowState& state);

    // Bytes done over bytes to do for the current file, across the copy in,
    // every layer and its copy back, and the result copies. Called often; the
    // GUI moves a progress bar and keeps its window responsive from here.
    std::function<void(std::uint64_t done, std::uint64_t total)> OnProgress;
    // After the log is cleared, before the file's first log line.
    std::function<void(const std::string& path)> OnFileStart;
    // After the file's last log line. Not called when an error ends the file,
    // so the log with the lines so far stays in view.
    std::function<void(const TFileResult& result)> OnFileEnd;

    // Each work file as it is created (true) and once it is gone (false), so
    // a front end can remove them should a signal end the process mid-file.
    std::function<void(const std::string& path, bool exists)> OnWorkFile;

    bool Running() const { return running_; }

    // One file, direction chosen by IsLokPath. The log is cleared first.
    TFileResult ProcessFile(const std::string& path, TProgressLog& log, TPipelineCaller caller);
    TFileResult EncryptOneFile(const std::string& path, TProgressLog& log, TPipelineCaller caller);
    TFileResult DecryptOneFile(const std::string& path, TProgressLog& log, TPipelineCaller caller);

    // A list in order, each file with its own cleared log. An error ends the
    // rest of the list and propagates; the results of the files before it are
    // lost with it, their logs were shown as they ran.
    std::vector<TFileResult> ProcessList(const std::vector<std::string>& paths, TProgressLog& log,
                                         TPipelineCaller caller);

private:
    class Guard;
    TFileResult Run(const std::string& path, bool decrypt, TProgressLog& log,
                    TPipelineCaller caller);

    MainWindowState& state_;
    bool running_ = false;
};

}  // namespace qm
