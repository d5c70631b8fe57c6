// Properties of the block-file format and of the component classes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "cipher/block_cipher.h"
#include "cipher/lb_kdf.h"
#include "components.h"
#include "vec_file.h"

using namespace qm;

using namespace qm::cipher;
namespace fs = std::filesystem;

namespace {

Bytes RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = std::uint8_t(rng());
    return b;
}

std::size_t BlockOf(const std::string& name) { return name.rfind("AES", 0) == 0 ? 16 : 8; }

// The raw block cipher behind a keyed component.
std::unique_ptr<BlockCipher> BlockFor(const std::string& name, TLbSymmetricCipher& c) {
    std::uint8_t key[32] = {};
    if (name == "Blowfish") return static_cast<TLbBlowfish&>(c).GetKey(key), MakeBlowfish(key);
    if (name == "DES") return static_cast<TLbDES&>(c).GetKey(key), MakeDES(key);
    if (name == "3DES") return static_cast<TLb3DES&>(c).GetKey(key), Make3DES(key);
    auto& r = static_cast<TLbRijndael&>(c);
    r.GetKey(key);
    return MakeAES(key, std::size_t(r.KeyLength()));
}

// The format written the slow, obvious way: one block per call.
Bytes ReferenceEncrypt(const BlockCipher& bc, const Bytes& in) {
    const std::size_t bs = bc.block_size();
    Bytes out((in.size() / bs + 1) * bs, 0);
    std::memcpy(out.data(), in.data(), in.size());
    out.back() = std::uint8_t(in.size() % bs);
    for (std::size_t i = 0; i < out.size(); i += bs) bc.encrypt_n(&out[i], &out[i], 1);
    return out;
}

void ExpectInvalidFormat(const std::function<void()>& f) {
    try {
        f();
        ADD_FAILURE() << "no exception";
    } catch (const ECipherException& e) {
        EXPECT_STREQ(e.what(), "Invalid file format");
    }
}

using FormatTest = PathTest;

TEST_P(FormatTest, EverySizeRoundTripsWithTheAdvertisedLength) {
    for (const std::string& name : ComponentNames()) {
        SCOPED_TRACE(name);
        const auto c = MakeComponent(name);
        c->GenerateKey("correct horse");
        const std::size_t bs = BlockOf(name);
        for (std::size_t n = 0; n <= 4 * bs + 1; ++n) {
            const Bytes plain = RandomBytes(n, unsigned(n));
            const Bytes enc = EncryptBytes(*c, plain);
            ASSERT_EQ(enc.size(), c->EncryptedSize64(n)) << n;
            ASSERT_EQ(enc.size(), (n / bs + 1) * bs) << n;
            ASSERT_EQ(DecryptBytes(*c, enc), plain) << n;
            ASSERT_EQ(EncryptBytes(*c, plain), enc) << "not deterministic at " << n;
        }
    }
}

TEST_P(FormatTest, BulkFileIoMatchesOneBlockAtATime) {
    // Sizes around the 1 MiB bulk buffer, through real buffered files.
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("qm_bulk_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const std::string& name : {std::string("Blowfish"), std::string("AES-256")}) {
        SCOPED_TRACE(name);
        const auto c = MakeComponent(name);
        c->GenerateKey("bulk");
        const auto bc = BlockFor(name, *c);
        for (std::size_t n : {std::size_t(1 << 20), std::size_t((5 << 19) + 7)}) {
            const Bytes plain = RandomBytes(n, unsigned(n));
            const Bytes want = ReferenceEncrypt(*bc, plain);
            const fs::path in = dir / "in", enc = dir / "enc", back = dir / "back";
            std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(plain.data()),
                                                      std::streamsize(n));
            c->EncryptFile(in, enc);
            std::ifstream e(enc, std::ios::binary);
            const Bytes got((std::istreambuf_iterator<char>(e)), {});
            ASSERT_TRUE(got == want) << n;
            EXPECT_EQ(EncryptBytes(*c, plain), want);
            c->DecryptFile(enc, back);
            std::ifstream b(back, std::ios::binary);
            ASSERT_TRUE(Bytes((std::istreambuf_iterator<char>(b)), {}) == plain) << n;
        }
    }
    fs::remove_all(dir);
}

