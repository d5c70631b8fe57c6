// Every known-answer file in tests/data through one runner, on the portable
// code and on the CPU's AES instructions.

#include <gtest/gtest.h>

#include <cstring>

#include "cipher/block_cipher.h"
#include "cipher/passphrase_key.h"
#include "file_ciphers.h"
#include "vec_file.h"

using namespace qm;
using namespace qm::cipher;

namespace {

std::unique_ptr<BlockCipher> makeBlock(const std::string& section, const Bytes& key) {
    if (section == "Blowfish" && key.size() == 16) return makeBlowfish(key.data());
    if (section == "DES" && key.size() == 8) return makeDes(key.data());
    if (section == "3DES" && key.size() == 16) return makeTripleDes(key.data());
    if (section.rfind("AES-", 0) == 0 && key.size() * 8 == std::stoul(section.substr(4)))
        return makeAes(key.data(), key.size());
    throw std::runtime_error("unknown section or key length: " + section);
}

using VecTest = PathTest;

TEST_P(VecTest, BlockCiphers) {
    int count = 0;
    for (const char* file : {"aes.vec", "des.vec", "blowfish.vec"}) {
        for (const VecGroup& g : readVecFile(file)) {
            SCOPED_TRACE(g.where());
            const Bytes key = g.bytes("Key"), in = g.bytes("In"), out = g.bytes("Out");
            const auto c = makeBlock(g.section, key);
            const std::size_t bs = c->blockSize();
            ASSERT_EQ(in.size(), bs);
            if (GetParam()) {
                EXPECT_STREQ(c->provider(), "portable");
            } else if (g.section.rfind("AES-", 0) == 0) {
                EXPECT_STRNE(c->provider(), "portable");
            }

            Bytes block(bs);
            c->encryptBlocks(in.data(), block.data(), 1);
            EXPECT_EQ(toHex(block), toHex(out));
            c->decryptBlocks(out.data(), block.data(), 1);
            EXPECT_EQ(toHex(block), toHex(in));

            // Many blocks per call, unaligned, in place and out of place: 19
            // blocks cover the wide loops and their tails.
            constexpr std::size_t n = 19;
            Bytes src(n * bs + 1), dst(n * bs + 3);
            for (std::size_t i = 0; i < n; ++i) std::memcpy(&src[1 + i * bs], in.data(), bs);
            c->encryptBlocks(&src[1], &dst[3], n);
            c->encryptBlocks(&src[1], &src[1], n);
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_EQ(toHex(&dst[3 + i * bs], bs), toHex(out)) << "block " << i;
                ASSERT_EQ(toHex(&src[1 + i * bs], bs), toHex(out)) << "block " << i;
            }
            c->decryptBlocks(&src[1], &src[1], n);
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(toHex(&src[1 + i * bs], bs), toHex(in)) << "block " << i;
            ++count;
        }
    }
    EXPECT_GT(count, 0);
}

TEST_P(VecTest, FileFormatAndCascade) {
    for (const VecGroup& g : readVecFile("format.vec")) {
        SCOPED_TRACE(g.where());
        if (g.section == "EncryptedSize") {
            const auto c = cipherNamed(g.get("Cipher"));
            const std::uint64_t size = g.number("Size"), want = g.number("Out");
            EXPECT_EQ(paddedSize(size, c.blockSize()), want);
            if (size < (1u << 20)) {
                EXPECT_EQ(encryptBytes(c, Bytes(size, 0x5A)).size(), want);
            }
        } else if (g.section == "File") {
            auto c = cipherNamed(g.get("Cipher"));
            const Bytes pass = g.bytes("Passphrase"), in = g.bytes("In"), out = g.bytes("Out");
            c.setKeyFromPassphrase(std::string(pass.begin(), pass.end()));
            EXPECT_EQ(toHex(encryptBytes(c, in)), toHex(out));
            EXPECT_EQ(toHex(decryptBytes(c, out)), toHex(in));
        } else if (g.section == "Cascade") {
            const Algorithm systems[4] = {Algorithm::Blowfish, Algorithm::Des, Algorithm::TripleDes,
                                          Algorithm::Aes256};
            std::vector<FileCipher> layers;
            Bytes data = g.bytes("In");
            for (int i = 0; i < 4; ++i) {
                const Bytes pass = g.bytes("Passphrase" + std::to_string(i + 1));
                if (pass.empty()) continue;
                FileCipher& layer = layers.emplace_back(systems[i]);
                layer.setKeyFromPassphrase(std::string(pass.begin(), pass.end()));
                const std::size_t before = data.size();
                data = encryptBytes(layer, data);
                EXPECT_EQ(data.size(), paddedSize(before, layer.blockSize()));
            }
            EXPECT_EQ(toHex(data), g.get("Out"));
            for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
                data = decryptBytes(*layer, data);
            EXPECT_EQ(toHex(data), g.get("In"));
        } else {
            FAIL() << "unknown section " << g.section;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, VecTest, ::testing::Values(true, false), pathName);

TEST(KdfVectors, DerivationAndMixingCipher) {
    for (const VecGroup& g : readVecFile("kdf.vec")) {
        SCOPED_TRACE(g.where());
        const Bytes out = g.bytes("Out");
        if (g.section == "KDF-Mix") {
            const Bytes key = g.bytes("Key");
            Bytes block = g.bytes("In");
            kdfMixEncrypt(key.data(), int(g.number("Rounds")), block.data());
            EXPECT_EQ(toHex(block), toHex(out));
        } else {
            const Bytes pass = g.bytes("Passphrase");
            const std::string phrase(pass.begin(), pass.end());
            EXPECT_EQ(toHex(deriveKey(phrase, g.number("Length"))), toHex(out));
            // Shorter results are prefixes of the full 256 bytes.
            const Bytes full = deriveKey(phrase, 256);
            EXPECT_EQ(toHex(full.data(), out.size()), toHex(out));
        }
    }
}

}  // namespace
