// Each accelerated path runs the known-answer rows and random data of random
// lengths, compared with the portable code and with OpenSSL. Paths the CPU
// cannot execute are skipped, not passed.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cipher/aes_core.h"
#include "cipher/aes_vaes.h"
#include "cipher/block_cipher.h"
#include "cipher/cpu.h"
#include "cipher/des_bitslice.h"
#include "cipher/parallel.h"

namespace qm::cipher {
namespace {

using Bytes = std::vector<std::uint8_t>;
enum class Family { Des, TripleDes, Aes };

// A raw kernel as a block cipher, so that every path is driven the same way.
class RawAes final : public BlockCipher {
public:
    RawAes(const std::uint8_t* key, std::size_t len, bool wide) : wide_(wide) {
        std::uint32_t w[60];
        aesVaesKeySchedule(k_, w, aesExpandKey(key, len, w));
    }
    std::size_t blockSize() const override { return 16; }
    void encryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t n) const override {
        (wide_ ? aesVaes512Encrypt : aesVaes256Encrypt)(k_, in, out, n);
    }
    void decryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t n) const override {
        (wide_ ? aesVaes512Decrypt : aesVaes256Decrypt)(k_, in, out, n);
    }
    const char* provider() const override { return wide_ ? "raw vaes512" : "raw vaes256"; }

private:
    AesVaesKey k_;
    bool wide_;
};

class RawDes final : public BlockCipher {
public:
    RawDes(const std::uint8_t* key, bool triple) {
        (triple ? tripleDesBitsliceKeySchedule : desBitsliceKeySchedule)(enc_, key, true);
        (triple ? tripleDesBitsliceKeySchedule : desBitsliceKeySchedule)(dec_, key, false);
    }
    std::size_t blockSize() const override { return 8; }
    void encryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t n) const override {
        desBitsliceCrypt(enc_, in, out, n);
    }
    void decryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t n) const override {
        desBitsliceCrypt(dec_, in, out, n);
    }
    const char* provider() const override { return "raw bitslice"; }

private:
    DesBitsliceKey enc_, dec_;
};

std::unique_ptr<BlockCipher> portable(Family f, const Bytes& key) {
    setForcePortable(true);
    std::unique_ptr<BlockCipher> c;
    switch (f) {
        case Family::Des:
            c = makeDes(key.data());
            break;
        case Family::TripleDes:
            c = makeTripleDes(key.data());
            break;
        case Family::Aes:
            c = makeAesPortable(key.data(), key.size());
            break;
    }
    setForcePortable(false);
    return c;
}

struct Path {
    const char* name;
    Family family;
    bool (*available)();
    std::function<std::unique_ptr<BlockCipher>(const Bytes& key)> make;
};

std::vector<Path> paths() {
    auto des = [](const Bytes& k) { return makeDesBitslice(k.data(), portable(Family::Des, k)); };
    auto tdes = [](const Bytes& k) {
        return makeTripleDesBitslice(k.data(), portable(Family::TripleDes, k));
    };
    return {
        {"vaes512", Family::Aes, cpuHasVaes512,
         [](const Bytes& k) { return std::make_unique<RawAes>(k.data(), k.size(), true); }},
        {"vaes256", Family::Aes, cpuHasVaes256,
         [](const Bytes& k) { return std::make_unique<RawAes>(k.data(), k.size(), false); }},
        {"aes-dispatch", Family::Aes, [] { return cpuHasVaes256(); },
         [](const Bytes& k) { return makeAesVaes(k.data(), k.size()); }},
        // The dispatch prefers VAES, so the 128-bit kernel is reached directly.
        {"aesni", Family::Aes, cpuHasAesNi,
         [](const Bytes& k) { return makeAesNi(k.data(), k.size()); }},
        {"des-bitslice", Family::Des, cpuHasDesBitslice,
         [](const Bytes& k) { return std::make_unique<RawDes>(k.data(), false); }},
        {"3des-bitslice", Family::TripleDes, cpuHasDesBitslice,
         [](const Bytes& k) { return std::make_unique<RawDes>(k.data(), true); }},
        {"des-cipher", Family::Des, cpuHasDesBitslice, des},
        {"3des-cipher", Family::TripleDes, cpuHasDesBitslice, tdes},
    };
}

std::size_t keyLength(Family f, std::mt19937_64& rng) {
    if (f == Family::Des) return 8;
    if (f == Family::TripleDes) return 16;
    return 16 + 8 * (rng() % 3);
}

Bytes randomBytes(std::size_t n, std::mt19937_64& rng) {
    Bytes b(n);
    for (auto& x : b) x = std::uint8_t(rng());
    return b;
}

// ---- known answers -------------------------------------------------------

struct Row {
    Family family;
    Bytes key, in, out;
    std::string where;
};