TEST_P(FormatTest, BytesPastTheLastWholeBlockAreIgnored) {
    for (const std::string& name : ComponentNames()) {
        SCOPED_TRACE(name);
        const auto c = MakeComponent(name);
        c->GenerateKey("tail");
        const Bytes plain = RandomBytes(13, 1);
        const Bytes enc = EncryptBytes(*c, plain);
        for (std::size_t extra = 1; extra < BlockOf(name); ++extra) {
            Bytes longer = enc;
            longer.resize(enc.size() + extra, 0xEE);
            EXPECT_EQ(DecryptBytes(*c, longer), plain) << extra;
        }
    }
}

TEST_P(FormatTest, InputShorterThanOneBlockIsInvalid) {
    for (const std::string& name : ComponentNames()) {
        SCOPED_TRACE(name);
        const auto c = MakeComponent(name);
        for (std::size_t n = 0; n < BlockOf(name); ++n) {
            TMemoryStream in(Bytes(n, 1)), out;
            ExpectInvalidFormat([&] { c->DecryptStream(in, out); });
            EXPECT_EQ(out.Size(), 0u);
        }
    }
}

// A stream whose size promises more than it delivers, like a file that
// shrinks while it is read.
class ShrinkingStream : public TMemoryStream {
public:
    ShrinkingStream(Bytes data, std::uint64_t claimed)
        : TMemoryStream(std::move(data)), claimed_(claimed) {}
    std::uint64_t Size() override { return claimed_; }

private:
    std::uint64_t claimed_;
};

TEST(FormatErrors, ShrinkingInputFailsAfterTheWholeBlocksItDelivered) {
    TLbDES des;
    des.GenerateKey("x");
    ShrinkingStream in(RandomBytes(21, 2), 40);
    TMemoryStream out;
    ExpectInvalidFormat([&] { des.EncryptStream(in, out); });
    EXPECT_EQ(out.Size(), 16u);

    ShrinkingStream short_final(RandomBytes(3, 3), 5);  // no whole block, short remainder
    TMemoryStream out2;
    ExpectInvalidFormat([&] { des.EncryptStream(short_final, out2); });
    EXPECT_EQ(out2.Size(), 0u);
}

// Decryption rejects final blocks that no encryption writes: a count byte of
// the block size or more, or non-zero fill between the data and the count.
TEST_P(FormatTest, ImpossibleFinalBlockIsRejectedAndNothingMoreWritten) {
    for (const std::string& name : {std::string("Blowfish"), std::string("3DES"),
                                    std::string("AES-256")}) {
        SCOPED_TRACE(name);
        const auto c = MakeComponent(name);
        c->GenerateKey("final");
        const auto bc = BlockFor(name, *c);
        const std::size_t bs = bc->block_size();
        const Bytes first = RandomBytes(bs, 4);

        auto decrypt_with_final = [&](const Bytes& final_plain) {
            Bytes enc(2 * bs);
            bc->encrypt_n(first.data(), enc.data(), 1);
            bc->encrypt_n(final_plain.data(), enc.data() + bs, 1);
            TMemoryStream in(enc), out;
            c->DecryptStream(in, out);
            return out.Data();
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
            bc->encrypt_n(first.data(), enc.data(), 1);
            bc->encrypt_n(final_plain.data(), enc.data() + bs, 1);
            TMemoryStream in(enc), out;
            ExpectInvalidFormat([&] { c->DecryptStream(in, out); });
            EXPECT_EQ(out.Data(), first) << int(bad.count) << " " << bad.nonzero_at;
        }
    }
}

TEST(FormatErrors, WrongPassphraseIsAlmostAlwaysReported) {
    TLbRijndael right;
    right.SetKeySize(ks256);
    right.GenerateKey("right");
    const Bytes enc = EncryptBytes(right, RandomBytes(100, 5));
    int rejected = 0;
    for (int i = 0; i < 200; ++i) {
        TLbRijndael wrong;
        wrong.SetKeySize(ks256);
        wrong.GenerateKey("wrong" + std::to_string(i));
        try {
            DecryptBytes(wrong, enc);
        } catch (const ECipherException&) {
            ++rejected;
        }
    }
    EXPECT_GE(rejected, 195);
}

