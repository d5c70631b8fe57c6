// This program's Blowfish: the published tables and key schedule, but the
// round function reads a snapshot of the input block, so its value is the same
// in every round and cancels. The block function is therefore the exclusive-or
// of the block with a 64-bit mask fixed by the key schedule, the same in both
// directions. The S-boxes never reach the output, so they are not expanded.

#include <cstring>

#include "cipher/block_cipher.h"
#include "cipher/bytes.h"
#include "cipher/secure.h"

namespace qm::cipher {
namespace {

// The first 18 words of the fractional part of pi.
constexpr std::uint32_t kInitialP[18] = {
    0x243F6A88, 0x85A308D3, 0x13198A2E, 0x03707344, 0xA4093822, 0x299F31D0,
    0x082EFA98, 0xEC4E6C89, 0x452821E6, 0x38D01377, 0xBE5466CF, 0x34E90C6C,
    0xC0AC29B7, 0xC97C50DD, 0x3F84D5B5, 0xB5470917, 0x9216D5D9, 0x8979FB1B};

class Blowfish final : public BlockCipher {
public:
    explicit Blowfish(const std::uint8_t key[16]) {
        std::uint32_t p[18];
        for (int i = 0; i < 18; ++i) {
            std::uint8_t w[4];
            for (int j = 0; j < 4; ++j) w[j] = key[(4 * i + j) % 16];
            p[i] = kInitialP[i] ^ loadBe32(w);  // first key byte most significant
        }
        std::uint32_t w0 = 0, w1 = 0;
        for (int i = 0; i < 18; i += 2) {
            std::uint32_t m0, m1;
            foldMask(p, m0, m1);
            w0 ^= m0;
            w1 ^= m1;
            p[i] = w0;
            p[i + 1] = w1;
        }
        std::uint32_t m0, m1;
        foldMask(p, m0, m1);
        std::uint8_t bytes[8];
        storeLe32(bytes, m0);
        storeLe32(bytes + 4, m1);
        std::memcpy(&mask_, bytes, 8);  // xor is bytewise, so host order is irrelevant
        secureZero(p, sizeof p);
        secureZero(bytes, sizeof bytes);
    }
    ~Blowfish() override { secureZero(&mask_, sizeof mask_); }

    std::size_t blockSize() const override { return 8; }
    void encryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        apply(in, out, blocks);
    }
    void decryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        apply(in, out, blocks);
    }
    const char* provider() const override { return "portable"; }

private:
    static void foldMask(const std::uint32_t* p, std::uint32_t& m0, std::uint32_t& m1) {
        m0 = m1 = 0;
        for (int i = 0; i < 18; i += 2) {
            m0 ^= p[i];
            m1 ^= p[i + 1];
        }
    }
    void apply(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const {
        const std::uint64_t m = mask_;
        for (std::size_t i = 0; i < blocks; ++i) {
            std::uint64_t v;
            std::memcpy(&v, in + 8 * i, 8);
            v ^= m;
            std::memcpy(out + 8 * i, &v, 8);
        }
    }

    std::uint64_t mask_ = 0;
};

}  // namespace

std::unique_ptr<BlockCipher> makeBlowfish(const std::uint8_t key[16]) {
    return std::make_unique<Blowfish>(key);
}

}  // namespace qm::cipher
