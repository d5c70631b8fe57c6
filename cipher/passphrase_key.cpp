#include "cipher/passphrase_key.h"

#include <cstring>
#include <utility>

#include "cipher/bytes.h"
#include "cipher/secure.h"

namespace qm::cipher {
namespace {

using u32 = std::uint32_t;

// The first 256 bytes of the fractional part of pi.
constexpr std::uint8_t kPiBytes[256] = {
    0x24, 0x3f, 0x6a, 0x88, 0x85, 0xa3, 0x08, 0xd3, 0x13, 0x19, 0x8a, 0x2e, 0x03, 0x70, 0x73, 0x44,
    0xa4, 0x09, 0x38, 0x22, 0x29, 0x9f, 0x31, 0xd0, 0x08, 0x2e, 0xfa, 0x98, 0xec, 0x4e, 0x6c, 0x89,
    0x45, 0x28, 0x21, 0xe6, 0x38, 0xd0, 0x13, 0x77, 0xbe, 0x54, 0x66, 0xcf, 0x34, 0xe9, 0x0c, 0x6c,
    0xc0, 0xac, 0x29, 0xb7, 0xc9, 0x7c, 0x50, 0xdd, 0x3f, 0x84, 0xd5, 0xb5, 0xb5, 0x47, 0x09, 0x17,
    0x92, 0x16, 0xd5, 0xd9, 0x89, 0x79, 0xfb, 0x1b, 0xd1, 0x31, 0x0b, 0xa6, 0x98, 0xdf, 0xb5, 0xac,
    0x2f, 0xfd, 0x72, 0xdb, 0xd0, 0x1a, 0xdf, 0xb7, 0xb8, 0xe1, 0xaf, 0xed, 0x6a, 0x26, 0x7e, 0x96,
    0xba, 0x7c, 0x90, 0x45, 0xf1, 0x2c, 0x7f, 0x99, 0x24, 0xa1, 0x99, 0x47, 0xb3, 0x91, 0x6c, 0xf7,
    0x08, 0x01, 0xf2, 0xe2, 0x85, 0x8e, 0xfc, 0x16, 0x63, 0x69, 0x20, 0xd8, 0x71, 0x57, 0x4e, 0x69,
    0xa4, 0x58, 0xfe, 0xa3, 0xf4, 0x93, 0x3d, 0x7e, 0x0d, 0x95, 0x74, 0x8f, 0x72, 0x8e, 0xb6, 0x58,
    0x71, 0x8b, 0xcd, 0x58, 0x82, 0x15, 0x4a, 0xee, 0x7b, 0x54, 0xa4, 0x1d, 0xc2, 0x5a, 0x59, 0xb5,
    0x9c, 0x30, 0xd5, 0x39, 0x2a, 0xf2, 0x60, 0x13, 0xc5, 0xd1, 0xb0, 0x23, 0x28, 0x60, 0x85, 0xf0,
    0xca, 0x41, 0x79, 0x18, 0xb8, 0xdb, 0x38, 0xef, 0x8e, 0x79, 0xdc, 0xb0, 0x60, 0x3a, 0x18, 0x0e,
    0x6c, 0x9e, 0x0e, 0x8b, 0xb0, 0x1e, 0x8a, 0x3e, 0xd7, 0x15, 0x77, 0xc1, 0xbd, 0x31, 0x4b, 0x27,
    0x78, 0xaf, 0x2f, 0xda, 0x55, 0x60, 0x5c, 0x60, 0xe6, 0x55, 0x25, 0xf3, 0xaa, 0x55, 0xab, 0x94,
    0x57, 0x48, 0x98, 0x62, 0x63, 0xe8, 0x14, 0x40, 0x55, 0xca, 0x39, 0x6a, 0x2a, 0xab, 0x10, 0xb6,
    0xb4, 0xcc, 0x5c, 0x34, 0x11, 0x41, 0xe8, 0xce, 0xa1, 0x54, 0x86, 0xaf, 0x7c, 0x72, 0xe9, 0x93};

constexpr u32 kC[4] = {0x55555555, 0xAAAAAAAA, 0x33333333, 0xCCCCCCCC};

inline void stir(u32& a, u32& b, u32& c, u32& d) {
    d += a; a += d; d ^= d >> 7;
    c += d; d += c; c ^= c << 13;
    b += c; c += b; b ^= b >> 17;
    a += b; b += a; a ^= a << 9;
    d += a; a += d; d ^= d >> 3;
    c += d; d += c; c ^= c << 7;
    b += c; c += b; b ^= a >> 15;  // a, not b: part of the hash as it stands
    a += b; b += a; a ^= a << 11;
}

struct MixCipher {
    int rounds = 0;
    u32 pairs[16][2] = {};

