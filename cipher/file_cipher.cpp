/*
 * Holds one algorithm and a raw key, set from a passphrase or from given bytes, and builds a fresh
 * block cipher from them for each stream encryption or decryption, which the block-file routines
 * then run. The key bytes are wiped on destruction.
 */
#include "cipher/file_cipher.h"

#include <cstring>
#include <memory>
#include <stdexcept>

#include "cipher/block_cipher.h"
#include "cipher/passphrase_key.h"
#include "cipher/secure.h"

namespace qm::cipher {
namespace {

// Key schedules are built afresh for every operation, so nothing but the raw
// key outlives a call.
std::unique_ptr<BlockCipher> makeCipher(Algorithm algorithm, const std::uint8_t* key,
                                        std::size_t keySize) {
    switch (algorithm) {
        case Algorithm::Blowfish:
            return makeBlowfish(key);
        case Algorithm::Des:
            return makeDes(key);
        case Algorithm::TripleDes:
            return makeTripleDes(key);
        // Every AES size lands here, and keySize tells makeAes whether the key is 16, 24 or 32
        // bytes.
        default:
            return makeAes(key, keySize);
    }
}

}  // namespace

FileCipher::FileCipher(Algorithm algorithm) : algorithm_(algorithm) {}

FileCipher::~FileCipher() {
    secureZero(key_.data(), key_.size());
}

void FileCipher::setKeyFromPassphrase(std::string_view passphrase) {
    // Fills only the first keySize() bytes, so the rest of key_ stays zero.
    deriveKey(passphrase, key_.data(), keySize());
}

void FileCipher::setKey(std::span<const std::uint8_t> key) {
    // A wrong length throws before any byte is copied, so the previous key stays in place.
    if (key.size() != keySize()) throw std::invalid_argument("wrong key size");
    std::memcpy(key_.data(), key.data(), key.size());
}

std::unique_ptr<BlockCipher> FileCipher::blockCipher() const {
    return makeCipher(algorithm_, key_.data(), keySize());
}

void FileCipher::encryptStream(Stream& in, Stream& out) const {
    const auto cipher = blockCipher();
    encryptBlockFile(*cipher, in, out);
}

void FileCipher::decryptStream(Stream& in, Stream& out) const {
    const auto cipher = blockCipher();
    decryptBlockFile(*cipher, in, out);
}

}  // namespace qm::cipher
