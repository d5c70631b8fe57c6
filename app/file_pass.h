#pragma once
// The pieces of a file's pass below the pipeline (pipeline.h), which lok's
// progress label and the read-back use too: the layers a direction runs for
// a set of passphrases, an input opened for one pass, the names of results,
// and the checks and rules every run applies.

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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

// The systems that have a passphrase (indexes into cipher::kSystems), in the
// order the direction runs them.
std::vector<std::size_t> enabledSystems(const SystemPassphrases& passphrases, bool decrypt);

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

// No system has a passphrase: a run would write its input as it is, under a
// name that says it is encrypted. Refused before any file, with the
// desktop's message; lok says it as a usage error.
class NoPassphraseError : public PipelineError {
public:
    using PipelineError::PipelineError;
};
void requirePassphrase(const SystemPassphrases& passphrases);

// The permissions a result is named with: its input file's less the umask.
// A result of a stream (`input` null) is made as the shell's > makes one,
// 0666 less the umask: a stream's mode is not one the user chose.
mode_t resultMode(const struct stat* input);

// PipelineError when the file open at `fd` is no longer what `before` saw:
// written to while it was read, its result would hold neither its old nor
// its new content. `shown` names it.
void requireUnchanged(int fd, const struct stat& before, const std::string& shown);

// A regular file open for reading, and what fstat said of it when opened.
struct InputFile {
    UniqueFd fd;
    struct stat st {};
};
// Opens `path` for one pass. Only a regular file: a FIFO put in its place
// never hangs the open, a device or folder is refused as "Not a regular
// file" (PipelineError). `shown` is the name messages give it.
InputFile openInputFile(const std::string& path, const std::string& shown);

// The result's path beside its input: ".lok" appended when encrypting; when
// decrypting, the last four characters (".lok" in any letter case) dropped.
// nullopt for a decryption of a name that does not end in .lok or is
// nothing else.
std::optional<std::string> resultPathFor(const std::string& input, bool decrypt);

// The name that stands for standard input or standard output.
inline constexpr const char* kStandardStream = "-";

// How a run that failed on a standard stream is told.
inline std::string cannotReadStandardInput(const std::string& why) {
    return "Cannot read standard input. " + why;
}
inline std::string cannotWriteStandardOutput(const std::string& why) {
    return "Cannot write standard output. " + why;
}

}  // namespace qm
