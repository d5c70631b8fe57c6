// Every known-answer file in tests/data through one runner, on the portable
// code and on the CPU's AES instructions.

#include <gtest/gtest.h>

#include <cstring>

#include "cipher/block_cipher.h"
#include "cipher/lb_kdf.h"
#include "components.h"
#include "vec_file.h"

using namespace qm;

using namespace qm::cipher;

namespace {

std::unique_ptr<BlockCipher> MakeBlock(const std::string& section, const Bytes& key) {
    if (section == "Blowfish" && key.size() == 16) return MakeBlowfish(key.data());
    if (section == "DES" && key.size() == 8) return MakeDES(key.data());
    if (section == "3DES" && key.size() == 16) return Make3DES(key.data());
    if (section.rfind("AES-", 0) == 0 && key.size() * 8 == std::stoul(section.substr(4)))
        return MakeAES(key.data(), key.size());
    throw std::runtime_error("unknown section or key length: " + section);
}

using VecTest = PathTest;

TEST_P(VecTest, BlockCiphers) {
    int count = 0;
    for (const char* file : {"aes.vec", "des.vec", "blowfish.vec"}) {
        for (const VecGroup& g : ReadVecFile(file)) {
            SCOPED_TRACE(g.Where());
            const Bytes key = g.Bytes("Key"), in = g.Bytes("In"), out = g.Bytes("Out");
            const auto c = MakeBlock(g.section, key);
            const std::size_t bs = c->block_size();
            ASSERT_EQ(in.size(), bs);
            if (GetParam()) {
                EXPECT_STREQ(c->provider(), "portable");
            } else if (g.section.rfind("AES-", 0) == 0) {
                EXPECT_STRNE(c->provider(), "portable");
            }

            Bytes block(bs);
            c->encrypt_n(in.data(), block.data(), 1);
            EXPECT_EQ(ToHex(block), ToHex(out));
            c->decrypt_n(out.data(), block.data(), 1);
            EXPECT_EQ(ToHex(block), ToHex(in));

            // Many blocks per call, unaligned, in place and out of place: 19
            // blocks cover the wide loops and their tails.
            constexpr std::size_t n = 19;
            Bytes src(n * bs + 1), dst(n * bs + 3);
            for (std::size_t i = 0; i < n; ++i) std::memcpy(&src[1 + i * bs], in.data(), bs);
            c->encrypt_n(&src[1], &dst[3], n);
            c->encrypt_n(&src[1], &src[1], n);
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_EQ(ToHex(&dst[3 + i * bs], bs), ToHex(out)) << "block " << i;
                ASSERT_EQ(ToHex(&src[1 + i * bs], bs), ToHex(out)) << "block " << i;
            }
            c->decrypt_n(&src[1], &src[1], n);
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(ToHex(&src[1 + i * bs], bs), ToHex(in)) << "block " << i;
            ++count;
        }
    }
    EXPECT_GT(count, 0);
}

TEST_P(VecTest, FileFormatAndCascade) {
    for (const VecGroup& g : ReadVecFile("format.vec")) {
        SCOPED_TRACE(g.Where());
        if (g.section == "EncryptedSize") {
            const auto c = MakeComponent(g.Get("Cipher"));
            const std::uint64_t size = g.Number("Size"), want = g.Number("Out");
            EXPECT_EQ(c->EncryptedSize64(size), want);
            if (size <= UINT32_MAX) {  // the 32-bit form wraps like its callers expect
                EXPECT_EQ(c->EncryptedSize(std::uint32_t(size)), std::uint32_t(want));
            }
        } else if (g.section == "File") {
            const auto c = MakeComponent(g.Get("Cipher"));
            const Bytes pass = g.Bytes("Passphrase"), in = g.Bytes("In"), out = g.Bytes("Out");
            c->GenerateKey(std::string(pass.begin(), pass.end()));
            EXPECT_EQ(ToHex(EncryptBytes(*c, in)), ToHex(out));
            EXPECT_EQ(ToHex(DecryptBytes(*c, out)), ToHex(in));
        } else if (g.section == "Cascade") {
            const char* names[4] = {"Blowfish", "DES", "3DES", "AES-256"};
            std::unique_ptr<TLbSymmetricCipher> layers[4];
            Bytes data = g.Bytes("In");
            for (int i = 0; i < 4; ++i) {
                const Bytes pass = g.Bytes("Passphrase" + std::to_string(i + 1));
                if (pass.empty()) continue;
                layers[i] = MakeComponent(names[i]);
                layers[i]->GenerateKey(std::string(pass.begin(), pass.end()));
                const std::size_t before = data.size();
                data = EncryptBytes(*layers[i], data);
                EXPECT_EQ(data.size(), layers[i]->EncryptedSize64(before));
            }
            EXPECT_EQ(ToHex(data), g.Get("Out"));
            for (int i = 3; i >= 0; --i)
                if (layers[i]) data = DecryptBytes(*layers[i], data);
            EXPECT_EQ(ToHex(data), g.Get("In"));
        } else {
            FAIL() << "unknown section " << g.section;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, VecTest, ::testing::Values(true, false), PathName);

TEST(KdfVectors, DerivationAndMixingCipher) {
    for (const VecGroup& g : ReadVecFile("kdf.vec")) {
        SCOPED_TRACE(g.Where());
        const Bytes out = g.Bytes("Out");
        if (g.section == "KDF-Mix") {
            const Bytes key = g.Bytes("Key");
            Bytes block = g.Bytes("In");
            KdfMixEncrypt(key.data(), int(g.Number("Rounds")), block.data());
            EXPECT_EQ(ToHex(block), ToHex(out));
        } else {
            const Bytes pass = g.Bytes("Passphrase");
            const std::string phrase(pass.begin(), pass.end());
            EXPECT_EQ(ToHex(DeriveKey(phrase, g.Number("Length"))), ToHex(out));
            // Shorter results are prefixes of the full 256 bytes.
            const Bytes full = DeriveKey(phrase, 256);
            EXPECT_EQ(ToHex(full.data(), out.size()), ToHex(out));
        }
    }
}

}  // namespace
