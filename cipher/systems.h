#pragma once
// The four encryption systems of a .lok file, as data. Encryption runs them
// in the table's order and decryption in reverse; a system runs when it has a
// passphrase. Front ends, dialogs, help texts and the layer chain's capacity
// read this table; swapping one system's algorithm is one line here.

#include <algorithm>
#include <array>
#include <cstddef>

#include "cipher/file_cipher.h"

namespace qm::cipher {

struct EncryptionSystem {
    int number;              // as users see it
    const char* name;        // as users see it
    Algorithm algorithm;
    const char* settingsKey; // where the settings file keeps its passphrase
    // The algorithm's, from its row (kAlgorithms).
    std::size_t blockSize = factsOf(algorithm).blockSize;  // bytes
    std::size_t keySize = factsOf(algorithm).keySize;      // bytes, derived from the passphrase
};

inline constexpr std::array<EncryptionSystem, 4> kSystems{{
    {1, "Blowfish", Algorithm::Blowfish, "ENBLOWFISH.Caption"},
    {2, "DES", Algorithm::Des, "ENDES.Caption"},
    {3, "Triple-DES", Algorithm::TripleDes, "EN3DES.Caption"},
    {4, "AES-256", Algorithm::Aes256, "ENDRDL.Caption"},
}};
inline constexpr std::size_t kSystemCount = kSystems.size();

// The system at position `k` (0-based) of the order a direction runs them in.
constexpr std::size_t systemAt(std::size_t k, bool decrypt) {
    return decrypt ? kSystemCount - 1 - k : k;
}

inline constexpr std::size_t kLargestBlock =
    std::max_element(kSystems.begin(), kSystems.end(), [](const auto& a, const auto& b) {
        return a.blockSize < b.blockSize;
    })->blockSize;

inline constexpr std::size_t kLargestKey =
    std::max_element(kSystems.begin(), kSystems.end(), [](const auto& a, const auto& b) {
        return a.keySize < b.keySize;
    })->keySize;

}  // namespace qm::cipher
