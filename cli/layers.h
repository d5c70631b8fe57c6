#pragma once
// The layer loop of lok: a file through every enabled encryption system into
// an output that replaces any existing file atomically.

#include <array>
#include <string>

namespace qm {

// Encrypts through systems 1,2,3,4 or decrypts through 4,3,2,1, skipping those
// with an empty passphrase; with none enabled the output is a plain copy.
// Every step writes a private temporary file in the output's folder; the last
// one is flushed to disk and renamed over `output`. On any failure all
// temporary files are removed, `output` is untouched, and the error propagates.
void runSystems(const std::string& input, const std::string& output,
                const std::array<std::string, 4>& passphrases, bool encrypt);

}  // namespace qm
