// DES (FIPS 46-3) and two-key Triple-DES in encrypt-decrypt-encrypt form.
// The permutations and S-boxes are the standard's tables; the fast tables
// (S-box with P folded in, byte-wise IP and FP) are derived from them at
// compile time. Halves are kept rotated left by one bit so that each round
// needs only two rotations to line up the eight six-bit S-box inputs.

#include <array>
#include <bit>

#include "cipher/block_cipher.h"
#include "cipher/bytes.h"
#include "cipher/cpu.h"
#include "cipher/des_bitslice.h"
#include "cipher/secure.h"

namespace qm::cipher {
namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

constexpr std::uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,
                                  62, 54, 46, 38, 30, 22, 14, 6,  64, 56, 48, 40, 32, 24, 16, 8,
                                  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35, 27, 19, 11, 3,
                                  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};

constexpr std::uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                 2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr std::uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                   10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                   63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                   14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr std::uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
                                   23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
                                   41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
                                   44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr std::uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr std::uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,
     0,  15, 7,  4, 14, 2,  13, 1,  10, 6,  12, 11, 9,  5,  3, 8,
     4,  1,  14, 8, 13, 6,  2,  11, 15, 12, 9,  7,  3,  10, 5, 0,
     15, 12, 8,  2, 4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6, 13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10,
     3,  13, 4,  7,  15, 2,  8,  14, 12, 0, 1,  10, 6,  9, 11, 5,
     0,  14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,  9,  3, 2,  15,
     13, 8,  10, 1,  3,  15, 4,  2,  11, 6, 7,  12, 0,  5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,
     13, 7,  0,  9,  3, 4,  6,  10, 2,  8,  5,  14, 12, 11, 15, 1,
     13, 6,  4,  9,  8, 15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7,
     1,  10, 13, 0,  6, 9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8, 5,  11, 12, 4,  15,
     13, 8,  11, 5, 6,  15, 0,  3,  4,  7, 2, 12, 1,  10, 14, 9,
     10, 6,  9,  0, 12, 11, 7,  13, 15, 1, 3, 14, 5,  2,  8,  4,
     3,  15, 0,  6, 10, 1,  13, 8,  9,  4, 5, 11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9,
     14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10, 3,  9, 8,  6,
     4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,  6,  3, 0,  14,
     11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
    {12, 1,  10, 15, 9, 2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11,
     10, 15, 4,  2,  7, 12, 9,  5,  6,  1,  13, 14, 0,  11, 3,  8,
     9,  14, 15, 5,  2, 8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6,
     4,  3,  2,  12, 9, 5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0, 8,  13, 3,  12, 9, 7,  5,  10, 6, 1,
     13, 0,  11, 7,  4,  9, 1,  10, 14, 3,  5, 12, 2,  15, 8, 6,
     1,  4,  11, 13, 12, 3, 7,  14, 10, 15, 6, 8,  0,  5,  9, 2,
     6,  11, 13, 8,  1,  4, 10, 7,  9,  5,  0, 15, 14, 2,  3, 12},
    {13, 2,  8,  4, 6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,
     1,  15, 13, 8, 10, 3,  7,  4,  12, 5,  6,  11, 0,  14, 9,  2,
     7,  11, 4,  1, 9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,
     2,  1,  14, 7, 4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Bit n (1-based, 1 = most significant) of a w-bit value.
constexpr u64 bit(u64 v, int n, int w) { return (v >> (w - n)) & 1; }

// SP[j][x]: S-box j on the six-bit input x, placed and permuted by P, rotated
// left by one like the halves.
constexpr auto makeSp() {
    std::array<std::array<u32, 64>, 8> sp{};
    for (int j = 0; j < 8; ++j) {
        for (int x = 0; x < 64; ++x) {
            int row = ((x >> 4) & 2) | (x & 1);
            int col = (x >> 1) & 15;
            u32 s = u32(kS[j][row * 16 + col]) << (28 - 4 * j);
            u32 p = 0;
            for (int i = 0; i < 32; ++i) p |= u32(bit(s, kP[i], 32)) << (31 - i);
            sp[j][x] = std::rotl(p, 1);
        }
    }
    return sp;
}
constexpr auto kSP = makeSp();

// Byte-wise bit permutations of a 64-bit block: out = OR of T[k][byte k].
using ByteTable = std::array<std::array<u64, 256>, 8>;
constexpr ByteTable makePermTable(bool inverse) {
    int src[64]{};  // src[i] = 1-based input bit feeding output bit i+1
    for (int i = 0; i < 64; ++i) {
        if (!inverse) src[i] = kIP[i];
        else src[kIP[i] - 1] = i + 1;
    }
    ByteTable t{};
    for (int k = 0; k < 8; ++k) {
        for (int v = 0; v < 256; ++v) {
            u64 in = u64(v) << (56 - 8 * k);
            u64 out = 0;
            for (int i = 0; i < 64; ++i) out |= bit(in, src[i], 64) << (63 - i);
            t[k][v] = out;
        }
    }
    return t;
}
constexpr ByteTable kIPT = makePermTable(false);
constexpr ByteTable kFPT = makePermTable(true);

inline u64 permute(const ByteTable& t, u64 v) {
    u64 out = 0;
    for (int k = 0; k < 8; ++k) out |= t[k][(v >> (56 - 8 * k)) & 0xff];
    return out;
}

// Round keys packed for the rotated halves: odd S-boxes (1,3,5,7 in 0-based
// numbering) line up with R itself, even ones with R rotated right by 4.
struct RoundKey {
    u32 odd, even;
};
using Schedule = std::array<RoundKey, 16>;

Schedule makeSchedule(const std::uint8_t key[8], bool decrypt) {
    const u64 k = loadBe64(key);
    u32 c = 0, d = 0;
    for (int i = 0; i < 28; ++i) c |= u32(bit(k, kPC1[i], 64)) << (27 - i);
    for (int i = 0; i < 28; ++i) d |= u32(bit(k, kPC1[28 + i], 64)) << (27 - i);
    Schedule s{};
    for (int r = 0; r < 16; ++r) {
        for (int n = 0; n < kShifts[r]; ++n) {
            c = ((c << 1) | (c >> 27)) & 0x0fffffff;
            d = ((d << 1) | (d >> 27)) & 0x0fffffff;
        }
        const u64 cd = (u64(c) << 28) | d;
        std::uint8_t six[8]{};
        for (int i = 0; i < 48; ++i)
            six[i / 6] |= std::uint8_t(bit(cd, kPC2[i], 56) << (5 - i % 6));
        RoundKey rk{};
        rk.odd = u32(six[1]) << 24 | u32(six[3]) << 16 | u32(six[5]) << 8 | six[7];
        rk.even = u32(six[0]) << 24 | u32(six[2]) << 16 | u32(six[4]) << 8 | six[6];
        s[decrypt ? 15 - r : r] = rk;
        secureZero(six, sizeof six);
    }
    secureZero(&c, sizeof c);
    secureZero(&d, sizeof d);
    return s;
}

inline u32 roundFunction(u32 r, const RoundKey& k) {
    const u32 a = r ^ k.odd;
    const u32 b = std::rotr(r, 4) ^ k.even;
    return kSP[1][(a >> 24) & 0x3f] ^ kSP[3][(a >> 16) & 0x3f] ^ kSP[5][(a >> 8) & 0x3f] ^
           kSP[7][a & 0x3f] ^ kSP[0][(b >> 24) & 0x3f] ^ kSP[2][(b >> 16) & 0x3f] ^
           kSP[4][(b >> 8) & 0x3f] ^ kSP[6][b & 0x3f];
}

// Sixteen rounds on rotated halves; afterwards l and r are to be exchanged.
inline void sixteenRounds(u32& l, u32& r, const Schedule& s) {
    for (int i = 0; i < 16; i += 2) {
        l ^= roundFunction(r, s[i]);
        r ^= roundFunction(l, s[i + 1]);
    }
}

inline void split(const std::uint8_t* in, u32& l, u32& r) {
    const u64 v = permute(kIPT, loadBe64(in));
    l = std::rotl(u32(v >> 32), 1);
    r = std::rotl(u32(v), 1);
}
inline void join(std::uint8_t* out, u32 l, u32 r) {
    // Preoutput is R16 L16.
    const u64 v = u64(std::rotr(r, 1)) << 32 | std::rotr(l, 1);
    storeBe64(out, permute(kFPT, v));
}

class Des final : public BlockCipher {
public:
    explicit Des(const std::uint8_t key[8])
        : enc_(makeSchedule(key, false)), dec_(makeSchedule(key, true)) {}
    ~Des() override {
        secureZero(&enc_, sizeof enc_);
        secureZero(&dec_, sizeof dec_);
    }
    std::size_t blockSize() const override { return 8; }
    void encryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        run(in, out, blocks, enc_);
    }
    void decryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        run(in, out, blocks, dec_);
    }
    const char* provider() const override { return "portable"; }

