#pragma once
// The one road of a file, for every front end: the desktop's drops, the file
// on its command line, File Administration, and lok's encrypt, decrypt and
// process. One file at a time, in one pass: the input is read once, through
// every encryption system that has a passphrase (1 to 4 encrypting, 4 to 1
// decrypting) chained in memory, and the result is written once, unnamed in
// its folder until it is complete; a second place asked for gets a copy of
// it. Nothing is written anywhere else. The input is deleted only when asked
// for and when every result is written, on disk and read back; a decrypted
// input goes to the trash rather than away.
//
// The front ends differ in policies handed to it, not in drivers: where the
// result goes (the settings' places, beside the input and in a chosen
// folder, or one output: a path, standard output, a device written where it
// is), whether the input goes (the settings) and whether its results are
// read back first, whether a taken name is refused, and the wording of the
// one line a caller words its own way.
//
// Errors that end a file (an input that cannot be read, a damaged .lok file)
// are exceptions carrying the program's message; no partial result remains.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_pass.h"
#include "cipher/systems.h"
#include "shell/folder_prompt.h"

namespace qm::cipher {
class BlockCipher;
}

namespace qm {

class Prompts;
class ReadBack;
class RecordKey;
class ResultFile;
struct Settings;

// A caller's own words for the lines it words differently. The pipeline
// does not know who calls it; showing and hiding a window is the caller's
// too (onFileStart, onFileEnd).
struct RunWording {
    // The encryption's third log line (a QT_TRANSLATE_NOOP text); null:
    // "Preparing file for Encryption".
    const char* preparingToEncrypt = nullptr;
};

struct FileResult;

// Where the progress log goes: a window's text box, or lok's stdout. A view
// that shows more than lines (a progress window) hears of each file's start
// and end and of its progress too.
class ProgressLog {
public:
    virtual ~ProgressLog() = default;
    virtual void clear() = 0;
    virtual void add(const std::string& line) = 0;
    // After the log is cleared, before the file's first line.
    virtual void fileStarted(const std::string& path) { (void)path; }
    // After the file's last line; not when an error ended the file.
    virtual void fileEnded(const FileResult& result) { (void)result; }
    // Bytes done over bytes to do of the current file.
    virtual void progress(std::uint64_t done, std::uint64_t total) { (void)done, (void)total; }
};

enum class FileOutcome {
    Done,       // every result copy asked for was written
    Skipped,    // not a regular file (folder, device, pipe, socket); nothing written
    Failed,     // a result copy failed or its folder prompt was cancelled (input
                // kept), or the input could not be deleted as asked
    Cancelled   // stopped on request: no result, input kept, the rest of a list skipped
};

struct FileResult {
    std::string path;
    FileOutcome outcome = FileOutcome::Done;
    std::string message;  // why, for Skipped and Failed
    std::vector<std::string> written = {};  // the results written, in the order of their places
    // Results that took the name of another file, which went to the trash.
    std::vector<std::string> replaced = {};
    std::vector<std::string> trashedTo = {};  // where each of those went, in their order
    // Why a result was written without its record (its file system keeps no
    // extended attributes); said once per run.
    std::string noRecord = {};
    // A decryption whose input had a record, and matched it.
    bool recordMatched = false;
};

// Direction test: true (decrypt) when the extension of the path's last
// component, A to Z lower-cased, is exactly ".lok".
bool isLokPath(std::string_view path);

// One per program, shared by every caller, so that a folder chosen in one
// caller's prompt is where the next prompt opens in all of them. One run at a
// time: the desktop queues its runs (FileJobs), lok runs one list.
class FilePipeline {
public:
    // Each run reads the passphrases and output options from `settings` as
    // they are then; the folder prompt asks through `prompts`.
    FilePipeline(const Settings& settings, Prompts& prompts);
    ~FilePipeline();

    // Bytes done over bytes to do for the current file: the one pass through
    // every layer, then any copy for a second place. Called every megabyte or
    // so, from the thread that runs the file; the GUI moves a progress bar,
    // estimates the time left and keeps its window responsive from here.
    std::function<void(std::uint64_t done, std::uint64_t total)> onProgress;
    // After the log is cleared, before the file's first log line.
    std::function<void(const std::string& path)> onFileStart;
    // After the file's last log line. Not called when an error ends the file,
    // so the log with the lines so far stays in view.
    std::function<void(const FileResult& result)> onFileEnd;

    // Asks the run in progress to stop: from any thread, a progress callback
    // or a signal handler. The file stops within a moment of work, leaves no
    // result, keeps its input, logs "Processing cancelled." and ends as
    // Cancelled; the rest of a list is skipped. A request while no run is
    // going is dropped when the next one starts.
    void requestCancel() { cancel_.store(true); }

