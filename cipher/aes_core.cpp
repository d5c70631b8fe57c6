// AES (FIPS-197), portable table-driven code, and the run-time choice of
// kernel. Decryption uses the equivalent inverse cipher internally; it is the
// same permutation as the standard inverse cipher.

#include "cipher/aes_core.h"
#include "cipher/aes_vaes.h"

#include <array>
#include <bit>

#include "cipher/bytes.h"
#include "cipher/cpu.h"
#include "cipher/secure.h"

namespace qm::cipher {
namespace {

using u32 = std::uint32_t;

constexpr std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t p = 0;
    while (b) {
        if (b & 1) p ^= a;
        a = std::uint8_t((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
        b >>= 1;
    }
    return p;
}

struct Tables {
    std::uint8_t sbox[256];
    std::uint8_t inv[256];
    u32 te[4][256];
    u32 td[4][256];
};

constexpr Tables makeTables() {
    Tables t{};
    for (int x = 0; x < 256; ++x) {
        std::uint8_t invx = 0;  // multiplicative inverse, 0 for 0
        for (int y = 1; y < 256 && x != 0; ++y) {
            if (mul(std::uint8_t(x), std::uint8_t(y)) == 1) {
                invx = std::uint8_t(y);
                break;
            }
        }
        std::uint8_t s = invx;
        for (int i = 1; i <= 4; ++i) s ^= std::uint8_t((invx << i) | (invx >> (8 - i)));
        s ^= 0x63;
        t.sbox[x] = s;
        t.inv[s] = std::uint8_t(x);
    }
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = t.sbox[x];
        const u32 e = u32(mul(s, 2)) << 24 | u32(s) << 16 | u32(s) << 8 | mul(s, 3);
        const std::uint8_t v = t.inv[x];
        const u32 d = u32(mul(v, 14)) << 24 | u32(mul(v, 9)) << 16 | u32(mul(v, 13)) << 8 |
                      mul(v, 11);
        for (int k = 0; k < 4; ++k) {
            t.te[k][x] = std::rotr(e, 8 * k);
            t.td[k][x] = std::rotr(d, 8 * k);
        }
    }
    return t;
}

constexpr Tables kT = makeTables();

u32 subWord(u32 w) {
    return u32(kT.sbox[w >> 24]) << 24 | u32(kT.sbox[(w >> 16) & 0xff]) << 16 |
           u32(kT.sbox[(w >> 8) & 0xff]) << 8 | kT.sbox[w & 0xff];
}

u32 invMixColumn(u32 w) {
    // td applied to sbox(b) undoes the inverse S-box, leaving InvMixColumns.
    return kT.td[0][kT.sbox[w >> 24]] ^ kT.td[1][kT.sbox[(w >> 16) & 0xff]] ^
           kT.td[2][kT.sbox[(w >> 8) & 0xff]] ^ kT.td[3][kT.sbox[w & 0xff]];
}

class AesPortable final : public BlockCipher {
public:
    AesPortable(const std::uint8_t* key, std::size_t keyLength) {
        rounds_ = aesExpandKey(key, keyLength, ek_.data());
        const int n = 4 * rounds_;
        for (int r = 0; r <= rounds_; ++r) {
            for (int c = 0; c < 4; ++c) {
                u32 w = ek_[n - 4 * r + c];
                dk_[4 * r + c] = (r == 0 || r == rounds_) ? w : invMixColumn(w);
            }
        }
    }
    ~AesPortable() override {
        secureZero(ek_.data(), sizeof ek_);
        secureZero(dk_.data(), sizeof dk_);
    }
    std::size_t blockSize() const override { return 16; }
    const char* provider() const override { return "portable"; }

    void encryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        for (std::size_t b = 0; b < blocks; ++b, in += 16, out += 16) {
            const u32* rk = ek_.data();
            u32 s0 = loadBe32(in) ^ rk[0], s1 = loadBe32(in + 4) ^ rk[1];
            u32 s2 = loadBe32(in + 8) ^ rk[2], s3 = loadBe32(in + 12) ^ rk[3];
            for (int r = 1; r < rounds_; ++r) {
                rk += 4;
                const u32 t0 = encColumn(s0, s1, s2, s3) ^ rk[0];
                const u32 t1 = encColumn(s1, s2, s3, s0) ^ rk[1];
                const u32 t2 = encColumn(s2, s3, s0, s1) ^ rk[2];
                const u32 t3 = encColumn(s3, s0, s1, s2) ^ rk[3];
                s0 = t0, s1 = t1, s2 = t2, s3 = t3;
            }
            rk += 4;
            storeBe32(out, lastColumn(kT.sbox, s0, s1, s2, s3) ^ rk[0]);
            storeBe32(out + 4, lastColumn(kT.sbox, s1, s2, s3, s0) ^ rk[1]);
            storeBe32(out + 8, lastColumn(kT.sbox, s2, s3, s0, s1) ^ rk[2]);
            storeBe32(out + 12, lastColumn(kT.sbox, s3, s0, s1, s2) ^ rk[3]);
        }
    }

