#include "app/pipeline.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "app/main_window_state.h"
#include "shell/directories.h"
#include "shell/work_folder.h"

namespace qm {

namespace {

// The program's log texts, exactly as it shows them.
constexpr char kWorkFile[] = "lok.tmp";
constexpr char kScratchFile[] = "lok.temp";
constexpr char kNotRegular[] = "Not a regular file. Skipping.";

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

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Bytes done over bytes to do, over the steps of one file. Each step (the copy
// in, a layer, its copy back, a result copy) counts as the input's size, at
// least one byte, so the total is never 0 and never moves backwards.
class Progress {
public:
    Progress(const std::function<void(std::uint64_t, std::uint64_t)>& sink, std::uint64_t size,
             unsigned steps)
        : sink_(sink), unit_(std::max<std::uint64_t>(size, 1)), total_(unit_ * steps) {}

    std::function<void(std::uint64_t, std::uint64_t)> Step() {
        return [this](std::uint64_t done, std::uint64_t) { Report(base_ + std::min(done, unit_)); };
    }
    void EndStep() {
        base_ = std::min(base_ + unit_, total_);
        Report(base_);
    }

private:
    void Report(std::uint64_t done) {
        if (sink_) sink_(std::min(done, total_), total_);
    }
    const std::function<void(std::uint64_t, std::uint64_t)>& sink_;
    std::uint64_t unit_;
    std::uint64_t total_;
    std::uint64_t base_ = 0;
};

// Runs the shared copy component with this run's mode and progress, and puts
// its defaults back for the next user (the settings seal uses it too).
bool CopyFile(TAMHFileOp& op, const std::string& from, const std::string& to, mode_t mode,
              std::function<void(std::uint64_t, std::uint64_t)> progress) {
    op.FilesFrom = {from};
    op.FilesTo = {to};
    op.Mode = mode;
    op.OnProgress = std::move(progress);
    bool ok = op.Execute();
    op.Mode.reset();
    op.OnProgress = nullptr;
    return ok;
}

// The layer's output takes the work file's place. Both live in the private
// work folder, so a rename has the copy's effect without moving a byte; the
// next layer creates the scratch file afresh. The old work file goes first:
// ext4 starts writing a file to disk when a rename replaces another one.
void MoveOnto(const std::string& from, const std::string& to) {
    ::unlink(to.c_str());
    TAMHFileOp op(foRename);
    op.FilesFrom = {from};
    op.FilesTo = {to};
    if (!op.Execute()) throw EPipelineError(op.LastError());
}

bool DeleteFile(TAMHFileOp& op, const std::string& path) {
    op.FilesFrom = {path};
    op.FilesTo = {path};
    return op.Execute();
}

struct ClearCipherProgress {
    qm::cipher::FileCipher& cipher;
    ~ClearCipherProgress() { cipher.setProgress(nullptr); }
};

}  // namespace

EPipelineBusy::EPipelineBusy()
    : std::runtime_error("A file is still being processed. Please try again when it has finished.") {}

bool IsLokPath(std::string_view path) {
    auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || name.size() - dot != 4) return false;
    std::string ext(name.substr(dot));
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".lok";
}

class TPipeline::Guard {
public:
    explicit Guard(TPipeline& p) : p_(p) {
        if (p_.running_) throw EPipelineBusy();
        p_.running_ = true;
    }
    ~Guard() { p_.running_ = false; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    TPipeline& p_;
};

TPipeline::TPipeline(MainWindowState& state) : state_(state) {}

TFileResult TPipeline::ProcessFile(const std::string& path, TProgressLog& log,
                                   TPipelineCaller caller) {
    Guard guard(*this);
    return Run(path, IsLokPath(path), log, caller);
}

TFileResult TPipeline::EncryptOneFile(const std::string& path, TProgressLog& log,
                                      TPipelineCaller caller) {
    Guard guard(*this);
    return Run(path, false, log, caller);
}

TFileResult TPipeline::DecryptOneFile(const std::string& path, TProgressLog& log,
                                      TPipelineCaller caller) {
    Guard guard(*this);
    return Run(path, true, log, caller);
}

std::vector<TFileResult> TPipeline::ProcessList(const std::vector<std::string>& paths,
                                                TProgressLog& log, TPipelineCaller caller) {
    Guard guard(*this);
    std::vector<TFileResult> results;
    for (const auto& path : paths) results.push_back(Run(path, IsLokPath(path), log, caller));
    return results;
}

TFileResult TPipeline::Run(const std::string& path, bool decrypt, TProgressLog& log,
                           TPipelineCaller caller) {
    const Wording& w = decrypt ? kDecrypt : kEncrypt;
    const std::string folder = FolderOf(path);
    const std::string name = NameOf(path);
    TFileResult result{path, TFileOutcome::Done, {}};

    log.Clear();
    if (OnFileStart) OnFileStart(path);
    state_.Label5.Caption = folder;
    state_.Label6.Caption = path;

    log.Add(w.selected);
    log.Add(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw EPipelineError("Cannot open file \"" + path + "\". " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) {
        // A folder would otherwise take the encrypt path as a file without
        // extension; devices, pipes and sockets could hang the copy.
        log.Add(kNotRegular);
        result.Outcome = TFileOutcome::Skipped;
        result.Message = kNotRegular;
        if (OnFileEnd) OnFileEnd(result);
        return result;
    }
    log.Add(!decrypt && caller == TPipelineCaller::FileAdministration
                ? "Preparing file for encryption"
                : w.preparing);

    // System n in the encryption order; decryption walks the table backwards.
    struct System {
        TLabel& phrase;
        qm::cipher::FileCipher& cipher;
    };
    const std::array<System, 4> systems{{{state_.ENBLOWFISH, state_.LbBlowfish1},
                                         {state_.ENDES, state_.LbDES1},
                                         {state_.EN3DES, state_.Lb3DES1},
                                         {state_.ENDRDL, state_.LbRijndael1}}};
    const bool newLocation = state_.newlock.Checked();
    // Neither place chosen would leave no result at all: write it beside the input.
    const bool sameLocation = state_.samelock.Checked() || !newLocation;
    unsigned steps = 1 + unsigned(newLocation) + unsigned(sameLocation);
    for (const auto& s : systems) steps += s.phrase.Caption.empty() ? 0 : 2;
    Progress progress(OnProgress, static_cast<std::uint64_t>(st.st_size), steps);

    TAMHFileOp& copy = state_.AMHFileOp1;
    TAMHFileOp& del = state_.AMHFileOp2;
    // Declared before the folder, so it reports the files gone after the
    // folder has removed them, on every way out.
    struct WorkFileNotices {
        const std::function<void(const std::string&, bool)>& hook;
        std::vector<std::string> paths;
        void Add(const std::string& path) {
            paths.push_back(path);
            if (hook) hook(path, true);
        }
        ~WorkFileNotices() {
            if (hook)
                for (const auto& p : paths) hook(p, false);
        }
    } notices{OnWorkFile, {}};
    TWorkFolder work(state_.JvDirectories1.TempPath());
    const std::string workFile = work.CreateFile(kWorkFile);
    notices.Add(workFile);
    const std::string scratchFile = work.CreateFile(kScratchFile);
    notices.Add(scratchFile);

    // The work copy is thrown away after the run: no flush to disk for it.
    copy.Durable = false;
    const bool copiedIn = CopyFile(copy, path, workFile, 0600, progress.Step());
    copy.Durable = true;
    if (!copiedIn) throw EPipelineError(copy.LastError());
    progress.EndStep();

    for (int k = 0; k < 4; ++k) {
        const System& s = systems[decrypt ? 3 - k : k];
        const std::string number = std::to_string(k + 1);
        if (s.phrase.Caption.empty()) {
            log.Add(w.system + number + " Not Set. Skipping.");
            continue;
        }
        {
            ClearCipherProgress clear{s.cipher};
            s.cipher.setProgress(progress.Step());
            s.cipher.setKeyFromPassphrase(s.phrase.Caption);
            if (decrypt)
                s.cipher.decryptFile(workFile, scratchFile);
            else
                s.cipher.encryptFile(workFile, scratchFile);
        }
        progress.EndStep();
        MoveOnto(scratchFile, workFile);
        progress.EndStep();
        log.Add(w.system + number + " Complete.");
    }

    // Decrypting drops the last four characters (".lok" in any case); a name
    // that is nothing else leaves no name, and its copies fail as such.
    const std::size_t strip = decrypt ? std::min<std::size_t>(4, name.size()) : 0;
    const std::string resultName = decrypt ? name.substr(0, name.size() - strip) : name + ".lok";
    const mode_t resultMode = st.st_mode & 0777;
    bool allCopied = true;
    auto failed = [&](const std::string& where, const std::string& why) {
        log.Add(std::string(w.resultWord) + " file NOT copied to " + where + " :");
        log.Add(why);
        allCopied = false;
        if (result.Message.empty()) result.Message = why;
    };

    if (newLocation) {
        TJvBrowseFolder& prompt = state_.JvBrowseFolder1;
        if (prompt.Execute()) {
            const std::string target = IncludeTrailingPathDelimiter(prompt.Directory) + resultName;
            if (CopyFile(copy, workFile, target, resultMode, progress.Step())) {
                log.Add(std::string(w.resultWord) + " file copied to new location :");
                log.Add(prompt.Directory);
            } else {
                failed("new location", copy.LastError());
            }
        } else {
            failed("new location", "The folder selection was cancelled.");
        }
        progress.EndStep();
    }
    if (sameLocation) {
        const std::string target = decrypt ? path.substr(0, path.size() - strip) : path + ".lok";
        if (CopyFile(copy, workFile, target, resultMode, progress.Step())) {
            log.Add(std::string(w.resultWord) + " file copied to current location :");
            log.Add(folder);
        } else {
            failed("current location", copy.LastError());
        }
        progress.EndStep();
    }

    if (!state_.delorig.Checked()) {
        log.Add("Original File NOT Deleted");
    } else if (!allCopied) {
        log.Add("Original File NOT Deleted, as the result was not written everywhere asked for");
    } else if (struct stat now {}; ::stat(path.c_str(), &now) != 0 || now.st_dev != st.st_dev ||
                                     now.st_ino != st.st_ino || !SameFileVersion(st, now)) {
        // Written to or replaced since it was read: the result does not hold
        // what the file holds now.
        const std::string why = "The file \"" + path + "\" changed while it was being processed.";
        log.Add("Original File NOT Deleted :");
        log.Add(why);
        allCopied = false;
        result.Message = why;
    } else if (DeleteFile(del, path)) {
        log.Add("Original File Deleted");
    } else {
        log.Add("Original File NOT Deleted :");
        log.Add(del.LastError());
        allCopied = false;
        result.Message = del.LastError();
    }
    if (!allCopied) result.Outcome = TFileOutcome::Failed;

    DeleteFile(del, workFile);
    DeleteFile(del, scratchFile);
    log.Add(w.complete);
    if (OnFileEnd) OnFileEnd(result);
    return result;
}

}  // namespace qm
