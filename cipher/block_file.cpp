// Decryption undoes the format and rejects a final block that no encryption
// can have written, so that a wrong passphrase or a damaged file almost always
// fails instead of yielding garbage.

#include "cipher/block_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cipher/cipher_error.h"
#include "cipher/secure.h"
#include "cipher/stream.h"

// Marks a text for the desktop's catalogues; cipher/ stays free of Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace qm::cipher {

// The desktop shows it in the reader's language; here it stays the English
// that lok prints and callers compare.
//: The message when a file cannot be decrypted.
const char* const kInvalidFileFormat = QT_TRANSLATE_NOOP("Quillmark", "Invalid file format");

namespace {

constexpr std::size_t kChunk = 1 << 20;  // bytes per bulk call

// Scratch memory that never outlives the operation's plaintext.
class Buffer {
public:
    explicit Buffer(std::size_t n) : data_(n) {}
    ~Buffer() { secureZero(data_.data(), data_.size()); }
    std::uint8_t* data() { return data_.data(); }

private:
    std::vector<std::uint8_t> data_;
};

[[noreturn]] void invalidFormat() {
    throw CipherError(kInvalidFileFormat);
}

using Transform = void (*)(const BlockCipher&, const std::uint8_t*, std::uint8_t*, std::size_t);

void encryptWith(const BlockCipher& c, const std::uint8_t* in, std::uint8_t* out, std::size_t n) {
    c.encryptBlocks(in, out, n);
}
void decryptWith(const BlockCipher& c, const std::uint8_t* in, std::uint8_t* out, std::size_t n) {
    c.decryptBlocks(in, out, n);
}

// Every block of `bytes` (a multiple of the block size), a chunk at a time.
// On a short read the whole blocks that did arrive are written, as a
// block-by-block routine would have done, before the failure.
void bulk(const BlockCipher& cipher, Transform f, Stream& in, Stream& out, Buffer& buf,
          std::uint64_t bytes) {
    const std::size_t bs = cipher.blockSize();
    while (bytes > 0) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(bytes, kChunk));
        const std::size_t got = in.read(buf.data(), want);
        const std::size_t whole = got / bs * bs;
        f(cipher, buf.data(), buf.data(), whole / bs);
        out.write(buf.data(), whole);
        if (got != want) invalidFormat();
        bytes -= want;
    }
}

}  // namespace

void encryptBlockFile(const BlockCipher& cipher, Stream& in, Stream& out) {
    const std::size_t bs = cipher.blockSize();
    const std::uint64_t n = in.size();
    Buffer buf(kChunk);
    bulk(cipher, encryptWith, in, out, buf, n / bs * bs);

    std::uint8_t block[16] = {};
    const std::size_t rest = std::size_t(n % bs);
    if (in.read(block, rest) != rest) invalidFormat();
    block[bs - 1] = std::uint8_t(rest);
    cipher.encryptBlocks(block, block, 1);
    out.write(block, bs);
    secureZero(block, sizeof block);
}

void decryptBlockFile(const BlockCipher& cipher, Stream& in, Stream& out) {
    const std::size_t bs = cipher.blockSize();
    const std::uint64_t blocks = in.size() / bs;
    Buffer buf(kChunk);
    if (blocks > 1) bulk(cipher, decryptWith, in, out, buf, (blocks - 1) * bs);

    std::uint8_t block[16] = {};
    if (in.read(block, bs) != bs) invalidFormat();
    cipher.decryptBlocks(block, block, 1);
    checkFinalBlock(block, bs);
    out.write(block, block[bs - 1]);
    secureZero(block, sizeof block);
}

void checkFinalBlock(const std::uint8_t* block, std::size_t bs) {
    const std::size_t count = block[bs - 1];
    if (count >= bs) invalidFormat();
    for (std::size_t i = count; i < bs - 1; ++i)
        if (block[i] != 0) invalidFormat();
}

}  // namespace qm::cipher
