#include "app/pipeline.h"
#include "app/read_back.h"
#include "app/record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "cipher/cipher_error.h"
#include "cipher/file_cipher.h"
#include "cipher/layer_chain.h"
#include "cipher/secure.h"
#include "cipher/stream.h"
#include "cipher/systems.h"
#include "settings/settings.h"
#include "shell/file_messages.h"
#include "shell/file_ops.h"
#include "shell/original_removal.h"
#include "shell/paths.h"
#include "shell/record_attribute.h"
#include "shell/result_file.h"
#include "shell/text.h"
#include "shell/translation.h"
#include "shell/unique_fd.h"

namespace qm {

namespace {

// The program's log texts and messages, exactly as it shows them; the log
// shows them in the reader's language.
constexpr char kNotRegular[] = QT_TRANSLATE_NOOP("Quillmark", "Not a regular file. Skipping.");
constexpr char kPromptCancelled[] =
    QT_TRANSLATE_NOOP("Quillmark", "The folder selection was cancelled.");
constexpr char kKept[] = QT_TRANSLATE_NOOP("Quillmark", "Original File NOT Deleted");
constexpr char kKeptNotEverywhere[] = QT_TRANSLATE_NOOP(
    "Quillmark",
    "Original File NOT Deleted, as the result was not written everywhere asked for");
//: A line of the progress log; the reason follows on the next line.
constexpr char kKeptBecause[] = QT_TRANSLATE_NOOP("Quillmark", "Original File NOT Deleted :");
constexpr char kDeleted[] = QT_TRANSLATE_NOOP("Quillmark", "Original File Deleted");
//: %1 is the path the file has in the trash now.
constexpr char kOriginalTrashed[] =
    QT_TRANSLATE_NOOP("Quillmark", "Original File moved to the trash : %1");
//: %1 is the path the file has in the trash now.
constexpr char kExistingTrashed[] =
    QT_TRANSLATE_NOOP("Quillmark", "Existing file moved to the trash : %1");
//: %1 is the path of a file that a result had replaced.
constexpr char kExistingBack[] =
    QT_TRANSLATE_NOOP("Quillmark", "Existing file put back from the trash : %1");
constexpr char kCancelled[] = QT_TRANSLATE_NOOP("Quillmark", "Processing cancelled.");
constexpr char kFolderPromptTitle[] = QT_TRANSLATE_NOOP(
    "Quillmark", "Please select the folder you wish to save your encrypted file in.");
constexpr char kVerified[] =
    QT_TRANSLATE_NOOP("Quillmark", "Result read back from the disk : it matches the original.");
constexpr char kRecordMatched[] = QT_TRANSLATE_NOOP(
    "Quillmark", "Record checked : the passphrases and the file are the ones it was encrypted with.");
//: %1 is a folder; %2 why (the system's words).
constexpr char kNoRecordKept[] = QT_TRANSLATE_NOOP(
    "Quillmark",
    "No record could be kept beside the encrypted files in %1, so a wrong passphrase cannot be "
    "told there when they are decrypted: %2");
//: The reason given after a folder when its file system keeps no extended attributes.
constexpr char kNoAttributes[] =
    QT_TRANSLATE_NOOP("Quillmark", "its file system keeps no extended attributes.");
//: %1 is a file's path.
constexpr char kChangedMeanwhile[] =
    QT_TRANSLATE_NOOP("Quillmark", "The file \"%1\" changed while it was being processed.");
//: %1 is the path of an encrypted or decrypted file just written.
constexpr char kReadsBackWrong[] = QT_TRANSLATE_NOOP(
    "Quillmark",
    "The result \"%1\" does not read back from the disk as the original: it may be damaged.");

std::string cannotOpen(const std::string& path, int error) {
    return cannotOpenFile(path, std::strerror(error));
}
std::string changedMeanwhile(const std::string& path) {
    return withArgs(translated(kChangedMeanwhile), {path});
}
std::string readsBackWrong(const std::string& path) {
    return withArgs(translated(kReadsBackWrong), {path});
}

struct Wording {
    const char* selected;
    const char* preparing;
    const char* systemDone;     // "Encryption System %1 Complete."
    const char* skipped;        // "Encryption System %1 Not Set. Skipping."
    const char* copiedNew;      // the result written where the person chose
    const char* copiedCurrent;  // the result written beside the input
    const char* notCopiedNew;
    const char* notCopiedCurrent;
    const char* complete;
};

constexpr Wording kEncrypt{
    QT_TRANSLATE_NOOP("Quillmark", "File Selected For Encryption"),
    QT_TRANSLATE_NOOP("Quillmark", "Preparing file for Encryption"),
    //: A line of the progress log; %1 is the number of an encryption system.
    QT_TRANSLATE_NOOP("Quillmark", "Encryption System %1 Complete."),
    //: A line of the progress log; %1 is the number of an encryption system.
    QT_TRANSLATE_NOOP("Quillmark", "Encryption System %1 Not Set. Skipping."),
    //: The folder follows on the next line of the log.
    QT_TRANSLATE_NOOP("Quillmark", "Encrypted file copied to new location :"),
    //: The folder follows on the next line of the log.
    QT_TRANSLATE_NOOP("Quillmark", "Encrypted file copied to current location :"),
    //: The reason follows on the next line of the log.
    QT_TRANSLATE_NOOP("Quillmark", "Encrypted file NOT copied to new location :"),
    //: The reason follows on the next line of the log.
    QT_TRANSLATE_NOOP("Quillmark", "Encrypted file NOT copied to current location :"),
    QT_TRANSLATE_NOOP("Quillmark", "Encryption Complete.")};
constexpr Wording kDecrypt{
    QT_TRANSLATE_NOOP("Quillmark", "File Selected For Decryption"),
    QT_TRANSLATE_NOOP("Quillmark", "Preparing file for Decryption"),
    //: A line of the progress log; %1 is the number of a step of the decryption.
    QT_TRANSLATE_NOOP("Quillmark", "Decryption System %1 Complete."),
    //: A line of the progress log; %1 is the number of a step of the decryption.
    QT_TRANSLATE_NOOP("Quillmark", "Decryption System %1 Not Set. Skipping."),
    //: The folder follows on the next line of the log.
    QT_TRANSLATE_NOOP("Quillmark", "Decrypted file copied to new location :"),
    //: The folder follows on the next line of the log.
    QT_TRANSLATE_NOOP("Quillmark", "Decrypted file copied to current location :"),
    //: The reason follows on the next line of the log.
    QT_TRANSLATE_NOOP("Quillmark", "Decrypted file NOT copied to new location :"),
    //: The reason follows on the next line of the log.
    QT_TRANSLATE_NOOP("Quillmark", "Decrypted file NOT copied to current location :"),
    QT_TRANSLATE_NOOP("Quillmark", "Decryption Complete.")};

// A system's line of the log. Both directions number the lines in the order
// of the table, the way the log has always counted: decrypting, "System 1"
// is the first step, the table's last system.
std::string systemLine(const char* pattern, std::size_t position) {
    return withArgs(translated(pattern), {std::to_string(cipher::kSystems[position].number)});
}

// The input's folder as the log shows it: everything before the name, the
// last "/" included.
std::string folderWithSlash(const std::string& path) {
    const std::string folder = path.substr(0, path.size() - fileNameOf(path).size());
    return folder.empty() ? "./" : folder;
}

// The file's work in units of its size: the pass, then each further copy.
// The total is never 0 and the figure never moves backwards. A stream has
// no size: its bytes so far are told with a total of 0.
class Progress {
public:
    Progress(const std::function<void(std::uint64_t, std::uint64_t)>& sink,
             std::optional<std::uint64_t> size, unsigned steps)
        : sink_(sink), sized_(size.has_value()), unit_(std::max<std::uint64_t>(size.value_or(1), 1)),
          total_(unit_ * steps) {}

