// Decryption undoes the format and rejects a final block that no encryption
// can have written, so that a wrong passphrase or a damaged file almost always
// fails instead of yielding garbage.

#include "cipher/block_file.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "cipher/cipher_error.h"
#include "cipher/random_bytes.h"
#include "cipher/secure.h"
#include "cipher/stream.h"

namespace qm::cipher {

const char* const kInvalidFileFormat = "Invalid file format";

namespace {

constexpr std::size_t kChunk = 1 << 20;              // bytes per bulk call
constexpr std::uint64_t kProgressStep = 4ull << 20;  // report every few MiB

// Scratch memory that never outlives the operation's plaintext.
class Buffer {
public:
    explicit Buffer(std::size_t n) : data_(n) {}
    ~Buffer() { secureZero(data_.data(), data_.size()); }
    std::uint8_t* data() { return data_.data(); }

private:
    std::vector<std::uint8_t> data_;
};

class ProgressReport {
public:
    ProgressReport(const Progress& event, std::uint64_t total) : event_(event), total_(total) {}
    void advance(std::uint64_t n) {
        done_ += n;
        if (event_ && done_ - reported_ >= kProgressStep) {
            reported_ = done_;
            event_(done_, total_);
        }
    }
    void finish() {
        if (event_) event_(total_, total_);
    }

private:
    const Progress& event_;
    std::uint64_t total_, done_ = 0, reported_ = 0;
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

// ECB over `bytes` (a multiple of the block size) of full blocks. On a short
// read the whole blocks that did arrive are written, as a block-by-block
// routine would have done, before the failure.
// Writing a chunk costs as much as reading and transforming the next one, so
// the write runs on a helper thread meanwhile. One write at a time keeps the
// output in order and the memory at two chunks.
void ecbBulk(const BlockCipher& cipher, Transform f, Stream& in, Stream& out, Buffer& buf,
             std::uint64_t bytes, ProgressReport& progress) {
    const std::size_t bs = cipher.blockSize();
    std::unique_ptr<Buffer> spare;
    std::uint8_t* cur = buf.data();
    std::uint8_t* next = nullptr;
    std::future<void> writing;  // declared after the buffers: waits before they go
    auto finishWrite = [&] {
        if (writing.valid()) writing.get();  // rethrows the writer's failure
    };
    while (bytes > 0) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(bytes, kChunk));
        const std::size_t got = in.read(cur, want);
        const std::size_t whole = got / bs * bs;
        f(cipher, cur, cur, whole / bs);
        finishWrite();
        if (got != want || want == bytes) {  // the failure or the last chunk: nothing to overlap
            out.write(cur, whole);
            if (got != want) invalidFormat();
        } else {
            if (!spare) {
                spare = std::make_unique<Buffer>(kChunk);
                next = spare->data();
            }
            writing = std::async(std::launch::async, [&out, cur, whole] { out.write(cur, whole); });
            std::swap(cur, next);
        }
        bytes -= want;
        progress.advance(want);
    }
}

void ecbEncrypt(const BlockCipher& cipher, Stream& in, Stream& out, const Progress& event) {
    const std::size_t bs = cipher.blockSize();
    const std::uint64_t n = in.size();
    ProgressReport progress(event, n);
    Buffer buf(kChunk);
    ecbBulk(cipher, encryptWith, in, out, buf, n / bs * bs, progress);

    std::uint8_t block[16] = {};
    const std::size_t rest = std::size_t(n % bs);
    if (in.read(block, rest) != rest) invalidFormat();
    block[bs - 1] = std::uint8_t(rest);
    cipher.encryptBlocks(block, block, 1);
    out.write(block, bs);
    secureZero(block, sizeof block);
    progress.finish();
}

void ecbDecrypt(const BlockCipher& cipher, Stream& in, Stream& out, const Progress& event) {
    const std::size_t bs = cipher.blockSize();
    const std::uint64_t m = in.size();
    const std::uint64_t blocks = m / bs;
    ProgressReport progress(event, m);
    Buffer buf(kChunk);
    if (blocks > 1) ecbBulk(cipher, decryptWith, in, out, buf, (blocks - 1) * bs, progress);

    std::uint8_t block[16] = {};
    if (in.read(block, bs) != bs) invalidFormat();
    cipher.decryptBlocks(block, block, 1);
    checkFinalBlock(block, bs);
    out.write(block, block[bs - 1]);
    secureZero(block, sizeof block);
    progress.finish();
}

// Chained mode: a random starting block, encrypted, leads the output; every
// further block is combined with the previous output block.
void cbcEncrypt(const BlockCipher& cipher, Stream& in, Stream& out, const Progress& event) {
    const std::size_t bs = cipher.blockSize();
    const std::uint64_t n = in.size();
    ProgressReport progress(event, n);
    Buffer buf(kChunk);

    std::uint8_t chain[16];
    fillRandom(chain, bs);
    cipher.encryptBlocks(chain, chain, 1);
    out.write(chain, bs);

    std::uint64_t bytes = n / bs * bs;
    while (bytes > 0) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(bytes, kChunk));
        const std::size_t got = in.read(buf.data(), want);
        const std::size_t whole = got / bs * bs;
        for (std::size_t off = 0; off < whole; off += bs) {
            std::uint8_t* b = buf.data() + off;
            for (std::size_t i = 0; i < bs; ++i) b[i] ^= chain[i];
            cipher.encryptBlocks(b, b, 1);
            std::memcpy(chain, b, bs);
        }
        out.write(buf.data(), whole);
        if (got != want) invalidFormat();
        bytes -= want;
        progress.advance(want);
    }

    std::uint8_t block[16] = {};
    const std::size_t rest = std::size_t(n % bs);
    if (in.read(block, rest) != rest) invalidFormat();
    block[bs - 1] = std::uint8_t(rest);
    for (std::size_t i = 0; i < bs; ++i) block[i] ^= chain[i];
    cipher.encryptBlocks(block, block, 1);
    out.write(block, bs);
    secureZero(block, sizeof block);
    progress.finish();
}

