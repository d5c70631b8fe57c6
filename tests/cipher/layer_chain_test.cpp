// The layers chained in memory against the layer-by-layer form (each layer a
// whole stream operation of its own), and runChain between file descriptors.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>

#include "cipher/cipher_error.h"
#include "cipher/layer_chain.h"
#include "cipher/parallel.h"
#include "file_ciphers.h"
#include "vec_file.h"

using namespace qm;
using namespace qm::cipher;

namespace {

constexpr Algorithm kSystems[4] = {Algorithm::Blowfish, Algorithm::Des, Algorithm::TripleDes,
                                   Algorithm::Aes256};
const std::string kPhrases[4] = {"first", "second", "third", "fourth"};

Bytes randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = std::uint8_t(rng());
    return b;
}

FileCipher keyed(int system, const std::string& phrase) {
    FileCipher c(kSystems[system]);
    c.setKeyFromPassphrase(phrase);
    return c;
}

// The systems in `mask` (bit n: system n+1), encrypting 1..4 or decrypting 4..1.
LayerChain chainFor(unsigned mask, Direction d, const std::string* phrases = kPhrases) {
    LayerChain chain;
    for (int k = 0; k < 4; ++k) {
        const int n = d == Direction::Encrypt ? k : 3 - k;
        if (mask & (1u << n))
            chain.add(LayerStream(keyed(n, phrases[n]).blockCipher(), d));
    }
    return chain;
}

// The layer-by-layer result: each layer a whole stream operation.
Bytes layered(unsigned mask, Direction d, Bytes data) {
    for (int k = 0; k < 4; ++k) {
        const int n = d == Direction::Encrypt ? k : 3 - k;
        if (!(mask & (1u << n))) continue;
        const FileCipher c = keyed(n, kPhrases[n]);
        data = d == Direction::Encrypt ? encryptBytes(c, data) : decryptBytes(c, data);
    }
    return data;
}