    void within(std::uint64_t done) {
        if (!sized_) {
            if (sink_) sink_(done, 0);
            return;
        }
        report(base_ + std::min(done, unit_));
    }
    void endStep() {
        if (!sized_) return;
        base_ = std::min(base_ + unit_, total_);
        report(base_);
    }
    void finish() {
        if (sized_) report(total_);
    }

private:
    void report(std::uint64_t done) {
        done = std::min(done, total_);
        if (sink_ && done >= reported_) sink_(done, total_);
        reported_ = std::max(reported_, done);
    }
    const std::function<void(std::uint64_t, std::uint64_t)>& sink_;
    bool sized_;
    std::uint64_t unit_, total_, base_ = 0, reported_ = 0;
};

// The layer lines of the systems up to `finished` executed layers:
// "Complete." for the enabled ones before, "Not Set. Skipping." for the others
// met on the way.
void logLayers(ProgressLog& log, const Wording& w, const std::array<bool, cipher::kSystemCount>& enabled,
               std::size_t finished, bool all) {
    std::size_t done = 0;
    for (std::size_t k = 0; k < cipher::kSystemCount; ++k) {
        if (!enabled[k]) {
            log.add(systemLine(w.skipped, k));
        } else if (done < finished || all) {
            log.add(systemLine(w.systemDone, k));
            ++done;
        } else {
            return;  // the layer that failed
        }
    }
}

// A result taken away again: no longer written, and the file it replaced
// back from the trash.
void forgetResult(FileResult& r, const std::string& target) {
    r.written.erase(std::remove(r.written.begin(), r.written.end(), target), r.written.end());
    for (std::size_t i = r.replaced.size(); i-- > 0;) {
        if (r.replaced[i] != target) continue;
        r.replaced.erase(r.replaced.begin() + std::ptrdiff_t(i));
        if (i < r.trashedTo.size()) r.trashedTo.erase(r.trashedTo.begin() + std::ptrdiff_t(i));
    }
}

// The descriptor a name such as /dev/stdout or /proc/self/fd/3 stands for,
// or -1. Shared, not opened again: a socket behind it could not be.
int descriptorNamed(const std::string& path) {
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::string p = prefix;
        if (path.size() <= p.size() || path.size() > p.size() + 9 || path.compare(0, p.size(), p) != 0)
            continue;
        const std::string digits = path.substr(p.size());
        if (digits.find_first_not_of("0123456789") == std::string::npos) return std::stoi(digits);
    }
    return -1;
}

}  // namespace

