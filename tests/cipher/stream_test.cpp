// The buffered file stream, the memory stream and the Windows-1252 conversion.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "cipher/codepage.h"
#include "cipher/lb_cipher.h"
#include "cipher/lb_stream.h"

using namespace qm;

using namespace qm::cipher;
namespace fs = std::filesystem;

namespace {

TEST(FileStream, MixedPieceSizesReadBackAcrossTheBuffer) {
    const fs::path p = fs::path(::testing::TempDir()) / ("qm_stream_" + std::to_string(getpid()));
    std::mt19937 rng(1);
    std::vector<std::uint8_t> data(3 * TFileStream::kBufferSize + 12345);
    for (auto& b : data) b = std::uint8_t(rng());
    // Pieces smaller than, equal to and larger than the buffer.
    const std::size_t pieces[] = {1, 7, TFileStream::kBufferSize - 3, TFileStream::kBufferSize,
                                  TFileStream::kBufferSize + 5, 100000};
    {
        TFileStream out(p, TFileMode::fmCreate);
        std::size_t at = 0;
        for (std::size_t i = 0; at < data.size(); ++i) {
            const std::size_t n = std::min(pieces[i % 6], data.size() - at);
            out.Write(data.data() + at, n);
            at += n;
            EXPECT_EQ(out.Position(), at);
            EXPECT_EQ(out.Size(), at);
        }
        out.Close();
    }
    TFileStream in(p, TFileMode::fmOpenRead);
    EXPECT_EQ(in.Size(), data.size());
    std::vector<std::uint8_t> back(data.size() + 10);
    std::size_t at = 0;
    for (std::size_t i = 0;; ++i) {
        const std::size_t want = pieces[(i + 3) % 6];
        const std::size_t got = in.Read(back.data() + at, want);
        at += got;
        if (got < want) break;  // only at the end
    }
    EXPECT_EQ(at, data.size());
    back.resize(at);
    EXPECT_TRUE(back == data);

    in.Seek(5);
    std::uint8_t b[3];
    ASSERT_EQ(in.Read(b, 3), 3u);
    EXPECT_EQ(b[0], data[5]);
    EXPECT_EQ(in.Position(), 8u);
    in.Seek(data.size() - 1);
    EXPECT_EQ(in.Read(b, 3), 1u);
    fs::remove(p);
}

TEST(FileStream, WriteFailureIsReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP();
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    TFileStream s(fd, "/dev/full");
    std::vector<std::uint8_t> big(TFileStream::kBufferSize * 2);
    try {
        s.Write(big.data(), big.size());
        FAIL() << "no exception";
    } catch (const ECipherException& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("Cannot write file \"/dev/full\". "));
    }
    s.Write(big.data(), 10);  // small writes are buffered; Close reports them
    EXPECT_THROW(s.Close(), ECipherException);
}

TEST(MemoryStream, ReadsWritesAndSeeks) {
    TMemoryStream m;
    m.Write("abcdef", 6);
    m.Seek(2);
    m.Write("XY", 2);
    m.Seek(8);  // past the end: the gap is zero-filled on the next write
    m.Write("!", 1);
    EXPECT_EQ(std::string(m.Data().begin(), m.Data().end()), std::string("abXYef\0\0!", 9));
    m.Seek(7);
    char buf[4];
    EXPECT_EQ(m.Read(buf, 4), 2u);
    m.Seek(20);
    EXPECT_EQ(m.Read(buf, 4), 0u);
}

TEST(CodePage, EveryByteRoundTripsAndKnownCharactersMap) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    EXPECT_EQ(Utf8ToWin1252(Win1252ToUtf8(all)), all);

    struct Case {
        const char* utf8;
        const char* bytes;
    };
    for (const Case& c : {Case{"abc", "abc"}, Case{"\u20ac", "\x80"}, Case{"\u00e9t\u00e9", "\xe9t\xe9"},
                          Case{"\u201cq\u201d", "\x93q\x94"}, Case{"\u0178", "\x9f"},
                          Case{"\u00ff", "\xff"}, Case{"", ""}}) {
        EXPECT_EQ(Utf8ToWin1252(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(Win1252ToUtf8(c.bytes), c.utf8) << c.utf8;
    }
}

TEST(CodePage, UnmappableOrMalformedTextIsRefused) {
    try {
        Utf8ToWin1252("Zw\u0141ota");
        FAIL() << "no exception";
    } catch (const ECodePageError& e) {
        EXPECT_STREQ(e.what(), "The character \"\u0141\" (U+0141) has no Windows-1252 byte");
    }
    EXPECT_THROW(Utf8ToWin1252("\U0001F600"), ECodePageError);
    for (const char* bad : {"\xe9", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"})
        EXPECT_THROW(Utf8ToWin1252(bad), ECodePageError) << bad;
}

}  // namespace