    // Before an input is deleted, each of its results is read back from the
    // disk through the layers the other way and compared with it; only a
    // match lets the input go. On unless turned off (a benchmark).
    bool verifyBeforeDelete = true;

    // A result's name that something already holds is refused ("File
    // exists") rather than replaced: lok's --no-clobber. Off in the desktop.
    bool noClobber = false;

    // One output for the files of a run instead of the places the settings
    // ask for: lok encrypt's and decrypt's. A path gets a result named there
    // (its folder is not made), flushed to disk before it is named; "-" is
    // standard output; a device, a FIFO or a socket there, or a name for an
    // open descriptor (/dev/stdout, /dev/fd/N), is written where it is, as
    // the pass goes, and another kind of file that is not a regular one is
    // refused. A failed write ends the file at once; on a stream what was
    // written stays written. A place refused before the pass ends the file
    // without reading its input.
    std::optional<std::string> output;
    // Every .lok file written to a file gets its record (app/record.h), and
    // every decryption of a file that has one checks it. Off only where
    // QUILLMARK_NO_RECORD is set (the benchmark's row without it).
    bool records = true;
    // A decryption refuses an input without a record: lok's --require-record.
    bool requireRecord = false;

    // "-" as an input is standard input, read as it comes: from where it
    // stands, whatever it is, its result made 0666 less the umask.
    bool standardInput = false;

    // One file, direction chosen by isLokPath. The log is cleared first.
    FileResult processFile(const std::string& path, ProgressLog& log, const RunWording& wording = {});
    FileResult encryptFile(const std::string& path, ProgressLog& log, const RunWording& wording = {});
    FileResult decryptFile(const std::string& path, ProgressLog& log, const RunWording& wording = {});

    // A list in order, each file with its own cleared log: a drop, or lok's
    // files. An error ends the rest of the list and propagates; the results
    // of the files before it are lost with it, their logs were shown as they
    // ran. A cancel ends the list after the cancelled file. Refused with
    // NoPassphraseError when no system has a passphrase. Keys are derived once per list, and
    // results the input of which is kept are flushed to disk together at its
    // end: one that fails that flush is taken away again and its file
    // reported as Failed.
    std::vector<FileResult> processList(const std::vector<std::string>& paths, ProgressLog& log,
                                        const RunWording& wording = {});

private:
    class RunScope;
    struct Destination;
    struct FileRun;
    FileResult run(const std::string& path, bool decrypt, ProgressLog& log, const RunWording& wording);
    bool openInput(FileRun& f);
    bool choosePlaces(FileRun& f);
    bool placeOutput(FileRun& f);
    int pass(FileRun& f, Destination* into, ReadBack* readBack = nullptr);
    bool writeResult(FileRun& f);
    bool copyToOtherPlaces(FileRun& f);
    bool nameResults(FileRun& f);
    void keepRecord(FileRun& f, Destination& d);
    enum class Disposal { Done, Failed, Cancelled };
    Disposal disposeOfInput(FileRun& f, bool allWritten);
    void withdrawResults(FileRun& f, const std::string& why);
    FileResult cancelled(FileRun& f);
    FileResult end(FileRun& f);
    FileResult runOne(const std::string& path, bool decrypt, ProgressLog& log, const RunWording& wording);
    void flushResults(std::vector<FileResult>& results, ProgressLog* log);
    std::string verifyResults(FileRun& f);
    cipher::LayerChain inverseChain(const FileRun& f);
    std::shared_ptr<const cipher::BlockCipher> keyFor(std::size_t system);
    const RecordKey& recordKey();

    const Settings& settings_;
    FolderPrompt folderPrompt_;
    std::atomic<bool> cancel_{false};
    // Per system, the passphrase its key came from; kept for one run.
    struct CachedKey {
        std::string passphrase;
        std::shared_ptr<const cipher::BlockCipher> cipher;
    };
    std::array<CachedKey, cipher::kSystemCount> keys_;
    // The record's key for the run's passphrases, and the passphrases it is for.
    std::unique_ptr<RecordKey> recordKey_;
    SystemPassphrases recordPhrases_;
    // Results named but not yet flushed, with the index of their file's result.
    struct Unflushed {
        std::size_t result;
        std::unique_ptr<ResultFile> file;
    };
    std::vector<Unflushed> unflushed_;
    std::size_t currentIndex_ = 0;
    bool noRecordSaid_ = false;  // this run has said that a result has no record
    static constexpr std::size_t kUnflushedMax = 64;
};

}  // namespace qm
