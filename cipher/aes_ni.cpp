// AES with the CPU's AES instructions. Compiled for every x86-64 build; the
// functions carry their own target attribute and run only after detection.

#include <array>
#include <cstring>

#include "cipher/aes_core.h"
#include "cipher/bytes.h"
#include "cipher/secure.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define QM_AESNI __attribute__((target("aes,sse4.1")))

namespace qm::cipher {
namespace {

class AesNi final : public BlockCipher {
public:
    AesNi(const std::uint8_t* key, std::size_t keyLength) {
        std::uint32_t w[60];
        rounds_ = aesExpandKey(key, keyLength, w);
        for (int r = 0; r <= rounds_; ++r)
            for (int c = 0; c < 4; ++c) storeBe32(enc_[r].data() + 4 * c, w[4 * r + c]);
        secureZero(w, sizeof w);
        makeDecryptKeys();
    }
    ~AesNi() override {
        secureZero(enc_.data(), sizeof enc_);
        secureZero(dec_.data(), sizeof dec_);
    }
    std::size_t blockSize() const override { return 16; }
    const char* provider() const override { return "aesni"; }

    void encryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        encrypt(in, out, blocks);
    }
    void decryptBlocks(const std::uint8_t* in, std::uint8_t* out,
                       std::size_t blocks) const override {
        decrypt(in, out, blocks);
    }

private:
    using Key = std::array<std::uint8_t, 16>;

    QM_AESNI static __m128i loadKey(const Key& k) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(k.data()));
    }

    QM_AESNI void makeDecryptKeys() {
        dec_[0] = enc_[rounds_];
        for (int r = 1; r < rounds_; ++r) {
            __m128i k = _mm_aesimc_si128(loadKey(enc_[rounds_ - r]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dec_[r].data()), k);
        }
        dec_[rounds_] = enc_[0];
    }

    // Eight blocks in flight hide the instructions' latency.
    QM_AESNI void encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const {
        __m128i k[15];
        for (int r = 0; r <= rounds_; ++r) k[r] = loadKey(enc_[r]);
        const __m128i* src = reinterpret_cast<const __m128i*>(in);
        __m128i* dst = reinterpret_cast<__m128i*>(out);
        std::size_t i = 0;
        for (; i + 8 <= blocks; i += 8) {
            __m128i b[8];
            for (int j = 0; j < 8; ++j) b[j] = _mm_xor_si128(_mm_loadu_si128(src + i + j), k[0]);
            for (int r = 1; r < rounds_; ++r)
                for (int j = 0; j < 8; ++j) b[j] = _mm_aesenc_si128(b[j], k[r]);
            for (int j = 0; j < 8; ++j)
                _mm_storeu_si128(dst + i + j, _mm_aesenclast_si128(b[j], k[rounds_]));
        }
        for (; i < blocks; ++i) {
            __m128i b = _mm_xor_si128(_mm_loadu_si128(src + i), k[0]);
            for (int r = 1; r < rounds_; ++r) b = _mm_aesenc_si128(b, k[r]);
            _mm_storeu_si128(dst + i, _mm_aesenclast_si128(b, k[rounds_]));
        }
        secureZero(k, sizeof k);
    }

    QM_AESNI void decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) const {
        __m128i k[15];
        for (int r = 0; r <= rounds_; ++r) k[r] = loadKey(dec_[r]);
        const __m128i* src = reinterpret_cast<const __m128i*>(in);
        __m128i* dst = reinterpret_cast<__m128i*>(out);
        std::size_t i = 0;
        for (; i + 8 <= blocks; i += 8) {
            __m128i b[8];
            for (int j = 0; j < 8; ++j) b[j] = _mm_xor_si128(_mm_loadu_si128(src + i + j), k[0]);
            for (int r = 1; r < rounds_; ++r)
                for (int j = 0; j < 8; ++j) b[j] = _mm_aesdec_si128(b[j], k[r]);
            for (int j = 0; j < 8; ++j)
                _mm_storeu_si128(dst + i + j, _mm_aesdeclast_si128(b[j], k[rounds_]));
        }
        for (; i < blocks; ++i) {
            __m128i b = _mm_xor_si128(_mm_loadu_si128(src + i), k[0]);
            for (int r = 1; r < rounds_; ++r) b = _mm_aesdec_si128(b, k[r]);
            _mm_storeu_si128(dst + i, _mm_aesdeclast_si128(b, k[rounds_]));
        }
        secureZero(k, sizeof k);
    }

    int rounds_ = 0;
    std::array<Key, 15> enc_{};
    std::array<Key, 15> dec_{};
};

}  // namespace

std::unique_ptr<BlockCipher> makeAesNi(const std::uint8_t* key, std::size_t keyLength) {
    return std::make_unique<AesNi>(key, keyLength);
}

}  // namespace qm::cipher

#else

namespace qm::cipher {
std::unique_ptr<BlockCipher> makeAesNi(const std::uint8_t* key, std::size_t keyLength) {
    return makeAesPortable(key, keyLength);
}
}  // namespace qm::cipher

#endif
