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

#include "shell/folder_prompt.h"

namespace qm {

class Prompts;
struct Settings;

// Who runs a file. They differ only in the wording of the encryption's third
// log line; showing and hiding a window is the caller's (onFileStart, onFileEnd).
enum class PipelineCaller { DropWindow, CommandLine, FileAdministration };

// Where the progress log goes: a window's text box, or lok's stdout.
class ProgressLog {
public:
    virtual ~ProgressLog() = default;
    virtual void clear() = 0;
    virtual void add(const std::string& line) = 0;
};

// A file that cannot be processed at all (missing, unreadable, work folder
// unavailable). Cipher errors arrive as the cipher's own exceptions.
class PipelineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A run was asked for while another one is still going (for example a drop
// while the folder prompt of the previous drop is open). Nothing was touched.
class PipelineBusy : public std::runtime_error {
public:
    PipelineBusy();
};

enum class FileOutcome {
    Done,     // every result copy asked for was written
    Skipped,  // not a regular file (folder, device, pipe, socket); nothing written
    Failed    // a result copy failed or its folder prompt was cancelled (input
              // kept), or the input could not be deleted as asked
};

struct FileResult {
    std::string path;
    FileOutcome outcome = FileOutcome::Done;
    std::string message;  // why, for Skipped and Failed
};

// Direction test: true (decrypt) when the extension of the path's last
// component, A to Z lower-cased, is exactly ".lok".
bool isLokPath(std::string_view path);

// One per program, shared by every caller, so that its guard keeps a second
// run from starting while one is in progress, and a folder chosen in one
// caller's prompt is where the next prompt opens in all of them.
class FilePipeline {
public:
    // Each run reads the passphrases and output options from `settings` as
    // they are then; the folder prompt asks through `prompts`.
    FilePipeline(const Settings& settings, Prompts& prompts);

    // Bytes done over bytes to do for the current file, across the copy in,
    // every layer and its copy back, and the result copies. Called often; the
    // GUI moves a progress bar and keeps its window responsive from here.
    std::function<void(std::uint64_t done, std::uint64_t total)> onProgress;
    // After the log is cleared, before the file's first log line.
    std::function<void(const std::string& path)> onFileStart;
    // After the file's last log line. Not called when an error ends the file,
    // so the log with the lines so far stays in view.
    std::function<void(const FileResult& result)> onFileEnd;

    // Each work file as it is created (true) and once it is gone (false), so
    // a front end can remove them should a signal end the process mid-file.
    std::function<void(const std::string& path, bool exists)> onWorkFile;

    bool running() const { return running_; }

    // One file, direction chosen by isLokPath. The log is cleared first.
    FileResult processFile(const std::string& path, ProgressLog& log, PipelineCaller caller);
    FileResult encryptFile(const std::string& path, ProgressLog& log, PipelineCaller caller);
    FileResult decryptFile(const std::string& path, ProgressLog& log, PipelineCaller caller);

    // A list in order, each file with its own cleared log: a drop, or lok's
    // files. An error ends the rest of the list and propagates; the results
    // of the files before it are lost with it, their logs were shown as they
    // ran. Refused with PipelineBusy while another run is going.
    std::vector<FileResult> processList(const std::vector<std::string>& paths, ProgressLog& log,
                                        PipelineCaller caller);

private:
    class RunGuard;
    FileResult run(const std::string& path, bool decrypt, ProgressLog& log, PipelineCaller caller);

    const Settings& settings_;
    FolderPrompt folderPrompt_;
    bool running_ = false;
};

}  // namespace qm
