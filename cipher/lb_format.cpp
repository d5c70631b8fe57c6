// The block-file format. Encryption writes every full block, then a final
// block holding the remaining bytes, zero fill, and their count in its last
// byte. Decryption undoes that and rejects a final block that no encryption
// can have written, so that a wrong passphrase or a damaged file almost always
// fails instead of yielding garbage.

#include "cipher/lb_format.h"

#include <sys/random.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "cipher/lb_stream.h"
#include "cipher/secure.h"

namespace qm::cipher {

const char* const kInvalidFileFormat = "Invalid file format";

namespace {

constexpr std::size_t kChunk = 1 << 20;               // bytes per bulk call
constexpr std::uint64_t kProgressStep = 4ull << 20;  // report every few MiB

// Scratch memory that never outlives the operation's plaintext.
class Buffer {
public:
    explicit Buffer(std::size_t n) : data_(n) {}
    ~Buffer() { SecureZero(data_.data(), data_.size()); }
    std::uint8_t* data() { return data_.data(); }

private:
    std::vector<std::uint8_t> data_;
};

class Progress {
public:
    Progress(const TLbProgressEvent& event, std::uint64_t total) : event_(event), total_(total) {}
    void Advance(std::uint64_t n) {
        done_ += n;
        if (event_ && done_ - reported_ >= kProgressStep) {
            reported_ = done_;
            event_(done_, total_);
        }
    }
    void Finish() {
        if (event_) event_(total_, total_);
    }

private:
    const TLbProgressEvent& event_;
    std::uint64_t total_, done_ = 0, reported_ = 0;
};

[[noreturn]] void InvalidFormat() { throw ECipherException(kInvalidFileFormat); }

using Transform = void (*)(const BlockCipher&, const std::uint8_t*, std::uint8_t*, std::size_t);

void EncryptBlocks(const BlockCipher& c, const std::uint8_t* in, std::uint8_t* out, std::size_t n) {
    c.encrypt_n(in, out, n);
}
void DecryptBlocks(const BlockCipher& c, const std::uint8_t* in, std::uint8_t* out, std::size_t n) {
    c.decrypt_n(in, out, n);
}

// ECB over `bytes` (a multiple of the block size) of full blocks. On a short
// read the whole blocks that did arrive are written, as a block-by-block
// routine would have done, before the failure.
// Writing a chunk costs as much as reading and transforming the next one, so
// the write runs on a helper thread meanwhile. One write at a time keeps the
// output in order and the memory at two chunks.
void EcbBulk(const BlockCipher& cipher, Transform f, TStream& in, TStream& out, Buffer& buf,
             std::uint64_t bytes, Progress& progress) {
    const std::size_t bs = cipher.block_size();
    std::unique_ptr<Buffer> spare;
    std::uint8_t* cur = buf.data();
    std::uint8_t* next = nullptr;
    std::future<void> writing;  // declared after the buffers: waits before they go
    auto finishWrite = [&] {
        if (writing.valid()) writing.get();  // rethrows the writer's failure
    };
    while (bytes > 0) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(bytes, kChunk));
        const std::size_t got = in.Read(cur, want);
        const std::size_t whole = got / bs * bs;
        f(cipher, cur, cur, whole / bs);
        finishWrite();
        if (got != want || want == bytes) {  // the failure or the last chunk: nothing to overlap
            out.Write(cur, whole);
            if (got != want) InvalidFormat();
        } else {
            if (!spare) {
                spare = std::make_unique<Buffer>(kChunk);
                next = spare->data();
            }
            writing = std::async(std::launch::async, [&out, cur, whole] { out.Write(cur, whole); });
            std::swap(cur, next);
        }
        bytes -= want;
        progress.Advance(want);
    }
}

void CheckFinalBlock(const std::uint8_t* block, std::size_t bs) {
    const std::size_t count = block[bs - 1];
    if (count >= bs) InvalidFormat();
    for (std::size_t i = count; i < bs - 1; ++i)
        if (block[i] != 0) InvalidFormat();
}

void EcbEncrypt(const BlockCipher& cipher, TStream& in, TStream& out,
                const TLbProgressEvent& event) {
    const std::size_t bs = cipher.block_size();
    const std::uint64_t n = in.Size();
    Progress progress(event, n);
    Buffer buf(kChunk);
    EcbBulk(cipher, EncryptBlocks, in, out, buf, n / bs * bs, progress);

    std::uint8_t block[16] = {};
    const std::size_t rest = std::size_t(n % bs);
    if (in.Read(block, rest) != rest) InvalidFormat();
    block[bs - 1] = std::uint8_t(rest);
    cipher.encrypt_n(block, block, 1);
    out.Write(block, bs);
    SecureZero(block, sizeof block);
    progress.Finish();
}

void EcbDecrypt(const BlockCipher& cipher, TStream& in, TStream& out,
                const TLbProgressEvent& event) {
    const std::size_t bs = cipher.block_size();
    const std::uint64_t m = in.Size();
    const std::uint64_t blocks = m / bs;
    Progress progress(event, m);
    Buffer buf(kChunk);
    if (blocks > 1) EcbBulk(cipher, DecryptBlocks, in, out, buf, (blocks - 1) * bs, progress);

    std::uint8_t block[16] = {};
    if (in.Read(block, bs) != bs) InvalidFormat();
    cipher.decrypt_n(block, block, 1);
    CheckFinalBlock(block, bs);
    out.Write(block, block[bs - 1]);
    SecureZero(block, sizeof block);
    progress.Finish();
}

