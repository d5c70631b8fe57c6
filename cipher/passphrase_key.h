#pragma once
// The passphrase key derivation: a fixed, unsalted hash, so the same
// passphrase gives the same key on every machine. Stored .lok files and the
// sealed settings file depend on every bit of it.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qm::cipher {

constexpr std::size_t kMaxDerivedKey = 256;

// Writes the first min(length, 256) derived bytes of `passphrase` (any bytes,
// no terminator; empty is valid) to `out` and returns how many were written.
// A shorter result is always a prefix of a longer one.
std::size_t deriveKey(std::string_view passphrase, std::uint8_t* out, std::size_t length);
std::vector<std::uint8_t> deriveKey(std::string_view passphrase, std::size_t length);

// The derivation's internal 128-bit mixing cipher, encrypting one block in
// place; rounds are limited to 4..16. Exposed for known-answer tests.
void kdfMixEncrypt(const std::uint8_t key[16], int rounds, std::uint8_t block[16]);

}  // namespace qm::cipher
