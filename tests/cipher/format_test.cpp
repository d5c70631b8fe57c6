// Properties of the block-file format and of the file cipher's keys.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "cipher/block_cipher.h"
#include "cipher/cipher_error.h"
#include "cipher/file_cipher.h"
#include "cipher/passphrase_key.h"
#include "file_ciphers.h"
#include "vec_file.h"

using namespace qm;
using namespace qm::cipher;

namespace {

Bytes randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = std::uint8_t(rng());
    return b;
}

std::size_t blockOf(const std::string& name) {
    return name.rfind("AES", 0) == 0 ? 16 : 8;
}

// The raw block cipher behind a keyed file cipher.
std::unique_ptr<BlockCipher> blockFor(const FileCipher& c) {
    const auto key = c.key();
    switch (c.algorithm()) {
        case Algorithm::Blowfish:
            return makeBlowfish(key.data());
        case Algorithm::Des:
            return makeDes(key.data());
        case Algorithm::TripleDes:
            return makeTripleDes(key.data());
        default:
            return makeAes(key.data(), key.size());
    }
}

// The format written the slow, obvious way: one block per call.
Bytes referenceEncrypt(const BlockCipher& bc, const Bytes& in) {
    const std::size_t bs = bc.blockSize();
    Bytes out((in.size() / bs + 1) * bs, 0);
    std::memcpy(out.data(), in.data(), in.size());
    out.back() = std::uint8_t(in.size() % bs);
    for (std::size_t i = 0; i < out.size(); i += bs) bc.encryptBlocks(&out[i], &out[i], 1);
    return out;
}

void expectInvalidFormat(const std::function<void()>& f) {
    try {
        f();
        ADD_FAILURE() << "no exception";
    } catch (const CipherError& e) {
        EXPECT_STREQ(e.what(), "Invalid file format");
    }
}

using FormatTest = PathTest;

TEST_P(FormatTest, EverySizeRoundTripsWithTheAdvertisedLength) {
    for (const std::string& name : cipherNames()) {
        SCOPED_TRACE(name);
        auto c = cipherNamed(name);
        c.setKeyFromPassphrase("correct horse");
        const std::size_t bs = blockOf(name);
        for (std::size_t n = 0; n <= 4 * bs + 1; ++n) {
            const Bytes plain = randomBytes(n, unsigned(n));
            const Bytes enc = encryptBytes(c, plain);
            ASSERT_EQ(enc.size(), (n / bs + 1) * bs) << n;
            ASSERT_EQ(decryptBytes(c, enc), plain) << n;
            ASSERT_EQ(encryptBytes(c, plain), enc) << "not deterministic at " << n;
        }
    }
}

TEST_P(FormatTest, BulkChunksMatchOneBlockAtATime) {
    // Sizes around the 1 MiB chunk of the bulk routine.
    for (const std::string& name : {std::string("Blowfish"), std::string("AES-256")}) {
        SCOPED_TRACE(name);
        auto c = cipherNamed(name);
        c.setKeyFromPassphrase("bulk");
        const auto bc = blockFor(c);
        for (std::size_t n : {std::size_t(1 << 20), std::size_t((5 << 19) + 7)}) {
            const Bytes plain = randomBytes(n, unsigned(n));
            const Bytes want = referenceEncrypt(*bc, plain);
            ASSERT_TRUE(encryptBytes(c, plain) == want) << n;
            ASSERT_TRUE(decryptBytes(c, want) == plain) << n;
        }
    }
}

TEST_P(FormatTest, BytesPastTheLastWholeBlockAreIgnored) {
    for (const std::string& name : cipherNames()) {
        SCOPED_TRACE(name);
        auto c = cipherNamed(name);
        c.setKeyFromPassphrase("tail");
        const Bytes plain = randomBytes(13, 1);
        const Bytes enc = encryptBytes(c, plain);
        for (std::size_t extra = 1; extra < blockOf(name); ++extra) {
            Bytes longer = enc;
            longer.resize(enc.size() + extra, 0xEE);
            EXPECT_EQ(decryptBytes(c, longer), plain) << extra;
        }
    }
}

TEST_P(FormatTest, InputShorterThanOneBlockIsInvalid) {
    for (const std::string& name : cipherNames()) {
        SCOPED_TRACE(name);
        auto c = cipherNamed(name);
        for (std::size_t n = 0; n < blockOf(name); ++n) {
            MemoryStream in(Bytes(n, 1)), out;
            expectInvalidFormat([&] { c.decryptStream(in, out); });
            EXPECT_EQ(out.size(), 0u);
        }
    }
}

// A stream whose size promises more than it delivers, like a file that
// shrinks while it is read.
class ShrinkingStream : public MemoryStream {
public:
    ShrinkingStream(Bytes data, std::uint64_t claimed)
        : MemoryStream(std::move(data)), claimed_(claimed) {}
    std::uint64_t size() override { return claimed_; }

private:
    std::uint64_t claimed_;
};