// Chained mode: a random starting block, encrypted, leads the output; every
// further block is combined with the previous output block.
void CbcEncrypt(const BlockCipher& cipher, TStream& in, TStream& out,
                const TLbProgressEvent& event) {
    const std::size_t bs = cipher.block_size();
    const std::uint64_t n = in.Size();
    Progress progress(event, n);
    Buffer buf(kChunk);

    std::uint8_t chain[16];
    FillRandom(chain, bs);
    cipher.encrypt_n(chain, chain, 1);
    out.Write(chain, bs);

    std::uint64_t bytes = n / bs * bs;
    while (bytes > 0) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(bytes, kChunk));
        const std::size_t got = in.Read(buf.data(), want);
        const std::size_t whole = got / bs * bs;
        for (std::size_t off = 0; off < whole; off += bs) {
            std::uint8_t* b = buf.data() + off;
            for (std::size_t i = 0; i < bs; ++i) b[i] ^= chain[i];
            cipher.encrypt_n(b, b, 1);
            std::memcpy(chain, b, bs);
        }
        out.Write(buf.data(), whole);
        if (got != want) InvalidFormat();
        bytes -= want;
        progress.Advance(want);
    }

    std::uint8_t block[16] = {};
    const std::size_t rest = std::size_t(n % bs);
    if (in.Read(block, rest) != rest) InvalidFormat();
    block[bs - 1] = std::uint8_t(rest);
    for (std::size_t i = 0; i < bs; ++i) block[i] ^= chain[i];
    cipher.encrypt_n(block, block, 1);
    out.Write(block, bs);
    SecureZero(block, sizeof block);
    progress.Finish();
}

void CbcDecrypt(const BlockCipher& cipher, TStream& in, TStream& out,
                const TLbProgressEvent& event) {
    const std::size_t bs = cipher.block_size();
    const std::uint64_t m = in.Size();
    const std::uint64_t blocks = m / bs;
    Progress progress(event, m);
    Buffer cipherText(kChunk), plain(kChunk);

    std::uint8_t chain[16] = {};
    if (in.Read(chain, bs) != bs) InvalidFormat();
    std::uint64_t bytes = blocks > 2 ? (blocks - 2) * bs : 0;
    while (bytes > 0) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(bytes, kChunk));
        const std::size_t got = in.Read(cipherText.data(), want);
        const std::size_t whole = got / bs * bs;
        cipher.decrypt_n(cipherText.data(), plain.data(), whole / bs);
        for (std::size_t off = 0; off < whole; off += bs) {
            const std::uint8_t* prev = off == 0 ? chain : cipherText.data() + off - bs;
            for (std::size_t i = 0; i < bs; ++i) plain.data()[off + i] ^= prev[i];
        }
        if (whole != 0) std::memcpy(chain, cipherText.data() + whole - bs, bs);
        out.Write(plain.data(), whole);
        if (got != want) InvalidFormat();
        bytes -= want;
        progress.Advance(want);
    }

    std::uint8_t block[16] = {};
    if (in.Read(block, bs) != bs) InvalidFormat();
    cipher.decrypt_n(block, block, 1);
    for (std::size_t i = 0; i < bs; ++i) block[i] ^= chain[i];
    CheckFinalBlock(block, bs);
    out.Write(block, block[bs - 1]);
    SecureZero(block, sizeof block);
    progress.Finish();
}

}  // namespace

void EncryptStreamWith(TLbCipherMode mode, const BlockCipher& cipher, TStream& in, TStream& out,
                       const TLbProgressEvent& progress) {
    if (mode == cmECB) EcbEncrypt(cipher, in, out, progress);
    else if (mode == cmCBC) CbcEncrypt(cipher, in, out, progress);
}

void DecryptStreamWith(TLbCipherMode mode, const BlockCipher& cipher, TStream& in, TStream& out,
                       const TLbProgressEvent& progress) {
    if (mode == cmECB) EcbDecrypt(cipher, in, out, progress);
    else if (mode == cmCBC) CbcDecrypt(cipher, in, out, progress);
}

void RunFileOperation(const std::string& InFile, const std::string& OutFile,
                      const std::function<void(TStream&, TStream&)>& op) {
    TFileStream in(InFile, TFileMode::fmOpenRead);
    // Creating the output truncates it; when it is the input, that would
    // destroy the data before a byte is read.
    struct stat a {}, b {};
    if (::fstat(in.Handle(), &a) == 0 && ::stat(OutFile.c_str(), &b) == 0 &&
        a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
        throw ECipherException("Cannot create file \"" + ExpandFileName(OutFile) +
                               "\". It is the input file");
    }
    TFileStream out(OutFile, TFileMode::fmCreate);
    op(in, out);
    out.Close();
    in.Close();
}

void FillRandom(std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t got = ::getrandom(p, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ECipherException(std::string("Cannot read random bytes. ") + std::strerror(errno));
        }
        p += got;
        n -= std::size_t(got);
    }
}

}  // namespace qm::cipher
