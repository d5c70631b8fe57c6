#include "app/file_pass.h"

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

}  // namespace qm