TEST(FormatErrors, ShrinkingInputFailsAfterTheWholeBlocksItDelivered) {
    FileCipher des(Algorithm::Des);
    des.setKeyFromPassphrase("x");
    ShrinkingStream in(randomBytes(21, 2), 40);
    MemoryStream out;
    expectInvalidFormat([&] { des.encryptStream(in, out); });
    EXPECT_EQ(out.size(), 16u);

    ShrinkingStream short_final(randomBytes(3, 3), 5);  // no whole block, short remainder
    MemoryStream out2;
    expectInvalidFormat([&] { des.encryptStream(short_final, out2); });
    EXPECT_EQ(out2.size(), 0u);
}

// Decryption rejects final blocks that no encryption writes: a count byte of
// the block size or more, or non-zero fill between the data and the count.
TEST_P(FormatTest, ImpossibleFinalBlockIsRejectedAndNothingMoreWritten) {
    for (const std::string& name :
         {std::string("Blowfish"), std::string("3DES"), std::string("AES-256")}) {
        SCOPED_TRACE(name);
        auto c = cipherNamed(name);
        c.setKeyFromPassphrase("final");
        const auto bc = blockFor(c);
        const std::size_t bs = bc->blockSize();
        const Bytes first = randomBytes(bs, 4);

        auto decrypt_with_final = [&](const Bytes& final_plain) {
            Bytes enc(2 * bs);
            bc->encryptBlocks(first.data(), enc.data(), 1);
            bc->encryptBlocks(final_plain.data(), enc.data() + bs, 1);
            MemoryStream in(enc), out;
            c.decryptStream(in, out);
            return out.data();
        };

        Bytes ok(bs, 0);
        ok[0] = 9;
        ok[bs - 1] = std::uint8_t(bs - 1);  // data right up to the count byte
        Bytes want = first;
        want.insert(want.end(), ok.begin(), ok.end() - 1);
        EXPECT_EQ(decrypt_with_final(ok), want);

        struct Bad {
            std::uint8_t count;
            int nonzero_at;  // -1: none
        };
        for (const Bad bad : {Bad{std::uint8_t(bs), -1}, Bad{255, -1}, Bad{3, 3},
                              Bad{0, int(bs) - 2}, Bad{std::uint8_t(bs - 2), int(bs) - 2}}) {
            Bytes final_plain(bs, 0);
            final_plain[bs - 1] = bad.count;
            if (bad.nonzero_at >= 0) final_plain[std::size_t(bad.nonzero_at)] = 1;
            Bytes enc(2 * bs);
            bc->encryptBlocks(first.data(), enc.data(), 1);
            bc->encryptBlocks(final_plain.data(), enc.data() + bs, 1);
            MemoryStream in(enc), out;
            expectInvalidFormat([&] { c.decryptStream(in, out); });
            EXPECT_EQ(out.data(), first) << int(bad.count) << " " << bad.nonzero_at;
        }
    }
}

TEST(FormatErrors, WrongPassphraseIsAlmostAlwaysReported) {
    FileCipher right(Algorithm::Aes256);
    right.setKeyFromPassphrase("right");
    const Bytes enc = encryptBytes(right, randomBytes(100, 5));
    int rejected = 0;
    for (int i = 0; i < 200; ++i) {
        FileCipher wrong(Algorithm::Aes256);
        wrong.setKeyFromPassphrase("wrong" + std::to_string(i));
        try {
            decryptBytes(wrong, enc);
        } catch (const CipherError&) {
            ++rejected;
        }
    }
    EXPECT_GE(rejected, 195);
}

TEST(FileCipherKeys, SizesAndANewCipher) {
    struct Case {
        std::string name;
        std::size_t key, block;
    };
    for (const Case& k :
         {Case{"Blowfish", 16, 8}, Case{"DES", 8, 8}, Case{"3DES", 16, 8}, Case{"AES-128", 16, 16},
          Case{"AES-192", 24, 16}, Case{"AES-256", 32, 16}}) {
        SCOPED_TRACE(k.name);
        const auto c = cipherNamed(k.name);
        EXPECT_EQ(c.keySize(), k.key);
        EXPECT_EQ(c.blockSize(), k.block);
        EXPECT_EQ(toHex(c.key().data(), c.key().size()), std::string(2 * k.key, '0'));
    }
}

TEST(FileCipherKeys, PassphraseAndRawKeys) {
    for (const std::string& name : cipherNames()) {
        SCOPED_TRACE(name);
        auto c = cipherNamed(name);
        const std::size_t n = c.keySize();
        auto key = [&] { return Bytes(c.key().begin(), c.key().end()); };
        c.setKeyFromPassphrase("abc");
        EXPECT_EQ(key(), deriveKey("abc", n));

        const Bytes raw = randomBytes(n, 11);
        c.setKey(raw);
        EXPECT_EQ(key(), raw);
        EXPECT_THROW(c.setKey(Bytes(n + 1, 0)), std::invalid_argument);
        EXPECT_THROW(c.setKey(Bytes(n - 1, 0)), std::invalid_argument);
        EXPECT_EQ(key(), raw);
    }
}

