// The block-file routine writes each chunk on a helper thread while it reads
// and transforms the next one: the output must stay whole and in order, and a
// failing write must still stop the operation.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "cipher/block_cipher.h"
#include "cipher/lb_format.h"
#include "cipher/lb_stream.h"

using namespace qm;

namespace qm::cipher {
namespace {

// Refuses its `failAt`-th write; counts what it was given before.
class FailingStream : public TMemoryStream {
public:
    explicit FailingStream(int failAt) : failAt_(failAt) {}
    void Write(const void* b, std::size_t n) override {
        if (++writes_ == failAt_) throw ECipherException("disk full");
        TMemoryStream::Write(b, n);
    }

private:
    int failAt_, writes_ = 0;
};

std::vector<std::uint8_t> Random(std::size_t n) {
    std::mt19937_64 rng(n);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = std::uint8_t(rng());
    return v;
}

TEST(FileRoutine, ManyChunksComeOutWholeAndInOrder) {
    const std::uint8_t key[32] = {7};
    const auto aes = MakeAES(key, 32);
    // Several 1 MiB chunks plus a ragged end, through encryption and back.
    const auto plain = Random((5u << 20) + 12345);
    TMemoryStream in(plain), enc;
    EncryptStreamWith(cmECB, *aes, in, enc, nullptr);
    ASSERT_EQ(enc.Data().size(), PaddedSize(plain.size(), 16));

    std::vector<std::uint8_t> oneShot(enc.Data().size() - 16);
    aes->encrypt_n(plain.data(), oneShot.data(), oneShot.size() / 16);
    ASSERT_EQ(0, std::memcmp(enc.Data().data(), oneShot.data(), oneShot.size()));

    enc.Seek(0);
    TMemoryStream back;
    DecryptStreamWith(cmECB, *aes, enc, back, nullptr);
    EXPECT_EQ(back.Data(), plain);
}

TEST(FileRoutine, AFailedWriteOnTheHelperStopsTheOperation) {
    const std::uint8_t key[16] = {1};
    const auto des = Make3DES(key);
    const auto plain = Random(6u << 20);
    for (int failAt : {1, 2, 4}) {
        TMemoryStream in(plain);
        FailingStream out(failAt);
        EXPECT_THROW(EncryptStreamWith(cmECB, *des, in, out, nullptr), ECipherException) << failAt;
        // Only the chunks before the failed one arrived, complete.
        EXPECT_EQ(out.Data().size(), std::size_t(failAt - 1) << 20) << failAt;
    }
}

}  // namespace
}  // namespace qm::cipher