TEST_P(FormatTest, ChainedModeRoundTripsWithALeadingBlock) {
    for (const std::string& name : ComponentNames()) {
        SCOPED_TRACE(name);
        const auto c = MakeComponent(name);
        c->CipherMode = cmCBC;
        c->GenerateKey("chain");
        const std::size_t bs = BlockOf(name);
        for (std::size_t n : {std::size_t(0), bs - 1, bs, 3 * bs + 2, std::size_t(70000)}) {
            const Bytes plain = RandomBytes(n, unsigned(n));
            const Bytes enc = EncryptBytes(*c, plain);
            ASSERT_EQ(enc.size(), c->EncryptedSize64(n) + bs);
            ASSERT_EQ(DecryptBytes(*c, enc), plain) << n;
            EXPECT_NE(EncryptBytes(*c, plain), enc) << "starting block repeats";
        }
        Bytes equal_blocks(4 * bs, 0x42);
        const Bytes enc = EncryptBytes(*c, equal_blocks);
        EXPECT_NE(Bytes(enc.begin() + long(bs), enc.begin() + long(2 * bs)),
                  Bytes(enc.begin() + long(2 * bs), enc.begin() + long(3 * bs)));
        TMemoryStream one_block(Bytes(bs, 0)), out;
        ExpectInvalidFormat([&] { c->DecryptStream(one_block, out); });
    }
}

TEST(Components, PropertiesAndUnknownMode) {
    TLbRijndael r;
    EXPECT_EQ(r.Version(), "2.07");
    r.SetVersion("9.99");
    EXPECT_EQ(r.Version(), "2.07");
    EXPECT_EQ(r.CipherMode, cmECB);
    EXPECT_EQ(r.KeySize(), ks128);
    EXPECT_EQ(r.KeyLength(), 16);
    for (auto [ks, len] : {std::pair{ks192, 24}, std::pair{ks256, 32}, std::pair{ks128, 16}}) {
        r.SetKeySize(ks);
        EXPECT_EQ(r.KeySize(), ks);
        EXPECT_EQ(r.KeyLength(), len);
    }
    std::uint8_t key[32];
    r.GetKey(key);
    EXPECT_EQ(ToHex(key, 32), std::string(64, '0'));  // new components hold a zero key

    r.CipherMode = TLbCipherMode(7);
    TMemoryStream in(Bytes(40, 1)), out;
    r.EncryptStream(in, out);
    r.DecryptStream(in, out);
    EXPECT_EQ(out.Size(), 0u);
}

TEST(Components, GenerateKeyFillsOnlyTheKeyLengthInUse) {
    struct Case {
        std::string name;
        std::size_t buffer, used;
    };
    for (const Case& k : {Case{"Blowfish", 16, 16}, Case{"DES", 8, 8}, Case{"3DES", 16, 16},
                          Case{"AES-128", 32, 16}, Case{"AES-192", 32, 24},
                          Case{"AES-256", 32, 32}}) {
        SCOPED_TRACE(k.name);
        auto c = MakeComponent(k.name);
        Bytes marker(32, 0xAA), got(32, 0);
        auto set = [&](const Bytes& v) {
            if (k.name == "Blowfish") static_cast<TLbBlowfish&>(*c).SetKey(v.data());
            else if (k.name == "DES") static_cast<TLbDES&>(*c).SetKey(v.data());
            else if (k.name == "3DES") static_cast<TLb3DES&>(*c).SetKey(v.data());
            else static_cast<TLbRijndael&>(*c).SetKey(v.data());
        };
        auto get = [&] {
            if (k.name == "Blowfish") static_cast<TLbBlowfish&>(*c).GetKey(got.data());
            else if (k.name == "DES") static_cast<TLbDES&>(*c).GetKey(got.data());
            else if (k.name == "3DES") static_cast<TLb3DES&>(*c).GetKey(got.data());
            else static_cast<TLbRijndael&>(*c).GetKey(got.data());
        };
        set(marker);
        c->GenerateKey("abc");
        get();
        EXPECT_EQ(ToHex(got.data(), k.used), ToHex(DeriveKey("abc", k.used)));
        EXPECT_EQ(ToHex(got.data() + k.used, k.buffer - k.used),
                  ToHex(marker.data(), k.buffer - k.used));

        set(marker);
        c->RandomizeKey();
        get();
        const Bytes first(got.begin(), got.begin() + long(k.buffer));
        EXPECT_EQ(ToHex(got.data() + k.used, k.buffer - k.used),
                  ToHex(marker.data(), k.buffer - k.used));
        c->RandomizeKey();
        get();
        EXPECT_NE(ToHex(first.data(), k.used), ToHex(got.data(), k.used));
    }
}