TEST(Blowfish, IsAnExclusiveOrWithAKeyedMask) {
    FileCipher bf(Algorithm::Blowfish);
    bf.setKeyFromPassphrase("mask");
    const auto bc = makeBlowfish(bf.key().data());
    const Bytes x = randomBytes(8, 6), y = randomBytes(8, 7);
    Bytes ex(8), ey(8), dx(8);
    bc->encryptBlocks(x.data(), ex.data(), 1);
    bc->encryptBlocks(y.data(), ey.data(), 1);
    bc->decryptBlocks(x.data(), dx.data(), 1);
    EXPECT_EQ(ex, dx);  // both directions are the same transformation
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ex[i] ^ ey[i], x[i] ^ y[i]);

    const Bytes empty = encryptBytes(bf, {});
    Bytes mask(8);
    bc->encryptBlocks(Bytes(8, 0).data(), mask.data(), 1);
    EXPECT_EQ(empty, mask);

    const Bytes three = encryptBytes(bf, {0x11, 0x22, 0x33});
    Bytes want3 = empty;
    want3[0] ^= 0x11, want3[1] ^= 0x22, want3[2] ^= 0x33, want3[7] ^= 3;
    EXPECT_EQ(three, want3);

    const Bytes eight = encryptBytes(bf, x);
    Bytes want8(16);
    for (int i = 0; i < 8; ++i) want8[i] = x[i] ^ mask[i], want8[8 + i] = empty[i];
    EXPECT_EQ(eight, want8);
}

TEST(DES, ParityBitsAreIgnoredAndEqualHalvesMakeSingleDES) {
    const Bytes key = randomBytes(16, 8), blocks = randomBytes(8 * 11, 9);
    Bytes want(blocks.size()), got(blocks.size());
    makeDes(key.data())->encryptBlocks(blocks.data(), want.data(), 11);
    for (int i = 0; i < 8; ++i) {
        Bytes k = key;
        k[i] ^= 1;
        makeDes(k.data())->encryptBlocks(blocks.data(), got.data(), 11);
        EXPECT_EQ(got, want) << "byte " << i;
    }

    Bytes twice(16);
    std::memcpy(twice.data(), key.data(), 8);
    std::memcpy(twice.data() + 8, key.data(), 8);
    makeTripleDes(twice.data())->encryptBlocks(blocks.data(), got.data(), 11);
    EXPECT_EQ(got, want);
    makeTripleDes(twice.data())->decryptBlocks(want.data(), got.data(), 11);
    EXPECT_EQ(got, blocks);

    // Triple-DES is DES-encrypt(k1), DES-decrypt(k2), DES-encrypt(k1), and the
    // parity bits of both keys are ignored.
    const auto d1 = makeDes(key.data()), d2 = makeDes(key.data() + 8);
    Bytes step(blocks.size());
    d1->encryptBlocks(blocks.data(), step.data(), 11);
    d2->decryptBlocks(step.data(), step.data(), 11);
    d1->encryptBlocks(step.data(), step.data(), 11);
    Bytes k = key;
    for (auto& b : k) b ^= 1;
    makeTripleDes(k.data())->encryptBlocks(blocks.data(), got.data(), 11);
    EXPECT_EQ(got, step);
}

TEST(AES, PortableAndAcceleratedAgreeOnBulkData) {
    if (!cpuHasAesNi()) GTEST_SKIP() << "no AES instructions";
    const bool saved = forcePortable();
    for (std::size_t len : {16, 24, 32}) {
        const Bytes key = randomBytes(len, unsigned(len)), data = randomBytes(16 * 1000 + 16, 10);
        for (std::size_t blocks :
             {std::size_t(1), std::size_t(7), std::size_t(8), std::size_t(9), std::size_t(1001)}) {
            Bytes a(16 * blocks), b(16 * blocks);
            setForcePortable(true);
            const auto p = makeAes(key.data(), len);
            setForcePortable(false);
            const auto h = makeAes(key.data(), len);
            ASSERT_STRNE(h->provider(), "portable");
            p->encryptBlocks(data.data(), a.data(), blocks);
            h->encryptBlocks(data.data(), b.data(), blocks);
            ASSERT_EQ(a, b) << len << " " << blocks;
            p->decryptBlocks(data.data(), a.data(), blocks);
            h->decryptBlocks(data.data(), b.data(), blocks);
            ASSERT_EQ(a, b) << len << " " << blocks;
        }
    }
    setForcePortable(saved);
}

INSTANTIATE_TEST_SUITE_P(Paths, FormatTest, ::testing::Values(true, false), pathName);

}  // namespace