private:
    static void run(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                    const Schedule& s) {
        for (std::size_t i = 0; i < blocks; ++i) {
            u32 l, r;
            split(in + 8 * i, l, r);
            sixteenRounds(l, r, s);
            join(out + 8 * i, l, r);
        }
    }
    Schedule enc_, dec_;
};

// Between the three passes the final and initial permutations cancel, so only
// the halves' exchange remains.
class TripleDes final : public BlockCipher {
public:
    explicit TripleDes(const std::uint8_t key[16])
        : e1_(makeSchedule(key, false)),
          d1_(makeSchedule(key, true)),
          e2_(makeSchedule(key + 8, false)),
          d2_(makeSchedule(key + 8, true)) {}
    ~TripleDes() override {
        secureZero(&e1_, sizeof e1_);
        secureZero(&d1_, sizeof d1_);
        secureZero(&e2_, sizeof e2_);
        secureZero(&d2_, sizeof d2_);
    }
    std::size_t blockSize() const override { return 8; }
    void encryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        run(in, out, blocks, e1_, d2_);
    }
    void decryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        run(in, out, blocks, d1_, e2_);
    }
    const char* provider() const override { return "portable"; }

private:
    static void run(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                    const Schedule& outer, const Schedule& inner) {
        for (std::size_t i = 0; i < blocks; ++i) {
            u32 l, r;
            split(in + 8 * i, l, r);
            sixteenRounds(l, r, outer);
            sixteenRounds(r, l, inner);
            sixteenRounds(l, r, outer);
            join(out + 8 * i, l, r);
        }
    }
    Schedule e1_, d1_, e2_, d2_;
};

}  // namespace

std::unique_ptr<BlockCipher> makeDes(const std::uint8_t key[8]) {
    if (!forcePortable() && cpuHasDesBitslice())
        return makeDesBitslice(key, std::make_unique<Des>(key));
    return std::make_unique<Des>(key);
}
std::unique_ptr<BlockCipher> makeTripleDes(const std::uint8_t key[16]) {
    if (!forcePortable() && cpuHasDesBitslice())
        return makeTripleDesBitslice(key, std::make_unique<TripleDes>(key));
    return std::make_unique<TripleDes>(key);
}

}  // namespace qm::cipher
