#include "cli/layers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "app/road.h"
#include "cipher/cipher_error.h"
#include "cipher/file_cipher.h"
#include "cipher/layer_chain.h"
#include "cipher/stream.h"
#include "cipher/systems.h"
#include "cli/options.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "shell/file_messages.h"
#include "shell/file_ops.h"
#include "shell/result_file.h"
#include "shell/unique_fd.h"

namespace qm {

namespace {

[[noreturn]] void fail(const std::string& message) { throw cipher::CipherError(message); }

}  // namespace

CancelledError::CancelledError() : std::runtime_error(lok_text::kCancelled) {}

namespace {

// The layers of the systems with a passphrase, and their names for the
// progress line.
cipher::LayerChain buildChain(const std::array<std::string, cipher::kSystemCount>& passphrases,
                              bool encrypt, std::string& labels) {
    LayerPlan plan = planLayers(passphrases, !encrypt, [&](std::size_t system) {
        return keyFromPassphrase(system, passphrases[system]);
    });
    for (std::size_t k = 0; k < cipher::kSystemCount; ++k) {
        if (!plan.enabled[k]) continue;
        const auto& system = cipher::kSystems[plan.systems[k]];
        labels += (labels.empty() ? "" : ", ") + lok_text::systemLabel(system.number, system.name);
    }
    return std::move(plan.chain);
}

// The input, open for reading, and what fstat said of it.
struct Input {
    UniqueFd owned;
    int fd = STDIN_FILENO;
    struct stat st {};
    std::string name;
};

void openInput(const std::string& input, Input& in) {
    if (input == kStandardStream) {
        in.name = lok_text::kStandardInput;
        if (::fstat(in.fd, &in.st) != 0) fail(lok_text::cannotReadStandardInput(std::strerror(errno)));
        return;
    }
    in.name = cipher::absolutePath(input);
    // A pipe would hang the open; a device or a folder has no size to go by.
    if (::stat(input.c_str(), &in.st) == 0 && !S_ISREG(in.st.st_mode))
        fail(cannotOpenFile(in.name, kNotRegularFile));
    InputFile file = openInputFile(input, in.name);
    in.owned = std::move(file.fd);
    in.fd = in.owned.get();
    in.st = file.st;
}

// The one pass from the input to `outFd`, with its progress on the terminal.
void runPass(cipher::LayerChain& chain, const Input& in, int outFd, const std::string& outName,
             const std::string& progressLabel, bool flushedLater,
             const std::atomic<bool>* cancel) {
    ProgressLine progress(progressLabel);
    cipher::ChainOptions options;
    options.cancel = cancel;
    options.startWriteback = flushedLater;
    if (S_ISREG(in.st.st_mode)) {
        const std::uint64_t size = std::uint64_t(in.st.st_size);
        options.progress = [&progress, size](std::uint64_t done) {
            progress.update(std::min(done, size), size);
        };
    } else {
        options.progress = [&](std::uint64_t done) { progress.update(done); };
    }
    try {
        cipher::runChain(chain, in.fd, outFd, options);
    } catch (const cipher::ChainCancelled&) {
        throw CancelledError();
    } catch (const cipher::ChainIoError& e) {
        if (e.reading())
            fail(in.owned.get() < 0 ? lok_text::cannotReadStandardInput(e.what())
                                    : cannotReadFile(in.name, e.what()));
        fail(outFd == STDOUT_FILENO ? lok_text::cannotWriteStandardOutput(e.what())
                                    : cannotWriteFile(outName, e.what()));
    }
    // A file written to while it was read would leave a result of neither its
    // old nor its new content.
    struct stat after {};
    if (S_ISREG(in.st.st_mode) && (::fstat(in.fd, &after) != 0 || !sameFileVersion(in.st, after)))
        fail(changedWhileRead(in.name));
    if (cancel && cancel->load()) throw CancelledError();
}

}  // namespace

namespace {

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
        fail(cannotCreateFile(outName, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : kNotRegularFile));
    for (;;) {
        // A FIFO waits here for its reader.
        UniqueFd fd(::open(output.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (fd.get() >= 0) return fd;
        if (errno == EINTR && cancel && cancel->load()) throw CancelledError();
        if (errno != EINTR) fail(cannotCreateFile(outName, std::strerror(errno)));
    }
}

}  // namespace

void runSystems(const std::string& input, const std::string& output,
                const std::array<std::string, cipher::kSystemCount>& passphrases, bool encrypt,
                const std::atomic<bool>* cancel) {
    std::string labels;
    cipher::LayerChain chain = buildChain(passphrases, encrypt, labels);
    // No layer would write the input as it is under a name that says otherwise.
    if (chain.size() == 0) throw UsageError(lok_text::kNoSystemPassphrase);
    Input in;
    openInput(input, in);
    const std::string progressLabel = lok_text::layerProgress(encrypt, labels);

    if (output == kStandardStream) {
        // What reached the reader stays there: a decryption whose final
        // check fails stops here, with its last blocks held back.
        runPass(chain, in, STDOUT_FILENO, {}, progressLabel, false, cancel);
        return;
    }
    const std::string outName = cipher::absolutePath(output);
    // A descriptor's name stands for what the caller opened, whatever it is
    // (a file the shell made for "> out" too): never a name to replace.
    if (const int n = descriptorNamed(output); n >= 0) {
        UniqueFd fd(::fcntl(n, F_DUPFD_CLOEXEC, 3));
        if (fd.get() < 0) fail(cannotCreateFile(outName, std::strerror(errno)));
        runPass(chain, in, fd.get(), outName, progressLabel, false, cancel);
        return;
    }
    if (struct stat st {}; ::stat(output.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        const UniqueFd fd = openInPlace(output, outName, st, cancel);
        runPass(chain, in, fd.get(), outName, progressLabel, false, cancel);
        return;
    }
    ResultFile out(outName, false);
    if (!out.ok()) fail(out.error());
    runPass(chain, in, out.fd(), outName, progressLabel, true, cancel);
    ResultFile::Naming naming;
    if (S_ISREG(in.st.st_mode)) {
        naming.mode = mode_t(in.st.st_mode & 0777 & ~currentUmask());
        naming.input = in.st;
    } else {
        naming.mode = mode_t(0666 & ~currentUmask());  // as the shell's > makes it
    }
    if (!out.commit(naming)) fail(out.error());
    if (!out.trashedTo().empty()) note(lok_text::existingTrashed(outName, out.trashedTo()));
}

}  // namespace qm
