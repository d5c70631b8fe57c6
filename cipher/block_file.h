#pragma once
// The block-file format of one layer: every full block, then a final block
// holding the remaining bytes, zero fill, and their count in its last byte.

#include <cstddef>
#include <cstdint>

#include "cipher/block_cipher.h"

namespace qm::cipher {

class Stream;

extern const char* const kInvalidFileFormat;  // "Invalid file format"

// Reads `in` from its position to the size it reports and writes at the
// output's position.
void encryptBlockFile(const BlockCipher& cipher, Stream& in, Stream& out);
// Throws CipherError kInvalidFileFormat for input that no encryption can have
// written; the whole blocks before the failure stay written.
void decryptBlockFile(const BlockCipher& cipher, Stream& in, Stream& out);

// Throws CipherError kInvalidFileFormat for a decrypted final block that no
// encryption can have written: a count byte of the block size or more, or
// non-zero fill between the data and the count byte.
void checkFinalBlock(const std::uint8_t* block, std::size_t blockSize);

// The size of a block file for `size` input bytes: (size div block + 1) * block.
inline std::uint64_t paddedSize(std::uint64_t size, std::uint64_t block) {
    return (size / block + 1) * block;
}

}  // namespace qm::cipher
