#pragma once
// Shared between the portable AES code and the hardware kernels.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "cipher/block_cipher.h"

namespace qm::cipher {

// The standard key expansion: 4 * (rounds + 1) words, first byte most
// significant; returns rounds (10, 12 or 14).
int aesExpandKey(const std::uint8_t* key, std::size_t keyLength, std::uint32_t* w);

std::unique_ptr<BlockCipher> makeAesPortable(const std::uint8_t* key, std::size_t keyLength);
std::unique_ptr<BlockCipher> makeAesNi(const std::uint8_t* key, std::size_t keyLength);

}  // namespace qm::cipher
