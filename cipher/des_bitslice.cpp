#include "cipher/des_bitslice.h"

#include <cstring>
#include <immintrin.h>

#include "cipher/parallel.h"
#include "cipher/secure.h"

// GCC 12 flags the deliberately undefined pass-through operand inside its own
// AVX-512 intrinsics once they are inlined here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define QM_DES_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,gfni")))
#define QM_DES_SBOX_INLINE static inline __attribute__((always_inline)) QM_DES_TARGET

namespace qm::cipher {
namespace {

#include "cipher/des_bitslice_sboxes.h"

// Tables of the standard, bit numbers from 1.
constexpr std::uint8_t kIP[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr std::uint8_t kE[48] = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
    12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
    22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr std::uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                 2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr std::uint8_t kPC1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
    35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
    46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr std::uint8_t kPC2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
    26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
    51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr std::uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Where the round function's output bit q lands after the permutation P.
struct PInverse {
    std::uint8_t at[32]{};
    constexpr PInverse() {
        for (int p = 0; p < 32; ++p) at[kP[p] - 1] = std::uint8_t(p);
    }
};
constexpr PInverse kPInv;

// Subkeys of one DES in the order its rounds use them.
void subkeys(std::uint32_t (*out)[48], const std::uint8_t key[8], bool encrypt) {
    std::uint8_t cd[56];
    for (int i = 0; i < 56; ++i) {
        const int b = kPC1[i] - 1;
        cd[i] = (key[b / 8] >> (7 - b % 8)) & 1;
    }
    int shift = 0;
    for (int r = 0; r < 16; ++r) {
        shift += kShifts[r];
        const int slot = encrypt ? r : 15 - r;
        for (int j = 0; j < 48; ++j) {
            const int b = kPC2[j] - 1;  // 0..27 from C, 28..55 from D, each rotated left
            const int bit = b < 28 ? cd[(b + shift) % 28] : cd[28 + (b - 28 + shift) % 28];
            out[slot][j] = bit ? 0xFFFFFFFFu : 0u;
        }
    }
    std::memset(cd, 0, sizeof cd);
}

template <int S>
QM_DES_SBOX_INLINE void sboxStep(__m512i* a, const __m512i* b, const std::uint32_t* k) {
    auto x = [&](int i) QM_DES_TARGET {
        return _mm512_xor_si512(b[kE[6 * S + i] - 1], _mm512_set1_epi32(int(k[6 * S + i])));
    };
    __m512i& y0 = a[kPInv.at[4 * S + 0]];
    __m512i& y1 = a[kPInv.at[4 * S + 1]];
    __m512i& y2 = a[kPInv.at[4 * S + 2]];
    __m512i& y3 = a[kPInv.at[4 * S + 3]];
    if constexpr (S == 0) des_sbox1(x(0), x(1), x(2), x(3), x(4), x(5), y0, y1, y2, y3);
    if constexpr (S == 1) des_sbox2(x(0), x(1), x(2), x(3), x(4), x(5), y0, y1, y2, y3);
    if constexpr (S == 2) des_sbox3(x(0), x(1), x(2), x(3), x(4), x(5), y0, y1, y2, y3);
    if constexpr (S == 3) des_sbox4(x(0), x(1), x(2), x(3), x(4), x(5), y0, y1, y2, y3);
    if constexpr (S == 4) des_sbox5(x(0), x(1), x(2), x(3), x(4), x(5), y0, y1, y2, y3);
    if constexpr (S == 5) des_sbox6(x(0), x(1), x(2), x(3), x(4), x(5), y0, y1, y2, y3);
    if constexpr (S == 6) des_sbox7(x(0), x(1), x(2), x(3), x(4), x(5), y0, y1, y2, y3);
    if constexpr (S == 7) des_sbox8(x(0), x(1), x(2), x(3), x(4), x(5), y0, y1, y2, y3);
}

// a ^= f(b, k): one round without the exchange of halves.
QM_DES_TARGET __attribute__((noinline)) void feistelRound(__m512i* a, const __m512i* b,
                                                   const std::uint32_t* k) {
    sboxStep<0>(a, b, k);
    sboxStep<1>(a, b, k);
    sboxStep<2>(a, b, k);
    sboxStep<3>(a, b, k);
    sboxStep<4>(a, b, k);
    sboxStep<5>(a, b, k);
    sboxStep<6>(a, b, k);
    sboxStep<7>(a, b, k);
}

// 8 x 8 transpose of 64-bit lanes across eight registers.
QM_DES_SBOX_INLINE void transpose8(__m512i r[8]) {
    const __m512i lo128 = _mm512_set_epi64(13, 12, 5, 4, 9, 8, 1, 0);
    const __m512i hi128 = _mm512_set_epi64(15, 14, 7, 6, 11, 10, 3, 2);
    const __m512i lo256 = _mm512_set_epi64(11, 10, 9, 8, 3, 2, 1, 0);
    const __m512i hi256 = _mm512_set_epi64(15, 14, 13, 12, 7, 6, 5, 4);
    __m512i t[8], u[8];
    for (int i = 0; i < 4; ++i) {
        t[2 * i] = _mm512_unpacklo_epi64(r[2 * i], r[2 * i + 1]);
        t[2 * i + 1] = _mm512_unpackhi_epi64(r[2 * i], r[2 * i + 1]);
    }
    for (int h = 0; h < 2; ++h) {
        const int o = 4 * h;
        u[o + 0] = _mm512_permutex2var_epi64(t[o + 0], lo128, t[o + 2]);
        u[o + 1] = _mm512_permutex2var_epi64(t[o + 0], hi128, t[o + 2]);
        u[o + 2] = _mm512_permutex2var_epi64(t[o + 1], lo128, t[o + 3]);
        u[o + 3] = _mm512_permutex2var_epi64(t[o + 1], hi128, t[o + 3]);
    }
    // u[0] holds rows 0,4; u[1] rows 2,6; u[2] rows 1,5; u[3] rows 3,7 (and u[4..7] alike).
    r[0] = _mm512_permutex2var_epi64(u[0], lo256, u[4]);
    r[4] = _mm512_permutex2var_epi64(u[0], hi256, u[4]);
    r[2] = _mm512_permutex2var_epi64(u[1], lo256, u[5]);
    r[6] = _mm512_permutex2var_epi64(u[1], hi256, u[5]);
    r[1] = _mm512_permutex2var_epi64(u[2], lo256, u[6]);
    r[5] = _mm512_permutex2var_epi64(u[2], hi256, u[6]);
    r[3] = _mm512_permutex2var_epi64(u[3], lo256, u[7]);
    r[7] = _mm512_permutex2var_epi64(u[3], hi256, u[7]);
}

struct ByteTables {
    alignas(64) std::uint8_t transpose[64]{};     // 8 x 8 bytes within a register
    alignas(64) std::uint8_t revTranspose[64]{};  // the same, then bytes reversed in each qword
    constexpr ByteTables() {
        for (int i = 0; i < 64; ++i) transpose[i] = std::uint8_t((i % 8) * 8 + i / 8);
        for (int i = 0; i < 64; ++i) revTranspose[i] = transpose[(i & ~7) | (7 - (i & 7))];
    }
};
constexpr ByteTables kBytes;

// Plane index of the standard's bit d (from 0) after the transposition below:
// bytes keep their place, bits within a byte come least significant first.
constexpr int planeOf(int d) { return 8 * (d / 8) + 7 - d % 8; }

// 512 blocks (4096 bytes) to 64 planes. Plane t holds, in byte m bit i, the
// plane's bit of block 8m + 7 - i.
QM_DES_TARGET void toPlanes(const std::uint8_t* in, __m512i* P) {
    const __m512i bt = _mm512_load_si512(kBytes.transpose);
    const __m512i cf = _mm512_set1_epi64(0x8040201008040201LL);
    __m512i* W = P;  // worked in place
    for (int m = 0; m < 64; ++m) {
        const __m512i z = _mm512_permutexvar_epi8(bt, _mm512_loadu_si512(in + 64 * m));
        W[m] = _mm512_gf2p8affine_epi64_epi8(cf, z, 0);
    }
    for (int u = 0; u < 8; ++u) {
        transpose8(&W[8 * u]);
        for (int b = 0; b < 8; ++b) W[8 * u + b] = _mm512_permutexvar_epi8(bt, W[8 * u + b]);
    }
    __m512i tmp[64];
    for (int b = 0; b < 8; ++b) {
        __m512i r[8];
        for (int u = 0; u < 8; ++u) r[u] = W[8 * u + b];
        transpose8(r);
        for (int j = 0; j < 8; ++j) tmp[8 * b + j] = r[j];
    }
    std::memcpy(P, tmp, sizeof tmp);
}

QM_DES_TARGET void fromPlanes(__m512i* P, std::uint8_t* out) {
    const __m512i bt = _mm512_load_si512(kBytes.transpose);
    const __m512i rbt = _mm512_load_si512(kBytes.revTranspose);
    const __m512i cb = _mm512_set1_epi64(0x0102040810204080LL);
    __m512i W[64];
    for (int b = 0; b < 8; ++b) {
        transpose8(&P[8 * b]);
        for (int u = 0; u < 8; ++u) W[8 * u + b] = _mm512_permutexvar_epi8(rbt, P[8 * b + u]);
    }
    for (int u = 0; u < 8; ++u) transpose8(&W[8 * u]);
    for (int m = 0; m < 64; ++m) {
        const __m512i z = _mm512_gf2p8affine_epi64_epi8(cb, W[m], 0);
        _mm512_storeu_si512(out + 64 * m, _mm512_permutexvar_epi8(bt, z));
    }
}

struct PlaneMap {
    std::uint8_t left[32]{}, right[32]{};
    constexpr PlaneMap() {
        for (int i = 0; i < 32; ++i) {
            left[i] = std::uint8_t(planeOf(kIP[i] - 1));
            right[i] = std::uint8_t(planeOf(kIP[32 + i] - 1));
        }
    }
};
constexpr PlaneMap kMap;

QM_DES_TARGET void cryptBatch(const DesBitsliceKey& k, const std::uint8_t* in,
                              std::uint8_t* out) {
    alignas(64) __m512i planes[64];
    alignas(64) __m512i L[32], R[32];
    toPlanes(in, planes);
    for (int i = 0; i < 32; ++i) {
        L[i] = planes[kMap.left[i]];
        R[i] = planes[kMap.right[i]];
    }
    // Without exchanging halves, the roles alternate by round; a stage of 16
    // rounds ends with the halves in place, and the next stage starts from the
    // exchanged pair, so it updates the other half first.
    for (int s = 0; s < k.stages; ++s) {
        __m512i* a = (s % 2 == 0) ? L : R;
        __m512i* b = (s % 2 == 0) ? R : L;
        const std::uint32_t (*ks)[48] = &k.bits[16 * s];
        for (int r = 0; r < 16; r += 2) {
            feistelRound(a, b, ks[r]);
            feistelRound(b, a, ks[r + 1]);
        }
    }
    // An odd number of stages: the output is (R, L) through the final permutation.
    for (int i = 0; i < 32; ++i) {
        planes[kMap.left[i]] = R[i];
        planes[kMap.right[i]] = L[i];
    }
    fromPlanes(planes, out);
}

bool detect() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("gfni");
#else
    return false;
#endif
}

}  // namespace

bool cpuHasDesBitslice() {
    static const bool has = detect();
    return has;
}

void desBitsliceKeySchedule(DesBitsliceKey& k, const std::uint8_t key[8], bool encrypt) {
    subkeys(&k.bits[0], key, encrypt);
    k.stages = 1;
}

void tripleDesBitsliceKeySchedule(DesBitsliceKey& k, const std::uint8_t key[16], bool encrypt) {
    subkeys(&k.bits[0], key, encrypt);
    subkeys(&k.bits[16], key + 8, !encrypt);
    subkeys(&k.bits[32], key, encrypt);
    k.stages = 3;
}

void desBitsliceCrypt(const DesBitsliceKey& k, const std::uint8_t* in, std::uint8_t* out,
                      std::size_t blocks) {
    constexpr std::size_t bytes = kDesBitsliceBatch * 8;
    while (blocks >= kDesBitsliceBatch) {
        cryptBatch(k, in, out);
        in += bytes;
        out += bytes;
        blocks -= kDesBitsliceBatch;
    }
    if (blocks > 0) {
        alignas(64) std::uint8_t buf[bytes];
        std::memcpy(buf, in, blocks * 8);
        std::memset(buf + blocks * 8, 0, bytes - blocks * 8);
        cryptBatch(k, buf, buf);
        std::memcpy(out, buf, blocks * 8);
        std::memset(buf, 0, sizeof buf);
    }
}

namespace {

class DesBitsliceCipher final : public BlockCipher {
public:
    DesBitsliceCipher(const std::uint8_t* key, bool triple, std::unique_ptr<BlockCipher> small)
        : small_(std::move(small)) {
        if (triple) {
            tripleDesBitsliceKeySchedule(enc_, key, true);
            tripleDesBitsliceKeySchedule(dec_, key, false);
        } else {
            desBitsliceKeySchedule(enc_, key, true);
            desBitsliceKeySchedule(dec_, key, false);
        }
    }
    ~DesBitsliceCipher() override {
        secureZero(&enc_, sizeof enc_);
        secureZero(&dec_, sizeof dec_);
    }
    std::size_t blockSize() const override { return 8; }
    void encryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        run(enc_, in, out, blocks, false);
    }
    void decryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        run(dec_, in, out, blocks, true);
    }
    const char* provider() const override { return "avx512-bitslice"; }

private:
    // Below this a batch would be mostly padding; the portable code is faster.
    static constexpr std::size_t kSmall = 64;

    void run(const DesBitsliceKey& k, const std::uint8_t* in, std::uint8_t* out,
             std::size_t blocks, bool decrypt) const {
        if (blocks < kSmall) {
            if (decrypt) small_->decryptBlocks(in, out, blocks);
            else small_->encryptBlocks(in, out, blocks);
            return;
        }
        parallelFor(blocks, kDesBitsliceBatch, 8 * kDesBitsliceBatch,
                    [&](std::size_t b, std::size_t e) {
                        desBitsliceCrypt(k, in + 8 * b, out + 8 * b, e - b);
                    });
    }

    DesBitsliceKey enc_, dec_;
    std::unique_ptr<BlockCipher> small_;
};

}  // namespace

std::unique_ptr<BlockCipher> makeDesBitslice(const std::uint8_t key[8],
                                             std::unique_ptr<BlockCipher> small) {
    return std::make_unique<DesBitsliceCipher>(key, false, std::move(small));
}

std::unique_ptr<BlockCipher> makeTripleDesBitslice(const std::uint8_t key[16],
                                              std::unique_ptr<BlockCipher> small) {
    return std::make_unique<DesBitsliceCipher>(key, true, std::move(small));
}

}  // namespace qm::cipher
