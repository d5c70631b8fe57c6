#include "cipher/aes_vaes.h"

#include <cpuid.h>
#include <immintrin.h>

#include "cipher/aes_core.h"
#include "cipher/parallel.h"
#include "cipher/secure.h"

// GCC 12 flags the deliberately undefined pass-through operand inside its own
// AVX-512 intrinsics once they are inlined here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define QM_VAES512 __attribute__((target("avx512f,avx512vl,vaes,aes")))
#define QM_VAES256 __attribute__((target("avx2,vaes,aes")))
#define QM_AES128 __attribute__((target("aes,sse4.1")))

namespace qm::cipher {
namespace {

// CPUID leaf 7, ECX bit 9; asked directly because not every compiler's
// __builtin_cpu_supports knows "vaes".
bool hasVaesBit() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (c >> 9) & 1;
}

bool detect512() {
    __builtin_cpu_init();
    return hasVaesBit() && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("aes");
}

bool detect256() {
    __builtin_cpu_init();
    return hasVaesBit() && __builtin_cpu_supports("avx2") &&
           __builtin_cpu_supports("aes");
}

// The two instruction sets differ only in the register width, so one template
// body serves both; Vec supplies load, store and the rounds.
struct Vec512 {
    using T = __m512i;
    static constexpr int kBlocks = 4;
    QM_VAES512 static T broadcastKey(const std::uint8_t* k) {
        return _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k)));
    }
    QM_VAES512 static T load(const std::uint8_t* p) { return _mm512_loadu_si512(p); }
    QM_VAES512 static void store(std::uint8_t* p, T v) { _mm512_storeu_si512(p, v); }
    QM_VAES512 static T exclusiveOr(T a, T b) { return _mm512_xor_si512(a, b); }
    QM_VAES512 static T enc(T a, T k) { return _mm512_aesenc_epi128(a, k); }
    QM_VAES512 static T encLast(T a, T k) { return _mm512_aesenclast_epi128(a, k); }
    QM_VAES512 static T dec(T a, T k) { return _mm512_aesdec_epi128(a, k); }
    QM_VAES512 static T decLast(T a, T k) { return _mm512_aesdeclast_epi128(a, k); }
    // 1 to 3 blocks; the masked load never touches memory beyond them.
    QM_VAES512 static T loadPart(const std::uint8_t* p, std::size_t n) {
        return _mm512_maskz_loadu_epi64(__mmask8((1u << (2 * n)) - 1), p);
    }
    QM_VAES512 static void storePart(std::uint8_t* p, T v, std::size_t n) {
        _mm512_mask_storeu_epi64(p, __mmask8((1u << (2 * n)) - 1), v);
    }
};

struct Vec256 {
    using T = __m256i;
    static constexpr int kBlocks = 2;
    QM_VAES256 static T broadcastKey(const std::uint8_t* k) {
        return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k)));
    }
    QM_VAES256 static T load(const std::uint8_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    QM_VAES256 static void store(std::uint8_t* p, T v) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }
    QM_VAES256 static T exclusiveOr(T a, T b) { return _mm256_xor_si256(a, b); }
    QM_VAES256 static T enc(T a, T k) { return _mm256_aesenc_epi128(a, k); }
    QM_VAES256 static T encLast(T a, T k) { return _mm256_aesenclast_epi128(a, k); }
    QM_VAES256 static T dec(T a, T k) { return _mm256_aesdec_epi128(a, k); }
    QM_VAES256 static T decLast(T a, T k) { return _mm256_aesdeclast_epi128(a, k); }
    QM_VAES256 static T loadPart(const std::uint8_t* p, std::size_t) {  // one block
        return _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    QM_VAES256 static void storePart(std::uint8_t* p, T v, std::size_t) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(v));
    }
};

// Eight registers in flight cover the instructions' latency at one issue per
// cycle. The body is stamped once per register width, since a function takes
// its instruction set from its own target attribute, not from its callers.
#define QM_UNROLL _Pragma("GCC unroll 16")
#define QM_AES_RUN(NAME, ATTR)                                                              \
    template <class V, int R, bool Decrypt>                                                 \
    ATTR inline void NAME(const std::uint8_t (*keys)[16], const std::uint8_t* in,           \
                          std::uint8_t* out, std::size_t blocks) {                          \
        using T = typename V::T;                                                            \
        constexpr std::size_t kLanes = 8;                                                   \
        constexpr std::size_t kStep = std::size_t(V::kBlocks) * 16;                         \
        T k[R + 1];                                                                         \
        QM_UNROLL for (int r = 0; r <= R; ++r) k[r] = V::broadcastKey(keys[r]);             \
        std::size_t bytes = blocks * 16;                                                    \
        while (bytes >= kLanes * kStep) {                                                   \
            T b[kLanes];                                                                    \
            QM_UNROLL for (std::size_t j = 0; j < kLanes; ++j)                              \
                b[j] = V::exclusiveOr(V::load(in + j * kStep), k[0]);                       \
            QM_UNROLL for (int r = 1; r < R; ++r)                                           \
                QM_UNROLL for (std::size_t j = 0; j < kLanes; ++j)                          \
                    b[j] = Decrypt ? V::dec(b[j], k[r]) : V::enc(b[j], k[r]);               \
            QM_UNROLL for (std::size_t j = 0; j < kLanes; ++j)                              \
                V::store(out + j * kStep,                                                   \
                         Decrypt ? V::decLast(b[j], k[R]) : V::encLast(b[j], k[R]));        \
            in += kLanes * kStep;                                                           \
            out += kLanes * kStep;                                                          \
            bytes -= kLanes * kStep;                                                        \
        }                                                                                   \
        while (bytes > 0) {                                                                 \
            const std::size_t n = bytes < kStep ? bytes / 16 : std::size_t(V::kBlocks);     \
            T b = V::exclusiveOr(                                                           \
                n == std::size_t(V::kBlocks) ? V::load(in) : V::loadPart(in, n), k[0]);     \
            QM_UNROLL for (int r = 1; r < R; ++r)                                           \
                b = Decrypt ? V::dec(b, k[r]) : V::enc(b, k[r]);                            \
            b = Decrypt ? V::decLast(b, k[R]) : V::encLast(b, k[R]);                        \
            if (n == std::size_t(V::kBlocks))                                               \
                V::store(out, b);                                                           \
            else                                                                            \
                V::storePart(out, b, n);                                                    \
            in += 16 * n;                                                                   \
            out += 16 * n;                                                                  \
            bytes -= 16 * n;                                                                \
        }                                                                                   \
    }

