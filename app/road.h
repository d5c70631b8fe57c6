#pragma once
// The pieces of a file's road that the desktop pipeline and lok share: the
// layers a direction runs for a set of passphrases, and an input opened for
// one pass. One place for each, so that a mend reaches both front ends.

#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "cipher/layer_chain.h"
#include "cipher/systems.h"
#include "shell/unique_fd.h"

namespace qm {

using SystemPassphrases = std::array<std::string, cipher::kSystemCount>;

// The layers of the systems that have a passphrase, in the order `decrypt`
// runs them; `enabled` by position in that order. Keys come from `keyFor`
// (a system's index), so a caller may keep them for a whole drop.
struct LayerPlan {
    cipher::LayerChain chain;
    std::array<bool, cipher::kSystemCount> enabled{};
    std::array<std::size_t, cipher::kSystemCount> systems{};  // by position
};
using KeySource = std::function<std::shared_ptr<const cipher::BlockCipher>(std::size_t system)>;
LayerPlan planLayers(const SystemPassphrases& passphrases, bool decrypt, const KeySource& keyFor);

// The key of a system derived from its passphrase, not kept.
std::shared_ptr<const cipher::BlockCipher> keyFromPassphrase(std::size_t system,
                                                             const std::string& passphrase);

// A file that cannot be processed at all (missing, unreadable, not a
// regular file, changed while read), with the message people see. Cipher
// errors arrive as the cipher's own exceptions.
class PipelineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A regular file open for reading, and what fstat said of it when opened.
struct InputFile {
    UniqueFd fd;
    struct stat st {};
};
// Opens `path` for one pass. Only a regular file: a FIFO put in its place
// never hangs the open, a device or folder is refused as "Not a regular
// file" (PipelineError). `shown` is the name messages give it.
InputFile openInputFile(const std::string& path, const std::string& shown);

}  // namespace qm
