// The block-file routine works a chunk at a time: the output must stay whole
// and in order, and a failing write must stop the operation.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "cipher/block_cipher.h"
#include "cipher/block_file.h"
#include "cipher/cipher_error.h"
#include "cipher/stream.h"

namespace qm::cipher {
namespace {

// Refuses its `failAt`-th write; counts what it was given before.
class FailingStream : public MemoryStream {
public:
    explicit FailingStream(int failAt) : failAt_(failAt) {}
    void write(const void* b, std::size_t n) override {
        if (++writes_ == failAt_) throw CipherError("disk full");
        MemoryStream::write(b, n);
    }

private:
    int failAt_, writes_ = 0;
};

std::vector<std::uint8_t> randomBytes(std::size_t n) {
    std::mt19937_64 rng(n);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = std::uint8_t(rng());
    return v;
}

TEST(FileRoutine, ManyChunksComeOutWholeAndInOrder) {
    const std::uint8_t key[32] = {7};
    const auto aes = makeAes(key, 32);
    // Several 1 MiB chunks plus a ragged end, through encryption and back.
    const auto plain = randomBytes((5u << 20) + 12345);
    MemoryStream in(plain), enc;
    encryptBlockFile(*aes, in, enc);
    ASSERT_EQ(enc.data().size(), paddedSize(plain.size(), 16));

    std::vector<std::uint8_t> oneShot(enc.data().size() - 16);
    aes->encryptBlocks(plain.data(), oneShot.data(), oneShot.size() / 16);
    ASSERT_EQ(0, std::memcmp(enc.data().data(), oneShot.data(), oneShot.size()));

    MemoryStream back;
    decryptBlockFile(*aes, enc, back);
    EXPECT_EQ(back.data(), plain);
}

TEST(FileRoutine, AFailedWriteStopsTheOperation) {
    const std::uint8_t key[16] = {1};
    const auto des = makeTripleDes(key);
    const auto plain = randomBytes(6u << 20);
    for (int failAt : {1, 2, 4}) {
        MemoryStream in(plain);
        FailingStream out(failAt);
        EXPECT_THROW(encryptBlockFile(*des, in, out), CipherError) << failAt;
        // Only the chunks before the failed one arrived, complete.
        EXPECT_EQ(out.data().size(), std::size_t(failAt - 1) << 20) << failAt;
    }
}

}  // namespace
}  // namespace qm::cipher
