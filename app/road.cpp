#include "app/road.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/pipeline.h"
#include "cipher/file_cipher.h"
#include "cipher/layer_chain.h"
#include "cipher/stream.h"
#include "shell/file_messages.h"
#include "shell/file_ops.h"
#include "shell/result_file.h"
#include "shell/translation.h"

namespace qm {

namespace {
constexpr char kNoPassphrase[] = QT_TRANSLATE_NOOP(
    "Quillmark",
    "No encryption system has a passphrase, so the file would be written as it is. "
    "Set at least one passphrase in Encryption Phrases (Program Settings).");
}  // namespace

void requirePassphrase(const SystemPassphrases& passphrases) {
    for (const auto& p : passphrases)
        if (!p.empty()) return;
    throw NoPassphraseError(translated(kNoPassphrase));
}

mode_t resultMode(const struct stat* input) {
    return mode_t((input ? input->st_mode & 0777 : 0666) & ~currentUmask());
}

void requireUnchanged(int fd, const struct stat& before, const std::string& shown) {
    struct stat after {};
    if (::fstat(fd, &after) != 0 || !sameFileVersion(before, after))
        throw PipelineError(changedWhileRead(shown));
}

std::shared_ptr<const cipher::BlockCipher> keyFromPassphrase(std::size_t system,
                                                             const std::string& passphrase) {
    cipher::FileCipher c(cipher::kSystems[system].algorithm);
    c.setKeyFromPassphrase(passphrase);
    return c.blockCipher();
}

LayerPlan planLayers(const SystemPassphrases& passphrases, bool decrypt, const KeySource& keyFor) {
    LayerPlan plan;
    const auto direction = decrypt ? cipher::Direction::Decrypt : cipher::Direction::Encrypt;
    for (std::size_t k = 0; k < cipher::kSystemCount; ++k) {
        const std::size_t system = cipher::systemAt(k, decrypt);
        plan.systems[k] = system;
        plan.enabled[k] = !passphrases[system].empty();
        if (plan.enabled[k]) plan.chain.add(cipher::LayerStream(keyFor(system), direction));
    }
    return plan;
}

InputFile openInputFile(const std::string& path, const std::string& shown) {
    InputFile in;
    // O_NONBLOCK: should a FIFO have taken the file's place, the open must not hang.
    in.fd = UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.fd.get() < 0 || ::fstat(in.fd.get(), &in.st) != 0)
        throw PipelineError(cannotOpenFile(shown, std::strerror(errno)));
    if (!S_ISREG(in.st.st_mode))
        throw PipelineError(cannotOpenFile(shown, translated(kNotRegularFile)));
    ::fcntl(in.fd.get(), F_SETFL, ::fcntl(in.fd.get(), F_GETFL) & ~O_NONBLOCK);
    return in;
}

std::vector<std::size_t> enabledSystems(const SystemPassphrases& passphrases, bool decrypt) {
    std::vector<std::size_t> systems;
    for (std::size_t k = 0; k < cipher::kSystemCount; ++k)
        if (const std::size_t s = cipher::systemAt(k, decrypt); !passphrases[s].empty())
            systems.push_back(s);
    return systems;
}

std::optional<std::string> resultPathFor(const std::string& input, bool decrypt) {
    if (!decrypt) return input + ".lok";
    // The ending first: a shorter name has no character before it to look at.
    if (!isLokPath(input) || input.size() == 4 || input[input.size() - 5] == '/')
        return std::nullopt;
    return input.substr(0, input.size() - 4);
}

