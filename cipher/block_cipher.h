#pragma once
// The one internal interface every block cipher kernel implements. The file
// cipher and the block-file format only ever talk to this.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qm::cipher {

class BlockCipher {
public:
    virtual ~BlockCipher() = default;

    virtual std::size_t blockSize() const = 0;

    // Many blocks per call. `in` and `out` may be the same buffer (in place)
    // but must not otherwise overlap; neither needs any alignment.
    virtual void encryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                               std::size_t blocks) const = 0;
    virtual void decryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                               std::size_t blocks) const = 0;

    // Which implementation runs: "portable", "aesni", ...
    virtual const char* provider() const = 0;
};

// Key schedules are built here, once per file operation; destructors wipe them.
std::unique_ptr<BlockCipher> makeBlowfish(const std::uint8_t key[16]);
std::unique_ptr<BlockCipher> makeDes(const std::uint8_t key[8]);
std::unique_ptr<BlockCipher> makeTripleDes(const std::uint8_t key[16]);  // key one, key two (EDE)
// keyLength 16, 24 or 32. Picks the CPU's AES instructions unless the portable
// path is forced (cpu.h).
std::unique_ptr<BlockCipher> makeAes(const std::uint8_t* key, std::size_t keyLength);

}  // namespace qm::cipher