Bytes hex(const std::string& s) {
    Bytes b;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2)
        b.push_back(std::uint8_t(std::stoi(s.substr(i, 2), nullptr, 16)));
    return b;
}

std::string trim(std::string s) {
    const auto a = s.find_first_not_of(" \t\r");
    const auto b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

bool sectionFamily(const std::string& name, Family& f) {
    std::string n;
    for (char c : name) n += char(std::toupper(static_cast<unsigned char>(c)));
    if (n.find("AES") != std::string::npos || n.find("RIJNDAEL") != std::string::npos)
        f = Family::Aes;
    else if (n.find("3DES") != std::string::npos || n.find("TDES") != std::string::npos ||
             n.find("TRIPLE") != std::string::npos || n.find("DES-EDE") != std::string::npos)
        f = Family::TripleDes;
    else if (n.find("DES") != std::string::npos)
        f = Family::Des;
    else
        return false;
    return true;
}

std::vector<Row> knownAnswers() {
    std::vector<Row> rows;
    const std::filesystem::path dir = std::filesystem::path(QM_SOURCE_DIR) / "tests" / "data";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".vec") continue;
        std::ifstream in(entry.path());
        std::string line;
        bool active = false;
        Row row{};
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            line = trim(line);
            if (line.empty() || line[0] == '#') continue;
            if (line.front() == '[') {
                active = sectionFamily(line, row.family);
                continue;
            }
            const auto eq = line.find('=');
            if (!active || eq == std::string::npos) continue;
            const std::string k = trim(line.substr(0, eq)), v = trim(line.substr(eq + 1));
            if (k == "Key")
                row.key = hex(v);
            else if (k == "In")
                row.in = hex(v);
            else if (k == "Out") {
                row.out = hex(v);
                row.where = entry.path().filename().string() + ":" + std::to_string(lineNo);
                rows.push_back(row);
            }
        }
    }
    return rows;
}

// Each row alone, and repeated so that it fills whole vector batches, partial
// batches and tails, at an odd offset in memory, encrypted and decrypted in place.
TEST(Kernels, KnownAnswersOnEveryPath) {
    const auto rows = knownAnswers();
    ASSERT_FALSE(rows.empty()) << "no known-answer rows in tests/data/*.vec";
    int ran = 0;
    for (const auto& path : paths()) {
        if (!path.available()) continue;
        for (const auto& row : rows) {
            if (row.family != path.family) continue;
            const auto c = path.make(row.key);
            const std::size_t bs = c->blockSize();
            ASSERT_EQ(row.in.size(), bs) << row.where;
            for (std::size_t copies : {std::size_t(1), std::size_t(700)}) {
                Bytes buf(copies * bs + 1);
                for (std::size_t i = 0; i < copies; ++i)
                    std::memcpy(&buf[1 + i * bs], row.in.data(), bs);
                c->encryptBlocks(&buf[1], &buf[1], copies);
                for (std::size_t i = 0; i < copies; ++i)
                    ASSERT_EQ(0, std::memcmp(&buf[1 + i * bs], row.out.data(), bs))
                        << path.name << " " << row.where << " block " << i << " of " << copies;
                c->decryptBlocks(&buf[1], &buf[1], copies);
                for (std::size_t i = 0; i < copies; ++i)
                    ASSERT_EQ(0, std::memcmp(&buf[1 + i * bs], row.in.data(), bs))
                        << path.name << " " << row.where << " decrypt, block " << i;
            }
            ++ran;
        }
    }
    if (ran == 0) GTEST_SKIP() << "the CPU runs none of the accelerated paths";
}

// ---- differential --------------------------------------------------------

std::vector<std::size_t> lengths(std::mt19937_64& rng) {
    std::vector<std::size_t> n = {0,  1,  2,  3,  4,   5,   7,   8,    31,  32,
                                  33, 63, 64, 65, 511, 512, 513, 1023, 1537};
    for (int i = 0; i < 6; ++i) n.push_back(rng() % 5000);
    n.push_back(40000 + rng() % 1000);  // large enough to be split between threads
    return n;
}

