#pragma once
// The layer loop of lok: a file through every enabled encryption system into
// an output that replaces any existing file atomically.

#include <array>
#include <atomic>
#include <stdexcept>
#include <string>

#include "cipher/systems.h"

namespace qm {

// The file name that stands for standard input or standard output.
inline constexpr const char* kStandardStream = "-";

// Encrypts through systems 1,2,3,4 or decrypts through 4,3,2,1, skipping those
// with an empty passphrase; with none enabled it refuses (UsageError).
// One pass, the layers chained in memory, into an unnamed file in the
// output's folder that is flushed to disk and then named `output`; a file
// there goes to the trash first. The output gets the input's permissions
// less the umask. On any failure, or once `cancel` is set, nothing is left
// and `output` is untouched; the error propagates (CancelledError for a
// cancel). An input of "-" is standard input (a pipe needs no size), an
// output of "-" standard output, written as the pass goes: there a failure
// ends the output early, and what was written stays written. So does an
// output that is a device, a FIFO or a socket, written where it is.
void runSystems(const std::string& input, const std::string& output,
                const std::array<std::string, cipher::kSystemCount>& passphrases, bool encrypt,
                const std::atomic<bool>* cancel = nullptr);

class CancelledError : public std::runtime_error {
public:
    CancelledError();
};

}  // namespace qm
