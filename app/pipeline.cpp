#include "app/pipeline.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "cipher/file_cipher.h"
#include "settings/settings.h"
#include "shell/file_ops.h"
#include "shell/folders.h"
#include "shell/paths.h"
#include "shell/text.h"
#include "shell/work_folder.h"

namespace qm {

namespace {

// The program's log texts and messages, exactly as it shows them.
constexpr char kWorkFile[] = "lok.tmp";
constexpr char kScratchFile[] = "lok.temp";
constexpr char kNotRegular[] = "Not a regular file. Skipping.";
constexpr char kPreparingForAdministration[] = "Preparing file for encryption";
constexpr char kSystemSkipped[] = " Not Set. Skipping.";
constexpr char kSystemComplete[] = " Complete.";
constexpr char kNotCopiedTo[] = " file NOT copied to ";
constexpr char kCopiedToNew[] = " file copied to new location :";
constexpr char kCopiedToCurrent[] = " file copied to current location :";
constexpr char kNewLocation[] = "new location";
constexpr char kCurrentLocation[] = "current location";
constexpr char kPromptCancelled[] = "The folder selection was cancelled.";
constexpr char kKept[] = "Original File NOT Deleted";
constexpr char kKeptNotEverywhere[] =
    "Original File NOT Deleted, as the result was not written everywhere asked for";
constexpr char kKeptBecause[] = "Original File NOT Deleted :";
constexpr char kDeleted[] = "Original File Deleted";
constexpr char kFolderPromptTitle[] =
    "Please select the folder you wish to save your encrypted file in.";
constexpr char kBusy[] = "A file is still being processed. Please try again when it has finished.";

std::string cannotOpen(const std::string& path, int error) {
    return "Cannot open file \"" + path + "\". " + std::strerror(error);
}
std::string changedMeanwhile(const std::string& path) {
    return "The file \"" + path + "\" changed while it was being processed.";
}

struct Wording {
    const char* selected;     // "File Selected For Encryption"
    const char* preparing;    // "Preparing file for Encryption"
    const char* system;       // "Encryption System "
    const char* resultWord;   // "Encrypted"
    const char* complete;     // "Encryption Complete."
};

constexpr Wording kEncrypt{"File Selected For Encryption", "Preparing file for Encryption",
                           "Encryption System ", "Encrypted", "Encryption Complete."};
constexpr Wording kDecrypt{"File Selected For Decryption", "Preparing file for Decryption",
                           "Decryption System ", "Decrypted", "Decryption Complete."};

// Encryption systems 1 to 4.
constexpr std::array<cipher::Algorithm, 4> kAlgorithms{
    cipher::Algorithm::Blowfish, cipher::Algorithm::Des, cipher::Algorithm::TripleDes,
    cipher::Algorithm::Aes256};

// The input's folder as the log shows it: everything before the name, the
// last "/" included.
std::string folderWithSlash(const std::string& path) {
    const std::string folder = path.substr(0, path.size() - fileNameOf(path).size());
    return folder.empty() ? "./" : folder;
}

// Bytes done over bytes to do, over the steps of one file. Each step (the copy
// in, a layer, its copy back, a result copy) counts as the input's size, at
// least one byte, so the total is never 0 and never moves backwards.
class Progress {
public:
    Progress(const std::function<void(std::uint64_t, std::uint64_t)>& sink, std::uint64_t size,
             unsigned steps)
        : sink_(sink), unit_(std::max<std::uint64_t>(size, 1)), total_(unit_ * steps) {}