TEST(Blowfish, IsAnExclusiveOrWithAKeyedMask) {
    TLbBlowfish bf;
    bf.GenerateKey("mask");
    std::uint8_t key[16];
    bf.GetKey(key);
    const auto bc = MakeBlowfish(key);
    const Bytes x = RandomBytes(8, 6), y = RandomBytes(8, 7);
    Bytes ex(8), ey(8), dx(8);
    bc->encrypt_n(x.data(), ex.data(), 1);
    bc->encrypt_n(y.data(), ey.data(), 1);
    bc->decrypt_n(x.data(), dx.data(), 1);
    EXPECT_EQ(ex, dx);  // both directions are the same transformation
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ex[i] ^ ey[i], x[i] ^ y[i]);

    const Bytes empty = EncryptBytes(bf, {});
    Bytes mask(8);
    bc->encrypt_n(Bytes(8, 0).data(), mask.data(), 1);
    EXPECT_EQ(empty, mask);

    const Bytes three = EncryptBytes(bf, {0x11, 0x22, 0x33});
    Bytes want3 = empty;
    want3[0] ^= 0x11, want3[1] ^= 0x22, want3[2] ^= 0x33, want3[7] ^= 3;
    EXPECT_EQ(three, want3);

    const Bytes eight = EncryptBytes(bf, x);
    Bytes want8(16);
    for (int i = 0; i < 8; ++i) want8[i] = x[i] ^ mask[i], want8[8 + i] = empty[i];
    EXPECT_EQ(eight, want8);
}

TEST(DES, ParityBitsAreIgnoredAndEqualHalvesMakeSingleDES) {
    const Bytes key = RandomBytes(16, 8), blocks = RandomBytes(8 * 11, 9);
    Bytes want(blocks.size()), got(blocks.size());
    MakeDES(key.data())->encrypt_n(blocks.data(), want.data(), 11);
    for (int i = 0; i < 8; ++i) {
        Bytes k = key;
        k[i] ^= 1;
        MakeDES(k.data())->encrypt_n(blocks.data(), got.data(), 11);
        EXPECT_EQ(got, want) << "byte " << i;
    }

    Bytes twice(16);
    std::memcpy(twice.data(), key.data(), 8);
    std::memcpy(twice.data() + 8, key.data(), 8);
    Make3DES(twice.data())->encrypt_n(blocks.data(), got.data(), 11);
    EXPECT_EQ(got, want);
    Make3DES(twice.data())->decrypt_n(want.data(), got.data(), 11);
    EXPECT_EQ(got, blocks);

    // Triple-DES is DES-encrypt(k1), DES-decrypt(k2), DES-encrypt(k1), and the
    // parity bits of both keys are ignored.
    const auto d1 = MakeDES(key.data()), d2 = MakeDES(key.data() + 8);
    Bytes step(blocks.size());
    d1->encrypt_n(blocks.data(), step.data(), 11);
    d2->decrypt_n(step.data(), step.data(), 11);
    d1->encrypt_n(step.data(), step.data(), 11);
    Bytes k = key;
    for (auto& b : k) b ^= 1;
    Make3DES(k.data())->encrypt_n(blocks.data(), got.data(), 11);
    EXPECT_EQ(got, step);
}