    void decryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        for (std::size_t b = 0; b < blocks; ++b, in += 16, out += 16) {
            const u32* rk = dk_.data();
            u32 s0 = loadBe32(in) ^ rk[0], s1 = loadBe32(in + 4) ^ rk[1];
            u32 s2 = loadBe32(in + 8) ^ rk[2], s3 = loadBe32(in + 12) ^ rk[3];
            for (int r = 1; r < rounds_; ++r) {
                rk += 4;
                const u32 t0 = decColumn(s0, s3, s2, s1) ^ rk[0];
                const u32 t1 = decColumn(s1, s0, s3, s2) ^ rk[1];
                const u32 t2 = decColumn(s2, s1, s0, s3) ^ rk[2];
                const u32 t3 = decColumn(s3, s2, s1, s0) ^ rk[3];
                s0 = t0, s1 = t1, s2 = t2, s3 = t3;
            }
            rk += 4;
            storeBe32(out, lastColumn(kT.inv, s0, s3, s2, s1) ^ rk[0]);
            storeBe32(out + 4, lastColumn(kT.inv, s1, s0, s3, s2) ^ rk[1]);
            storeBe32(out + 8, lastColumn(kT.inv, s2, s1, s0, s3) ^ rk[2]);
            storeBe32(out + 12, lastColumn(kT.inv, s3, s2, s1, s0) ^ rk[3]);
        }
    }

private:
    static u32 encColumn(u32 a, u32 b, u32 c, u32 d) {
        return kT.te[0][a >> 24] ^ kT.te[1][(b >> 16) & 0xff] ^ kT.te[2][(c >> 8) & 0xff] ^
               kT.te[3][d & 0xff];
    }
    static u32 decColumn(u32 a, u32 b, u32 c, u32 d) {
        return kT.td[0][a >> 24] ^ kT.td[1][(b >> 16) & 0xff] ^ kT.td[2][(c >> 8) & 0xff] ^
               kT.td[3][d & 0xff];
    }
    static u32 lastColumn(const std::uint8_t* box, u32 a, u32 b, u32 c, u32 d) {
        return u32(box[a >> 24]) << 24 | u32(box[(b >> 16) & 0xff]) << 16 |
               u32(box[(c >> 8) & 0xff]) << 8 | box[d & 0xff];
    }

    int rounds_ = 0;
    std::array<u32, 60> ek_{};
    std::array<u32, 60> dk_{};
};

}  // namespace

int aesExpandKey(const std::uint8_t* key, std::size_t keyLength, u32* w) {
    int nk = int(keyLength / 4);
    nk = nk < 4 ? 4 : (nk > 8 ? 8 : nk);
    const int rounds = nk + 6;
    for (int i = 0; i < nk; ++i) w[i] = loadBe32(key + 4 * i);
    u32 rcon = 0x01;
    for (int i = nk; i < 4 * (rounds + 1); ++i) {
        u32 t = w[i - 1];
        if (i % nk == 0) {
            t = subWord(std::rotl(t, 8)) ^ (rcon << 24);
            rcon = mul(std::uint8_t(rcon), 2);
        } else if (nk > 6 && i % nk == 4) {
            t = subWord(t);
        }
        w[i] = w[i - nk] ^ t;
    }
    return rounds;
}

std::unique_ptr<BlockCipher> makeAesPortable(const std::uint8_t* key, std::size_t keyLength) {
    return std::make_unique<AesPortable>(key, keyLength);
}

std::unique_ptr<BlockCipher> makeAes(const std::uint8_t* key, std::size_t keyLength) {
    if (!forcePortable()) {
        if (auto wide = makeAesVaes(key, keyLength)) return wide;  // nullptr without VAES
        if (cpuHasAesNi()) return makeAesNi(key, keyLength);
    }
    return makeAesPortable(key, keyLength);
}

}  // namespace qm::cipher