bool isLokPath(std::string_view path) {
    const std::string name = fileNameOf(std::string(path));
    auto dot = name.rfind('.');
    return dot != std::string_view::npos && sameText(name.substr(dot), ".lok");
}

// A run: at its end the keys go and the results written meanwhile reach the
// disk together.
class FilePipeline::RunScope {
public:
    explicit RunScope(FilePipeline& pipeline) : pipeline_(pipeline) {
        requirePassphrase(pipeline_.settings_.passphrases);
        pipeline_.cancel_.store(false);
        pipeline_.noRecordSaid_ = false;
    }
    ~RunScope() {
        for (auto& k : pipeline_.keys_) {
            cipher::secureZero(k.passphrase.data(), k.passphrase.size());
            k = {};
        }
        for (auto& p : pipeline_.recordPhrases_) {
            cipher::secureZero(p.data(), p.size());
            p.clear();
        }
        pipeline_.recordKey_.reset();
        std::vector<FileResult> unreported;  // an error ended the run: nobody to tell
        pipeline_.flushResults(unreported, nullptr);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    FilePipeline& pipeline_;
};

// A place the result goes: its log wording, its target and what became of it.
struct FilePipeline::Destination {
    Destination(bool c, std::string s, std::string t) : chosen(c), shown(std::move(s)), target(std::move(t)) {}
    bool chosen;             // the new location, else beside the input
    std::string shown;       // the folder as the log shows it
    std::string target;      // "-": standard output
    std::string error = {};  // why it was not written; empty while it goes well
    std::unique_ptr<ResultFile> file = {};
    // Written where it is, as the pass goes (a stream, a device): no file is
    // made or named. `owned` holds it open when it is not standard output.
    int stream = -1;
    UniqueFd owned;
    int fd() const { return stream >= 0 ? stream : file->fd(); }
};

FilePipeline::FilePipeline(const Settings& settings, Prompts& prompts)
    : records(std::getenv("QUILLMARK_NO_RECORD") == nullptr), settings_(settings),
      folderPrompt_(prompts, translated(kFolderPromptTitle)) {}

FilePipeline::~FilePipeline() = default;

FileResult FilePipeline::processFile(const std::string& path, ProgressLog& log,
                                     const RunWording& wording) {
    return runOne(path, isLokPath(path), log, wording);
}

FileResult FilePipeline::encryptFile(const std::string& path, ProgressLog& log,
                                     const RunWording& wording) {
    return runOne(path, false, log, wording);
}

FileResult FilePipeline::decryptFile(const std::string& path, ProgressLog& log,
                                     const RunWording& wording) {
    return runOne(path, true, log, wording);
}

FileResult FilePipeline::runOne(const std::string& path, bool decrypt, ProgressLog& log,
                                const RunWording& wording) {
    RunScope scope(*this);
    currentIndex_ = 0;
    std::vector<FileResult> results{run(path, decrypt, log, wording)};
    flushResults(results, &log);
    return results.front();
}

std::vector<FileResult> FilePipeline::processList(const std::vector<std::string>& paths,
                                                  ProgressLog& log, const RunWording& wording) {
    RunScope scope(*this);
    std::vector<FileResult> results;
    for (const auto& path : paths) {
        currentIndex_ = results.size();
        results.push_back(run(path, isLokPath(path), log, wording));
        if (results.back().outcome == FileOutcome::Cancelled) break;
        // Each one holds a descriptor: a long list is flushed a part at a time.
        if (unflushed_.size() >= kUnflushedMax) flushResults(results, &log);
    }
    flushResults(results, &log);
    return results;
}

void FilePipeline::flushResults(std::vector<FileResult>& results, ProgressLog* log) {
    if (unflushed_.empty()) return;
    // One flush per file system writes them all; each file's own flush
    // after it is then quick, and tells which file a write-back error hit.
    std::map<dev_t, int> systems;
    for (const auto& u : unflushed_) {
        struct stat st {};
        if (::fstat(u.file->fd(), &st) != 0 || systems.count(st.st_dev)) continue;
        systems[st.st_dev] = ::syncfs(u.file->fd()) == 0 ? 0 : errno;
    }
    for (auto& u : unflushed_) {
        struct stat st {};
        int err = ::fstat(u.file->fd(), &st) == 0 ? systems[st.st_dev] : errno;
        if (const int own = u.file->flush(); err == 0) err = own;
        if (err == 0) continue;
        u.file->withdraw(err);
        if (u.result >= results.size()) continue;
        FileResult& r = results[u.result];
        // The file it replaced is back from the trash.
        forgetResult(r, u.file->target());
        r.outcome = FileOutcome::Failed;
        r.message = u.file->error();
        if (log) log->add(u.file->error());
    }
    unflushed_.clear();
}

std::shared_ptr<const cipher::BlockCipher> FilePipeline::keyFor(std::size_t system) {
    const std::string& phrase = settings_.passphrases[system];
    CachedKey& cached = keys_[system];
    if (!cached.cipher || cached.passphrase != phrase) {
        cipher::secureZero(cached.passphrase.data(), cached.passphrase.size());
        cached.passphrase = phrase;
        cached.cipher = keyFromPassphrase(system, phrase);
    }
    return cached.cipher;
}

const RecordKey& FilePipeline::recordKey() {
    if (!recordKey_ || recordPhrases_ != settings_.passphrases) {
        for (auto& p : recordPhrases_) cipher::secureZero(p.data(), p.size());
        recordPhrases_ = settings_.passphrases;
        recordKey_ = std::make_unique<RecordKey>(settings_.passphrases);
    }
    return *recordKey_;
}

// One file's way through the road, step by step.
struct FilePipeline::FileRun {
    FileRun(const std::string& p, bool d, const RunWording& c, ProgressLog& l)
        : path(p), decrypt(d), wording(c), log(l), w(d ? kDecrypt : kEncrypt),
          result{p, FileOutcome::Done, {}, {}} {}

