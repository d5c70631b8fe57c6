#pragma once
// The block-file format shared by every component, and the file operation
// frame around it. Internal to the cipher library.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "cipher/block_cipher.h"
#include "cipher/lb_cipher.h"

class TStream;

namespace qm::cipher {

extern const char* const kInvalidFileFormat;  // "Invalid file format"

// One stream operation in the given mode; any other mode does nothing.
void EncryptStreamWith(TLbCipherMode mode, const BlockCipher& cipher, TStream& in, TStream& out,
                       const TLbProgressEvent& progress);
void DecryptStreamWith(TLbCipherMode mode, const BlockCipher& cipher, TStream& in, TStream& out,
                       const TLbProgressEvent& progress);

// Opens InFile, creates OutFile (mode 0600), runs `op`, closes both; both are
// closed also when something fails, and the failure propagates.
void RunFileOperation(const std::string& InFile, const std::string& OutFile,
                      const std::function<void(TStream&, TStream&)>& op);

// Bytes from the operating system's random source.
void FillRandom(std::uint8_t* p, std::size_t n);

// (size div block + 1) * block.
inline std::uint64_t PaddedSize(std::uint64_t size, std::uint64_t block) {
    return (size / block + 1) * block;
}

}  // namespace qm::cipher