TEST(Kernels, EveryPathMatchesThePortableCodeOnRandomData) {
    std::mt19937_64 rng(20240611);
    int ran = 0;
    for (const auto& path : paths()) {
        if (!path.available()) continue;
        ++ran;
        for (std::size_t blocks : lengths(rng)) {
            const Bytes key = randomBytes(keyLength(path.family, rng), rng);
            const auto fast = path.make(key);
            const auto ref = portable(path.family, key);
            const std::size_t bs = fast->blockSize(), off = rng() % 16;
            const Bytes plain = randomBytes(blocks * bs, rng);
            Bytes want(blocks * bs), got(blocks * bs + off + 1, 0x5A);
            ref->encryptBlocks(plain.data(), want.data(), blocks);
            fast->encryptBlocks(plain.data(), got.data() + off, blocks);
            ASSERT_TRUE(std::equal(want.begin(), want.end(), got.begin() + off))
                << path.name << " encrypt, " << blocks << " blocks, key " << key.size();
            ASSERT_EQ(got[off + want.size()], 0x5A) << path.name << " wrote past the end";
            fast->decryptBlocks(got.data() + off, got.data() + off, blocks);
            ASSERT_TRUE(std::equal(plain.begin(), plain.end(), got.begin() + off))
                << path.name << " decrypt, " << blocks << " blocks";
        }
    }
    if (ran == 0) GTEST_SKIP() << "the CPU runs none of the accelerated paths";
}

// Shares of uneven size (three threads on any machine) give the same bytes as one thread.
TEST(Kernels, SplittingBetweenThreadsChangesNoByte) {
    if (!cpuHasDesBitslice() && !cpuHasVaes256()) GTEST_SKIP();
    std::mt19937_64 rng(7);
    for (const auto& path : paths()) {
        const std::string name = path.name;
        // The raw kernels never split; the dispatched ciphers do.
        if (!path.available() ||
            (name != "aes-dispatch" && name.find("-cipher") == std::string::npos))
            continue;
        const Bytes key = randomBytes(keyLength(path.family, rng), rng);
        const auto c = path.make(key);
        const std::size_t blocks = 100000 + rng() % 999;
        const Bytes plain = randomBytes(blocks * c->blockSize(), rng);
        Bytes one(plain.size()), three(plain.size());
        setParallelThreads(1);
        c->encryptBlocks(plain.data(), one.data(), blocks);
        setParallelThreads(3);
        c->encryptBlocks(plain.data(), three.data(), blocks);
        setParallelThreads(0);
        ASSERT_EQ(one, three) << path.name;
    }
}

// ---- independent oracle --------------------------------------------------

const EVP_CIPHER* openSslCipher(Family f, std::size_t keyLen, OSSL_LIB_CTX* ctx) {
    switch (f) {
        case Family::Des:
            return EVP_CIPHER_fetch(ctx, "DES-ECB", nullptr);
        case Family::TripleDes:
            return EVP_CIPHER_fetch(ctx, "DES-EDE-ECB", nullptr);
        case Family::Aes:
            return EVP_CIPHER_fetch(ctx,
                                    keyLen == 16   ? "AES-128-ECB"
                                    : keyLen == 24 ? "AES-192-ECB"
                                                   : "AES-256-ECB",
                                    nullptr);
    }
    return nullptr;
}

TEST(Kernels, EveryPathMatchesOpenSsl) {
    OSSL_LIB_CTX* ctx = OSSL_LIB_CTX_new();
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(ctx, "legacy");
    OSSL_PROVIDER* deflt = OSSL_PROVIDER_load(ctx, "default");
    ASSERT_NE(deflt, nullptr);
    std::mt19937_64 rng(99);
    int ran = 0;
    for (const auto& path : paths()) {
        if (!path.available()) continue;
        if (path.family != Family::Aes && legacy == nullptr) continue;
        const Bytes key = randomBytes(keyLength(path.family, rng), rng);
        const auto c = path.make(key);
        const std::size_t blocks = 1 + rng() % 3000;
        const Bytes plain = randomBytes(blocks * c->blockSize(), rng);
        Bytes mine(plain.size()), theirs(plain.size());
        c->encryptBlocks(plain.data(), mine.data(), blocks);

        EVP_CIPHER* cipher = const_cast<EVP_CIPHER*>(openSslCipher(path.family, key.size(), ctx));
        ASSERT_NE(cipher, nullptr) << path.name;
        EVP_CIPHER_CTX* e = EVP_CIPHER_CTX_new();
        int len = 0;
        ASSERT_EQ(1, EVP_EncryptInit_ex(e, cipher, nullptr, key.data(), nullptr));
        EVP_CIPHER_CTX_set_padding(e, 0);
        ASSERT_EQ(1, EVP_EncryptUpdate(e, theirs.data(), &len, plain.data(), int(plain.size())));
        EVP_CIPHER_CTX_free(e);
        EVP_CIPHER_free(cipher);
        ASSERT_EQ(mine, theirs) << path.name << ", " << blocks << " blocks";
        ++ran;
    }
    if (legacy) OSSL_PROVIDER_unload(legacy);
    OSSL_PROVIDER_unload(deflt);
    OSSL_LIB_CTX_free(ctx);
    if (ran == 0) GTEST_SKIP() << "the CPU runs none of the accelerated paths";
}

}  // namespace
}  // namespace qm::cipher
