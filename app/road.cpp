#include "app/road.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cipher/file_cipher.h"
#include "shell/file_messages.h"

namespace qm {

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
    if (!S_ISREG(in.st.st_mode)) throw PipelineError(cannotOpenFile(shown, kNotRegularFile));
    ::fcntl(in.fd.get(), F_SETFL, ::fcntl(in.fd.get(), F_GETFL) & ~O_NONBLOCK);
    return in;
}

}  // namespace qm