TEST(AES, PortableAndAcceleratedAgreeOnBulkData) {
    if (!CpuHasAesNi()) GTEST_SKIP() << "no AES instructions";
    const bool saved = ForcePortable();
    for (std::size_t len : {16, 24, 32}) {
        const Bytes key = RandomBytes(len, unsigned(len)), data = RandomBytes(16 * 1000 + 16, 10);
        for (std::size_t blocks : {std::size_t(1), std::size_t(7), std::size_t(8),
                                   std::size_t(9), std::size_t(1001)}) {
            Bytes a(16 * blocks), b(16 * blocks);
            SetForcePortable(true);
            const auto p = MakeAES(key.data(), len);
            SetForcePortable(false);
            const auto h = MakeAES(key.data(), len);
            ASSERT_STRNE(h->provider(), "portable");
            p->encrypt_n(data.data(), a.data(), blocks);
            h->encrypt_n(data.data(), b.data(), blocks);
            ASSERT_EQ(a, b) << len << " " << blocks;
            p->decrypt_n(data.data(), a.data(), blocks);
            h->decrypt_n(data.data(), b.data(), blocks);
            ASSERT_EQ(a, b) << len << " " << blocks;
        }
    }
    SetForcePortable(saved);
}

TEST(Progress, ReportedEveryFewMiBAndAtTheEnd) {
    TLbBlowfish bf;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    bf.OnProgress = [&](std::uint64_t done, std::uint64_t total) {
        calls.emplace_back(done, total);
    };
    const std::size_t n = 20u << 20;
    TMemoryStream in(Bytes(n + 3, 0)), out;
    bf.EncryptStream(in, out);
    ASSERT_GE(calls.size(), 3u);
    for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_GT(calls[i].first, calls[i - 1].first);
    EXPECT_EQ(calls.back(), std::make_pair(std::uint64_t(n + 3), std::uint64_t(n + 3)));
}

INSTANTIATE_TEST_SUITE_P(Paths, FormatTest, ::testing::Values(true, false), PathName);

// File operations: paths, modes, error texts.
class FileOps : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("qm_fileops_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const fs::path& p, const std::string& s) {
        std::ofstream(p, std::ios::binary) << s;
    }
    std::string Read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), {});
    }
    fs::path dir_;
};

TEST_F(FileOps, RoundTripReplacesExistingOutputWithAPrivateFile) {
    TLbRijndael r;
    r.SetKeySize(ks256);
    r.GenerateKey("files");
    Write(dir_ / "a.txt", "hello, world");
    Write(dir_ / "a.txt.lok", std::string(1000, 'x'));  // replaced, not appended to
    r.EncryptFile(dir_ / "a.txt", dir_ / "a.txt.lok");
    EXPECT_EQ(fs::file_size(dir_ / "a.txt.lok"), 16u);
    r.DecryptFile(dir_ / "a.txt.lok", dir_ / "b.txt");
    EXPECT_EQ(Read(dir_ / "b.txt"), "hello, world");
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "b.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileOps, ErrorsNameTheFullPathAndTheSystemReason) {
    TLbDES des;
    const fs::path saved = fs::current_path();
    fs::current_path(dir_);
    auto message = [&](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const ECipherException& e) {
            return e.what();
        }
        return "no exception";
    };
    const std::string missing = message([&] { des.EncryptFile("sub/../missing.txt", "out"); });
    const std::string noFolder = message([&] {
        Write(dir_ / "in", "data");
        des.EncryptFile("in", "nofolder/out");
    });
    fs::current_path(saved);
    EXPECT_EQ(missing, "Cannot open file \"" + (dir_ / "missing.txt").string() +
                           "\". No such file or directory");
    EXPECT_EQ(noFolder, "Cannot create file \"" + (dir_ / "nofolder/out").string() +
                            "\". No such file or directory");
    EXPECT_FALSE(fs::exists(dir_ / "out"));
    EXPECT_THAT(message([&] { des.EncryptFile(dir_, dir_ / "x"); }),
                ::testing::HasSubstr("Is a directory"));
}

TEST_F(FileOps, ShortInputLeavesAnEmptyOutputAndSameFileIsRefused) {
    TLbBlowfish bf;
    Write(dir_ / "short.lok", "1234567");
    ExpectInvalidFormat([&] { bf.DecryptFile(dir_ / "short.lok", dir_ / "short"); });
    ASSERT_TRUE(fs::exists(dir_ / "short"));
    EXPECT_EQ(fs::file_size(dir_ / "short"), 0u);

    // Creating the output would truncate the input before it is read.
    Write(dir_ / "same", "precious");
    EXPECT_THROW(bf.EncryptFile(dir_ / "same", dir_ / "." / "same"), ECipherException);
    EXPECT_EQ(Read(dir_ / "same"), "precious");
}

}  // namespace