    MixCipher(const std::uint8_t key[16], int requested) {
        rounds = requested < 4 ? 4 : (requested > 16 ? 16 : requested);
        u32 k[4];
        for (int i = 0; i < 4; ++i) k[i] = loadLe32(key + 4 * i);
        u32 sub[32];
        for (int j = 0; j < 4; ++j) {
            u32 a = k[0], b = kC[j], c = k[1], d = kC[j], e = k[2], f = kC[j], g = k[3], h = kC[j];
            for (int n = 0; n < 8; ++n) {
                a ^= b << 11; d += a; b += c;
                b ^= c >> 2;  e += b; c += d;
                c ^= d << 8;  f += c; d += e;
                d ^= e >> 16; g += d; e += f;
                e ^= f << 10; h += e; f += g;
                f ^= g >> 4;  a += f; g += h;
                g ^= h << 8;  b += g; h += a;
                h ^= a >> 9;  c += h; a += b;
            }
            const u32 out[8] = {a, b, c, d, e, f, g, h};
            std::memcpy(sub + 8 * j, out, sizeof out);
        }
        for (int i = 0; i < 16; ++i) {
            pairs[i][0] = sub[2 * i];
            pairs[i][1] = sub[2 * i + 1];
        }
        secureZero(k, sizeof k);
        secureZero(sub, sizeof sub);
    }
    ~MixCipher() { secureZero(pairs, sizeof pairs); }

    void encrypt(std::uint8_t block[16]) const {
        u32 l0 = loadLe32(block), l1 = loadLe32(block + 4);
        u32 r0 = loadLe32(block + 8), r1 = loadLe32(block + 12);
        for (int r = 0; r < rounds; ++r) {
            u32 a = pairs[r][1], b = l1, c = pairs[r][0], d = l0;
            stir(a, b, c, d);
            std::swap(a, c);
            std::swap(b, d);
            stir(a, b, c, d);
            d ^= r0; c ^= d; b ^= r1; a ^= b;
            r0 = l0; r1 = l1;
            l0 = c; l1 = a;
        }
        storeLe32(block, r0);
        storeLe32(block + 4, r1);
        storeLe32(block + 8, l0);
        storeLe32(block + 12, l1);
    }
};

struct Digest {
    std::uint8_t table[256];
    unsigned index = 0;
    std::uint8_t key[16];
    unsigned keyIndex = 0;

    Digest() {
        std::memcpy(table, kPiBytes, sizeof table);
        std::memset(key, 0x55, sizeof key);
    }
    ~Digest() {
        secureZero(table, sizeof table);
        secureZero(key, sizeof key);
    }

    void absorb(std::uint8_t x) {
        table[index] ^= x;
        index = (index + 1) & 0xff;
        key[keyIndex] ^= x;
        if (++keyIndex == 8) {
            u32 a = loadLe32(key), b = loadLe32(key + 4);
            u32 c = loadLe32(key + 8), d = loadLe32(key + 12);
            for (int i = 0; i < 4; ++i) stir(a, b, c, d);
            storeLe32(key, d);
            storeLe32(key + 4, c);
            storeLe32(key + 8, b);
            storeLe32(key + 12, a);
            keyIndex = 0;
        }
    }
};

}  // namespace

std::size_t deriveKey(std::string_view passphrase, std::uint8_t* out, std::size_t length) {
    Digest s;
    for (const char c : passphrase) s.absorb(std::uint8_t(c));
    // The pad (01 then zeros) completes the group: exactly one more stirring.
    static constexpr std::uint8_t kPad[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    for (unsigned i = 0, n = 8 - s.keyIndex; i < n; ++i) s.absorb(kPad[i]);
    const MixCipher mix(s.key, 8);
    for (int i = 0; i < 16; ++i) mix.encrypt(s.table + 16 * i);
    const std::size_t n = length < kMaxDerivedKey ? length : kMaxDerivedKey;
    if (n != 0) std::memcpy(out, s.table, n);
    return n;
}

std::vector<std::uint8_t> deriveKey(std::string_view passphrase, std::size_t length) {
    std::vector<std::uint8_t> out(length < kMaxDerivedKey ? length : kMaxDerivedKey);
    deriveKey(passphrase, out.data(), out.size());
    return out;
}

void kdfMixEncrypt(const std::uint8_t key[16], int rounds, std::uint8_t block[16]) {
    const MixCipher mix(key, rounds);
    mix.encrypt(block);
}

}  // namespace qm::cipher
