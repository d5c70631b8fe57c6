#pragma once
// DES and two-key Triple-DES on 512 blocks at once: the blocks are turned into
// 64 bit planes of 512 lanes (one AVX-512 register each), the rounds run as
// ternary-logic circuits over the planes, and the planes are turned back.
// ECB blocks are independent, so any number of blocks can share one pass;
// a short batch is padded and costs as much as a full one.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "cipher/block_cipher.h"

namespace qm::cipher {

// The expanded key: for every round in the order the rounds run, the 48
// subkey bits as all-zero or all-one words (broadcast across the lanes).
struct DesBitsliceKey {
    std::uint32_t bits[48][48];
    int stages = 0;  // 1 for DES, 3 for Triple-DES
};

// AVX-512 F, BW and VBMI plus GFNI, and the OS saves the registers.
bool cpuHasDesBitslice();

constexpr std::size_t kDesBitsliceBatch = 512;

void desBitsliceKeySchedule(DesBitsliceKey& k, const std::uint8_t key[8], bool encrypt);
// key one = bytes 0..7, key two = bytes 8..15; encrypt-decrypt-encrypt.
void tripleDesBitsliceKeySchedule(DesBitsliceKey& k, const std::uint8_t key[16], bool encrypt);

// Any number of 8-byte blocks; in == out is allowed, other overlap is not.
// Callers check cpuHasDesBitslice() first.
void desBitsliceCrypt(const DesBitsliceKey& k, const std::uint8_t* in, std::uint8_t* out,
                      std::size_t blocks);

// The kernel behind the block cipher interface, spread over the cores for
// large runs; runs too short to fill a batch go to `small` (the portable
// cipher with the same key).
std::unique_ptr<BlockCipher> makeDesBitslice(const std::uint8_t key[8],
                                             std::unique_ptr<BlockCipher> small);
std::unique_ptr<BlockCipher> makeTripleDesBitslice(const std::uint8_t key[16],
                                              std::unique_ptr<BlockCipher> small);

}  // namespace qm::cipher
