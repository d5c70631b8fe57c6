// The buffered file stream, the memory stream and the Windows-1252 conversion.

#include "cipher/stream.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "cipher/cipher_error.h"
#include "cipher/codepage.h"

using namespace qm::cipher;
namespace fs = std::filesystem;

namespace {

TEST(FileStream, MixedPieceSizesReadBackAcrossTheBuffer) {
    const fs::path p = fs::path(::testing::TempDir()) / ("qm_stream_" + std::to_string(getpid()));
    std::mt19937 rng(1);
    std::vector<std::uint8_t> data(3 * FileStream::kBufferSize + 12345);
    for (auto& b : data) b = std::uint8_t(rng());
    // Pieces smaller than, equal to and larger than the buffer.
    const std::size_t pieces[] = {
        1,     7, FileStream::kBufferSize - 3, FileStream::kBufferSize, FileStream::kBufferSize + 5,
        100000};
    {
        FileStream out(p, FileMode::Create);
        std::size_t at = 0;
        for (std::size_t i = 0; at < data.size(); ++i) {
            const std::size_t n = std::min(pieces[i % 6], data.size() - at);
            out.write(data.data() + at, n);
            at += n;
            EXPECT_EQ(out.position(), at);
            EXPECT_EQ(out.size(), at);
        }
        out.close();
    }
    FileStream in(p, FileMode::OpenRead);
    EXPECT_EQ(in.size(), data.size());
    std::vector<std::uint8_t> back(data.size() + 10);
    std::size_t at = 0;
    for (std::size_t i = 0;; ++i) {
        const std::size_t want = pieces[(i + 3) % 6];
        const std::size_t got = in.read(back.data() + at, want);
        at += got;
        if (got < want) break;  // only at the end
    }
    EXPECT_EQ(at, data.size());
    back.resize(at);
    EXPECT_TRUE(back == data);

    in.seek(5);
    std::uint8_t b[3];
    ASSERT_EQ(in.read(b, 3), 3u);
    EXPECT_EQ(b[0], data[5]);
    EXPECT_EQ(in.position(), 8u);
    in.seek(data.size() - 1);
    EXPECT_EQ(in.read(b, 3), 1u);
    fs::remove(p);
}

TEST(FileStream, WriteFailureIsReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP();
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    FileStream s(fd, "/dev/full");
    std::vector<std::uint8_t> big(FileStream::kBufferSize * 2);
    try {
        s.write(big.data(), big.size());
        FAIL() << "no exception";
    } catch (const CipherError& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("Cannot write file \"/dev/full\". "));
    }
    s.write(big.data(), 10);  // small writes are buffered; Close reports them
    EXPECT_THROW(s.close(), CipherError);
}

TEST(MemoryStream, ReadsWritesAndSeeks) {
    MemoryStream m;
    m.write("abcdef", 6);
    m.seek(2);
    m.write("XY", 2);
    m.seek(8);  // past the end: the gap is zero-filled on the next write
    m.write("!", 1);
    EXPECT_EQ(std::string(m.data().begin(), m.data().end()), std::string("abXYef\0\0!", 9));
    m.seek(7);
    char buf[4];
    EXPECT_EQ(m.read(buf, 4), 2u);
    m.seek(20);
    EXPECT_EQ(m.read(buf, 4), 0u);
}

TEST(CodePage, EveryByteRoundTripsAndKnownCharactersMap) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    EXPECT_EQ(utf8ToWin1252(win1252ToUtf8(all)), all);

    struct Case {
        const char* utf8;
        const char* bytes;
    };
    for (const Case& c : {Case{"abc", "abc"}, Case{"\u20ac", "\x80"},
                          Case{"\u00e9t\u00e9", "\xe9t\xe9"}, Case{"\u201cq\u201d", "\x93q\x94"},
                          Case{"\u0178", "\x9f"}, Case{"\u00ff", "\xff"}, Case{"", ""}}) {
        EXPECT_EQ(utf8ToWin1252(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(win1252ToUtf8(c.bytes), c.utf8) << c.utf8;
    }
}

TEST(CodePage, UnmappableOrMalformedTextIsRefused) {
    try {
        utf8ToWin1252("Zw\u0141ota");
        FAIL() << "no exception";
    } catch (const CodePageError& e) {
        EXPECT_STREQ(e.what(), "The character \"\u0141\" (U+0141) has no Windows-1252 byte");
    }
    EXPECT_THROW(utf8ToWin1252("\U0001F600"), CodePageError);
    for (const char* bad : {"\xe9", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"})
        EXPECT_THROW(utf8ToWin1252(bad), CodePageError) << bad;
}

}  // namespace