    std::string path;
    bool decrypt;
    const RunWording& wording;
    ProgressLog& log;
    const Wording& w;
    FileResult result;
    InputFile input;
    int in = -1;             // the input's descriptor: input.fd's, or standard input
    bool fromStream = false; // standard input, read as it comes
    LayerPlan plan;
    std::vector<Destination> places;
    Destination* first = nullptr;  // the place the pass wrote into
    std::unique_ptr<Progress> progress;
    std::optional<Record> record;  // the input's, when decrypting a file that has one
    std::string recordBytes;       // the result's, when encrypting: set on each result file
    // Last: it reads the first place's file, so it goes first.
    std::unique_ptr<ReadBack> readBack;  // of what the pass wrote
};

// The way back for a file: what it went through, undone in reverse.
cipher::LayerChain FilePipeline::inverseChain(const FileRun& f) {
    return planLayers(settings_.passphrases, !f.decrypt, [this](std::size_t system) { return keyFor(system); })
        .chain;
}

// Each result read back from the device and compared with the input: the
// first place's read-back ran behind the pass, a copy's runs now.
// ChainCancelled on a cancel.
std::string FilePipeline::verifyResults(FileRun& f) {
    if (!verifyBeforeDelete) return {};
    for (const auto& d : f.places) {
        if (!d.file || !d.file->committed()) continue;
        std::unique_ptr<ReadBack> own;
        ReadBack* check = &d == f.first ? f.readBack.get() : nullptr;
        if (!check) {
            own = std::make_unique<ReadBack>(inverseChain(f), d.file->fd(), f.in);
            own->end();
            check = own.get();
        }
        if (!check->wait([&](std::uint64_t done) { f.progress->within(done); }, cancel_))
            return readsBackWrong(d.target);
        f.progress->endStep();
    }
    f.log.add(translated(kVerified));
    return {};
}

// Results named in this run taken away again, each older file they replaced
// back from the trash.
void FilePipeline::withdrawResults(FileRun& f, const std::string& why) {
    for (auto& d : f.places) {
        if (!d.file || !d.file->committed()) continue;
        const bool replaced = !d.file->trashedTo().empty();
        d.file->withdraw(ECANCELED, why);
        forgetResult(f.result, d.target);
        if (replaced && d.file->trashedTo().empty()) f.log.add(withArgs(translated(kExistingBack), {d.target}));
    }
}

FileResult FilePipeline::run(const std::string& path, bool decrypt, ProgressLog& log,
                             const RunWording& wording) {
    FileRun f(path, decrypt, wording, log);
    log.clear();
    if (onFileStart) onFileStart(path);
    if (!openInput(f)) return end(f);
    if (decrypt && records && !f.fromStream) {
        const auto attribute = readRecordAttribute(f.in);
        if (!attribute) throw PipelineError(cannotOpenFile(f.path, attribute.error));
        if (attribute.value) f.record = decodeRecord(*attribute.value);
    }
    if (decrypt && requireRecord && !f.record) throw PipelineError(hasNoRecord(f.path));
    // The layers in the order they run; keys come from the run's cache.
    f.plan = planLayers(settings_.passphrases, decrypt,
                        [this](std::size_t system) { return keyFor(system); });
    if (!choosePlaces(f)) return cancelled(f);
    // The pass and each copy, then each result read back before a deletion.
    const std::size_t steps = std::max<std::size_t>(f.places.size(), 1) *
                              (settings_.deleteOriginal && verifyBeforeDelete ? 2 : 1);
    std::optional<std::uint64_t> size;
    if (S_ISREG(f.input.st.st_mode)) size = std::uint64_t(f.input.st.st_size);
    f.progress = std::make_unique<Progress>(onProgress, size, unsigned(steps));
    if (!writeResult(f) || !copyToOtherPlaces(f)) return cancelled(f);
    const bool allWritten = nameResults(f);
    switch (disposeOfInput(f, allWritten)) {
        case Disposal::Done: break;
        case Disposal::Failed: f.result.outcome = FileOutcome::Failed; break;
        case Disposal::Cancelled:
            // Stopped while the results were read back: as any cancel, no result.
            withdrawResults(f, translated(kCancelled));
            return cancelled(f);
    }
    // Results the input of which is kept reach the disk together at the end
    // of the run (flushResults); until then they stay open.
    for (auto& d : f.places)
        if (!settings_.deleteOriginal && !output && d.file && d.file->committed())
            unflushed_.push_back({currentIndex_, std::move(d.file)});
    f.progress->finish();
    log.add(translated(f.w.complete));
    return end(f);
}

FileResult FilePipeline::end(FileRun& f) {
    if (onFileEnd) onFileEnd(f.result);
    return f.result;
}

FileResult FilePipeline::cancelled(FileRun& f) {
    f.log.add(translated(kCancelled));
    f.result.outcome = FileOutcome::Cancelled;
    f.result.message = translated(kCancelled);
    return end(f);
}

// The first log lines, and the input opened; false when it is skipped.
bool FilePipeline::openInput(FileRun& f) {
    f.log.add(translated(f.w.selected));
    f.log.add(f.path);
    if (standardInput && f.path == kStandardStream) {
        f.fromStream = true;
        f.in = STDIN_FILENO;
        if (::fstat(f.in, &f.input.st) != 0) throw PipelineError(cannotReadStandardInput(std::strerror(errno)));
        f.log.add(translated(f.w.preparing));
        return true;
    }
    struct stat st {};
    if (::stat(f.path.c_str(), &st) != 0) throw PipelineError(cannotOpen(f.path, errno));
    if (!S_ISREG(st.st_mode)) {
        // A folder would otherwise take the encrypt path as a file without
        // extension; devices, pipes and sockets could hang the read.
        f.log.add(translated(kNotRegular));
        f.result.outcome = FileOutcome::Skipped;
        f.result.message = translated(kNotRegular);
        return false;
    }
    f.log.add(translated(!f.decrypt && f.wording.preparingToEncrypt ? f.wording.preparingToEncrypt
                                                                    : f.w.preparing));
    f.input = openInputFile(f.path, f.path);
    f.in = f.input.fd.get();
    return true;
}

// The places asked for, the new location first; false when cancelled.
bool FilePipeline::choosePlaces(FileRun& f) {
    if (output) return placeOutput(f);
    const bool newLocation = settings_.newLocation;
    // Neither place chosen would leave no result at all: write it beside the input.
    const bool sameLocation = settings_.sameLocation || !newLocation;
    // Named as lok names it; a name that is ".lok" and nothing else leaves
    // no name, and its copies fail as such.
    const std::string beside = resultPathFor(f.path, f.decrypt).value_or(folderWithSlash(f.path));
    const std::string resultName = fileNameOf(beside);
    if (newLocation) {
        Destination d(true, {}, {});
        if (folderPrompt_.choose(folderOf(f.path))) {
            d.shown = folderPrompt_.folder();
            d.target = withTrailingSlash(d.shown) + resultName;
        } else {
            d.error = translated(kPromptCancelled);
        }
        f.places.push_back(std::move(d));
    }
    if (sameLocation) {
        f.places.emplace_back(false, folderWithSlash(f.path), beside);
    }
    // A device, FIFO or socket holding the name is never replaced: said before
    // any work is done on its behalf.
    for (auto& d : f.places) {
        struct stat there {};
        if (d.error.empty() && ::stat(d.target.c_str(), &there) == 0 && !S_ISREG(there.st_mode) &&
            !S_ISDIR(there.st_mode))
            d.error = cannotCreateFile(d.target, translated(kNotRegularFile));
        if (d.error.empty() && noClobber && ::lstat(d.target.c_str(), &there) == 0)
            d.error = cannotCreateFile(d.target, std::strerror(EEXIST));
    }
    return true;
}

// The one output asked for; false when cancelled while a FIFO waited for
// its reader.
bool FilePipeline::placeOutput(FileRun& f) {
    const std::string& out = *output;
    Destination d(false, {}, {});
    if (out == kStandardStream) {
        d.shown = d.target = out;
        d.stream = STDOUT_FILENO;
        f.places.push_back(std::move(d));
        return true;
    }
    d.target = cipher::absolutePath(out);
    d.shown = folderWithSlash(d.target);
    struct stat there {};
    // A descriptor's name stands for what the caller opened, whatever it is
    // (a file the shell made for "> out" too): never a name to replace.
    if (const int n = descriptorNamed(out); n >= 0) {
        d.owned = UniqueFd(::fcntl(n, F_DUPFD_CLOEXEC, 3));
        if (d.owned.get() < 0) d.error = cannotCreateFile(d.target, std::strerror(errno));
        d.stream = d.owned.get();
    } else if (::stat(out.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
        // A device, a FIFO or a socket (/dev/null, a named pipe, >(command))
        // is written into where it is; nothing is made, replaced or trashed.
        if (!S_ISCHR(there.st_mode) && !S_ISFIFO(there.st_mode) && !S_ISSOCK(there.st_mode)) {
            d.error = cannotCreateFile(d.target, S_ISDIR(there.st_mode) ? std::string(std::strerror(EISDIR))
                                                                      : translated(kNotRegularFile));
        } else {
            for (;;) {
                // A FIFO waits here for its reader.
                d.owned = UniqueFd(::open(out.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
                if (d.owned.get() >= 0 || errno != EINTR) break;
                if (cancel_.load()) return false;
            }
            if (d.owned.get() < 0) d.error = cannotCreateFile(d.target, std::strerror(errno));
            d.stream = d.owned.get();
        }
    } else if (noClobber && ::lstat(out.c_str(), &there) == 0) {
        d.error = cannotCreateFile(d.target, std::strerror(EEXIST));
    }
    f.places.push_back(std::move(d));
    return true;
}

// One pass from the input's start (a stream: from where it stands) into
// `into` (null: nowhere, the layers only checked); 0, the errno of a failed
// write, or -1 when cancelled. Errors that end the file propagate.
int FilePipeline::pass(FileRun& f, Destination* into, ReadBack* readBack) {
    // However the pass ends, the read-back behind it gets the rest.
    struct EndReadBack {
        ReadBack* r;
        ~EndReadBack() {
            if (r) r->end();
        }
    } endReadBack{readBack};
    const int in = f.in;
    if (!f.fromStream && ::lseek(in, 0, SEEK_SET) != 0) throw PipelineError(cannotOpen(f.path, errno));
    const bool streamed = into && into->stream >= 0;
    cipher::ChainOptions options;
    options.cancel = &cancel_;
    // One output has no other place to fall back on: a failed write ends it.
    options.continueAfterWriteError = !output;
    // Every result reaches the disk before the drop ends (flushed here, or
    // at the end of the run): starting the disk early shortens both. What is
    // written where it is never gets flushed.
    options.startWriteback = !streamed;
    options.progress = [&](std::uint64_t done) { f.progress->within(done); };
    if (readBack) options.written = [readBack](std::uint64_t bytes) { readBack->written(bytes); };
    // The record's MAC over the .lok bytes as they pass: read when
    // decrypting, written into a file when encrypting.
    std::unique_ptr<RecordMac> mac;
    if (f.decrypt && f.record) {
        mac = std::make_unique<RecordMac>(recordKey(), *f.record);
        options.inputSeen = [&mac](std::span<const std::uint8_t> bytes) { mac->update(bytes); };
    } else if (!f.decrypt && records && into && !streamed) {
        mac = std::make_unique<RecordMac>(recordKey());
        options.outputSeen = [&mac](std::span<const std::uint8_t> bytes) { mac->update(bytes); };
    }
    const auto refuseMismatch = [&] {
        if (f.decrypt && mac && !mac->matches(*f.record))
            throw RecordMismatchError(f.record->systems, systemsOf(settings_.passphrases));
    };
    int writeError = 0;
    try {
        const cipher::ChainResult done = cipher::runChain(f.plan.chain, in, into ? into->fd() : -1, options);
        writeError = done.writeError;
        if (f.decrypt && mac) {
            refuseMismatch();
            // A failed write stops the count: that file fails for its own reason.
            if (done.writeError == 0 && done.bytesOut != f.record->originalLength)
                throw RecordMismatchError(f.record->systems, systemsOf(settings_.passphrases));
            f.result.recordMatched = true;
        } else if (mac) {
            f.recordBytes = encodeRecord(mac->finish(done.bytesIn));
        }
    } catch (const cipher::ChainCancelled&) {
        return -1;
    } catch (const cipher::ChainIoError& e) {
        // The one wording of a failed read or write, whichever front end.
        if (e.reading())
            throw PipelineError(f.fromStream ? cannotReadStandardInput(e.what()) : cannotOpen(f.path, e.error()));
        throw PipelineError(into->target == kStandardStream ? cannotWriteStandardOutput(e.what())
                                                            : cannotWriteFile(into->target, e.what()));
    } catch (const cipher::CipherError&) {
        logLayers(f.log, f.w, f.plan.enabled, f.plan.chain.layersFinished(), false);
        // The whole input was read: its record tells more than the last block.
        refuseMismatch();
        throw;
    }
    if (S_ISREG(f.input.st.st_mode)) requireUnchanged(in, f.input.st, f.path);
    // Stopped just after the pass: nothing is named after a cancel.
    if (cancel_.load()) return -1;
    return writeError;
}

// The pass writes into the first place that takes a file, and again into
// the next one should writing the first fail; false when cancelled.
bool FilePipeline::writeResult(FileRun& f) {
    bool checked = false;
    for (auto& d : f.places) {
        if (!d.error.empty()) continue;
        if (d.stream < 0) {
            // Only the settings' places may need their folder made.
            d.file = std::make_unique<ResultFile>(d.target, !output);
            if (!d.file->ok()) {
                d.error = d.file->error();
                continue;
            }
        }
        if (f.first) continue;
        // An original that is to go needs its result read back: that read
        // runs behind the pass, so that little of it is left at the end.
        if (d.file && settings_.deleteOriginal && verifyBeforeDelete)
            f.readBack = std::make_unique<ReadBack>(inverseChain(f), d.file->fd(), f.in);
        const int writeError = pass(f, &d, f.readBack.get());
        if (writeError < 0) return false;
        checked = true;
        if (writeError) {
            f.readBack.reset();
            d.file->fail(writeError);
            d.error = d.file->error();
            continue;
        }
        f.first = &d;
        keepRecord(f, d);
    }
    // One output refused before the pass ends the file unread: a stream
    // stays for its next reader. Otherwise the layers are checked anyway.
    if (!checked && output) return true;
    if (!checked && pass(f, nullptr) < 0) return false;
    f.progress->endStep();
    logLayers(f.log, f.w, f.plan.enabled, f.plan.chain.size(), true);
    if (f.result.recordMatched) f.log.add(translated(kRecordMatched));
    return true;
}

// The record goes onto the result's open file before it is named, so a
// named .lok file has all of it or none.
void FilePipeline::keepRecord(FileRun& f, Destination& d) {
    if (f.recordBytes.empty() || !d.file || !d.file->ok()) return;
    const Result<bool> kept = writeRecordAttribute(d.file->fd(), f.recordBytes);
    if (kept && kept.value) return;
    if (noRecordSaid_) return;
    noRecordSaid_ = true;
    f.result.noRecord = withArgs(translated(kNoRecordKept),
                                 {folderWithSlash(d.target), kept ? translated(kNoAttributes) : kept.error});
    f.log.add(f.result.noRecord);
}

// The other places get a copy of the first result; false when cancelled.
bool FilePipeline::copyToOtherPlaces(FileRun& f) {
    for (auto& d : f.places) {
        if (!d.file || !d.file->ok() || &d == f.first || !f.first) continue;
        const int err = d.file->copyFrom(f.first->file->fd(), [&](std::uint64_t done) {
            f.progress->within(done);
            return !cancel_.load();
        });
        if (err == ECANCELED) return false;
        if (err) d.error = d.file->error();
        keepRecord(f, d);
        f.progress->endStep();
    }
    return true;
}

// Every result gets its name, and the log says where each went; true when
// all did.
bool FilePipeline::nameResults(FileRun& f) {
    ResultFile::Naming naming;
    naming.mode = resultMode(f.fromStream ? nullptr : &f.input.st);
    // Kept inputs' results reach the disk together at the end of a list;
    // one output is on the disk before it has its name.
    naming.durable = settings_.deleteOriginal || output;
    if (S_ISREG(f.input.st.st_mode)) naming.input = f.input.st;
    naming.noReplace = noClobber;
    for (auto& d : f.places) {
        // The naming refuses a name taken during the pass.
        if (d.error.empty() && d.file && !d.file->commit(naming)) d.error = d.file->error();
    }
    bool all = true;
    for (auto& d : f.places) {
        if (d.file && !d.file->trashedTo().empty()) {
            f.log.add(withArgs(translated(kExistingTrashed), {d.file->trashedTo()}));
            f.result.replaced.push_back(d.target);
            f.result.trashedTo.push_back(d.file->trashedTo());
        }
        if (d.error.empty()) {
            f.log.add(translated(d.chosen ? f.w.copiedNew : f.w.copiedCurrent));
            f.log.add(d.shown);
            f.result.written.push_back(d.target);
            continue;
        }
        f.log.add(translated(d.chosen ? f.w.notCopiedNew : f.w.notCopiedCurrent));
        f.log.add(d.error);
        all = false;
        if (f.result.message.empty()) f.result.message = d.error;
    }
    if (!all) f.result.outcome = FileOutcome::Failed;
    return all;
}

// The input deleted when asked for and safe, else kept, with the log's
// word on it.
FilePipeline::Disposal FilePipeline::disposeOfInput(FileRun& f, bool allWritten) {
    auto keep = [&](const std::string& why) {
        f.log.add(translated(kKeptBecause));
        f.log.add(why);
        f.result.message = why;
        return Disposal::Failed;
    };
    if (!settings_.deleteOriginal) {
        f.log.add(translated(kKept));
        return allWritten ? Disposal::Done : Disposal::Failed;
    }
    if (!allWritten) {
        f.log.add(translated(kKeptNotEverywhere));
        return Disposal::Failed;
    }
    std::string damaged;
    try {
        damaged = verifyResults(f);
    } catch (const cipher::ChainCancelled&) {
        return Disposal::Cancelled;
    }
    if (!damaged.empty()) {
        // An input written to meanwhile no longer holds what was encrypted:
        // the results are right, the input is what changed.
        if (struct stat now {}; ::fstat(f.in, &now) != 0 || !sameFileVersion(f.input.st, now))
            return keep(changedMeanwhile(f.path));
        // Nothing that reads back wrong stays under a name the user trusts.
        withdrawResults(f, damaged);
        return keep(damaged);
    }
    // A decrypted .lok file goes to the trash: a wrong passphrase can pass
    // every check and yield garbage, and the .lok file must stay recoverable.
    const Result<Removal> removal = removeOriginal(f.path, f.input.st, f.decrypt);
    if (!removal) return keep(removal.error);
    switch (removal.value.outcome) {
        case Removal::Outcome::Changed:
            // Written to or replaced since it was read: the result does not
            // hold what the file holds now.
            return keep(changedMeanwhile(f.path));
        case Removal::Outcome::Trashed:
            f.log.add(translated(kDeleted));
            f.log.add(withArgs(translated(kOriginalTrashed), {removal.value.trashedPath}));
            return Disposal::Done;
        case Removal::Outcome::Removed: f.log.add(translated(kDeleted)); return Disposal::Done;
    }
    return Disposal::Failed;
}

}  // namespace qm
