#include "cipher/file_cipher.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <stdexcept>

#include "cipher/block_cipher.h"
#include "cipher/cipher_error.h"
#include "cipher/passphrase_key.h"
#include "cipher/secure.h"
#include "cipher/stream.h"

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
        default:
            return makeAes(key, keySize);
    }
}

template <class Operation>
void runFileOperation(const std::string& inFile, const std::string& outFile, Operation op) {
    FileStream in(inFile, FileMode::OpenRead);
    // Creating the output truncates it; when it is the input, that would
    // destroy the data before a byte is read.
    struct stat a {
    }, b{};
    if (::fstat(in.handle(), &a) == 0 && ::stat(outFile.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino) {
        throw CipherError("Cannot create file \"" + absolutePath(outFile) +
                          "\". It is the input file");
    }
    FileStream out(outFile, FileMode::Create);
    op(in, out);
    out.close();
    in.close();
}

}  // namespace

FileCipher::FileCipher(Algorithm algorithm) : algorithm_(algorithm) {}

FileCipher::~FileCipher() {
    secureZero(key_.data(), key_.size());
}

std::size_t FileCipher::blockSize() const {
    return algorithm_ >= Algorithm::Aes128 ? 16 : 8;
}

std::size_t FileCipher::keySize() const {
    switch (algorithm_) {
        case Algorithm::Des:
            return 8;
        case Algorithm::Aes192:
            return 24;
        case Algorithm::Aes256:
            return 32;
        default:
            return 16;
    }
}

void FileCipher::setKeyFromPassphrase(std::string_view passphrase) {
    deriveKey(passphrase, key_.data(), keySize());
}

void FileCipher::setKey(std::span<const std::uint8_t> key) {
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

void FileCipher::encryptFile(const std::string& in, const std::string& out) const {
    runFileOperation(in, out, [this](Stream& i, Stream& o) { encryptStream(i, o); });
}

void FileCipher::decryptFile(const std::string& in, const std::string& out) const {
    runFileOperation(in, out, [this](Stream& i, Stream& o) { decryptStream(i, o); });
}

}  // namespace qm::cipher