    std::function<void(std::uint64_t, std::uint64_t)> step() {
        return [this](std::uint64_t done, std::uint64_t) { report(base_ + std::min(done, unit_)); };
    }
    void endStep() {
        base_ = std::min(base_ + unit_, total_);
        report(base_);
    }

private:
    void report(std::uint64_t done) {
        if (sink_) sink_(std::min(done, total_), total_);
    }
    const std::function<void(std::uint64_t, std::uint64_t)>& sink_;
    std::uint64_t unit_;
    std::uint64_t total_;
    std::uint64_t base_ = 0;
};

// The layer's output takes the work file's place. Both live in the private
// work folder, so a rename has the copy's effect without moving a byte; the
// next layer creates the scratch file afresh. The old work file goes first:
// ext4 starts writing a file to disk when a rename replaces another one.
void moveOnto(const std::string& from, const std::string& to) {
    ::unlink(to.c_str());
    if (FileOpResult moved = renameFile(from, to); !moved) throw PipelineError(moved.error);
}

}  // namespace

PipelineBusy::PipelineBusy() : std::runtime_error(kBusy) {}

bool isLokPath(std::string_view path) {
    const std::string name = fileNameOf(std::string(path));
    auto dot = name.rfind('.');
    return dot != std::string_view::npos && sameText(name.substr(dot), ".lok");
}

class FilePipeline::RunGuard {
public:
    explicit RunGuard(FilePipeline& pipeline) : pipeline_(pipeline) {
        if (pipeline_.running_) throw PipelineBusy();
        pipeline_.running_ = true;
    }
    ~RunGuard() { pipeline_.running_ = false; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    FilePipeline& pipeline_;
};

FilePipeline::FilePipeline(const Settings& settings, Prompts& prompts)
    : settings_(settings), folderPrompt_(prompts, kFolderPromptTitle) {}

FileResult FilePipeline::processFile(const std::string& path, ProgressLog& log,
                                     PipelineCaller caller) {
    RunGuard guard(*this);
    return run(path, isLokPath(path), log, caller);
}

FileResult FilePipeline::encryptFile(const std::string& path, ProgressLog& log,
                                     PipelineCaller caller) {
    RunGuard guard(*this);
    return run(path, false, log, caller);
}

FileResult FilePipeline::decryptFile(const std::string& path, ProgressLog& log,
                                     PipelineCaller caller) {
    RunGuard guard(*this);
    return run(path, true, log, caller);
}

std::vector<FileResult> FilePipeline::processList(const std::vector<std::string>& paths,
                                                  ProgressLog& log, PipelineCaller caller) {
    RunGuard guard(*this);
    std::vector<FileResult> results;
    for (const auto& path : paths) results.push_back(run(path, isLokPath(path), log, caller));
    return results;
}

FileResult FilePipeline::run(const std::string& path, bool decrypt, ProgressLog& log,
                             PipelineCaller caller) {
    const Wording& w = decrypt ? kDecrypt : kEncrypt;
    const std::string folder = folderWithSlash(path);
    const std::string name = fileNameOf(path);
    FileResult result{path, FileOutcome::Done, {}};

    log.clear();
    if (onFileStart) onFileStart(path);

    log.add(w.selected);
    log.add(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw PipelineError(cannotOpen(path, errno));
    if (!S_ISREG(st.st_mode)) {
        // A folder would otherwise take the encrypt path as a file without
        // extension; devices, pipes and sockets could hang the copy.
        log.add(kNotRegular);
        result.outcome = FileOutcome::Skipped;
        result.message = kNotRegular;
        if (onFileEnd) onFileEnd(result);
        return result;
    }
    log.add(!decrypt && caller == PipelineCaller::FileAdministration
                ? kPreparingForAdministration
                : w.preparing);

    const auto& phrases = settings_.passphrases;
    const bool newLocation = settings_.newLocation;
    // Neither place chosen would leave no result at all: write it beside the input.
    const bool sameLocation = settings_.sameLocation || !newLocation;
    unsigned steps = 1 + unsigned(newLocation) + unsigned(sameLocation);
    for (const auto& phrase : phrases) steps += phrase.empty() ? 0 : 2;
    Progress progress(onProgress, static_cast<std::uint64_t>(st.st_size), steps);

    // Declared before the folder, so it reports the files gone after the
    // folder has removed them, on every way out.
    struct WorkFileNotices {
        const std::function<void(const std::string&, bool)>& hook;
        std::vector<std::string> paths;
        void add(const std::string& path) {
            paths.push_back(path);
            if (hook) hook(path, true);
        }
        ~WorkFileNotices() {
            if (hook)
                for (const auto& p : paths) hook(p, false);
        }
    } notices{onWorkFile, {}};
    WorkFolder work(tempFolder());
    const std::string workFile = work.createFile(kWorkFile);
    notices.add(workFile);
    const std::string scratchFile = work.createFile(kScratchFile);
    notices.add(scratchFile);

    // The work copy is thrown away after the run: no flush to disk for it.
    if (FileOpResult copied = copyFile(path, workFile, {0600, false, progress.step()}); !copied)
        throw PipelineError(copied.error);
    progress.endStep();

    for (int k = 0; k < 4; ++k) {
        const int system = decrypt ? 3 - k : k;
        const std::string number = std::to_string(k + 1);
        if (phrases[system].empty()) {
            log.add(w.system + number + kSystemSkipped);
            continue;
        }
        cipher::FileCipher layer(kAlgorithms[system]);
        layer.setProgress(progress.step());
        layer.setKeyFromPassphrase(phrases[system]);
        if (decrypt)
            layer.decryptFile(workFile, scratchFile);
        else
            layer.encryptFile(workFile, scratchFile);
        progress.endStep();
        moveOnto(scratchFile, workFile);
        progress.endStep();
        log.add(w.system + number + kSystemComplete);
    }

    // Decrypting drops the last four characters (".lok" in any case); a name
    // that is nothing else leaves no name, and its copies fail as such.
    const std::size_t strip = decrypt ? std::min<std::size_t>(4, name.size()) : 0;
    const std::string resultName = decrypt ? name.substr(0, name.size() - strip) : name + ".lok";
    auto copyResult = [&](const std::string& target) {
        return copyFile(workFile, target, {st.st_mode & 0777, true, progress.step()});
    };
    bool allCopied = true;
    auto failed = [&](const std::string& where, const std::string& why) {
        log.add(std::string(w.resultWord) + kNotCopiedTo + where + " :");
        log.add(why);
        allCopied = false;
        if (result.message.empty()) result.message = why;
    };

    if (newLocation) {
        if (folderPrompt_.choose()) {
            const std::string chosen = folderPrompt_.folder();
            if (FileOpResult copied = copyResult(withTrailingSlash(chosen) + resultName)) {
                log.add(std::string(w.resultWord) + kCopiedToNew);
                log.add(chosen);
            } else {
                failed(kNewLocation, copied.error);
            }
        } else {
            failed(kNewLocation, kPromptCancelled);
        }
        progress.endStep();
    }
    if (sameLocation) {
        const std::string target = decrypt ? path.substr(0, path.size() - strip) : path + ".lok";
        if (FileOpResult copied = copyResult(target)) {
            log.add(std::string(w.resultWord) + kCopiedToCurrent);
            log.add(folder);
        } else {
            failed(kCurrentLocation, copied.error);
        }
        progress.endStep();
    }

    if (!settings_.deleteOriginal) {
        log.add(kKept);
    } else if (!allCopied) {
        log.add(kKeptNotEverywhere);
    } else if (struct stat now {}; ::stat(path.c_str(), &now) != 0 || now.st_dev != st.st_dev ||
                                     now.st_ino != st.st_ino || !sameFileVersion(st, now)) {
        // Written to or replaced since it was read: the result does not hold
        // what the file holds now.
        const std::string why = changedMeanwhile(path);
        log.add(kKeptBecause);
        log.add(why);
        allCopied = false;
        result.message = why;
    } else if (FileOpResult removed = removeFile(path)) {
        log.add(kDeleted);
    } else {
        log.add(kKeptBecause);
        log.add(removed.error);
        allCopied = false;
        result.message = removed.error;
    }
    if (!allCopied) result.outcome = FileOutcome::Failed;

    removeFile(workFile);
    removeFile(scratchFile);
    log.add(w.complete);
    if (onFileEnd) onFileEnd(result);
    return result;
}

}  // namespace qm