// Pushes `in` in pieces of the given sizes (the last piece takes the rest),
// each through a buffer with only the headroom the chain asks for before it.
Bytes pushInPieces(LayerChain& chain, const Bytes& in, const std::vector<std::size_t>& pieces) {
    Bytes out;
    std::size_t at = 0;
    for (std::size_t i = 0; at < in.size() || i == 0; ++i) {
        const std::size_t n =
            i < pieces.size() ? std::min(pieces[i], in.size() - at) : in.size() - at;
        Bytes buf(chain.headroom() + n);
        if (n) std::memcpy(buf.data() + chain.headroom(), in.data() + at, n);  // in may be empty
        const auto got = chain.push(buf.data() + chain.headroom(), n);
        EXPECT_GE(got.data(), buf.data());
        out.insert(out.end(), got.begin(), got.end());
        at += n;
        if (i >= pieces.size()) break;
    }
    const auto tail = chain.finish();
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// An in-memory file holding `data`, at offset 0.
int memoryFile(const Bytes& data) {
    const int fd = ::memfd_create("chain", MFD_CLOEXEC);
    EXPECT_GE(fd, 0);
    if (!data.empty()) {
        EXPECT_EQ(::write(fd, data.data(), data.size()), ssize_t(data.size()));
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

Bytes contentOf(int fd) {
    Bytes out(std::size_t(::lseek(fd, 0, SEEK_END)));
    EXPECT_EQ(::pread(fd, out.data(), out.size(), 0), ssize_t(out.size()));
    return out;
}

// Through runChain between two in-memory files.
Bytes runThrough(LayerChain& chain, const Bytes& in, std::size_t chunk) {
    const int i = memoryFile(in), o = memoryFile({});
    ChainOptions options;
    options.chunkSize = chunk;
    const ChainResult r = runChain(chain, i, o, options);
    Bytes out = contentOf(o);
    EXPECT_EQ(r.bytesIn, in.size());
    EXPECT_EQ(r.bytesOut, out.size());
    ::close(i);
    ::close(o);
    return out;
}

// Every subset of the four systems, both ways, at every size around the block
// sizes and around the chunk's edges (the chunk holds 4096 bytes here).
TEST(LayerChain, EverySubsetAtEveryBoundaryEqualsTheLayerByLayerResult) {
    std::vector<std::size_t> sizes;
    for (std::size_t n = 0; n <= 40; ++n) sizes.push_back(n);
    for (std::size_t edge : {4096, 8192, 3 * 4096})
        for (int d = -33; d <= 33; d += (d > -9 && d < 9) ? 1 : 8)
            sizes.push_back(std::size_t(int(edge) + d));
    for (unsigned mask = 0; mask < 16; ++mask) {
        SCOPED_TRACE("systems mask " + std::to_string(mask));
        for (std::size_t n : sizes) {
            const Bytes plain = randomBytes(n, unsigned(n * 16 + mask));
            const Bytes want = layered(mask, Direction::Encrypt, plain);
            LayerChain enc = chainFor(mask, Direction::Encrypt);
            ASSERT_EQ(runThrough(enc, plain, 4096), want) << n;
            LayerChain dec = chainFor(mask, Direction::Decrypt);
            ASSERT_EQ(runThrough(dec, want, 4096), plain) << n;
            // The chain takes its next input at once.
            ASSERT_EQ(runThrough(enc, plain, 4096), want) << n;
        }
    }
}

TEST(LayerChain, KnownAnswersInRandomPieces) {
    std::mt19937 rng(7);
    auto pieces = [&](std::size_t total) {
        std::vector<std::size_t> p;
        for (std::size_t at = 0; at < total;) {
            p.push_back(rng() % 24);  // empty pieces too
            at += p.back();
        }
        return p;
    };
    int groups = 0;
    for (const VecGroup& g : readVecFile("format.vec")) {
        SCOPED_TRACE(g.where());
        if (g.section != "File" && g.section != "Cascade") continue;
        const Bytes in = g.bytes("In");
        LayerChain enc, dec;
        if (g.section == "File") {
            auto c = cipherNamed(g.get("Cipher"));
            const Bytes pass = g.bytes("Passphrase");
            c.setKeyFromPassphrase(std::string(pass.begin(), pass.end()));
            enc.add(LayerStream(c.blockCipher(), Direction::Encrypt));
            dec.add(LayerStream(c.blockCipher(), Direction::Decrypt));
        } else if (g.section == "Cascade") {
            std::string phrases[4];
            unsigned mask = 0;
            for (int n = 0; n < 4; ++n) {
                const Bytes p = g.bytes("Passphrase" + std::to_string(n + 1));
                phrases[n].assign(p.begin(), p.end());
                if (!p.empty()) mask |= 1u << n;
            }
            enc = chainFor(mask, Direction::Encrypt, phrases);
            dec = chainFor(mask, Direction::Decrypt, phrases);
        }
        ++groups;
        const Bytes out = g.bytes("Out");
        for (int round = 0; round < 5; ++round) {
            ASSERT_EQ(toHex(pushInPieces(enc, in, pieces(in.size()))), toHex(out)) << round;
            ASSERT_EQ(toHex(pushInPieces(dec, out, pieces(out.size()))), toHex(in)) << round;
        }
    }
    EXPECT_GT(groups, 20);
}

TEST(LayerChain, RandomPiecesOfALargeInputEqualTheWhole) {
    const Bytes plain = randomBytes(100000, 3);
    std::mt19937 rng(11);
    for (Direction d : {Direction::Encrypt, Direction::Decrypt}) {
        const Bytes in = d == Direction::Encrypt ? plain : layered(15, Direction::Encrypt, plain);
        LayerChain chain = chainFor(15, d);
        const Bytes whole = pushInPieces(chain, in, {in.size()});
        ASSERT_EQ(whole, layered(15, d, in));
        for (int round = 0; round < 20; ++round) {
            std::vector<std::size_t> p;
            for (std::size_t at = 0; at < in.size(); at += p.back())
                p.push_back(rng() % (round < 10 ? 64 : 70000));
            ASSERT_EQ(pushInPieces(chain, in, p), whole) << round;
        }
    }
}

TEST(LayerChain, DefaultChunksAcrossThreadsMatchTheLayerByLayerResult) {
    // Around the default chunk, which the kernels split over the cores.
    const std::size_t chunk = ChainOptions{}.chunkSize;
    for (std::size_t n : {chunk - 5, chunk, 5 * chunk + 13}) {
        const Bytes plain = randomBytes(n, unsigned(n));
        const Bytes want = layered(15, Direction::Encrypt, plain);
        LayerChain enc = chainFor(15, Direction::Encrypt), dec = chainFor(15, Direction::Decrypt);
        ASSERT_TRUE(runThrough(enc, plain, chunk) == want) << n;
        ASSERT_TRUE(runThrough(dec, want, chunk) == plain) << n;
    }
}

// What a MAC sees beside the pass: every input byte as read, before the
// layers take it in place, and every output byte as written, each once and
// in order, across chunks, helper threads and the final blocks.
TEST(RunChain, TheBytesSeenAreTheInputAndTheOutputInOrder) {
    const std::size_t chunk = 4096;
    for (std::size_t n : {std::size_t(0), std::size_t(100), chunk, 3 * chunk + 77, 40 * chunk}) {
        SCOPED_TRACE(n);
        const Bytes plain = randomBytes(n, unsigned(n) + 3);
        const Bytes sealed = layered(15, Direction::Encrypt, plain);
        for (const bool decrypt : {false, true}) {
            const Bytes& in = decrypt ? sealed : plain;
            LayerChain chain = chainFor(15, decrypt ? Direction::Decrypt : Direction::Encrypt);
            const int i = memoryFile(in), o = memoryFile({});
            Bytes seenIn, seenOut;
            ChainOptions options;
            options.chunkSize = chunk;
            options.inputSeen = [&](std::span<const std::uint8_t> b) { seenIn.insert(seenIn.end(), b.begin(), b.end()); };
            options.outputSeen = [&](std::span<const std::uint8_t> b) { seenOut.insert(seenOut.end(), b.begin(), b.end()); };
            runChain(chain, i, o, options);
            EXPECT_TRUE(seenIn == in) << decrypt;
            EXPECT_TRUE(seenOut == contentOf(o)) << decrypt;
            EXPECT_TRUE(contentOf(o) == (decrypt ? plain : sealed)) << decrypt;
            ::close(i);
            ::close(o);
        }
    }
}

TEST(LayerChain, ManyChunksFinishedOutOfOrderAreWrittenInOrder) {
    // Small chunks keep the helpers racing each other; one helper too.
    const Bytes plain = randomBytes(301 * 4096 + 77, 12);
    const Bytes want = layered(15, Direction::Encrypt, plain);
    for (unsigned threads : {0u, 1u, 3u}) {
        setParallelThreads(threads);
        LayerChain enc = chainFor(15, Direction::Encrypt), dec = chainFor(15, Direction::Decrypt);
        ASSERT_TRUE(runThrough(enc, plain, 4096) == want) << threads;
        ASSERT_TRUE(runThrough(dec, want, 4096) == plain) << threads;
    }
    setParallelThreads(0);
}

// Which layer a layer-by-layer decryption fails in (4: none), and its result.
int failingLayer(unsigned mask, const std::string* phrases, Bytes data) {
    int k = 0;
    for (int step = 0; step < 4; ++step) {
        const int n = 3 - step;
        if (!(mask & (1u << n))) continue;
        try {
            data = decryptBytes(keyed(n, phrases[n]), data);
        } catch (const CipherError& e) {
            EXPECT_STREQ(e.what(), "Invalid file format");
            return k;
        }
        ++k;
    }
    return k;
}

int chainFailingLayer(unsigned mask, const std::string* phrases, const Bytes& data,
                      std::size_t chunk) {
    LayerChain chain = chainFor(mask, Direction::Decrypt, phrases);
    try {
        runThrough(chain, data, chunk);
    } catch (const CipherError& e) {
        EXPECT_STREQ(e.what(), "Invalid file format");
        return int(chain.layersFinished());
    }
    EXPECT_EQ(chain.layersFinished(), chain.size());
    return int(chain.layersFinished());
}

TEST(LayerChain, AWrongPassphraseFailsInTheSameLayerAsLayerByLayer) {
    const Bytes lok = layered(15, Direction::Encrypt, randomBytes(5000, 4));
    for (int wrong = 0; wrong < 4; ++wrong) {
        std::string phrases[4] = {kPhrases[0], kPhrases[1], kPhrases[2], kPhrases[3]};
        phrases[wrong] = "not " + phrases[wrong];
        const int want = failingLayer(15, phrases, lok);
        EXPECT_EQ(want, 3 - wrong) << "this fixture's wrong key passes a final-block check";
        EXPECT_EQ(chainFailingLayer(15, phrases, lok, 4096), want) << wrong;
    }
}

TEST(LayerChain, TruncatedInputFailsLikeLayerByLayer) {
    for (unsigned mask : {1u, 8u, 15u, 10u}) {
        const Bytes lok = layered(mask, Direction::Encrypt, randomBytes(100, mask));
        for (std::size_t n = 0; n < lok.size(); ++n) {
            const Bytes cut(lok.begin(), lok.begin() + long(n));
            EXPECT_EQ(chainFailingLayer(mask, kPhrases, cut, 4096),
                      failingLayer(mask, kPhrases, cut))
                << mask << " " << n;
        }
    }
}

TEST(RunChain, CancelStopsBeforeTheNextChunkAndTheChainTakesANewInput) {
    const Bytes plain = randomBytes(100000, 5);
    LayerChain chain = chainFor(15, Direction::Encrypt);
    std::atomic<bool> cancel{false};
    ChainOptions options;
    options.chunkSize = 4096;
    options.cancel = &cancel;
    std::uint64_t seen = 0;
    options.progress = [&](std::uint64_t done) {
        seen = done;
        if (done >= 3 * 4096) cancel = true;
    };
    const int i = memoryFile(plain), o = memoryFile({});
    EXPECT_THROW(runChain(chain, i, o, options), ChainCancelled);
    EXPECT_EQ(seen, 3u * 4096);
    EXPECT_LE(contentOf(o).size(), 3u * 4096);
    ::close(i);
    ::close(o);
    EXPECT_EQ(runThrough(chain, plain, 4096), layered(15, Direction::Encrypt, plain));
}

TEST(RunChain, ReadAndWriteFailuresNameTheirSide) {
    LayerChain chain = chainFor(8, Direction::Encrypt);
    const int data = memoryFile(randomBytes(50000, 6));
    const int writeOnly = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int readOnly = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ChainOptions small;
    small.chunkSize = 4096;
    try {
        runChain(chain, writeOnly, data, small);
        ADD_FAILURE() << "read from a write-only descriptor";
    } catch (const ChainIoError& e) {
        EXPECT_TRUE(e.reading());
        EXPECT_EQ(e.error(), EBADF);
    }
    try {
        runChain(chain, data, readOnly, small);
        ADD_FAILURE() << "write to a read-only descriptor";
    } catch (const ChainIoError& e) {
        EXPECT_FALSE(e.reading());
        EXPECT_EQ(e.error(), EBADF);
    }

    // Going on after a failed write: the whole input is still checked.
    const Bytes lok = layered(8, Direction::Encrypt, randomBytes(50000, 6));
    small.continueAfterWriteError = true;
    LayerChain dec = chainFor(8, Direction::Decrypt);
    const int good = memoryFile(lok);
    const ChainResult r = runChain(dec, good, readOnly, small);
    EXPECT_EQ(r.writeError, EBADF);
    EXPECT_EQ(r.bytesIn, lok.size());
    Bytes bad = lok;
    bad.back() ^= 1;
    const int damaged = memoryFile(bad);
    EXPECT_THROW(runChain(dec, damaged, readOnly, small), CipherError);
    for (int fd : {data, writeOnly, readOnly, good, damaged}) ::close(fd);
}

// A write-back error is told to one flush of a file only: when the flush on
// the helper thread hears it, the pass must fail, as the closing flush would
// return 0. /dev/null refuses every flush (EINVAL), so the first one fails.
TEST(RunChain, AFailedBackgroundFlushFailsThePass) {
    const int in = memoryFile(Bytes((64u << 20) + 4096, 0x5a));
    const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ChainOptions options;
    options.startWriteback = true;
    LayerChain chain = chainFor(0, Direction::Encrypt);
    try {
        runChain(chain, in, out, options);
        ADD_FAILURE() << "a failed flush went unnoticed";
    } catch (const ChainIoError& e) {
        EXPECT_FALSE(e.reading());
        EXPECT_EQ(e.error(), EINVAL);
    }
    options.continueAfterWriteError = true;
    ::lseek(in, 0, SEEK_SET);
    EXPECT_EQ(runChain(chain, in, out, options).writeError, EINVAL);
    ::close(in);
    ::close(out);
}

TEST(RunChain, APipeInAndNoOutput) {
    const Bytes plain = randomBytes(200000, 8);
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    std::thread feeder([&] {
        for (std::size_t at = 0; at < plain.size(); at += 1000)
            ASSERT_EQ(::write(p[1], plain.data() + at, std::min<std::size_t>(1000, plain.size() - at)),
                      ssize_t(std::min<std::size_t>(1000, plain.size() - at)));
        ::close(p[1]);
    });
    LayerChain chain = chainFor(15, Direction::Encrypt);
    const ChainResult r = runChain(chain, p[0], -1);
    feeder.join();
    ::close(p[0]);
    EXPECT_EQ(r.bytesIn, plain.size());
    EXPECT_EQ(r.bytesOut, layered(15, Direction::Encrypt, plain).size());
}

}  // namespace
