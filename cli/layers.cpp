#include "cli/layers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "cipher/cipher_error.h"
#include "cipher/file_cipher.h"
#include "cipher/layer_chain.h"
#include "cipher/stream.h"
#include "cli/options.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "shell/file_messages.h"
#include "shell/file_ops.h"
#include "shell/result_file.h"
#include "shell/unique_fd.h"

namespace qm {

namespace {

constexpr cipher::Algorithm kSystems[4] = {cipher::Algorithm::Blowfish, cipher::Algorithm::Des,
                                           cipher::Algorithm::TripleDes,
                                           cipher::Algorithm::Aes256};

[[noreturn]] void fail(const std::string& message) { throw cipher::CipherError(message); }

}  // namespace

CancelledError::CancelledError() : std::runtime_error(lok_text::kCancelled) {}

namespace {

cipher::LayerChain buildChain(const std::array<std::string, 4>& passphrases, bool encrypt,
                              std::string& labels) {
    cipher::LayerChain chain;
    for (int i = 0; i < 4; ++i) {
        const int n = encrypt ? i : 3 - i;
        if (passphrases[n].empty()) continue;
        cipher::FileCipher layer(kSystems[n]);
        layer.setKeyFromPassphrase(passphrases[n]);
        chain.add(cipher::LayerStream(layer.blockCipher(),
                                      encrypt ? cipher::Direction::Encrypt
                                              : cipher::Direction::Decrypt));
        labels += (labels.empty() ? "" : ", ") + lok_text::systemLabel(n + 1, kSystemNames[n]);
    }
    return chain;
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
        fail(cannotOpenFile(in.name, lok_text::kNotRegularFile));
    in.owned = UniqueFd(::open(input.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    in.fd = in.owned.get();
    if (in.fd < 0 || ::fstat(in.fd, &in.st) != 0)
        fail(cannotOpenFile(in.name, std::strerror(errno)));
    if (!S_ISREG(in.st.st_mode)) fail(cannotOpenFile(in.name, lok_text::kNotRegularFile));
    ::fcntl(in.fd, F_SETFL, ::fcntl(in.fd, F_GETFL) & ~O_NONBLOCK);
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

void runSystems(const std::string& input, const std::string& output,
                const std::array<std::string, 4>& passphrases, bool encrypt,
                const std::atomic<bool>* cancel) {
    std::string labels;
    cipher::LayerChain chain = buildChain(passphrases, encrypt, labels);
    Input in;
    openInput(input, in);
    if (chain.size() == 0) note(lok_text::kPlainCopy);
    const std::string progressLabel = lok_text::layerProgress(encrypt, labels);

    if (output == kStandardStream) {
        // What reached the reader stays there: a decryption whose final
        // check fails stops here, with its last blocks held back.
        runPass(chain, in, STDOUT_FILENO, {}, progressLabel, false, cancel);
        return;
    }
    const std::string outName = cipher::absolutePath(output);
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