void cbcDecrypt(const BlockCipher& cipher, Stream& in, Stream& out, const Progress& event) {
    const std::size_t bs = cipher.blockSize();
    const std::uint64_t m = in.size();
    const std::uint64_t blocks = m / bs;
    ProgressReport progress(event, m);
    Buffer cipherText(kChunk), plain(kChunk);

    std::uint8_t chain[16] = {};
    if (in.read(chain, bs) != bs) invalidFormat();
    std::uint64_t bytes = blocks > 2 ? (blocks - 2) * bs : 0;
    while (bytes > 0) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(bytes, kChunk));
        const std::size_t got = in.read(cipherText.data(), want);
        const std::size_t whole = got / bs * bs;
        cipher.decryptBlocks(cipherText.data(), plain.data(), whole / bs);
        for (std::size_t off = 0; off < whole; off += bs) {
            const std::uint8_t* prev = off == 0 ? chain : cipherText.data() + off - bs;
            for (std::size_t i = 0; i < bs; ++i) plain.data()[off + i] ^= prev[i];
        }
        if (whole != 0) std::memcpy(chain, cipherText.data() + whole - bs, bs);
        out.write(plain.data(), whole);
        if (got != want) invalidFormat();
        bytes -= want;
        progress.advance(want);
    }

    std::uint8_t block[16] = {};
    if (in.read(block, bs) != bs) invalidFormat();
    cipher.decryptBlocks(block, block, 1);
    for (std::size_t i = 0; i < bs; ++i) block[i] ^= chain[i];
    checkFinalBlock(block, bs);
    out.write(block, block[bs - 1]);
    secureZero(block, sizeof block);
    progress.finish();
}

}  // namespace

void checkFinalBlock(const std::uint8_t* block, std::size_t bs) {
    const std::size_t count = block[bs - 1];
    if (count >= bs) invalidFormat();
    for (std::size_t i = count; i < bs - 1; ++i)
        if (block[i] != 0) invalidFormat();
}

void encryptBlockFile(CipherMode mode, const BlockCipher& cipher, Stream& in, Stream& out,
                      const Progress& progress) {
    if (mode == CipherMode::Ecb)
        ecbEncrypt(cipher, in, out, progress);
    else if (mode == CipherMode::Cbc)
        cbcEncrypt(cipher, in, out, progress);
}

void decryptBlockFile(CipherMode mode, const BlockCipher& cipher, Stream& in, Stream& out,
                      const Progress& progress) {
    if (mode == CipherMode::Ecb)
        ecbDecrypt(cipher, in, out, progress);
    else if (mode == CipherMode::Cbc)
        cbcDecrypt(cipher, in, out, progress);
}

}  // namespace qm::cipher
