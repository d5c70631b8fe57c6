// The block-file format under every file cipher, with any key and any input
// bytes. Input: a selector byte (algorithm in the low bits; 0x80 once chose a
// pass through real files and 0x40 a chained mode, both gone and ignored, so
// the corpus keeps its meaning), the raw key (32 bytes for every AES size, of
// which the key size is used), then the file.
//
// What must hold:
// - decryption either succeeds or raises CipherError "Invalid file format",
//   nothing else, and never writes past the blocks it was given;
// - a successful decryption re-encrypts to exactly the blocks it read, so
//   no byte was invented or dropped;
// - encrypting the same bytes and decrypting them gives them back, at the
//   size paddedSize promises;
// - the CPU's kernels and the portable code agree, byte for byte and error
//   for error;
// - the streaming layer, fed in pieces, gives the same bytes and errors.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cipher/cipher_error.h"
#include "cipher/cpu.h"
#include "cipher/file_cipher.h"
#include "cipher/layer_stream.h"
#include "cipher/stream.h"
#include "fuzz/fuzz_check.h"

using namespace qm;
using namespace qm::cipher;

namespace {

using Bytes = std::vector<std::uint8_t>;

FileCipher cipherFor(unsigned selector) {
    constexpr Algorithm kAlgorithms[6] = {Algorithm::Blowfish, Algorithm::Des,
                                          Algorithm::TripleDes, Algorithm::Aes128,
                                          Algorithm::Aes192, Algorithm::Aes256};
    return FileCipher(kAlgorithms[selector % 6]);
}

struct Outcome {
    bool ok = false;
    Bytes out;
    bool operator==(const Outcome& o) const { return ok == o.ok && out == o.out; }
};

Outcome decrypt(const FileCipher& c, const Bytes& in) {
    MemoryStream src(in), dst;
    Outcome r;
    try {
        c.decryptStream(src, dst);
        r.ok = true;
    } catch (const CipherError& e) {
        FUZZ_CHECK(std::strcmp(e.what(), "Invalid file format") == 0);
    }
    r.out = dst.data();
    return r;
}

Bytes encrypt(const FileCipher& c, const Bytes& in) {
    MemoryStream src(in), dst;
    c.encryptStream(src, dst);
    return dst.data();
}

// Through a streaming layer in pieces of `piece` bytes.
Outcome streamed(const FileCipher& c, Direction d, const Bytes& in, std::size_t piece) {
    LayerStream layer(c.blockCipher(), d);
    Outcome r;
    Bytes buf(layer.headroom() + piece), tail(c.blockSize());
    for (std::size_t at = 0; at < in.size(); at += piece) {
        const std::size_t n = std::min(piece, in.size() - at);
        std::memcpy(buf.data() + layer.headroom(), in.data() + at, n);
        const auto got = layer.push(buf.data() + layer.headroom(), n);
        r.out.insert(r.out.end(), got.begin(), got.end());
    }
    try {
        const std::size_t n = layer.finish(tail.data());
        r.out.insert(r.out.end(), tail.begin(), tail.begin() + long(n));
        r.ok = true;
    } catch (const CipherError& e) {
        FUZZ_CHECK(std::strcmp(e.what(), "Invalid file format") == 0);
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzBytes fb(data, size);
    const unsigned sel = fb.Byte();
    FileCipher c = cipherFor(sel & 0x3f);
    std::string key = fb.Take(c.blockSize() == 16 ? FileCipher::kMaxKeySize : c.keySize());
    key.resize(c.keySize(), '\0');
    c.setKey({reinterpret_cast<const std::uint8_t*>(key.data()), key.size()});
    const std::string rest = fb.Rest();
    const Bytes in(rest.begin(), rest.end());
    const std::size_t bs = c.blockSize();
    const std::size_t blocks = in.size() / bs;

    setForcePortable(false);
    const Outcome fast = decrypt(c, in);
    setForcePortable(true);
    const Outcome portable = decrypt(c, in);
    setForcePortable(false);
    FUZZ_CHECK(fast == portable);

    if (fast.ok) {
        FUZZ_CHECK(blocks >= 1);
        FUZZ_CHECK(fast.out.size() / bs == blocks - 1);
        // Each block is a permutation of its own: encryption gives back
        // exactly the blocks that were read.
        const Bytes again = encrypt(c, fast.out);
        FUZZ_CHECK(again.size() == blocks * bs);
        FUZZ_CHECK(std::equal(again.begin(), again.end(), in.begin()));
    } else {
        FUZZ_CHECK(fast.out.size() <= (blocks > 1 ? (blocks - 1) * bs : 0));
    }

    // Any bytes survive a round trip, at the promised size.
    const Bytes sealed = encrypt(c, in);
    FUZZ_CHECK(sealed.size() == paddedSize(in.size(), bs));
    const Outcome back = decrypt(c, sealed);
    FUZZ_CHECK(back.ok && back.out == in);

    const std::size_t piece = 1 + (in.empty() ? 0 : in[0] % 37);
    const Outcome s = streamed(c, Direction::Decrypt, in, piece);
    FUZZ_CHECK(s.ok == fast.ok);
    if (s.ok) FUZZ_CHECK(s.out == fast.out);
    const Outcome e = streamed(c, Direction::Encrypt, in, piece);
    FUZZ_CHECK(e.ok && e.out == sealed);
    return 0;
}