QM_AES_RUN(run512, QM_VAES512)
QM_AES_RUN(run256, QM_VAES256)

#define QM_AES_DISPATCH(RUN, V, DECRYPT)                                   \
    do {                                                                   \
        const auto* keys = (DECRYPT) ? k.dec : k.enc;                      \
        switch (k.rounds) {                                                \
            case 10: RUN<V, 10, DECRYPT>(keys, in, out, blocks); break;    \
            case 12: RUN<V, 12, DECRYPT>(keys, in, out, blocks); break;    \
            default: RUN<V, 14, DECRYPT>(keys, in, out, blocks); break;    \
        }                                                                  \
    } while (false)

}  // namespace

bool cpuHasVaes512() {
    static const bool has = detect512();
    return has;
}

bool cpuHasVaes256() {
    static const bool has = detect256();
    return has;
}

QM_AES128 void aesVaesKeySchedule(AesVaesKey& k, const std::uint32_t* w, int rounds) {
    k.rounds = rounds;
    for (int r = 0; r <= rounds; ++r)
        for (int c = 0; c < 4; ++c)
            for (int b = 0; b < 4; ++b) k.enc[r][4 * c + b] = std::uint8_t(w[4 * r + c] >> (24 - 8 * b));
    // The instructions' inverse rounds want the inverse column mix applied to
    // the middle round keys; the result equals the standard inverse cipher.
    for (int r = 0; r <= rounds; ++r) {
        __m128i key = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.enc[rounds - r]));
        if (r > 0 && r < rounds) key = _mm_aesimc_si128(key);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(k.dec[r]), key);
    }
}

QM_VAES512 void aesVaes512Encrypt(const AesVaesKey& k, const std::uint8_t* in, std::uint8_t* out,
                                  std::size_t blocks) {
    QM_AES_DISPATCH(run512, Vec512, false);
}
QM_VAES512 void aesVaes512Decrypt(const AesVaesKey& k, const std::uint8_t* in, std::uint8_t* out,
                                  std::size_t blocks) {
    QM_AES_DISPATCH(run512, Vec512, true);
}
QM_VAES256 void aesVaes256Encrypt(const AesVaesKey& k, const std::uint8_t* in, std::uint8_t* out,
                                  std::size_t blocks) {
    QM_AES_DISPATCH(run256, Vec256, false);
}
QM_VAES256 void aesVaes256Decrypt(const AesVaesKey& k, const std::uint8_t* in, std::uint8_t* out,
                                  std::size_t blocks) {
    QM_AES_DISPATCH(run256, Vec256, true);
}

namespace {

class AesVaes final : public BlockCipher {
public:
    AesVaes(const std::uint8_t* key, std::size_t keyLength, bool wide) : wide_(wide) {
        std::uint32_t w[60];
        const int rounds = aesExpandKey(key, keyLength, w);
        aesVaesKeySchedule(k_, w, rounds);
        secureZero(w, sizeof w);
    }
    ~AesVaes() override { secureZero(&k_, sizeof k_); }
    std::size_t blockSize() const override { return 16; }
    void encryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        run(in, out, blocks, wide_ ? aesVaes512Encrypt : aesVaes256Encrypt);
    }
    void decryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        run(in, out, blocks, wide_ ? aesVaes512Decrypt : aesVaes256Decrypt);
    }
    const char* provider() const override { return wide_ ? "vaes512" : "vaes256"; }

private:
    using Kernel = void (*)(const AesVaesKey&, const std::uint8_t*, std::uint8_t*, std::size_t);
    void run(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks, Kernel f) const {
        // Shares of at least 128 KiB keep the hand-over cost small.
        parallelFor(blocks, 32, 8192, [&](std::size_t b, std::size_t e) {
            f(k_, in + 16 * b, out + 16 * b, e - b);
        });
    }

    AesVaesKey k_;
    bool wide_;
};

}  // namespace

std::unique_ptr<BlockCipher> makeAesVaes(const std::uint8_t* key, std::size_t keyLength) {
    if (cpuHasVaes512()) return std::make_unique<AesVaes>(key, keyLength, true);
    if (cpuHasVaes256()) return std::make_unique<AesVaes>(key, keyLength, false);
    return nullptr;
}

}  // namespace qm::cipher