namespace {

[[noreturn]] void fail(const std::string& message) { throw PipelineError(message); }

// The input, open for reading, and what fstat said of it.
struct SingleInput {
    UniqueFd owned;
    int fd = STDIN_FILENO;
    struct stat st {};
    std::string name;  // for messages; empty for standard input
    bool isFile() const { return S_ISREG(st.st_mode); }
};

SingleInput openSingleInput(const std::string& input) {
    SingleInput in;
    if (input == kStandardStream) {
        if (::fstat(in.fd, &in.st) != 0) fail(cannotReadStandardInput(std::strerror(errno)));
        return in;
    }
    in.name = cipher::absolutePath(input);
    // A pipe would hang the open; a device or a folder has no size to go by.
    if (::stat(input.c_str(), &in.st) == 0 && !S_ISREG(in.st.st_mode))
        fail(cannotOpenFile(in.name, translated(kNotRegularFile)));
    InputFile file = openInputFile(input, in.name);
    in.owned = std::move(file.fd);
    in.fd = in.owned.get();
    in.st = file.st;
    return in;
}

// The one pass from the input to `outFd`; `outName` is empty for standard
// output.
void singlePass(cipher::LayerChain& chain, const SingleInput& in, int outFd,
                const std::string& outName, bool flushedLater, const SingleRun& run) {
    cipher::ChainOptions options;
    options.cancel = run.cancel;
    options.startWriteback = flushedLater;
    if (run.onProgress) {
        std::optional<std::uint64_t> size;
        if (in.isFile()) size = std::uint64_t(in.st.st_size);
        options.progress = [&run, size](std::uint64_t done) { run.onProgress(done, size); };
    }
    try {
        cipher::runChain(chain, in.fd, outFd, options);
    } catch (const cipher::ChainCancelled&) {
        throw RunCancelled();
    } catch (const cipher::ChainIoError& e) {
        if (e.reading())
            fail(in.owned.get() < 0 ? cannotReadStandardInput(e.what())
                                    : cannotReadFile(in.name, e.what()));
        fail(outName.empty() ? cannotWriteStandardOutput(e.what()) : cannotWriteFile(outName, e.what()));
    }
    if (in.isFile()) requireUnchanged(in.fd, in.st, in.name);
    if (run.cancel && run.cancel->load()) throw RunCancelled();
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

// An output that is a device, a FIFO or a socket (/dev/null, a named pipe,
// >(command)) is written into where it is, as standard output is; nothing
// is created, replaced or moved to the trash. Another kind of file that is
// not a regular one (a folder, a disk) is refused.
UniqueFd openInPlace(const std::string& output, const std::string& outName, const struct stat& st,
                     const std::atomic<bool>* cancel) {
    if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode))
        fail(cannotCreateFile(outName, S_ISDIR(st.st_mode) ? std::string(std::strerror(EISDIR))
                                                           : translated(kNotRegularFile)));
    for (;;) {
        // A FIFO waits here for its reader.
        UniqueFd fd(::open(output.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (fd.get() >= 0) return fd;
        if (errno == EINTR && cancel && cancel->load()) throw RunCancelled();
        if (errno != EINTR) fail(cannotCreateFile(outName, std::strerror(errno)));
    }
}

}  // namespace

SingleRunResult runSingle(const SingleRun& run, const SystemPassphrases& passphrases) {
    requirePassphrase(passphrases);
    LayerPlan plan = planLayers(passphrases, run.decrypt, [&](std::size_t system) {
        return keyFromPassphrase(system, passphrases[system]);
    });
    const SingleInput in = openSingleInput(run.input);
    const std::string& output = run.output;

    if (output == kStandardStream) {
        // What reached the reader stays there: a decryption whose final
        // check fails stops here, with its last blocks held back.
        singlePass(plan.chain, in, STDOUT_FILENO, {}, false, run);
        return {};
    }
    const std::string outName = cipher::absolutePath(output);
    // A descriptor's name stands for what the caller opened, whatever it is
    // (a file the shell made for "> out" too): never a name to replace.
    if (const int n = descriptorNamed(output); n >= 0) {
        UniqueFd fd(::fcntl(n, F_DUPFD_CLOEXEC, 3));
        if (fd.get() < 0) fail(cannotCreateFile(outName, std::strerror(errno)));
        singlePass(plan.chain, in, fd.get(), outName, false, run);
        return {};
    }
    if (struct stat st {}; ::stat(output.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        const UniqueFd fd = openInPlace(output, outName, st, run.cancel);
        singlePass(plan.chain, in, fd.get(), outName, false, run);
        return {};
    }
    // Said before the work; the naming refuses a name taken meanwhile.
    auto refuseExisting = [&] {
        if (struct stat st {}; run.noClobber && ::lstat(output.c_str(), &st) == 0)
            fail(cannotCreateFile(outName, std::strerror(EEXIST)));
    };
    refuseExisting();
    ResultFile out(outName, false);
    if (!out.ok()) fail(out.error());
    singlePass(plan.chain, in, out.fd(), outName, true, run);
    ResultFile::Naming naming;
    naming.mode = resultMode(in.owned.get() >= 0 ? &in.st : nullptr);
    if (in.isFile()) naming.input = in.st;
    naming.noReplace = run.noClobber;
    if (!out.commit(naming)) fail(out.error());
    return {out.trashedTo()};
}

}  // namespace qm
