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

constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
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

constexpr Tables MakeTables() {
    Tables t{};
    for (int x = 0; x < 256; ++x) {
        std::uint8_t invx = 0;  // multiplicative inverse, 0 for 0
        for (int y = 1; y < 256 && x != 0; ++y) {
            if (Mul(std::uint8_t(x), std::uint8_t(y)) == 1) {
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
        const u32 e = u32(Mul(s, 2)) << 24 | u32(s) << 16 | u32(s) << 8 | Mul(s, 3);
        const std::uint8_t v = t.inv[x];
        const u32 d = u32(Mul(v, 14)) << 24 | u32(Mul(v, 9)) << 16 | u32(Mul(v, 13)) << 8 |
                      Mul(v, 11);
        for (int k = 0; k < 4; ++k) {
            t.te[k][x] = std::rotr(e, 8 * k);
            t.td[k][x] = std::rotr(d, 8 * k);
        }
    }
    return t;
}

constexpr Tables kT = MakeTables();

u32 SubWord(u32 w) {
    return u32(kT.sbox[w >> 24]) << 24 | u32(kT.sbox[(w >> 16) & 0xff]) << 16 |
           u32(kT.sbox[(w >> 8) & 0xff]) << 8 | kT.sbox[w & 0xff];
}

u32 InvMixColumn(u32 w) {
    // td applied to sbox(b) undoes the inverse S-box, leaving InvMixColumns.
    return kT.td[0][kT.sbox[w >> 24]] ^ kT.td[1][kT.sbox[(w >> 16) & 0xff]] ^
           kT.td[2][kT.sbox[(w >> 8) & 0xff]] ^ kT.td[3][kT.sbox[w & 0xff]];
}

class AesPortable final : public BlockCipher {
public:
    AesPortable(const std::uint8_t* key, std::size_t keyLength) {
        rounds_ = AesExpandKey(key, keyLength, ek_.data());
        const int n = 4 * rounds_;
        for (int r = 0; r <= rounds_; ++r) {
            for (int c = 0; c < 4; ++c) {
                u32 w = ek_[n - 4 * r + c];
                dk_[4 * r + c] = (r == 0 || r == rounds_) ? w : InvMixColumn(w);
            }
        }
    }
    ~AesPortable() override {
        SecureZero(ek_.data(), sizeof ek_);
        SecureZero(dk_.data(), sizeof dk_);
    }
    std::size_t block_size() const override { return 16; }
    const char* provider() const override { return "portable"; }

    void encrypt_n(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const override {
        for (std::size_t b = 0; b < blocks; ++b, in += 16, out += 16) {
            const u32* rk = ek_.data();
            u32 s0 = load_be32(in) ^ rk[0], s1 = load_be32(in + 4) ^ rk[1];
            u32 s2 = load_be32(in + 8) ^ rk[2], s3 = load_be32(in + 12) ^ rk[3];
            for (int r = 1; r < rounds_; ++r) {
                rk += 4;
                const u32 t0 = Te(s0, s1, s2, s3) ^ rk[0];
                const u32 t1 = Te(s1, s2, s3, s0) ^ rk[1];
                const u32 t2 = Te(s2, s3, s0, s1) ^ rk[2];
                const u32 t3 = Te(s3, s0, s1, s2) ^ rk[3];
                s0 = t0, s1 = t1, s2 = t2, s3 = t3;
            }
            rk += 4;
            store_be32(out, Last(kT.sbox, s0, s1, s2, s3) ^ rk[0]);
            store_be32(out + 4, Last(kT.sbox, s1, s2, s3, s0) ^ rk[1]);
            store_be32(out + 8, Last(kT.sbox, s2, s3, s0, s1) ^ rk[2]);
            store_be32(out + 12, Last(kT.sbox, s3, s0, s1, s2) ^ rk[3]);
        }
    }

    void decrypt_n(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const override {
        for (std::size_t b = 0; b < blocks; ++b, in += 16, out += 16) {
            const u32* rk = dk_.data();
            u32 s0 = load_be32(in) ^ rk[0], s1 = load_be32(in + 4) ^ rk[1];
            u32 s2 = load_be32(in + 8) ^ rk[2], s3 = load_be32(in + 12) ^ rk[3];
            for (int r = 1; r < rounds_; ++r) {
                rk += 4;
                const u32 t0 = Td(s0, s3, s2, s1) ^ rk[0];
                const u32 t1 = Td(s1, s0, s3, s2) ^ rk[1];
                const u32 t2 = Td(s2, s1, s0, s3) ^ rk[2];
                const u32 t3 = Td(s3, s2, s1, s0) ^ rk[3];
                s0 = t0, s1 = t1, s2 = t2, s3 = t3;
            }
            rk += 4;
            store_be32(out, Last(kT.inv, s0, s3, s2, s1) ^ rk[0]);
            store_be32(out + 4, Last(kT.inv, s1, s0, s3, s2) ^ rk[1]);
            store_be32(out + 8, Last(kT.inv, s2, s1, s0, s3) ^ rk[2]);
            store_be32(out + 12, Last(kT.inv, s3, s2, s1, s0) ^ rk[3]);
        }
    }

private:
    static u32 Te(u32 a, u32 b, u32 c, u32 d) {
        return kT.te[0][a >> 24] ^ kT.te[1][(b >> 16) & 0xff] ^ kT.te[2][(c >> 8) & 0xff] ^
               kT.te[3][d & 0xff];
    }
    static u32 Td(u32 a, u32 b, u32 c, u32 d) {
        return kT.td[0][a >> 24] ^ kT.td[1][(b >> 16) & 0xff] ^ kT.td[2][(c >> 8) & 0xff] ^
               kT.td[3][d & 0xff];
    }
    static u32 Last(const std::uint8_t* box, u32 a, u32 b, u32 c, u32 d) {
        return u32(box[a >> 24]) << 24 | u32(box[(b >> 16) & 0xff]) << 16 |
               u32(box[(c >> 8) & 0xff]) << 8 | box[d & 0xff];
    }

    int rounds_ = 0;
    std::array<u32, 60> ek_{};
    std::array<u32, 60> dk_{};
};

}  // namespace

int AesExpandKey(const std::uint8_t* key, std::size_t keyLength, u32* w) {
    int nk = int(keyLength / 4);
    nk = nk < 4 ? 4 : (nk > 8 ? 8 : nk);
    const int rounds = nk + 6;
    for (int i = 0; i < nk; ++i) w[i] = load_be32(key + 4 * i);
    u32 rcon = 0x01;
    for (int i = nk; i < 4 * (rounds + 1); ++i) {
        u32 t = w[i - 1];
        if (i % nk == 0) {
            t = SubWord(std::rotl(t, 8)) ^ (rcon << 24);
            rcon = Mul(std::uint8_t(rcon), 2);
        } else if (nk > 6 && i % nk == 4) {
            t = SubWord(t);
        }
        w[i] = w[i - nk] ^ t;
    }
    return rounds;
}

std::unique_ptr<BlockCipher> MakeAESPortable(const std::uint8_t* key, std::size_t keyLength) {
    return std::make_unique<AesPortable>(key, keyLength);
}

std::unique_ptr<BlockCipher> MakeAES(const std::uint8_t* key, std::size_t keyLength) {
    if (!ForcePortable()) {
        if (auto wide = MakeAESVaes(key, keyLength)) return wide;  // nullptr without VAES
        if (CpuHasAesNi()) return MakeAESNI(key, keyLength);
    }
    return MakeAESPortable(key, keyLength);
}

}  // namespace qm::cipher
