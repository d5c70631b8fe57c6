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

void runSystems(const std::string& input, const std::string& output,
                const std::array<std::string, 4>& passphrases, bool encrypt,
                const std::atomic<bool>* cancel) {
    const std::string inName = cipher::absolutePath(input);
    const std::string outName = cipher::absolutePath(output);
    cipher::LayerChain chain;
    std::string labels;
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
    // A pipe would hang the open; a device or a folder has no size to go by.
    struct stat st {};
    if (::stat(input.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        fail(lok_text::notARegularFile(inName));
    UniqueFd in(::open(input.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0)
        fail("Cannot open file \"" + inName + "\". " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) fail(lok_text::notARegularFile(inName));
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);
    if (chain.size() == 0) note(lok_text::kPlainCopy);

    ResultFile out(outName, false);
    if (!out.ok()) fail(out.error());
    {
        ProgressLine progress(lok_text::layerProgress(encrypt, labels));
        cipher::ChainOptions options;
        options.cancel = cancel;
        options.startWriteback = true;
        const std::uint64_t size = std::uint64_t(st.st_size);
        options.progress = [&](std::uint64_t done) { progress.update(std::min(done, size), size); };
        try {
            cipher::runChain(chain, in.get(), out.fd(), options);
        } catch (const cipher::ChainCancelled&) {
            throw CancelledError();
        } catch (const cipher::ChainIoError& e) {
            fail(e.reading() ? lok_text::cannotRead(inName, e.what())
                             : lok_text::cannotWrite(outName, e.what()));
        }
    }
    // A file written to while it was read would leave a result of neither its
    // old nor its new content.
    struct stat after {};
    if (::fstat(in.get(), &after) != 0 || !sameFileVersion(st, after))
        fail(lok_text::changedWhileRead(inName));
    if (cancel && cancel->load()) throw CancelledError();
    if (!out.commit({mode_t(st.st_mode & 0777 & ~currentUmask()), true, st})) fail(out.error());
    if (!out.trashedTo().empty()) note(lok_text::existingTrashed(outName, out.trashedTo()));
}

}  // namespace qm
