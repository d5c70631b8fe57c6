#pragma once
// One cipher layer of a .lok file, or the sealed settings file: a block
// cipher and its key, and the stream operations of the block-file format.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "cipher/block_file.h"

namespace qm::cipher {

class Stream;

// Blowfish is this program's variant (16-byte key); Des ignores key parity
// bits; TripleDes takes two keys, bytes 0-7 and 8-15, encrypt-decrypt-encrypt.
enum class Algorithm : std::uint8_t { Blowfish, Des, TripleDes, Aes128, Aes192, Aes256 };

// What an algorithm is, in one row each; everything else reads these.
struct AlgorithmFacts {
    Algorithm algorithm;
    std::size_t blockSize;  // bytes
    std::size_t keySize;    // bytes of raw key
};
inline constexpr std::array<AlgorithmFacts, 6> kAlgorithms{{
    {Algorithm::Blowfish, 8, 16},
    {Algorithm::Des, 8, 8},
    {Algorithm::TripleDes, 8, 16},
    {Algorithm::Aes128, 16, 16},
    {Algorithm::Aes192, 16, 24},
    {Algorithm::Aes256, 16, 32},
}};

constexpr const AlgorithmFacts& factsOf(Algorithm algorithm) {
    return kAlgorithms[static_cast<std::size_t>(algorithm)];
}

constexpr bool algorithmsInEnumOrder() {
    for (std::size_t i = 0; i < kAlgorithms.size(); ++i)
        if (static_cast<std::size_t>(kAlgorithms[i].algorithm) != i) return false;
    return true;
}
static_assert(algorithmsInEnumOrder(), "factsOf finds a row by its algorithm's value");

class FileCipher {
public:
    static constexpr std::size_t kMaxKeySize = [] {
        std::size_t largest = 0;
        for (const auto& a : kAlgorithms) largest = a.keySize > largest ? a.keySize : largest;
        return largest;
    }();

    explicit FileCipher(Algorithm algorithm);
    ~FileCipher();  // wipes the key

    FileCipher(const FileCipher&) = default;
    FileCipher& operator=(const FileCipher&) = default;

    Algorithm algorithm() const { return algorithm_; }
    std::size_t blockSize() const { return factsOf(algorithm_).blockSize; }
    std::size_t keySize() const { return factsOf(algorithm_).keySize; }  // bytes of raw key

    // A new cipher holds a zero key. The passphrase is a byte string (Windows-1252 where it came from text).
    void setKeyFromPassphrase(std::string_view passphrase);
    std::span<const std::uint8_t> key() const { return {key_.data(), keySize()}; }
    // Takes exactly keySize() bytes; throws std::invalid_argument otherwise.
    void setKey(std::span<const std::uint8_t> key);

    void encryptStream(Stream& in, Stream& out) const;
    void decryptStream(Stream& in, Stream& out) const;

    // The block cipher with this key's schedule, for the streaming layers
    // (layer_stream.h), which can then share it across many files.
    std::unique_ptr<BlockCipher> blockCipher() const;

private:
    Algorithm algorithm_;
    std::array<std::uint8_t, kMaxKeySize> key_{};
};

}  // namespace qm::cipher
