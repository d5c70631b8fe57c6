#pragma once
// AES on 256- and 512-bit registers with the vector AES instructions: two or
// four blocks per instruction and many registers in flight.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "cipher/block_cipher.h"

namespace qm::cipher {

struct AesVaesKey {
    std::uint8_t enc[15][16];  // round keys, standard byte order
    std::uint8_t dec[15][16];  // for the instructions' inverse rounds, in use order
    int rounds = 0;
};

bool cpuHasVaes512();  // VAES with AVX-512 F
bool cpuHasVaes256();  // VAES with AVX2

// w: the standard expanded key, 4 * (rounds + 1) words, first byte most
// significant. Needs the AES instructions (any CPU with VAES has them).
void aesVaesKeySchedule(AesVaesKey& k, const std::uint32_t* w, int rounds);

// Any number of 16-byte blocks; in == out is allowed, other overlap is not.
void aesVaes512Encrypt(const AesVaesKey& k, const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks);
void aesVaes512Decrypt(const AesVaesKey& k, const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks);
void aesVaes256Encrypt(const AesVaesKey& k, const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks);
void aesVaes256Decrypt(const AesVaesKey& k, const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks);

// The widest vector AES the CPU offers behind the block cipher interface,
// spread over the cores for large runs; nullptr when the CPU has no VAES.
std::unique_ptr<BlockCipher> makeAesVaes(const std::uint8_t* key, std::size_t keyLength);

}  // namespace qm::cipher
